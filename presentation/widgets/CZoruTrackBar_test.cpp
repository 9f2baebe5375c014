// Range widgets on a page: the track bars' value <-> thumb position mapping both ways, their keys,
// drags and limits, the dynamic maximum, and the scroll bar's steps.
#include "presentation/widgets/CZoruTrackBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "WidgetPageTest.h"
#include "WindowRobot.h"
#include "commctrl.h"
#include "presentation/widgets/CZoruDynamicTrackBar.h"
#include "presentation/widgets/CZoruScrollBar.h"

namespace {

using widgettest::WidgetRow;

constexpr WORD kTrackPage = 188;
constexpr int kTrackControl = 1505;
constexpr WORD kScrollPage = 104;
constexpr int kScrollControl = 1369;
constexpr DWORD kRangeFeature = 4205;

// The row is tied to kRangeFeature; a test with a second track bar overwrites featureId
// afterwards.
WidgetRow RangeRow(int controlId, LONG type, LONG minValue, LONG maxValue, LONG increment) {
  WidgetRow row{controlId, 0, static_cast<LONG>(kRangeFeature), type};
  row.minValue = minValue;
  row.maxValue = maxValue;
  row.increment = increment;
  return row;
}

// Shows one range widget on a real page and reads the thumb from the control itself, so that the
// tests can compare the widget's value with what the window shows.
class RangeWidgetTest : public widgettest::WidgetPageTest {
 protected:
  // The widget of the row on its page, at the value given.
  CZoruWidget* Show(WORD templateId, const WidgetRow& row, DWORD value) {
    // The feature is added before the page is shown, so that the widget finds its value when it is
    // filled and attached.
    AddFeature(kRangeFeature, value, {value});
    page = ShowPage(templateId, {row});
    control = page != nullptr ? GetDlgItem(page, row.controlId) : nullptr;
    return controller.WidgetOf(row.controlId);
  }
  LRESULT Thumb() { return SendMessageW(control, TBM_GETPOS, 0, 0); }
  LRESULT LastPosition() { return SendMessageW(control, TBM_GETRANGEMAX, 0, 0); }
  void Key(WORD key) {
    // The key goes to whichever window has the focus. A failed ASSERT leaves only this helper, not
    // the calling test.
    ASSERT_TRUE(usertest::WindowRobot::Focus(control));
    usertest::WindowRobot::Key(nullptr, key);
  }

  HWND page = nullptr;
  HWND control = nullptr;
};

// The values lie on whole steps, so the integer division loses nothing and the same pair holds in
// both directions. Type 35 ignores the increment when MinValue is 0, so 30 in 0 to 100 by 10 is
// position 30; type 21 gives 3.
TEST_F(RangeWidgetTest, TrackBarPositionsAndValuesMapBothWays) {
  struct Case {
    LONG type, minValue, maxValue, increment;
    int rangeEnd, value, position;
  } cases[] = {
      {35, 10, 50, 5, 8, 25, 3},
      {35, -100, 100, 1, 200, 0, 100},
      {35, -100, 100, 1, 200, 50, 150},
      {35, 1, 10, 1, 9, 5, 4},
      {35, 0, 100, 10, 100, 30, 30},
      {35, 2, 20, 0, 18, 7, 5},
      {21, 10, 50, 5, 8, 25, 3},
      {21, 0, 100, 10, 10, 30, 3},
      {21, -100, 100, 1, 200, -20, 80},
      // A range not centred on 0 is reached whole; the dynamic one steps within its range.
      {35, -100, 50, 1, 150, -100, 0},
      {35, -100, 50, 1, 150, -76, 24},
      {35, -100, 50, 1, 150, 50, 150},
      {21, -100, 50, 2, 75, -100, 0},
      {21, -100, 50, 2, 75, 50, 75},
      {21, -10, 10, 5, 4, 10, 4},
  };
  for (const Case& c : cases) {
    // These widgets are never attached to a window: the mapping is checked from the record's
    // numbers alone.
    std::unique_ptr<CZoruWidgetInfo> record =
        widgettest::Record(RangeRow(kTrackControl, c.type, c.minValue, c.maxValue, c.increment));
    std::unique_ptr<CZoruTrackBar> track =
        c.type == 35 ? std::make_unique<CZoruTrackBar>(*record) : std::make_unique<CZoruDynamicTrackBar>(*record);
    EXPECT_EQ(track->RangeEnd(), c.rangeEnd) << c.type << " " << c.minValue << ".." << c.maxValue;
    EXPECT_EQ(track->PositionOf(c.value), c.position) << c.type << " " << c.minValue << " value " << c.value;
    EXPECT_EQ(track->ValueOf(c.position), c.value) << c.type << " " << c.minValue << " position " << c.position;
  }
}

TEST_F(RangeWidgetTest, ATrackBarShowsItsValueAndTakesTheThumbAndTheKeys) {
  CZoruWidget* track = Show(kTrackPage, RangeRow(kTrackControl, 35, 10, 50, 5), 25);
  ASSERT_NE(track, nullptr);
  // (50 - 10) / 5 = 8 is the last position, and (25 - 10) / 5 = 3 the thumb's.
  EXPECT_EQ(LastPosition(), 8);
  EXPECT_EQ(Thumb(), 3);
  EXPECT_EQ(SendMessageW(control, TBM_GETPAGESIZE, 0, 0), 5);
  // Position 5 stands for 10 + 5 * 5 = 35.
  ASSERT_TRUE(usertest::WindowRobot::DragThumb(control, 5));
  EXPECT_EQ(track->GetValue(), 35);
  EXPECT_EQ(presentation.changes.back(), "1505 flags 3 value 35");
  EXPECT_EQ(Thumb(), 5);
  // Each key starts from the value the one before it left. Page Down moves one step, from 15 to
  // 20, although the control's page size is 5 positions: the widget's value decides where the
  // thumb ends up.
  struct Step {
    WORD key;
    int value;
  } steps[] = {{VK_END, 50}, {VK_LEFT, 45}, {VK_HOME, 10}, {VK_RIGHT, 15}, {VK_NEXT, 20}, {VK_PRIOR, 15}};
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(track->GetValue(), step.value) << step.key;
    EXPECT_EQ(Thumb(), (step.value - 10) / 5) << step.key;
  }
}

