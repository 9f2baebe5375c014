/*
 * Checks TextLayout::Lay against a table of texts, flags and widths. The fixed character width
 * stands in for a font, so the expected breaks can be counted by hand.
 */
#include "TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winuser_draw.h"

namespace {

// Every character 10 pixels wide.
LONG Measure(const std::u16string& text) { return static_cast<LONG>(text.size()) * 10; }

struct Expected {
  std::u16string text;
  LONG underlined;
};

TEST(TextLayoutTest, LaysTextOutByTheFormat) {
  struct Case {
    const char* name;
    std::u16string text;
    UINT format;
    LONG width;
    std::vector<Expected> lines;
  };
  // The widths sit on the limits: "aaa bbb" measures exactly 70 and still fits, and "abc..."
  // exactly fills 60. In the wrapped prefix case the underline is at 4 in "ab cd" and the second
  // line starts at 3, hence 1.
  const Case cases[] = {
      {"one line as it is", u"abc def", DT_SINGLELINE, 30, {{u"abc def", -1}}},
      {"line breaks", u"ab\r\ncd\nef", 0, 100, {{u"ab", -1}, {u"cd", -1}, {u"ef", -1}}},
      {"breaks left out of a single line", u"ab\ncd", DT_SINGLELINE, 100, {{u"abcd", -1}}},
      {"wrapping at spaces", u"aaa bbb cc", DT_WORDBREAK, 70, {{u"aaa bbb", -1}, {u"cc", -1}}},
      {"a long word alone", u"a bbbbbbbb c", DT_WORDBREAK, 30, {{u"a", -1}, {u"bbbbbbbb", -1}, {u"c", -1}}},
      {"prefix underlines", u"&Open", DT_SINGLELINE, 100, {{u"Open", 0}}},
      {"double prefix is one", u"a&&b", DT_SINGLELINE, 100, {{u"a&b", -1}}},
      {"no prefix", u"a&b", DT_SINGLELINE | DT_NOPREFIX, 100, {{u"a&b", -1}}},
      {"prefix on a wrapped line", u"ab c&d", DT_WORDBREAK, 20, {{u"ab", -1}, {u"cd", 1}}},
      {"end ellipsis", u"abcdefgh", DT_SINGLELINE | DT_END_ELLIPSIS, 60, {{u"abc...", -1}}},
      {"tabs to eight columns", u"a\tb", DT_SINGLELINE | DT_EXPANDTABS, 200, {{u"a       b", -1}}},
  };
  for (const Case& c : cases) {
    const std::vector<TextLine> lines = TextLayout::Lay(c.text, c.format, c.width, Measure);
    // Stops the test on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.lines[i].text) << c.name << " line " << i;
      EXPECT_EQ(lines[i].underlined, c.lines[i].underlined) << c.name << " line " << i;
      // The width must belong to the final text, after tabs are expanded and an ellipsis is added.
      EXPECT_EQ(lines[i].width, Measure(lines[i].text)) << c.name << " line " << i;
    }
  }
}

}  // namespace
