// The ListBox class: its messages and answers in order, the selection of each style under the
// mouse and the keys with what the parent hears, owner-drawn rows, and its picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <winuser.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MessageLog.h"
#include "WindowPicture.h"
#include "WindowRobot.h"
#include "WindowSystemTest.h"
#include "standin/PngPicture.h"
#include "standin/Screen.h"
#include "standin/Windows.h"

namespace {

using ::testing::ElementsAreArray;
using usertest::MessageLog;
using usertest::WindowRobot;

// Drives real ListBox windows and checks what they answer, what their parent hears and what they
// paint. Tables of cases feed two of the tests: one sends a run of messages to a single list, the
// other makes a new list for each user action. MessageLog records the parent's WM_COMMAND lines,
// Selected asks the list for its chosen rows, and the picture tests read pixels of the painted
// parent. Many expected numbers follow from the list that the fixture makes: six unsorted rows of
// 16 pixels in a window 64 high.
constexpr int kListId = 300;

class ListBoxControl : public usertest::WindowSystemTest {
 protected:
  // Four of the six rows fit. LB_ADDSTRING keeps the order given unless `style` has LBS_SORT, so
  // the tests can name rows by index: Plain is 0 and Cards is 5. The id passed in the menu
  // argument is the 300 seen in the logged lines.
  HWND List(DWORD style) {
    HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 64, m_parent,
                                reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
    for (const char16_t* text : {u"Plain", u"Glossy", u"Matte", u"Bond", u"Labels", u"Cards"}) {
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    return list;
  }
  HWND m_parent = nullptr;
  void SetUp() override {
    WindowSystemTest::SetUp();
    m_parent = Desktop();
  }
};

LPARAM Text(const char16_t* text) { return reinterpret_cast<LPARAM>(text); }

// One message and the answer expected. The cases run in order on the same list, so each depends on
// what the earlier ones left; a new one in the middle shifts the indexes after it.
struct MessageCase {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT answer;
};

TEST_F(ListBoxControl, MessagesAnswerAsThePlatformDocumentsThem) {
  HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_SORT, 0, 0, 100, 80, m_parent,
                              reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
  // After the first insertions the list is glossy, Matte, Plain, Bond. Card put in at 0 moves the
  // selected Plain from 2 to 3; deleting 3 removes it and the selection with it, which leaves
  // Card, glossy, Matte, Bond, so "bo" is found at 3.
  const std::vector<MessageCase> cases = {
      {LB_GETCOUNT, 0, 0, 0},
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_ADDSTRING, 0, Text(u"Plain"), 0},
      {LB_ADDSTRING, 0, Text(u"glossy"), 0},  // sorted, either case
      {LB_ADDSTRING, 0, Text(u"Matte"), 1},
      {LB_INSERTSTRING, static_cast<WPARAM>(-1), Text(u"Bond"), 3},  // at the end, not sorted
      {LB_INSERTSTRING, 9, Text(u"Far"), LB_ERR},
      {LB_GETCOUNT, 0, 0, 4},
      {LB_GETTEXTLEN, 0, 0, 6},
      {LB_GETTEXTLEN, 7, 0, LB_ERR},
      {LB_FINDSTRING, static_cast<WPARAM>(-1), Text(u"MA"), 1},
      {LB_FINDSTRING, 1, Text(u"p"), 2},
      {LB_FINDSTRING, 2, Text(u"g"), 0},  // round to the start
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text(u"MATTE"), 1},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text(u"Mat"), LB_ERR},
      {LB_SETITEMDATA, 2, 77, LB_OKAY},
      {LB_GETITEMDATA, 2, 0, 77},
      {LB_SETCURSEL, 2, 0, 2},
      {LB_GETCURSEL, 0, 0, 2},
      {LB_GETSEL, 2, 0, 1},
      {LB_SETSEL, TRUE, 1, LB_ERR},  // a single-selection list
      {LB_INSERTSTRING, 0, Text(u"Card"), 0},
      {LB_GETCURSEL, 0, 0, 3},  // the selection moves with its item
      {LB_DELETESTRING, 3, 0, 4},
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_SELECTSTRING, static_cast<WPARAM>(-1), Text(u"bo"), 3},
      {LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR},
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_GETSELCOUNT, 0, 0, LB_ERR},
      {LB_RESETCONTENT, 0, 0, LB_OKAY},
      {LB_GETCOUNT, 0, 0, 0},
  };
  MessageLog heard(m_parent);
  for (size_t i = 0; i < cases.size(); ++i) {
    const MessageCase& row = cases[i];
    EXPECT_EQ(SendMessageW(list, row.message, row.wParam, row.lParam), row.answer) << "row " << i;
  }
  EXPECT_THAT(heard.Lines({WM_COMMAND}), ElementsAreArray(std::vector<std::string>{}));
  WCHAR text[16] = {};
  SendMessageW(list, LB_ADDSTRING, 0, Text(u"Envelope"));
  // LB_GETTEXT answers the length without the closing null, so the buffer needs one more character
  // than the 8 answered.
  EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 8);
  EXPECT_EQ(std::u16string(text), u"Envelope");
}

