// The track bar: its messages and answers, what the parent hears from the keys, a click beside
// the thumb and a drag of it, and its picture.
#include <windows.h>
#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MessageLog.h"
#include "WindowPicture.h"
#include "WindowRobot.h"
#include "WindowSystemTest.h"
#include "standin/PngPicture.h"

namespace {

using ::testing::ElementsAreArray;
using usertest::MessageLog;
using usertest::WindowRobot;

// For a child window the menu argument of CreateWindowExW carries its identifier, hence the cast
// to HMENU where it is passed.
constexpr int kTrackId = 600;

// Each test makes its own track bar as a child of the desktop window, which is also the window
// whose messages are logged and whose picture is taken. The control sits at 10, 10 in it, an
// offset that the pixel checks add again.
class TrackBarControl : public usertest::WindowSystemTest {
 protected:
  // The classes are registered before a test body runs, because CreateWindowExW fails for a class
  // nobody has registered.
  void SetUp() override {
    WindowSystemTest::SetUp();
    RegisterCommonControls();
    m_parent = Desktop();
  }
  // 216 wide: a channel of 200 pixels from 8, one a step over 0..200.
  HWND Track(DWORD style) {
    return CreateWindowExW(0, TRACKBAR_CLASSW, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 216, 30, m_parent,
                           reinterpret_cast<HMENU>(kTrackId), nullptr, nullptr);
  }
  HWND m_parent = nullptr;
};

// One message and the answer it must give. The rows go to one and the same control, so an answer
// may rest on the rows before it.
struct TrackMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT answer;
};

TEST_F(TrackBarControl, MessagesAnswerAsThePlatformDocumentsThem) {
  HWND track = Track(TBS_AUTOTICKS);
  // The order of the rows matters. The page size is 100 / 5 = 20 at first, and (60 - 10) / 5 = 10
  // after the range is set. TBM_SETPAGESIZE and TBM_SETLINESIZE answer the value they replace. A
  // tick at 35 joins the six automatic ones and makes seven, while 99 lies outside 10..60 and is
  // refused. With the maximum lowered to 40, a position of 45 ends as 40.
  const std::vector<TrackMessage> cases = {
      {TBM_GETRANGEMIN, 0, 0, 0},     {TBM_GETRANGEMAX, 0, 0, 100},
      {TBM_GETPOS, 0, 0, 0},          {TBM_GETPAGESIZE, 0, 0, 20},
      {TBM_GETLINESIZE, 0, 0, 1},     {TBM_SETRANGE, TRUE, MAKELPARAM(10, 60), 0},
      {TBM_GETPAGESIZE, 0, 0, 10},                             // a fifth of the range until set
      {TBM_SETPOS, TRUE, 75, 0},      {TBM_GETPOS, 0, 0, 60},  // kept in the range
      {TBM_SETPOS, TRUE, 5, 0},       {TBM_GETPOS, 0, 0, 10},
      {TBM_SETPAGESIZE, 0, 7, 10},    {TBM_GETPAGESIZE, 0, 0, 7},
      {TBM_SETLINESIZE, 0, 2, 1},     {TBM_SETTICFREQ, 10, 0, 0},
      {TBM_GETNUMTICS, 0, 0, 6},  // 10, 20 ... 60
      {TBM_SETTIC, 0, 35, TRUE},      {TBM_SETTIC, 0, 99, FALSE},
      {TBM_GETTIC, 0, 0, 35},         {TBM_GETTIC, 1, 0, -1},
      {TBM_GETNUMTICS, 0, 0, 7},      {TBM_CLEARTICS, TRUE, 0, 0},
      {TBM_SETRANGEMAX, TRUE, 40, 0}, {TBM_SETPOS, FALSE, 45, 0},
      {TBM_GETPOS, 0, 0, 40},         {TBM_SETSEL, FALSE, MAKELPARAM(15, 25), 0},
      {TBM_GETSELSTART, 0, 0, 15},    {TBM_GETSELEND, 0, 0, 25},
      {TBM_CLEARSEL, FALSE, 0, 0},    {TBM_GETSELEND, 0, 0, 0},
  };
  MessageLog heard(m_parent);
  for (size_t i = 0; i < cases.size(); ++i) {
    const TrackMessage& row = cases[i];
    // A mismatch does not stop the loop, so one wrong setter can make later rows fail too; look at
    // the first row reported.
    EXPECT_EQ(SendMessageW(track, row.message, row.wParam, row.lParam), row.answer) << "row " << i;
  }
  // A position set by a message is not told.
  EXPECT_THAT(heard.Lines({WM_HSCROLL, WM_VSCROLL}), ElementsAreArray(std::vector<std::string>{}));
}

// A user's action, the full list of scroll messages the parent must get from it in this order, and
// the position the control must end at.
struct TrackCase {
  const char* name;
  DWORD style;
  std::function<void(HWND track)> action;
  std::vector<std::string> heard;
  int position;
};

