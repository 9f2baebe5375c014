// The up-down control: range and position messages, the buddy (taken automatically, placed
// beside, its text kept and read back, its arrow keys), a click on an arrow offered to the parent
// as UDN_DELTAPOS before it is taken, and its picture.
#include <windows.h>
#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MessageLog.h"
#include "WindowPicture.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "WindowSystemTest.h"
#include "standin/PngPicture.h"
#include "standin/Screen.h"

namespace {

using ::testing::ElementsAreArray;
using usertest::MessageLog;
using usertest::WindowRobot;

constexpr int kEditId = 700;
// The 701 at the end of the UDN_DELTAPOS lines.
constexpr int kSpinId = 701;

class UpDownControl : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    RegisterCommonControls();
    m_parent = Desktop();
  }
  // An edit at 10,10 (100 x 20) and an up-down made after it that takes it as its buddy.
  HWND SpinWithBuddy(DWORD style, HWND parent = nullptr) {
    // Without a parent the pair goes on the desktop; the stepping test passes its own, which
    // answers UDN_DELTAPOS.
    if (parent == nullptr) parent = m_parent;
    // The edit must come first and share the parent: with UDS_AUTOBUDDY the control takes the
    // window before it while handling WM_CREATE.
    m_edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent,
                             reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
    // With an align style only the width of 16 lasts. SetBuddy moves the control from 0,0 to the
    // edit's side and gives it the edit's height.
    return CreateWindowExW(0, UPDOWN_CLASSW, u"", WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | style, 0, 0, 16, 20, parent,
                           reinterpret_cast<HMENU>(kSpinId), nullptr, nullptr);
  }
  HWND m_parent = nullptr;
  HWND m_edit = nullptr;
};

TEST_F(UpDownControl, RangeAndPositionMessages) {
  // Made without a buddy, so the position messages answer from the stored position alone.
  HWND spin = CreateWindowExW(0, UPDOWN_CLASSW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 16, 20, m_parent,
                              reinterpret_cast<HMENU>(kSpinId), nullptr, nullptr);
  int lower = 0;
  int upper = 0;
  SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, 100);  // the platform's range until one is set: 100 at the lower end, 0 at the upper
  EXPECT_EQ(upper, 0);
  // The upper end is in the low word and the lower end in the high word.
  EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
  SendMessageW(spin, UDM_SETRANGE32, 1, 999);
  // Setting the range leaves the position alone, so the previous 0 comes back though it is now
  // below 1. The new 5000 is clamped to 999.
  EXPECT_EQ(SendMessageW(spin, UDM_SETPOS32, 0, 5000), 0);
  // Starts as TRUE so that the FALSE expected below proves the control wrote it.
  BOOL failed = TRUE;
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), 999);
  EXPECT_FALSE(failed);
  EXPECT_EQ(SendMessageW(spin, UDM_SETPOS, 0, MAKELPARAM(7, 0)), 999);
  // The high word is the failure flag; 0 means the position was good.
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS, 0, 0), MAKELONG(7, 0));
  EXPECT_EQ(SendMessageW(spin, UDM_GETBUDDY, 0, 0), 0);
  // Only 10 and 16 are taken. Base 8 answers 0 and changes nothing, so the next call still reports
  // 10 as the previous base.
  EXPECT_EQ(SendMessageW(spin, UDM_SETBASE, 8, 0), 0);
  EXPECT_EQ(SendMessageW(spin, UDM_SETBASE, 16, 0), 10);
}

TEST_F(UpDownControl, AStepStartsFromTheNumberTypedIntoTheBuddy) {
  HWND spin = SpinWithBuddy(UDS_ALIGNRIGHT | UDS_SETBUDDYINT);
  SendMessageW(spin, UDM_SETRANGE32, 0, 50);
  // Nothing tells the control of this text; Step reads it from the buddy when the arrow is
  // clicked.
  SetWindowTextW(m_edit, u"40");
  ASSERT_TRUE(usertest::WindowRobot::ClickArrow(spin, true));
  EXPECT_EQ(usertest::TextOf(m_edit), u"41");
  // 90 is first clamped to the range's end, 50, and then stepped down to 49. Had the text been
  // ignored, the step would start from 41 and give 40.
  SetWindowTextW(m_edit, u"90");
  ASSERT_TRUE(usertest::WindowRobot::ClickArrow(spin, false));
  EXPECT_EQ(usertest::TextOf(m_edit), u"49");
}