TEST_F(ListBoxControl, MultipleSelectionMessagesKeepASelectionPerItem) {
  HWND list = List(LBS_EXTENDEDSEL);
  EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 1), LB_OKAY);
  EXPECT_EQ(SendMessageW(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(3, 4)), LB_OKAY);
  EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 3);
  int chosen[8] = {};
  // The 8 is the room in the array, not the number of items wanted; the answer says how many
  // entries were written.
  EXPECT_EQ(SendMessageW(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(chosen)), 3);
  EXPECT_THAT(std::vector<int>(chosen, chosen + 3), ElementsAreArray({1, 3, 4}));
  // LB_SETCURSEL is for single-selection lists and is refused here. The LB_SETSEL after it clears
  // all the items at once, through index -1 in lParam.
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_SETSEL, FALSE, -1), LB_OKAY);
  EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 0);
}

// A user's action on a fresh list, with the parent's WM_COMMAND lines expected in exact order and
// the rows selected at the end.
struct UserCase {
  const char* name;
  DWORD style;
  std::function<void(HWND list)> action;
  std::vector<std::string> heard;
  std::vector<int> selected;
};

// Asks the list itself where the row is and presses at its middle. A row below the visible part
// works too: row 5 has its middle at y 88 in a list 64 high, and the list only checks that an item
// belongs to that place.
void ClickRow(HWND list, int index, bool shift = false, bool control = false) {
  RECT row;
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
  const LPARAM at = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
  // The keys must be down before the press, as that is when the list reads them. Both are let go
  // at the end whatever was asked, so the next click starts plain.
  if (shift) standin::SetKeyDown(VK_SHIFT, true);
  if (control) standin::SetKeyDown(VK_CONTROL, true);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
  standin::SetKeyDown(VK_SHIFT, false);
  standin::SetKeyDown(VK_CONTROL, false);
}

std::vector<int> Selected(HWND list) {
  std::vector<int> chosen;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // LB_GETSEL works for both kinds of list. It answers 1 for a selected row, 0 for another and a
    // negative LB_ERR, so only a value above 0 counts.
    if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) chosen.push_back(i);
  }
  return chosen;
}

