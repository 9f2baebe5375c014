// The ComboBox class: its messages and answers, what the parent hears for each thing the user
// does (in the platform's order), typing in a drop-down's field, owner-drawn fixed combo boxes
// measured and drawn by the parent, and its picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <winuser.h>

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
#include "standin/Windows.h"

namespace {

using ::testing::ElementsAreArray;
using usertest::MessageLog;
using usertest::WindowRobot;

constexpr int kComboId = 400;

// The combo box messages take their text as a pointer in lParam. The texts passed here are string
// literals, which last as long as the program, so a table of cases can hold these values.
LPARAM Wide(const char16_t* text) { return reinterpret_cast<LPARAM>(text); }

class ComboBoxControl : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    m_parent = Desktop();
  }
  // Makes a combo box at (10, 10), 150 wide and 120 high, in `parent` or else in the fixture's own
  // window. The picture tests count their pixels from that corner, so moving or resizing it here
  // moves what they read.
  HWND Combo(DWORD style, HWND parent = nullptr) {
    HWND combo =
        CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10, 10, 150, 120,
                        parent != nullptr ? parent : m_parent, reinterpret_cast<HMENU>(kComboId), nullptr, nullptr);
    // Without CBS_SORT the indexes follow this order: Letter 0, Legal 1, A4 2, A5 3, Envelope #10
    // 4. With CBS_SORT they become A4, A5, Envelope #10, Legal, Letter. The numbers expected in
    // the tests rest on one order or the other.
    for (const char16_t* text : {u"Letter", u"Legal", u"A4", u"A5", u"Envelope #10"}) {
      SendMessageW(combo, CB_ADDSTRING, 0, Wide(text));
    }
    return combo;
  }
  HWND m_parent = nullptr;
};

struct ComboMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT answer;
};

TEST_F(ComboBoxControl, MessagesAnswerAsThePlatformDocumentsThem) {
  // CBS_SORT is used so that the search rows show the list in sorted order rather than the order
  // of adding.
  HWND combo = Combo(CBS_DROPDOWNLIST | CBS_SORT);
  // The rows run in order on one combo box, and each starts from what the rows before it left.
  // CB_INSERTSTRING puts B5 at 1 in spite of the sort, giving A4, B5, A5, Envelope #10, Legal,
  // Letter. Index 3 is then Envelope #10, and deleting index 0 leaves five items and moves the
  // selection to 2. Searching for "leg" then finds Legal at 3. A failed CB_SELECTSTRING keeps that
  // selection, while CB_SETCURSEL with an index out of range clears it. CB_FINDSTRING looks after
  // the given index, so "le" from 3 skips Legal and finds Letter at 4.
  const std::vector<ComboMessage> cases = {
      {CB_GETCOUNT, 0, 0, 5},
      {CB_GETCURSEL, 0, 0, CB_ERR},
      {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Wide(u"a4"), 0},  // sorted: A4 A5 Envelope Legal Letter
      {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Wide(u"Envelope"), CB_ERR},
      {CB_FINDSTRING, static_cast<WPARAM>(-1), Wide(u"Envelope"), 2},
      {CB_FINDSTRING, 3, Wide(u"le"), 4},
      {CB_GETLBTEXTLEN, 2, 0, 12},
      {CB_GETLBTEXTLEN, 5, 0, CB_ERR},
      {CB_INSERTSTRING, 1, Wide(u"B5"), 1},
      {CB_INSERTSTRING, 9, Wide(u"C5"), CB_ERR},
      {CB_SETITEMDATA, 1, 0x55, CB_OKAY},
      {CB_GETITEMDATA, 1, 0, 0x55},
      {CB_SETCURSEL, 3, 0, 3},
      {CB_GETCURSEL, 0, 0, 3},
      {CB_DELETESTRING, 0, 0, 5},
      {CB_GETCURSEL, 0, 0, 2},
      {CB_SELECTSTRING, static_cast<WPARAM>(-1), Wide(u"leg"), 3},
      {CB_SELECTSTRING, static_cast<WPARAM>(-1), Wide(u"Tabloid"), CB_ERR},
      {CB_GETCURSEL, 0, 0, 3},
      {CB_SETCURSEL, 9, 0, CB_ERR},
      {CB_GETCURSEL, 0, 0, CB_ERR},
      {CB_LIMITTEXT, 10, 0, CB_ERR},  // a drop-down list has no field to type in
      {CB_GETDROPPEDSTATE, 0, 0, FALSE},
      {CB_SHOWDROPDOWN, TRUE, 0, TRUE},
      {CB_GETDROPPEDSTATE, 0, 0, TRUE},
      {CB_SHOWDROPDOWN, FALSE, 0, TRUE},
      {CB_RESETCONTENT, 0, 0, CB_OKAY},
      {CB_GETCOUNT, 0, 0, 0},
  };
  // The log starts once the combo box is made and filled, so it holds what the rows cause. None of
  // the selections made by message may appear in it.
  MessageLog heard(m_parent);
  for (size_t i = 0; i < cases.size(); ++i) {
    const ComboMessage& row = cases[i];
    EXPECT_EQ(SendMessageW(combo, row.message, row.wParam, row.lParam), row.answer) << "row " << i;
  }
  // Only showing and hiding the list is told.
  EXPECT_THAT(heard.Lines({WM_COMMAND}),
              ElementsAreArray(
                  {"WM_COMMAND CBN_DROPDOWN 400", "WM_COMMAND CBN_SELENDCANCEL 400", "WM_COMMAND CBN_CLOSEUP 400"}));
}

