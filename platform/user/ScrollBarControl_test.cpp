// The ScrollBar class: its range, page and position through the messages and the scroll
// functions, what the parent hears from the mouse and the keys (the control never moves itself),
// and its picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <winuser.h>

#include <functional>
#include <string>
#include <vector>

#include "MessageLog.h"
#include "WindowPicture.h"
#include "WindowRobot.h"
#include "WindowSystemTest.h"
#include "standin/PngPicture.h"
#include "standin/Screen.h"

namespace {

using ::testing::ElementsAreArray;
using usertest::MessageLog;
using usertest::WindowRobot;

constexpr int kBarId = 500;

// Each test gets its own parent window, which receives the bar's notifications and on which the
// picture is taken. The bar lies at 10, 10 in it, hence the 10 added to pixel positions further
// down.
class ScrollBarControl : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    m_parent = Desktop();
  }
  // 200 x 20: arrows of 20, a shaft of 160.
  HWND Bar(DWORD style) {
    return CreateWindowExW(0, u"ScrollBar", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 20, m_parent,
                           reinterpret_cast<HMENU>(kBarId), nullptr, nullptr);
  }
  HWND m_parent = nullptr;
};

// Fields outside the mask are still filled in, but the control must ignore them; the rows below
// pass 0 there.
SCROLLINFO Info(UINT mask, int minimum, int maximum, UINT page, int position) {
  return SCROLLINFO{sizeof(SCROLLINFO), mask, minimum, maximum, page, position, 0};
}

TEST_F(ScrollBarControl, RangePageAndPositionStayConsistent) {
  HWND bar = Bar(SBS_HORZ);
  int low = -1;
  int high = -1;
  ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &low, &high));
  EXPECT_EQ(low, 0);  // a scroll bar control's range starts empty
  EXPECT_EQ(high, 0);
  struct Row {
    SCROLLINFO set;
    int answered;
    int minimum, maximum, page, position;
  };
  // The rows build on one another: each starts from what the last one left. In the third the page
  // of 500 is cut to the 100 values of 0..99, so the last position is 0 and the 90 from the row
  // before drops to it. The fourth raises 5 to its minimum of 10, and the fifth, with no page, can
  // reach the maximum of 20.
  const std::vector<Row> rows = {
      {Info(SIF_RANGE | SIF_PAGE, 0, 99, 10, 0), 0, 0, 99, 10, 0},
      {Info(SIF_POS, 0, 0, 0, 95), 90, 0, 99, 10, 90},   // at most max - page + 1
      {Info(SIF_PAGE, 0, 0, 500, 0), 0, 0, 99, 100, 0},  // a page at most the range
      {Info(SIF_ALL, 10, 20, 0, 5), 10, 10, 20, 0, 10},
      {Info(SIF_POS, 0, 0, 0, 25), 20, 10, 20, 0, 20},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &row.set, TRUE), row.answered) << "row " << i;
    SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
    EXPECT_EQ(read.nMin, row.minimum) << "row " << i;
    EXPECT_EQ(read.nMax, row.maximum) << "row " << i;
    EXPECT_EQ(static_cast<int>(read.nPage), row.page) << "row " << i;
    EXPECT_EQ(read.nPos, row.position) << "row " << i;
  }
  // SetScrollPos answers the former position, the 20 left by the last row, where SetScrollInfo
  // above answered the new one.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 12, TRUE), 20);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 12);
  EXPECT_EQ(SendMessageW(bar, SBM_SETRANGE, 0, 5), 12);  // the position moved into the range
  EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), 5);
  EXPECT_EQ(SetScrollPos(m_parent, SB_VERT, 3, TRUE), 0);  // a window's own bar, at 0 before
}

