// Integer edit boxes, alone and beside a spin control: the typing filter, the limits taken when
// the control is left or the page applied, and the spin control and the box kept together.
#include "presentation/widgets/CZoruIntEditBox.h"

#include <gtest/gtest.h>

#include <vector>

#include "WidgetPageTest.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "commctrl.h"
#include "common/diagnostics/ZoruStatus.h"
#include "presentation/widgets/CZoruIntEditBoxWithSpinControl.h"

namespace {

using widgettest::WidgetRow;

constexpr WORD kSpinPage = 188;
constexpr int kNumberControl = 1527;
constexpr int kSpinControl = 1528;
constexpr int kIntEditOtherControl = 1529;
constexpr DWORD kNumberFeature = 4235;

// Drives a real edit control with focus changes and characters. Show has to run before the other
// helpers, which work on the page and edit handles it stores.
class IntEditBoxTest : public widgettest::WidgetPageTest {
 protected:
  // An integer box (type 12 or 39) with its limits on the page, its spin control beside it, at
  // the value given.
  void Show(LONG type, LONG minValue, LONG maxValue, DWORD value) {
    AddFeature(kNumberFeature, value, {value});
    WidgetRow box{kNumberControl, 0, static_cast<LONG>(kNumberFeature), type};
    box.minValue = minValue;
    box.maxValue = maxValue;
    // The spin control's row names the same feature and limits as the box, so a step of one
    // concerns the value of the other.
    WidgetRow spin{kSpinControl, 0, static_cast<LONG>(kNumberFeature), 16};
    spin.minValue = minValue;
    spin.maxValue = maxValue;
    page = ShowPage(kSpinPage, {box, spin});
    ASSERT_NE(page, nullptr);
    edit = GetDlgItem(page, kNumberControl);
    // The cast holds for both types, as the box beside a spin control derives from
    // CZoruIntEditBox.
    widget = static_cast<CZoruIntEditBox*>(controller.WidgetOf(kNumberControl));
    ASSERT_NE(widget, nullptr);
  }
  // Empties the box with a backspace over the whole selection, so the control handles it as typing
  // and raises EN_CHANGE.
  void Clear() {
    ASSERT_TRUE(usertest::WindowRobot::Focus(edit));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
  }
  // The box sees each stage of the typing: an empty text, then for "250" the texts "2", "25" and
  // "250".
  void TypeFresh(const std::u16string& text) {
    Clear();
    ASSERT_TRUE(usertest::WindowRobot::Type(edit, text));
  }
  // Moving the focus to another control makes the edit control send EN_KILLFOCUS.
  void Leave() { ASSERT_TRUE(usertest::WindowRobot::Focus(GetDlgItem(page, kIntEditOtherControl))); }

  HWND page = nullptr;
  HWND edit = nullptr;
  CZoruIntEditBox* widget = nullptr;
};

TEST_F(IntEditBoxTest, TheFilterKeepsDigitsAndALeadingMinusWhereTheLimitsAllowOne) {
  struct Case {
    LONG minValue;
    std::u16string typed, kept;
  } cases[] = {{0, u"1a", u"1"},     {0, u"-", u""},     {0, u"007", u"7"},  {0, u"00", u"0"},      {0, u"000", u"000"},
               {0, u"12", u"12"},    {0, u"a", u""},     {0, u"1-", u"1"},   {-50, u"-", u"-"},     {-50, u"-0", u"-"},
               {-50, u"-5a", u"-5"}, {-50, u"-x", u"-"}, {-50, u"5-", u"5"}, {-50, u"-05", u"-05"}, {0, u"", u""}};
  for (const Case& c : cases) {
    // Each case needs a new box, because the constructor copies the limits. No page is needed, as
    // FilteredText works on the text and the record's lower limit alone.
    std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record({1, 0, 1, 12});
    record->m_pProperties->m_MinValue = c.minValue;
    record->m_pProperties->m_MaxValue = 100;
    CZoruIntEditBox box(*record);
    EXPECT_EQ(box.FilteredText(c.typed), c.kept) << c.minValue << " " << std::string(c.typed.begin(), c.typed.end());
  }
}

TEST_F(IntEditBoxTest, TypingIsFilteredAndLimitedToTheLongestLimit) {
  Show(12, 0, 100, 5);
  EXPECT_EQ(usertest::TextOf(edit), u"5");
  TypeFresh(u"1a");
  EXPECT_EQ(usertest::TextOf(edit), u"1");
  // The limit is the length of "100". It is set by the filter at a change, so it is checked after
  // some typing.
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 3);
  TypeFresh(u"-");
  EXPECT_EQ(usertest::TextOf(edit), u"");
  TypeFresh(u"007");
  EXPECT_EQ(usertest::TextOf(edit), u"7");
  // The fourth digit is refused by the control's own length limit, not by the filter.
  TypeFresh(u"1234");
  EXPECT_EQ(usertest::TextOf(edit), u"123");
  // Typing alone changes no value.
  EXPECT_EQ(widget->GetValue(), 5);
  EXPECT_TRUE(presentation.changes.empty());
}