TEST_F(RangeWidgetTest, TheSnapshotsLimitsHoldTheValueAndTheThumbGoesToItsPosition) {
  AddFeature(kRangeFeature, 40, {40});
  AddFeature(kRangeFeature + 1, 30, {30});
  // On this bar positions and values differ, which shows that the thumb is placed by PositionOf
  // and not by the limit itself: limit 30 is position (30 - 10) / 5 = 4, and limit 15 is position
  // 1.
  WidgetRow stepped = RangeRow(kTrackControl + 1, 35, 10, 50, 5);
  stepped.featureId = static_cast<LONG>(kRangeFeature + 1);
  page = ShowPage(kTrackPage, {RangeRow(kTrackControl, 35, 0, 100, 1), stepped});
  ASSERT_NE(page, nullptr);
  // End asks for MaxValue and Home for MinValue, and the limits then pull the value back: on the
  // first bar 100 becomes 60 and 0 becomes 20.
  struct Case {
    int controlId, upper, lower;
    WORD key;
    int value, thumb;
  } cases[] = {{kTrackControl, 60, 20, VK_END, 60, 60},
               {kTrackControl, 60, 20, VK_HOME, 20, 20},
               {kTrackControl + 1, 30, 15, VK_END, 30, 4},
               {kTrackControl + 1, 30, 15, VK_HOME, 15, 1}};
  for (const Case& c : cases) {
    CZoruWidget* track = controller.WidgetOf(c.controlId);
    control = GetDlgItem(page, c.controlId);
    track->SetUpperLimit(c.upper, 0, 0);
    track->SetLowerLimit(c.lower, 0, 0);
    Key(c.key);
    EXPECT_EQ(track->GetValue(), c.value) << c.controlId << " " << c.key;
    EXPECT_EQ(Thumb(), c.thumb) << c.controlId << " " << c.key;
  }
}

TEST_F(RangeWidgetTest, TheFeaturesLimitsAndRangeReachTheTrackBarsAndHoldTheFeaturesValue) {
  // The feature offers every number from 0 to 100, so the values the keys lead to are among its
  // options.
  std::vector<DWORD> numbers(101);
  for (DWORD number = 0; number <= 100; ++number) numbers[number] = number;
  AddFeature(kRangeFeature, 40, numbers);
  AddFeature(kRangeFeature + 1, 10, numbers);
  const DWORD feature = kRangeFeature;
  const DWORD dynamic = kRangeFeature + 1;
  // The limits are written into the snapshot's own record through this pointer, before ShowPage,
  // instead of being set on the widgets as in the test above.
  _FEATURE_INFO* info = nullptr;
  ASSERT_EQ(snapshot.GetFeatureInfo(&feature, &info), 0u);
  info->pBasicInfo->lUpperLimit = 60;
  info->pBasicInfo->lLowerLimit = 20;
  ASSERT_EQ(snapshot.GetFeatureInfo(&dynamic, &info), 0u);
  // Below the record's MaxValue of 100, so a thumb that stops at 30 proves the feature's maximum
  // was used.
  info->pBasicInfo->lRangeMax = 30;
  WidgetRow dynamicRow = RangeRow(kTrackControl + 1, 21, 0, 100, 1);
  dynamicRow.featureId = static_cast<LONG>(dynamic);
  page = ShowPage(kTrackPage, {RangeRow(kTrackControl, 35, 0, 100, 1), dynamicRow});
  ASSERT_NE(page, nullptr);
  struct Case {
    int controlId;
    DWORD featureId;
    WORD key;
    DWORD taken;
  } cases[] = {{kTrackControl, feature, VK_END, 60},
               {kTrackControl, feature, VK_HOME, 20},
               {kTrackControl + 1, dynamic, VK_END, 30}};
  for (const Case& c : cases) {
    control = GetDlgItem(page, c.controlId);
    Key(c.key);
    // Checks the value the feature took, not only the widget's. Both bars run from 0 in steps of
    // 1, so the thumb's position equals the value.
    EXPECT_EQ(Current(c.featureId), c.taken) << c.controlId << " " << c.key;
    EXPECT_EQ(Thumb(), static_cast<LRESULT>(c.taken)) << c.controlId << " " << c.key;
  }
  // The control is still the dynamic bar of the last case.
  EXPECT_EQ(LastPosition(), 30);
}