TEST_F(UpDownControl, TheBuddyIsPlacedBesideAndShowsThePosition) {
  HWND spin = SpinWithBuddy(UDS_ALIGNRIGHT | UDS_SETBUDDYINT);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), m_edit);
  RECT edit;
  RECT arrows;
  GetWindowRect(m_edit, &edit);
  GetWindowRect(spin, &arrows);
  // The arrows take their 16 pixels out of the edit's 100, leaving 84, so the pair together fills
  // the edit's old place.
  EXPECT_EQ(edit.right - edit.left, 100 - 16);
  EXPECT_EQ(arrows.left, edit.right);
  EXPECT_EQ(arrows.bottom - arrows.top, 20);
  // The default range ends at 100 and would clamp 12345.
  SendMessageW(spin, UDM_SETRANGE32, 0, 100000);
  SendMessageW(spin, UDM_SETPOS32, 0, 12345);
  EXPECT_EQ(usertest::TextOf(m_edit), u"12,345");
  SetWindowTextW(m_edit, u"2,500");
  BOOL failed = TRUE;
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), 2500);
  EXPECT_FALSE(failed);
  // The letter is no digit in base 10, so the read fails: the flag is set and the last good
  // position, 2500, is kept.
  SetWindowTextW(m_edit, u"12a");
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), 2500);
  EXPECT_TRUE(failed);
  // Changes only how the position is written; the hex text has at least four digits, so 255
  // becomes 0x00FF.
  SendMessageW(spin, UDM_SETBASE, 16, 0);
  SendMessageW(spin, UDM_SETPOS32, 0, 255);
  EXPECT_EQ(usertest::TextOf(m_edit), u"0x00FF");
}

struct SpinCase {
  const char* name;
  // Added to UDS_SETBUDDYINT and UDS_ALIGNRIGHT, which the loop gives to all rows.
  DWORD style;
  std::function<void(HWND spin, HWND edit)> action;
  std::vector<std::string> heard;
  std::u16string text;
};

// Refuses every step when set.
bool g_refuse = false;