TEST_F(ScrollBarControl, AWindowsOwnBarIsShownWhileNeededOrDisabledWhenAskedTo) {
  HWND window = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 50, m_parent, nullptr,
                                nullptr, nullptr);
  SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
  EXPECT_EQ(read.nMax, 100);  // a standard bar's range until set
  // The first entry of rgstate is the state of the whole bar, 0 when it is shown and usable.
  auto state = [&] {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    EXPECT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
    return bar.rgstate[0];
  };
  // A page of 50 covers all 31 values of 0..30, so there is nothing to scroll. SIF_DISABLENOSCROLL
  // keeps the bar in place but disabled.
  SCROLLINFO set = Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 30, 50, 0);
  EXPECT_EQ(SetScrollInfo(window, SB_VERT, &set, TRUE), 0);
  EXPECT_EQ(state(), static_cast<DWORD>(STATE_SYSTEM_UNAVAILABLE));
  // Now there is something to scroll, and the bar is usable again. The position of 500 is cut to
  // 200 - 50 + 1 = 151.
  set = Info(SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 200, 50, 500);
  EXPECT_EQ(SetScrollInfo(window, SB_VERT, &set, TRUE), 151);  // at most max - page + 1
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 151);
  EXPECT_EQ(SetScrollPos(window, SB_VERT, 7, TRUE), 151);
  int low = -1;
  int high = -1;
  ASSERT_TRUE(GetScrollRange(window, SB_VERT, &low, &high));
  EXPECT_EQ(high, 200);
  // The same range as at first but without SIF_DISABLENOSCROLL: the bar is hidden, its style bit
  // goes, and its values can no longer be read.
  set = Info(SIF_RANGE | SIF_PAGE, 0, 30, 50, 0);
  SetScrollInfo(window, SB_VERT, &set, TRUE);
  EXPECT_EQ(state(), static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_FALSE(GetScrollInfo(window, SB_VERT, &read));
}

TEST_F(ScrollBarControl, ScrollingAWindowRedrawsWhatMovedAndMovesChildrenWhenAsked) {
  HWND child =
      CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 5, 40, 10, 10, m_parent, nullptr, nullptr, nullptr);
  // Clears what creating the child left to be redrawn, so that the update rectangle comes from the
  // scrolling alone.
  ValidateRect(m_parent, nullptr);
  // Counted from here, because the windows' creation may already have caused erasing
  // invalidations.
  const int erasing = standin::ErasingInvalidationCount(m_parent);
  RECT update{};
  EXPECT_EQ(ScrollWindowEx(m_parent, 0, -10, nullptr, nullptr, nullptr, &update, SW_INVALIDATE | SW_ERASE),
            SIMPLEREGION);
  EXPECT_EQ(standin::ErasingInvalidationCount(m_parent), erasing + 1);
  EXPECT_GT(update.bottom, update.top);
  RECT placed{};
  GetWindowRect(child, &placed);
  // GetWindowRect answers in screen coordinates; taking off the parent's client origin gives the
  // child's place in the parent.
  POINT origin{0, 0};
  ClientToScreen(m_parent, &origin);
  EXPECT_EQ(placed.top - origin.y, 40);
  // Only this flag moves the child: it stayed at 40 after the first scroll and goes to 40 - 10 =
  // 30 now.
  ScrollWindowEx(m_parent, 0, -10, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
  GetWindowRect(child, &placed);
  EXPECT_EQ(placed.top - origin.y, 30);
  EXPECT_EQ(ScrollWindowEx(nullptr, 0, 1, nullptr, nullptr, nullptr, nullptr, 0), ERROR);
}

// One action of the user on a fresh bar, and the exact lines the parent must hear, in order.
struct BarCase {
  const char* name;
  DWORD style;
  std::function<void(HWND bar)> action;
  std::vector<std::string> heard;
};

// Sends a press and a release straight to the bar, in its own coordinates. The move is left out
// when both points are equal, so a plain click never counts as a drag.
void Press(HWND bar, int x, int y, int toX, int toY) {
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  if (toX != x || toY != y) SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, toY));
  SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(toX, toY));
}