TEST_F(RangeWidgetTest, ADynamicTrackBarTakesItsMaximumFromTheFeature) {
  CZoruWidget* track = Show(kTrackPage, RangeRow(kTrackControl, 21, 0, 100, 1), 10);
  ASSERT_NE(track, nullptr);
  // A range maximum of 0 in the snapshot leaves the record's.
  EXPECT_EQ(LastPosition(), 100);
  // The new maximum reaches the control at once, without a key press or another fill.
  track->SetDynamicMax(30, WidgetChange::Push, 0);
  EXPECT_EQ(LastPosition(), 30);
  // End goes to the replaced maximum, 30, and not to the record's 100.
  Key(VK_END);
  EXPECT_EQ(track->GetValue(), 30);
  EXPECT_EQ(Thumb(), 30);
  // For good: a maximum of 0 later changes nothing.
  track->SetDynamicMax(0, WidgetChange::Push, 0);
  EXPECT_EQ(LastPosition(), 30);
}

TEST_F(RangeWidgetTest, AScrollBarStepsByOneOrByTheIncrementWithinItsRange) {
  // Starts at the maximum, so that the first click has nowhere to go.
  CZoruWidget* bar = Show(kScrollPage, RangeRow(kScrollControl, 15, 0, 10, 3), 10);
  ASSERT_NE(bar, nullptr);
  int low = -1;
  int high = -1;
  ASSERT_TRUE(GetScrollRange(control, SB_CTL, &low, &high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 10);
  EXPECT_EQ(GetScrollPos(control, SB_CTL), 10);
  // This arrow adds 1: 10 becomes 11, is clamped back to 10, and no change is recorded.
  ASSERT_TRUE(usertest::WindowRobot::ClickArrow(control, false));
  EXPECT_EQ(bar->GetValue(), 10);
  EXPECT_TRUE(presentation.changes.empty());
  // The steps run on from 10: 10 - 3 = 7, 7 - 1 = 6, then 0. The second SB_LINEUP would give -1
  // and stays at 0, and SB_PAGEDOWN adds 3.
  struct Step {
    WORD code;
    int value;
  } steps[] = {{SB_PAGEUP, 7}, {SB_LINEUP, 6}, {SB_TOP, 0}, {SB_LINEUP, 0}, {SB_PAGEDOWN, 3}, {SB_BOTTOM, 10}};
  for (const Step& step : steps) {
    // A scroll-bar control reports to its parent, so the message goes to the page with the
    // control's handle in lParam. The position word is 0 because none of these codes carries one.
    SendMessageW(page, WM_HSCROLL, MAKEWPARAM(step.code, 0), reinterpret_cast<LPARAM>(control));
    EXPECT_EQ(bar->GetValue(), step.value) << step.code;
    EXPECT_EQ(GetScrollPos(control, SB_CTL), step.value) << step.code;
  }
  // The other arrow subtracts 1, and this time the change is recorded.
  ASSERT_TRUE(usertest::WindowRobot::ClickArrow(control, true));
  EXPECT_EQ(bar->GetValue(), 9);
  EXPECT_EQ(presentation.changes.back(), "1369 flags 3 value 9");
}

TEST_F(RangeWidgetTest, AScrollBarShownDisabledKeepsItsThumb) {
  CZoruWidget* bar = Show(kScrollPage, RangeRow(kScrollControl, 15, 0, 10, 3), 4);
  ASSERT_NE(bar, nullptr);
  bar->SetState(ControlState::ShownDisabled);
  // The value is stored while the bar is disabled, but UpdateValue returns early and the thumb
  // stays at 4.
  bar->SetValue(8, WidgetChange::Push, 0);
  EXPECT_EQ(GetScrollPos(control, SB_CTL), 4);
  // Enabling the bar brings the thumb to the stored 8 without another SetValue.
  bar->SetState(ControlState::ShownEnabled);
  EXPECT_EQ(GetScrollPos(control, SB_CTL), 8);
}

}  // namespace