LRESULT CALLBACK SpinParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A non-zero answer makes Step return before the position changes.
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == UDN_DELTAPOS) return g_refuse ? 1 : 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(UpDownControl, AStepIsOfferedThenTakenThenTold) {
  const std::string offered = "WM_NOTIFY UDN_DELTAPOS 701";
  const std::vector<SpinCase> cases = {
      {"the up arrow",
       0,
       [](HWND s, HWND) { WindowRobot::ClickArrow(s, true); },
       {offered, "WM_VSCROLL SB_THUMBPOSITION 6", "WM_VSCROLL SB_ENDSCROLL"},
       u"6"},
      {"the down arrow",
       0,
       [](HWND s, HWND) { WindowRobot::ClickArrow(s, false); },
       {offered, "WM_VSCROLL SB_THUMBPOSITION 4", "WM_VSCROLL SB_ENDSCROLL"},
       u"4"},
      {"at the end without UDS_WRAP",
       0,
       [](HWND s, HWND) {
         // The step to 11 is offered before it is clamped, so UDN_DELTAPOS is still heard.
         // Clamping brings it back to 10, no change, so no SB_THUMBPOSITION follows; releasing the
         // button still sends SB_ENDSCROLL.
         SendMessageW(s, UDM_SETPOS32, 0, 10);
         WindowRobot::ClickArrow(s, true);
       },
       {offered, "WM_VSCROLL SB_ENDSCROLL"},
       u"10"},
      {"at the end with UDS_WRAP",
       UDS_WRAP,
       [](HWND s, HWND) {
         // 11 lies past the upper end, so the position wraps round to the lower end, 0.
         SendMessageW(s, UDM_SETPOS32, 0, 10);
         WindowRobot::ClickArrow(s, true);
       },
       {offered, "WM_VSCROLL SB_THUMBPOSITION 0", "WM_VSCROLL SB_ENDSCROLL"},
       u"0"},
      {"refused by the parent",
       0,
       [](HWND s, HWND) {
         // Set for this one click and cleared again, as the later rows need their steps accepted.
         g_refuse = true;
         WindowRobot::ClickArrow(s, true);
         g_refuse = false;
       },
       {offered, "WM_VSCROLL SB_ENDSCROLL"},
       u"5"},
      {"sideways tells WM_HSCROLL",
       UDS_HORZ,
       [](HWND s, HWND) { WindowRobot::ClickArrow(s, true); },
       {offered, "WM_HSCROLL SB_THUMBPOSITION 6", "WM_HSCROLL SB_ENDSCROLL"},
       u"6"},
      {"the buddy's Up key",
       UDS_ARROWKEYS,
       [](HWND, HWND e) {
         // The control listens to the edit's keys, not its own: the key going down steps and the
         // key coming up sends SB_ENDSCROLL.
         WindowRobot::Focus(e);
         WindowRobot::Key(nullptr, VK_UP);
       },
       {offered, "WM_VSCROLL SB_THUMBPOSITION 6", "WM_VSCROLL SB_ENDSCROLL"},
       u"6"},
  };
  HWND parent = standin::CreateHeadlessWindow(SpinParent, nullptr);
  SetWindowPos(parent, nullptr, 0, 0, 200, 100, SWP_NOZORDER);
  ShowWindow(parent, SW_SHOW);
  for (const SpinCase& row : cases) {
    HWND spin = SpinWithBuddy(UDS_SETBUDDYINT | UDS_ALIGNRIGHT | row.style, parent);
    // Range and position are set before the log is attached, so the rows start at 5 within 0 to 10
    // with nothing heard.
    SendMessageW(spin, UDM_SETRANGE32, 0, 10);
    SendMessageW(spin, UDM_SETPOS32, 0, 5);
    MessageLog heard(parent);
    row.action(spin, m_edit);
    EXPECT_THAT(heard.Lines({WM_NOTIFY, WM_HSCROLL, WM_VSCROLL}), ElementsAreArray(row.heard)) << row.name;
    EXPECT_EQ(usertest::TextOf(m_edit), row.text) << row.name;
    // The control goes before its buddy, so it can take its key listener off an edit that still
    // exists.
    DestroyWindow(spin);
    DestroyWindow(m_edit);
  }
  standin::DestroyHeadlessWindow(parent);
}

TEST_F(UpDownControl, ThePictureShowsTwoArrows) {
  HWND spin = SpinWithBuddy(UDS_ALIGNRIGHT);
  RECT place;
  GetWindowRect(spin, &place);
  POINT origin{0, 0};
  // The window rectangle is in screen coordinates and the picture starts at the parent's client
  // corner, so that corner is subtracted.
  ClientToScreen(m_parent, &origin);
  const auto picture = usertest::PictureOf(m_parent, "up-down.png");
  ASSERT_TRUE(picture.has_value());
  const int left = place.left - origin.x;
  const int top = place.top - origin.y;
  // The upper box is 16 by 10 with its middle at 8,5, and the tip is drawn one row above that, at
  // 8,4. The lower box has its middle at 8,15 and its tip one row below, at 8,16.
  EXPECT_EQ(picture->Pixel(left + 8, top + 4), usertest::SystemPixel(COLOR_BTNTEXT));   // the up arrow's point
  EXPECT_EQ(picture->Pixel(left + 8, top + 16), usertest::SystemPixel(COLOR_BTNTEXT));  // the down arrow's
  EXPECT_EQ(picture->Pixel(left + 2, top + 4), usertest::SystemPixel(COLOR_BTNFACE));
  // Row 10 is the top edge of the lower box's frame.
  EXPECT_EQ(picture->Pixel(left + 8, top + 10), usertest::SystemPixel(COLOR_BTNSHADOW));  // between them
}

}  // namespace