TEST_F(IntEditBoxTest, ANegativeLowerEndAdmitsALeadingMinus) {
  Show(12, -50, 50, 1);
  TypeFresh(u"-");
  EXPECT_EQ(usertest::TextOf(edit), u"-");
  // The zero is taken away as soon as it is typed, so a digit typed next would give "-5" rather
  // than "-05".
  TypeFresh(u"-0");
  EXPECT_EQ(usertest::TextOf(edit), u"-");
  TypeFresh(u"-5a");
  EXPECT_EQ(usertest::TextOf(edit), u"-5");
  Leave();
  EXPECT_EQ(widget->GetValue(), -5);
}

// The cases run one after another on one widget, so each starts from the value the previous one
// left. An empty text counts as 0 and is raised to the lower limit of 1.
TEST_F(IntEditBoxTest, LeavingTakesTheNumberWithinTheLimits) {
  Show(12, 1, 100, 50);
  struct Case {
    int upper, lower;  // the snapshot's limits (0: none)
    std::u16string typed;
    int value;
  } cases[] = {{0, 0, u"250", 100}, {0, 0, u"0", 1},   {60, 20, u"250", 60}, {60, 20, u"5", 20},
               {0, 0, u"42", 42},   {0, 0, u"42", 42}, {0, 0, u"", 1}};
  for (const Case& c : cases) {
    widget->SetUpperLimit(c.upper, 0, 0);
    widget->SetLowerLimit(c.lower, 0, 0);
    TypeFresh(c.typed);
    Leave();
    EXPECT_EQ(widget->GetValue(), c.value) << std::string(c.typed.begin(), c.typed.end());
    EXPECT_EQ(usertest::TextOf(edit), CZoruIntEditBox::ValueText(c.value));
    ASSERT_FALSE(presentation.changes.empty());
    EXPECT_EQ(presentation.changes.back(), "1527 flags 3 value " + std::to_string(c.value));
  }
}

TEST_F(IntEditBoxTest, TheFeaturesLimitsReachTheBoxAndHoldWhatIsTypedOnTheWayToTheFeature) {
  // All numbers from 1 to 100 belong to the feature, 99 and 5 included, so the results 60 and 20
  // come from the limits.
  std::vector<DWORD> numbers(100);
  for (DWORD number = 1; number <= 100; ++number) numbers[number - 1] = number;
  AddFeature(kNumberFeature, 50, numbers);
  const DWORD feature = kNumberFeature;
  _FEATURE_INFO* info = nullptr;
  ASSERT_EQ(snapshot.GetFeatureInfo(&feature, &info), 0u);
  // The limits go into the snapshot before the page is shown, and they are narrower than the
  // record's 1 to 100, so a box that used the record's would keep 99 and 5.
  info->pBasicInfo->lUpperLimit = 60;
  info->pBasicInfo->lLowerLimit = 20;
  WidgetRow box{kNumberControl, 0, static_cast<LONG>(kNumberFeature), 12};
  box.minValue = 1;
  box.maxValue = 100;
  page = ShowPage(kSpinPage, {box});
  ASSERT_NE(page, nullptr);
  edit = GetDlgItem(page, kNumberControl);
  widget = static_cast<CZoruIntEditBox*>(controller.WidgetOf(kNumberControl));
  EXPECT_EQ(widget->GetUpperLimit(), 60);
  EXPECT_EQ(widget->GetLowerLimit(), 20);
  struct Case {
    std::u16string typed;
    DWORD taken;
  } cases[] = {{u"99", 60}, {u"5", 20}, {u"42", 42}};
  for (const Case& c : cases) {
    TypeFresh(c.typed);
    Leave();
    // Looks at the feature's current number, not just at the widget's own value.
    EXPECT_EQ(Current(kNumberFeature), c.taken) << std::string(c.typed.begin(), c.typed.end());
    EXPECT_EQ(usertest::TextOf(edit), CZoruIntEditBox::ValueText(static_cast<int>(c.taken)));
  }
}

TEST_F(IntEditBoxTest, APageAppliedTakesTheTypedNumber) {
  Show(12, 1, 100, 50);
  TypeFresh(u"30");
  // The focus is still in the box, so no EN_KILLFOCUS has taken the number yet.
  EXPECT_EQ(widget->ApplyValue(), 0);
  EXPECT_EQ(widget->GetValue(), 30);
  EXPECT_EQ(presentation.changes.back(), "1527 flags 3 value 30");
  std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record({kNumberControl, 0, 4235, 12});
  // This box never gets a dialog, so it has no control window to read from.
  CZoruIntEditBox detached(*record);
  EXPECT_EQ(detached.ApplyValue(), static_cast<int>(ZORU_FAILURE));
}