// Each row starts with a new control at 100 in 0..200. No page size is set, so a page is a fifth
// of the range, 200 / 5 = 40: Page Up ends at 60 and the click to the right of the thumb at 140.
TEST_F(TrackBarControl, TheUsersMovesAreToldAfterTheyHappen) {
  const std::vector<TrackCase> cases = {
      {"Right, then released",
       0,
       [](HWND) { WindowRobot::Key(nullptr, VK_RIGHT); },
       {"WM_HSCROLL TB_LINEDOWN", "WM_HSCROLL TB_ENDTRACK"},
       101},
      {"Page Up",
       0,
       [](HWND) { WindowRobot::Key(nullptr, VK_PRIOR); },
       {"WM_HSCROLL TB_PAGEUP", "WM_HSCROLL TB_ENDTRACK"},
       60},
      {"Home and End",
       0,
       [](HWND) {
         // Two keys make two complete gestures, each closed by its own TB_ENDTRACK. The position
         // checked is the one after End.
         WindowRobot::Key(nullptr, VK_HOME);
         WindowRobot::Key(nullptr, VK_END);
       },
       {"WM_HSCROLL TB_TOP", "WM_HSCROLL TB_ENDTRACK", "WM_HSCROLL TB_BOTTOM", "WM_HSCROLL TB_ENDTRACK"},
       200},
      {"a click beside the thumb",
       0,
       [](HWND t) {
         // At position 100 the thumb's middle is at 8 + 100 = 108, so x = 190 is in the channel to
         // its right. The thumb moves one page and does not jump to the clicked place.
         SendMessageW(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 10));
         SendMessageW(t, WM_LBUTTONUP, 0, MAKELPARAM(190, 10));
       },
       {"WM_HSCROLL TB_PAGEDOWN", "WM_HSCROLL TB_ENDTRACK"},
       140},
      {"a drag of the thumb",
       0,
       [](HWND t) { WindowRobot::DragThumb(t, 150); },
       {"WM_HSCROLL TB_THUMBTRACK 150", "WM_HSCROLL TB_THUMBPOSITION 150", "WM_HSCROLL TB_ENDTRACK"},
       150},
      {"an upright one tells WM_VSCROLL",
       TBS_VERT,
       [](HWND t) { WindowRobot::DragThumb(t, 120); },
       {"WM_VSCROLL TB_THUMBTRACK 120", "WM_VSCROLL TB_THUMBPOSITION 120", "WM_VSCROLL TB_ENDTRACK"},
       120},
  };
  for (const TrackCase& row : cases) {
    // The upright bar swaps width and height, so its channel of 200 pixels runs downwards and a
    // step is still one pixel.
    HWND track = (row.style & TBS_VERT) != 0
                     ? CreateWindowExW(0, TRACKBAR_CLASSW, u"", WS_CHILD | WS_VISIBLE | row.style, 10, 10, 30, 216,
                                       m_parent, reinterpret_cast<HMENU>(kTrackId), nullptr, nullptr)
                     : Track(row.style);
    SendMessageW(track, TBM_SETRANGE, FALSE, MAKELPARAM(0, 200));
    SendMessageW(track, TBM_SETPOS, FALSE, 100);
    // The key rows pass no window, so the track bar needs the focus to be the one that receives
    // them.
    SetFocus(track);
    // The log starts after the range, position and focus are set, so that it holds what the action
    // alone causes.
    MessageLog heard(m_parent);
    row.action(track);
    EXPECT_THAT(heard.Lines({WM_HSCROLL, WM_VSCROLL}), ElementsAreArray(row.heard)) << row.name;
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), row.position) << row.name;
    // The next row creates its control at the same place with the same identifier, so this one has
    // to go first.
    DestroyWindow(track);
  }
}

TEST_F(TrackBarControl, ThePictureShowsTheChannelTicksAndThumb) {
  HWND track = Track(TBS_AUTOTICKS);
  SendMessageW(track, TBM_SETRANGE, FALSE, MAKELPARAM(0, 200));
  SendMessageW(track, TBM_SETTICFREQ, 50, 0);
  SendMessageW(track, TBM_SETPOS, TRUE, 50);
  const auto picture = usertest::PictureOf(m_parent, "track-bar.png");
  // A fatal check, as the pixel checks below dereference the picture.
  ASSERT_TRUE(picture.has_value());
  RECT thumb;
  SendMessageW(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  // The thumb's middle is at the channel's start plus the position, 8 + 50 = 58, and its left edge
  // 5 pixels before that, at 53.
  EXPECT_EQ(thumb.left, 8 + 50 - 5);
  EXPECT_EQ(picture->Pixel(10 + 58, 10 + 6), usertest::SystemPixel(COLOR_BTNFACE));   // inside the thumb
  EXPECT_EQ(picture->Pixel(10 + 53, 10 + 6), usertest::SystemPixel(COLOR_BTNTEXT));   // its edge
  EXPECT_EQ(picture->Pixel(10 + 150, 10 + 11), usertest::SystemPixel(COLOR_WINDOW));  // the channel
  // Ticks stand at 0, 50, 100, 150 and 200, so there is one at 150 and none at 125. The thumb's
  // rectangle is in the track bar's own coordinates, so 10 is added to get to the parent's
  // picture; the tick is looked for 2 pixels below the thumb.
  EXPECT_EQ(picture->Pixel(10 + 8 + 150, thumb.bottom + 10 + 2), usertest::SystemPixel(COLOR_BTNTEXT));  // a tick
  EXPECT_EQ(picture->Pixel(10 + 8 + 125, thumb.bottom + 10 + 2), usertest::SystemPixel(COLOR_BTNFACE));  // none
}

}  // namespace
