// Item texts wrapped to a width: refused arguments, texts that fit, breaks at blanks and the rest.
#include "presentation/widgets/TextWrap.h"

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

constexpr LPCWSTR kWrap = u"CZoruOwnerDrawnDynamicListBox::WrapText";

// Gives each test a memory device context with its default font. Character widths depend on that
// font, so the tests of fitting and breaking derive their widths from measured texts instead of
// fixed numbers.
class TextWrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
  }
  void TearDown() override {
    // A context from CreateCompatibleDC is deleted, one from GetDC is released.
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  LONG WidthOf(const std::u16string& text) {
    LONG width = 0;
    EXPECT_TRUE(TextWrap::Width(dc, text, &width));
    return width;
  }
  HDC screen = nullptr;
  HDC dc = nullptr;
};

TEST_F(TextWrapTest, MissingArgumentsAreRefusedAndEmptyTextsOrWidthsFail) {
  std::u16string text = u"some text";
  std::u16string rest;
  bool wrapped = false;
  bool tooWide = false;
  struct Case {
    std::u16string* first;
    std::u16string* remainder;
    bool withDc;
    int width;
    const char16_t* logged;  // null: nothing logged
  } cases[] = {{nullptr, &rest, true, 50, u"pwchFirstString is invalid"},
               {&text, nullptr, true, 50, u"pwcsSplitString is invalid"},
               {&text, &rest, false, 50, u"hDC is invalid"},
               {&text, &rest, true, 0, nullptr}};
  for (const Case& c : cases) {
    // The result is dropped: the call takes the records written so far, so that the check below
    // looks at this case's own.
    widgettest::Logged(kWrap, u"");
    // Cleared so that an error code found below comes from this call.
    SetLastError(0);
    EXPECT_EQ(TextWrap::WrapText(c.withDc ? dc : nullptr, c.first, c.width, c.remainder, &wrapped, &tooWide),
              ZORU_FAILURE);
    if (c.logged != nullptr) {
      // The first five characters, narrowed to plain char, name the failing case in the output.
      EXPECT_TRUE(widgettest::Logged(kWrap, c.logged)) << std::string(c.logged, c.logged + 5);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    }
  }
  std::u16string empty;
  EXPECT_EQ(TextWrap::WrapText(dc, &empty, 50, &rest, &wrapped, &tooWide), ZORU_FAILURE);
}

TEST_F(TextWrapTest, ATextThatFitsStaysWhole) {
  std::u16string text = u"short";
  // The rest and both flags start with stale values, so the test shows that WrapText resets them
  // even when it splits nothing.
  std::u16string rest = u"old";
  bool wrapped = true;
  bool tooWide = true;
  // The width is exactly the text's own, the largest text that still counts as fitting.
  ASSERT_EQ(TextWrap::WrapText(dc, &text, static_cast<int>(WidthOf(text)), &rest, &wrapped, &tooWide), 0u);
  EXPECT_EQ(text, u"short");
  EXPECT_TRUE(rest.empty());
  EXPECT_FALSE(wrapped);
  EXPECT_FALSE(tooWide);
}

TEST_F(TextWrapTest, AWideTextBreaksAtABlankInTheSecondHalfAndTellsWhenTheRestIsWideToo) {
  const std::u16string whole = u"alpha beta gamma";
  // Room for about 13 of the 16 characters, which puts the estimate behind the blank at index 10.
  const int width = static_cast<int>(WidthOf(u"alpha beta ga"));
  std::u16string text = whole;
  std::u16string rest;
  bool wrapped = false;
  bool tooWide = false;
  ASSERT_EQ(TextWrap::WrapText(dc, &text, width, &rest, &wrapped, &tooWide), 0u);
  EXPECT_EQ(text, u"alpha beta");
  // The blank at the break stays at the head of the rest.
  EXPECT_EQ(rest, u" gamma");
  EXPECT_TRUE(wrapped);
  EXPECT_FALSE(tooWide);
  // The one blank is at index 5 of 36 characters. Where the break falls depends on the font, so
  // the checks below look at the first part's width and not at its text.
  text = u"alpha " + std::u16string(30, u'z');
  ASSERT_EQ(TextWrap::WrapText(dc, &text, width, &rest, &wrapped, &tooWide), 0u);
  EXPECT_TRUE(wrapped);
  EXPECT_TRUE(tooWide);
  EXPECT_LE(WidthOf(text), width);
}

TEST_F(TextWrapTest, TheBreakIsTheBlankBeforeTheEstimateOrTwoCharactersEarlier) {
  const std::u16string blanks = u"alpha beta gamma";
  EXPECT_EQ(TextWrap::BreakIndex(dc, blanks, static_cast<int>(WidthOf(u"alpha beta g"))), 10u);
  const std::u16string solid(40, u'q');
  const size_t fitting = 10;
  // Equal characters make the average exact: the estimate is 10 and, without a blank, the break is
  // at 8.
  EXPECT_EQ(TextWrap::BreakIndex(dc, solid, static_cast<int>(WidthOf(solid.substr(0, fitting)))), fitting - 2);
}

}  // namespace