TEST_F(IntEditBoxTest, AControlMissingFromTheTemplateIsLogged) {
  WidgetRow row{9999, 0, static_cast<LONG>(kNumberFeature), 12};
  ShowPage(kSpinPage, {row});
  EXPECT_TRUE(widgettest::Logged(u"CZoruIntEditBox::UpdateValue", u"window handle invalid for control id = 9999"));
}

TEST_F(IntEditBoxTest, TheSpinControlCarriesTheRangeAndStepsTheBoxsValue) {
  Show(39, 1, 999, 998);
  HWND spin = GetDlgItem(page, kSpinControl);
  // UDM_GETRANGE packs the maximum into the low word and the minimum into the high word.
  const auto range = static_cast<DWORD>(SendMessageW(spin, UDM_GETRANGE, 0, 0));
  EXPECT_EQ(LOWORD(range), 999);
  EXPECT_EQ(HIWORD(range), 1);
  ASSERT_TRUE(usertest::WindowRobot::ClickArrow(spin, true));
  EXPECT_EQ(widget->GetValue(), 999);
  EXPECT_EQ(usertest::TextOf(edit), u"999");
  EXPECT_EQ(presentation.changes.back(), "1527 flags 3 value 999");
  ASSERT_TRUE(usertest::WindowRobot::ClickArrow(spin, false));
  EXPECT_EQ(widget->GetValue(), 998);
  // Two clicks make exactly two changes: the EN_CHANGE raised by writing the new number into the
  // box must not count as a further one.
  EXPECT_EQ(presentation.changes.size(), 2u);
}

// An up-down control groups thousands unless told otherwise, and the filter would cut "1,000" at
// the comma and leave "1".
TEST_F(IntEditBoxTest, NumbersOfFourDigitsReachTheBoxWithoutSeparators) {
  Show(39, 1, 5000, 999);
  ASSERT_TRUE(usertest::WindowRobot::ClickArrow(GetDlgItem(page, kSpinControl), true));
  EXPECT_EQ(usertest::TextOf(edit), u"1000");
  EXPECT_EQ(widget->GetValue(), 1000);
}

TEST_F(IntEditBoxTest, BesideASpinControlATypedNumberIsTakenAtOnce) {
  Show(39, 25, 100, 50);
  EXPECT_TRUE(presentation.changes.empty());
  TypeFresh(u"9");
  // On its way up to the lower limit: left as typed.
  EXPECT_EQ(usertest::TextOf(edit), u"9");
  EXPECT_EQ(widget->GetValue(), 50);
  ASSERT_TRUE(usertest::WindowRobot::Type(edit, u"0"));
  EXPECT_EQ(widget->GetValue(), 90);
  // "2" is below 25 and ignored, "25" is taken at once, and "250" is then held to 100, which is
  // written back over the typed text.
  TypeFresh(u"250");
  EXPECT_EQ(widget->GetValue(), 100);
  EXPECT_EQ(usertest::TextOf(edit), u"100");
  // The value stays 100 while "3" stands in the box; leaving finds a text that differs from the
  // value and raises 3 to 25.
  TypeFresh(u"3");
  Leave();
  EXPECT_EQ(widget->GetValue(), 25);
  EXPECT_EQ(usertest::TextOf(edit), u"25");
  EXPECT_EQ(presentation.changes.back(), "1527 flags 3 value 25");
}

TEST_F(IntEditBoxTest, BesideASpinControlAnEmptyBoxTakesTheLowerLimitWhenLeft) {
  // The value starts at the lower limit, so leaving the empty box sets an unchanged value. Only
  // Force gets that through, hence flags 7 (Notify 1, Push 2, Force 4) instead of 3.
  Show(39, 25, 100, 25);
  Clear();
  EXPECT_EQ(presentation.changes.size(), 0u);
  Leave();
  ASSERT_EQ(presentation.changes.size(), 1u);
  EXPECT_EQ(presentation.changes.back(), "1527 flags 7 value 25");
  EXPECT_EQ(usertest::TextOf(edit), u"25");
}

TEST_F(IntEditBoxTest, ADisabledBoxBesideASpinControlShowsNoNumber) {
  Show(39, 1, 100, 40);
  widget->SetState(ControlState::ShownDisabled);
  // Blanking the box raises EN_CHANGE with an empty text, which the handler ignores, so the value
  // stays 40 and no change is recorded.
  EXPECT_EQ(usertest::TextOf(edit), u"");
  EXPECT_EQ(widget->GetValue(), 40);
  EXPECT_TRUE(presentation.changes.empty());
}

}  // namespace