TEST_F(ComboBoxControl, TheDroppedListIsAtLeastAsWideAsTheControlOrTheWidthSet) {
  HWND combo = Combo(CBS_DROPDOWNLIST);
  EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), 150);
  EXPECT_EQ(SendMessageW(combo, CB_SETDROPPEDWIDTH, 220, 0), 220);
  EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), 220);
  // The width set is answered as given, 90, but the list does not become narrower than the
  // control, so the next question gets 150 again.
  EXPECT_EQ(SendMessageW(combo, CB_SETDROPPEDWIDTH, 90, 0), 90);
  EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), 150);
}

TEST_F(ComboBoxControl, TheFieldShowsTheSelectedItemsText) {
  HWND combo = Combo(CBS_DROPDOWNLIST);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(usertest::TextOf(combo), u"Legal");
  // Envelope #10 has 12 characters, and CB_GETLBTEXT also writes a terminating zero, so the buffer
  // needs room for at least 13.
  WCHAR text[16] = {};
  EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text)), 12);
  EXPECT_EQ(std::u16string(text), u"Envelope #10");
  // Setting the window text of a drop-down list selects the item with that text, whatever its
  // case: "a5" finds A5 at index 3.
  EXPECT_TRUE(SetWindowTextW(combo, u"a5"));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(usertest::TextOf(combo), u"");
  // The window is as tall as its field; the list drops below it.
  RECT client;
  GetClientRect(combo, &client);
  // The height of 120 given at creation does not become the height of the closed window; its
  // client area is 22 high.
  EXPECT_EQ(client.bottom, 16 + 6);
}

// One thing the user does and what must follow from it. `heard` is the complete list of WM_COMMAND
// lines in order, so an extra notification fails the case just as a missing one does. `selected`
// is -1, the value of CB_ERR, when nothing is selected.
struct ComboUserCase {
  const char* name;
  DWORD style;
  std::function<void(HWND combo)> action;
  std::vector<std::string> heard;
  int selected;
  std::u16string text;
};