TEST_F(ListBoxControl, TheUsersChoiceIsToldInThePlatformsOrder) {
  const std::string change = "WM_COMMAND LBN_SELCHANGE 300";
  const std::vector<UserCase> cases = {
      {"a pick with the mouse", LBS_NOTIFY, [](HWND l) { WindowRobot::PickItem(l, u"matte"); }, {change}, {2}},
      {"the same pick twice",
       LBS_NOTIFY,
       [](HWND l) {
         WindowRobot::PickItem(l, 2);
         // The second pick leaves the selection as it is, so one notice is expected for two
         // clicks.
         WindowRobot::PickItem(l, 2);
       },
       {change},
       {2}},
      {"silent without LBS_NOTIFY", 0, [](HWND l) { WindowRobot::PickItem(l, 1); }, {}, {1}},
      {"a double click",
       LBS_NOTIFY,
       [](HWND l) { WindowRobot::DoubleClick(l); },
       {change, "WM_COMMAND LBN_DBLCLK 300"},
       {2}},
      {"arrow keys move the selection",
       LBS_NOTIFY,
       [](HWND l) {
         // The pick selects 0, Down goes to 1 and End to 5; each changes the selection, hence
         // three notices.
         WindowRobot::PickItem(l, 0);
         WindowRobot::Key(nullptr, VK_DOWN);
         WindowRobot::Key(nullptr, VK_END);
       },
       {change, change, change},
       {5}},
      {"a character finds the next item", LBS_NOTIFY, [](HWND l) { WindowRobot::Type(l, u"c"); }, {change}, {5}},
      {"multiple: clicks toggle",
       LBS_NOTIFY | LBS_MULTIPLESEL,
       [](HWND l) {
         // Row 1 goes on, row 3 goes on, row 1 goes off again: three changes, and only row 3 is
         // left.
         ClickRow(l, 1);
         ClickRow(l, 3);
         ClickRow(l, 1);
       },
       {change, change, change},
       {3}},
      {"multiple: keys move the focus, Space toggles",
       LBS_NOTIFY | LBS_MULTIPLESEL,
       [](HWND l) {
         WindowRobot::Focus(l);
         // Nothing is current at first, so this Down goes to row 0 and the next to row 1, where
         // Space toggles. Moving the focus alone sends nothing, so there is one notice.
         WindowRobot::Key(nullptr, VK_DOWN);
         WindowRobot::Key(nullptr, VK_DOWN);
         WindowRobot::Key(nullptr, VK_SPACE);
       },
       {change},
       {1}},
      {"extended: Shift extends, Ctrl adds",
       LBS_NOTIFY | LBS_EXTENDEDSEL,
       [](HWND l) {
         // The first click sets the anchor at 1, Shift on 3 selects 1 to 3 from there, and Ctrl on
         // 5 adds that row without clearing the others.
         ClickRow(l, 1);
         ClickRow(l, 3, true);
         ClickRow(l, 5, false, true);
       },
       {change, change, change},
       {1, 2, 3, 5}},
      {"no selection at all", LBS_NOTIFY | LBS_NOSEL, [](HWND l) { ClickRow(l, 1); }, {}, {}},
  };
  for (const UserCase& row : cases) {
    HWND list = List(row.style);
    // The focus is given before the log opens, because gaining it sends LBN_SETFOCUS, which would
    // otherwise head the lines of each case.
    WindowRobot::Focus(list);
    MessageLog heard(m_parent);
    row.action(list);
    EXPECT_THAT(heard.Lines({WM_COMMAND}), ElementsAreArray(row.heard)) << row.name;
    EXPECT_THAT(Selected(list), ElementsAreArray(row.selected)) << row.name;
    DestroyWindow(list);
  }
}

TEST_F(ListBoxControl, FocusIsToldToTheParent) {
  // Made without LBS_NOTIFY: the focus notices go to the parent all the same, unlike LBN_SELCHANGE
  // and LBN_DBLCLK.
  HWND list = List(0);
  HWND other = Control(m_parent, u"Button", BS_PUSHBUTTON, 7);
  MessageLog heard(m_parent);
  WindowRobot::Focus(list);
  WindowRobot::Focus(other);
  EXPECT_THAT(heard.Lines({WM_COMMAND}),
              ElementsAreArray({"WM_COMMAND LBN_SETFOCUS 300", "WM_COMMAND LBN_KILLFOCUS 300"}));
}

// An owner-drawn list without strings: measured once, sorted by the parent, drawn by it.
std::vector<std::string>* g_ownerCalls = nullptr;