TEST_F(ScrollBarControl, TheUsersScrollingGoesToTheParent) {
  const std::vector<BarCase> cases = {
      {"left arrow",
       SBS_HORZ,
       [](HWND b) { WindowRobot::ClickArrow(b, true); },
       {"WM_HSCROLL SB_LINEUP", "WM_HSCROLL SB_ENDSCROLL"}},
      {"right arrow",
       SBS_HORZ,
       [](HWND b) { WindowRobot::ClickArrow(b, false); },
       {"WM_HSCROLL SB_LINEDOWN", "WM_HSCROLL SB_ENDSCROLL"}},
      {"the shaft after the thumb",
       SBS_HORZ,
       [](HWND b) { Press(b, 150, 10, 150, 10); },
       {"WM_HSCROLL SB_PAGEDOWN", "WM_HSCROLL SB_ENDSCROLL"}},
      // The thumb (page 20 of 0..99: 32 pixels) at 20, dragged 64 pixels: half of its travel, 40 of 80.
      {"a drag of the thumb",
       SBS_HORZ,
       [](HWND b) { Press(b, 30, 10, 94, 10); },
       {"WM_HSCROLL SB_THUMBTRACK 40", "WM_HSCROLL SB_THUMBPOSITION 40", "WM_HSCROLL SB_ENDSCROLL"}},
      {"keys",
       SBS_HORZ,
       [](HWND) {
         WindowRobot::Key(nullptr, VK_NEXT);
         WindowRobot::Key(nullptr, VK_HOME);
       },
       {"WM_HSCROLL SB_PAGEDOWN", "WM_HSCROLL SB_ENDSCROLL", "WM_HSCROLL SB_TOP", "WM_HSCROLL SB_ENDSCROLL"}},
  };
  // Each row gets a new bar at position 0, with a thumb from 20 to 52. The press at 150 is
  // therefore on the shaft, between the thumb and the right arrow at 180.
  for (const BarCase& row : cases) {
    HWND bar = Bar(row.style);
    const SCROLLINFO info = Info(SIF_ALL, 0, 99, 20, 0);
    SetScrollInfo(bar, SB_CTL, &info, FALSE);
    // The row for the keys names no window, so the bar has to hold the focus.
    SetFocus(bar);
    // The log starts after the setup, so it holds only what the action caused.
    MessageLog heard(m_parent);
    row.action(bar);
    EXPECT_THAT(heard.Lines({WM_HSCROLL, WM_VSCROLL}), ElementsAreArray(row.heard)) << row.name;
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0) << row.name;  // the parent moves it, not the control
    DestroyWindow(bar);
  }
}

// The codes are the same as for a horizontal bar; only the message that carries them differs.
TEST_F(ScrollBarControl, AVerticalBarTellsWmVscroll) {
  HWND bar = CreateWindowExW(0, u"ScrollBar", u"", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 120, m_parent,
                             reinterpret_cast<HMENU>(kBarId), nullptr, nullptr);
  MessageLog heard(m_parent);
  WindowRobot::ClickArrow(bar, false);
  EXPECT_THAT(heard.Lines({WM_HSCROLL, WM_VSCROLL}),
              ElementsAreArray({"WM_VSCROLL SB_LINEDOWN", "WM_VSCROLL SB_ENDSCROLL"}));
}

TEST_F(ScrollBarControl, ThePictureShowsTheArrowsAndTheThumb) {
  HWND bar = Bar(SBS_HORZ);
  const SCROLLINFO info = Info(SIF_ALL, 0, 99, 20, 40);
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  const auto picture = usertest::PictureOf(m_parent, "scroll-bar.png");
  ASSERT_TRUE(picture.has_value());
  // Position 40 of the 80 steps: the thumb starts at 20 + 64 = 84 and is 32 wide.
  EXPECT_EQ(picture->Pixel(10 + 100, 10 + 10), usertest::SystemPixel(COLOR_BTNFACE));
  // At 60 the pixel lies on the shaft, between the end of the left arrow at 20 and the thumb at
  // 84. The pixel at 100 above is inside the thumb, and the one at 84 below is its edge.
  EXPECT_EQ(picture->Pixel(10 + 60, 10 + 10), usertest::SystemPixel(COLOR_SCROLLBAR));
  EXPECT_EQ(picture->Pixel(10 + 84, 10 + 10), usertest::SystemPixel(COLOR_BTNSHADOW));
}

}  // namespace
