#include "CharCase.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>

namespace {

using standin::crt::CharCase;

// The first 256 characters are looked up rather than mapped: every mapping and key of them is what
// the Unicode character data gives (ÿ's upper case and µ's lie beyond Latin-1, ß has none).
TEST(CharCaseTest, LatinCharactersMapAsTheCharacterDataSays) {
  for (char16_t c = 0; c < 0x100; ++c) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(CharCase::Upper(c), static_cast<char16_t>(u_toupper(c)));
    EXPECT_EQ(CharCase::Lower(c), static_cast<char16_t>(u_tolower(c)));
    size_t index = 0;
    const char32_t key = CharCase::FoldedAt(&c, index, 1);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(key, static_cast<char32_t>(u_tolower(u_toupper(u_tolower(c)))));
    EXPECT_EQ(CharCase::UpperKey(c), static_cast<char32_t>(u_toupper(c)));
  }
  EXPECT_EQ(CharCase::Upper(u'\u00FF'), u'\u0178');
  EXPECT_EQ(CharCase::Upper(u'\u00B5'), u'\u039C');
  EXPECT_EQ(CharCase::Upper(u'\u00DF'), u'\u00DF');
}

// Texts whose units are the same, differ only in case, or meet a key beyond Latin-1 from within
// it compare as their keys do, at every place in the text.
TEST(CharCaseTest, ComparisonWithoutCaseGoesByKeys) {
  const struct {
    const char16_t* a;
    const char16_t* b;
    int sign;
  } cases[] = {
      {u"Printer", u"Printer", 0},
      {u"Printer", u"PRINTER", 0},
      {u"\u00B5m", u"\u03BCm", 0},          // micro sign, Greek mu
      {u"\u00FF", u"\u0178", 0},            // y with diaeresis and its capital
      {u"x\u00FFy", u"X\u0178Z", -1},       // the same, then apart
      {u"\U00010428a", u"\U00010400A", 0},  // a pair, then Latin
      {u"abc", u"abd", -1},
      {u"abd", u"ABC", 1},
      {u"ab", u"abc", -1},
      {u"\u00DF", u"ss", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::u16string(c.a).size());
    const int compared = CharCase::CompareNoCase(c.a, c.b, SIZE_MAX);
    EXPECT_EQ((compared > 0) - (compared < 0), c.sign);
    const int reversed = CharCase::CompareNoCase(c.b, c.a, SIZE_MAX);
    EXPECT_EQ((reversed > 0) - (reversed < 0), -c.sign);
  }
  EXPECT_EQ(CharCase::CompareNoCase(u"abcX", u"ABCy", 3), 0);
}

}  // namespace