// Plays the parent of an owner-drawn list. WM_DRAWITEM writes through g_ownerCalls without
// checking it, so the pointer must be set before the list can be painted; it is a global because a
// window procedure cannot capture a test's local.
LRESULT CALLBACK ListOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
      return TRUE;
    case WM_COMPAREITEM: {
      const auto* compare = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
      // Orders by the items' data, the only thing such a list holds. The comparison is spelled
      // out, since a difference of the two values could overflow the answer.
      return compare->itemData1 < compare->itemData2 ? -1 : (compare->itemData1 > compare->itemData2 ? 1 : 0);
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Notes each row as index, colon and data, for example "2:30 selected".
      g_ownerCalls->push_back(std::to_string(item->itemID) + ":" + std::to_string(item->itemData) +
                              ((item->itemState & ODS_SELECTED) != 0 ? " selected" : ""));
      FillRect(item->hDC, &item->rcItem,
               GetSysColorBrush((item->itemState & ODS_SELECTED) != 0 ? COLOR_HIGHLIGHT : COLOR_INFOBK));
      return TRUE;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

TEST_F(ListBoxControl, OwnerDrawnRowsAreMeasuredSortedAndDrawnByTheParent) {
  std::vector<std::string> calls;
  g_ownerCalls = &calls;
  HWND owner = standin::CreateHeadlessWindow(ListOwner, nullptr);
  SetWindowPos(owner, nullptr, 0, 0, 200, 120, SWP_NOZORDER);
  ShowWindow(owner, SW_SHOW);
  HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT, 10, 10, 100,
                              60, owner, reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
  // 20 is the parent's answer to WM_MEASUREITEM; without it the height would be the default 16.
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 20);
  // Without LBS_HASSTRINGS these numbers are the data itself, not pointers to text; sorted, they
  // become 10, 20, 30.
  for (const LPARAM data : {30, 10, 20}) SendMessageW(list, LB_ADDSTRING, 0, data);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 0, 0), 10);
  // In a list without strings the search compares data as well, so 20 is found at row 1.
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1);
  SendMessageW(list, LB_SETCURSEL, 2, 0);
  const auto picture = usertest::PictureOf(owner, "list-owner-drawn.png");
  ASSERT_TRUE(picture.has_value());
  // Three rows of 20 fill the 60 pixels, and each is drawn once, with the selection already in
  // place.
  EXPECT_THAT(calls, ElementsAreArray({"0:10", "1:20", "2:30 selected"}));
  // The list starts at y 10 and its third row covers 40 to 59 inside it, so 45 lies in the
  // selected row.
  EXPECT_EQ(picture->Pixel(50, 10 + 45), usertest::SystemPixel(COLOR_HIGHLIGHT));
  g_ownerCalls = nullptr;
  standin::DestroyHeadlessWindow(owner);
}

TEST_F(ListBoxControl, ThePictureShowsTheRowsAndTheSelection) {
  HWND list = List(WS_BORDER);
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  const auto picture = usertest::PictureOf(m_parent, "list-box.png");
  ASSERT_TRUE(picture.has_value());
  // The second row (16 to 31) is the highlight at its right end; the first is the window's colour.
  EXPECT_EQ(picture->Pixel(10 + 110, 10 + 20), usertest::SystemPixel(COLOR_HIGHLIGHT));
  // At 110 of the list's 120 pixels, x is past the short texts and short of the border, so the
  // pixel shows the row's background alone.
  EXPECT_EQ(picture->Pixel(10 + 110, 10 + 5), usertest::SystemPixel(COLOR_WINDOW));
}