TEST_F(ComboBoxControl, WhatTheUserDoesIsToldInThePlatformsOrder) {
  const std::string drop = "WM_COMMAND CBN_DROPDOWN 400";
  const std::string ok = "WM_COMMAND CBN_SELENDOK 400";
  const std::string cancel = "WM_COMMAND CBN_SELENDCANCEL 400";
  const std::string close = "WM_COMMAND CBN_CLOSEUP 400";
  const std::string change = "WM_COMMAND CBN_SELCHANGE 400";
  const std::string update = "WM_COMMAND CBN_EDITUPDATE 400";
  const std::string edit = "WM_COMMAND CBN_EDITCHANGE 400";
  // CBN_SELCHANGE is expected where the selected index really changes. In the case that types
  // "ee", the first character selects Envelope #10, and the second searches on, wraps round to the
  // same item and tells nothing more. In a drop-down's field each character gives CBN_EDITUPDATE
  // and then CBN_EDITCHANGE, so two characters give four lines, and the selection stays at -1.
  const std::vector<ComboUserCase> cases = {
      {"a pick with the mouse",
       CBS_DROPDOWNLIST,
       [](HWND c) { WindowRobot::PickItem(c, u"A4"); },
       {drop, ok, close, change},
       2,
       u"A4"},
      {"the selected item picked again",
       CBS_DROPDOWNLIST,
       [](HWND c) {
         // A selection made by message is not told to the parent, so the expected lines begin with
         // the drop. Picking the same item again closes the list with CBN_SELENDOK but without
         // CBN_SELCHANGE.
         SendMessageW(c, CB_SETCURSEL, 2, 0);
         WindowRobot::PickItem(c, 2);
       },
       {drop, ok, close},
       2,
       u"A4"},
      {"a pick of the last line",
       CBS_DROPDOWNLIST,
       [](HWND c) { WindowRobot::PickItem(c, 4); },
       {drop, ok, close, change},
       4,
       u"Envelope #10"},
      {"a click on the field closes the list",
       CBS_DROPDOWNLIST,
       [](HWND c) {
         // The first click opens the list and the second closes it without a choice, which counts
         // as a cancel.
         WindowRobot::Click(c);
         WindowRobot::Click(c);
       },
       {drop, cancel, close},
       -1,
       u""},
      {"arrow keys on the closed list",
       CBS_DROPDOWNLIST,
       [](HWND c) {
         // The keys name no window and reach the combo box through the focus it was given before
         // the action. From no selection they go to 0, then 1, then back to 0, with one
         // CBN_SELCHANGE for each step.
         WindowRobot::Key(nullptr, VK_DOWN);
         WindowRobot::Key(nullptr, VK_DOWN);
         WindowRobot::Key(nullptr, VK_UP);
       },
       {change, change, change},
       0,
       u"Letter"},
      {"F4, Down, Enter",
       CBS_DROPDOWNLIST,
       [](HWND c) {
         // Down moves the selection while the list is open, so CBN_SELCHANGE comes before
         // CBN_SELENDOK here. In a mouse pick it comes last, after CBN_CLOSEUP. Enter only accepts
         // the item and tells no second change.
         WindowRobot::Key(nullptr, VK_F4);
         WindowRobot::Key(nullptr, VK_DOWN);
         WindowRobot::Key(nullptr, VK_RETURN);
       },
       {drop, change, ok, close},
       0,
       u"Letter"},
      {"Esc closes the list",
       CBS_DROPDOWNLIST,
       [](HWND c) {
         WindowRobot::Key(nullptr, VK_F4);
         WindowRobot::Key(nullptr, VK_ESCAPE);
       },
       {drop, cancel, close},
       -1,
       u""},
      {"a character selects the next item it starts",
       CBS_DROPDOWNLIST,
       [](HWND c) { WindowRobot::Type(c, u"ee"); },
       {change},
       4,
       u"Envelope #10"},
      {"typing in a drop-down's field",
       CBS_DROPDOWN | CBS_UPPERCASE,
       [](HWND c) { WindowRobot::Type(c, u"a3"); },
       {update, edit, update, edit},
       -1,
       u"A3"},
      {"a pick puts the item in a drop-down's field",
       CBS_DROPDOWN,
       [](HWND c) { WindowRobot::PickItem(c, 1); },
       {drop, ok, close, change},
       1,
       u"Legal"},
  };
  // Each row gets a new combo box, so no selection, text or open list carries over from the row
  // before.
  for (const ComboUserCase& row : cases) {
    HWND combo = Combo(row.style);
    WindowRobot::Focus(combo);
    // The log is made after the focus is set; otherwise CBN_SETFOCUS would stand at the head of
    // each row's lines.
    MessageLog heard(m_parent);
    row.action(combo);
    EXPECT_THAT(heard.Lines({WM_COMMAND}), ElementsAreArray(row.heard)) << row.name;
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), row.selected) << row.name;
    EXPECT_EQ(usertest::TextOf(combo), row.text) << row.name;
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE) << row.name;
    DestroyWindow(combo);
  }
}