// A list made with WS_VSCROLL shows its bar while its rows do not all fit, the thumb where the top
// row is, inside the list's border; a list made without shows none, and one whose rows fit hides
// it.
TEST_F(ListBoxControl, AListLongerThanItsWindowShowsItsBar) {
  const auto barState = [](HWND list) {
    SCROLLBARINFO bar{};
    // The structure's size must be filled in or the call fails. Entry 0 of rgstate is the state of
    // the bar as a whole; 0 means shown and usable.
    bar.cbSize = sizeof(bar);
    EXPECT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
    return bar.rgstate[0];
  };
  // Six rows, four fit.
  HWND list = List(WS_VSCROLL | WS_BORDER);
  EXPECT_EQ(barState(list), 0u);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  // The range runs to the last index, so six rows give 5 and not 6.
  EXPECT_EQ(info.nMax, 5);
  EXPECT_EQ(info.nPage, 4u);
  EXPECT_EQ(info.nPos, 0);
  // The bar's middle, 9 pixels in from the border: the thumb (from 17 to 36 below the top arrow's
  // top) at the top row, then the shaft; scrolled to the end, the other way round.
  const int x = 10 + 120 - 1 - 9;
  auto picture = usertest::PictureOf(m_parent, "list-bar-top.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->Pixel(x, 10 + 1 + 20), usertest::SystemPixel(COLOR_BTNFACE));
  EXPECT_EQ(picture->Pixel(x, 10 + 1 + 40), usertest::SystemPixel(COLOR_SCROLLBAR));
  // Top row 2 shows rows 2 to 5, the last full page, so the thumb stands at the very end of its
  // way.
  SendMessageW(list, LB_SETTOPINDEX, 2, 0);
  picture = usertest::PictureOf(m_parent, "list-bar-end.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->Pixel(x, 10 + 1 + 20), usertest::SystemPixel(COLOR_SCROLLBAR));
  EXPECT_EQ(picture->Pixel(x, 10 + 1 + 40), usertest::SystemPixel(COLOR_BTNFACE));
  // Two rows gone: the rest fit and the bar goes.
  SendMessageW(list, LB_DELETESTRING, 0, 0);
  SendMessageW(list, LB_DELETESTRING, 0, 0);
  // Four rows are left for a page of four: the range 0 to 3 fits the page, and the bar hides.
  EXPECT_EQ(barState(list), static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
  DestroyWindow(list);
  // WS_VSCROLL alone decides whether a list can have a bar: these six rows do not fit either, yet
  // none shows.
  EXPECT_EQ(barState(List(WS_BORDER)), static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
}

// A row's tab, in a list box that takes tab stops, moves the text on to the next stop (eight
// average characters on): what follows the tab of "a" and of "aaa" starts at the same place.
TEST_F(ListBoxControl, ATabInARowWithTabStopsMovesTheTextToTheNextStop) {
  std::vector<std::optional<PngPicture>> pictures;
  int stop = 0;
  for (const char16_t* text : {u"a\tb", u"aaa\tb", u"a b"}) {
    HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS, 10, 10, 120, 64, m_parent,
                                reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
    SendMessageW(list, LB_ADDSTRING, 0, Text(text));
    HDC dc = GetDC(list);
    // A DC from GetDC starts with the system font. The list's own must be selected first, or the
    // average width would belong to another font and the stop would be misplaced.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(list, dc);
    // The font is the same each round, so the value left after the loop holds for all three
    // pictures.
    stop = 8 * metrics.tmAveCharWidth;
    pictures.push_back(usertest::PictureOf(m_parent, "list-tabs.png"));
    DestroyWindow(list);
  }
  // Checked before any picture is read, since the comparisons below dereference all three.
  for (const auto& picture : pictures) ASSERT_TRUE(picture.has_value());
  ASSERT_GT(stop, 0);
  // The row's text starts 2 pixels inside the list; the stop lies `stop` pixels further on.
  const auto sameFrom = [&](const PngPicture& one, const PngPicture& other, int left) {
    // Rows 10 to 25 are the list's first row on the parent, and 129 is the list's last column.
    for (int y = 10; y < 26; ++y) {
      for (int x = left; x < 130; ++x) {
        if (one.Pixel(x, y) != other.Pixel(x, y)) return false;
      }
    }
    return true;
  };
  // 12 is the list's left edge at 10 plus the 2 pixels before the text. From the stop on, the two
  // pictures must agree pixel for pixel.
  EXPECT_TRUE(sameFrom(*pictures[0], *pictures[1], 12 + stop));
  // Compared from the start of the text they must differ, "a" against "aaa"; this shows that the
  // agreement above is not that of two blank rows.
  EXPECT_FALSE(sameFrom(*pictures[0], *pictures[1], 12));
  // Without the tab the second word is nearer.
  EXPECT_FALSE(sameFrom(*pictures[0], *pictures[2], 12 + stop / 2));
}

}  // namespace