TEST_F(ComboBoxControl, TheLimitStopsTypingAndFocusIsTold) {
  HWND combo = Combo(CBS_DROPDOWN);
  HWND other = Control(m_parent, u"Button", BS_PUSHBUTTON, 7);
  // With a limit of 3 the field takes "A", "4" and the space, and the rest of "A4 Plus" is
  // dropped.
  EXPECT_EQ(SendMessageW(combo, CB_LIMITTEXT, 3, 0), TRUE);
  // This time the log is made before the combo box gets the focus, because CBN_SETFOCUS is one of
  // the lines under test.
  MessageLog heard(m_parent);
  WindowRobot::Type(combo, u"A4 Plus");
  EXPECT_EQ(usertest::TextOf(combo), u"A4 ");
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // Moving the focus away closes the open list as a cancel, and the parent hears of that before it
  // hears CBN_KILLFOCUS.
  WindowRobot::Focus(other);
  EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  const std::vector<std::string> lines = heard.Lines({WM_COMMAND});
  // The last four lines are read through `lines.end() - 4`, so a shorter log has to stop the test
  // here. The fifth is CBN_SETFOCUS at the front; the edit notifications in between are not
  // compared.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front(), "WM_COMMAND CBN_SETFOCUS 400");
  EXPECT_THAT(std::vector<std::string>(lines.end() - 4, lines.end()),
              ElementsAreArray({"WM_COMMAND CBN_DROPDOWN 400", "WM_COMMAND CBN_SELENDCANCEL 400",
                                "WM_COMMAND CBN_CLOSEUP 400", "WM_COMMAND CBN_KILLFOCUS 400"}));
}

// An owner-drawn fixed combo box with strings: measured for its field and its rows when made,
// its field drawn by the parent with ODS_COMBOBOXEDIT.
std::vector<std::string>* g_comboCalls = nullptr;

// Window procedure of the parent in the owner-draw test. It writes each request to measure or draw
// into `g_comboCalls`, which must point to a vector before the first such message arrives.
LRESULT CALLBACK ComboOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // The item id is unsigned, and the field is asked for as -1; the cast makes the line read
      // "measure -1" instead of a very large number.
      g_comboCalls->push_back("measure " + std::to_string(static_cast<int>(measure->itemID)));
      // The field and the rows get different heights, so the test can tell which answer was used
      // for which.
      measure->itemHeight = static_cast<int>(measure->itemID) == -1 ? 24 : 30;
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      g_comboCalls->push_back("draw " + std::to_string(static_cast<int>(item->itemID)) +
                              ((item->itemState & ODS_COMBOBOXEDIT) != 0 ? " field" : ""));
      // The fill is a colour that the test looks for in the picture as proof that the parent drew
      // the field.
      FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_INFOBK));
      return TRUE;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

TEST_F(ComboBoxControl, OwnerDrawnFixedIsMeasuredWhenMadeAndDrawnByTheParent) {
  std::vector<std::string> calls;
  // The measuring happens while the combo box is being created, so the vector must be in place
  // before that.
  g_comboCalls = &calls;
  HWND owner = standin::CreateHeadlessWindow(ComboOwner, nullptr);
  SetWindowPos(owner, nullptr, 0, 0, 200, 100, SWP_NOZORDER);
  ShowWindow(owner, SW_SHOW);
  HWND combo = Combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, owner);
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 24);
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 30);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  const auto picture = usertest::PictureOf(owner, "combo-owner-drawn.png");
  ASSERT_TRUE(picture.has_value());
  // The field and the rows are each measured once, although there are five items. The list stays
  // closed, so the only drawing is that of item 1 in the field.
  EXPECT_THAT(calls, ElementsAreArray({"measure -1", "measure 0", "draw 1 field"}));
  // The combo box stands at (10, 10) in its owner, so this pixel lies 20 across and 15 down inside
  // the field, which is 24 high.
  EXPECT_EQ(picture->Pixel(10 + 20, 10 + 15), usertest::SystemPixel(COLOR_INFOBK));
  // `calls` is a local vector, so the global pointer must not outlive this test.
  g_comboCalls = nullptr;
  standin::DestroyHeadlessWindow(owner);
}

TEST_F(ComboBoxControl, ThePictureShowsTheFieldAndItsButton) {
  HWND combo = Combo(CBS_DROPDOWNLIST);
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  const auto picture = usertest::PictureOf(m_parent, "combo-box.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->Pixel(10 + 100, 10 + 3), usertest::SystemPixel(COLOR_WINDOW));        // the field
  EXPECT_EQ(picture->Pixel(10 + 150 - 3, 10 + 3), usertest::SystemPixel(COLOR_BTNFACE));   // its button
  EXPECT_EQ(picture->Pixel(10 + 150 - 9, 10 + 11), usertest::SystemPixel(COLOR_BTNTEXT));  // the arrow
  // This point is 40 below the top of the combo box. It lies inside the 120 asked for at creation
  // but below the 22 of the closed window, so the parent's own background shows.
  EXPECT_EQ(picture->Pixel(10 + 100, 10 + 40), usertest::SystemPixel(COLOR_BTNFACE));  // the closed list is not shown
}

}  // namespace
