// The standard controls' answers to a person's actions: what the parent hears (in order) and the
// state left behind, a table row for each case.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <winuser.h>

#include <functional>
#include <string>
#include <vector>

#include "MessageLog.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "WindowSystemTest.h"

namespace {

using ::testing::ElementsAreArray;
using usertest::MessageLog;
using usertest::WindowRobot;

class StandardControls : public usertest::WindowSystemTest {};

// One action on one control. The parent must hear exactly these lines, in this order. The class
// decides what is compared afterwards: a button's check state, or the text of any other control.
// An edit's empty text is therefore compared as it stands, while a button's is not looked at.
struct ControlCase {
  const char* name;
  LPCWSTR className;
  DWORD style;
  std::function<void(HWND parent, HWND control)> action;
  std::vector<std::string> heard;
  // The check state (buttons) or text (edits) afterwards; empty text: not checked.
  int check;
  std::u16string text;
};

// The control's id, which ends each expected line.
constexpr int kId = 100;
const std::set<UINT> kNotifications = {WM_COMMAND, WM_DRAWITEM};

void Clicks(HWND control, int times) {
  for (int i = 0; i < times; ++i) WindowRobot::Click(control);
}

TEST_F(StandardControls, ActionsSendTheParentThePlatformsNotificationsInOrder) {
  // The button rows differ in who changes the check state. An automatic style does it itself: a
  // check box goes 0, 1, 0 over two clicks, a three-state box 0, 1, 2. The plain check box and
  // radio button only report the click and stay at 0, because the change is left to the parent.
  // Setting the state by BM_SETCHECK reports nothing, while BM_CLICK acts like a real click.
  const std::vector<ControlCase> cases = {
      {"push button",
       u"Button",
       BS_PUSHBUTTON,
       [](HWND, HWND c) { Clicks(c, 1); },
       {"WM_COMMAND BN_CLICKED 100"},
       0,
       u""},
      {"check box keeps its state",
       u"Button",
       BS_CHECKBOX,
       [](HWND, HWND c) { Clicks(c, 1); },
       {"WM_COMMAND BN_CLICKED 100"},
       0,
       u""},
      {"auto check box",
       u"Button",
       BS_AUTOCHECKBOX,
       [](HWND, HWND c) { Clicks(c, 1); },
       {"WM_COMMAND BN_CLICKED 100"},
       1,
       u""},
      {"auto check box twice",
       u"Button",
       BS_AUTOCHECKBOX,
       [](HWND, HWND c) { Clicks(c, 2); },
       {"WM_COMMAND BN_CLICKED 100", "WM_COMMAND BN_CLICKED 100"},
       0,
       u""},
      {"auto three-state twice",
       u"Button",
       BS_AUTO3STATE,
       [](HWND, HWND c) { Clicks(c, 2); },
       {"WM_COMMAND BN_CLICKED 100", "WM_COMMAND BN_CLICKED 100"},
       2,
       u""},
      {"auto radio",
       u"Button",
       BS_AUTORADIOBUTTON,
       [](HWND, HWND c) { Clicks(c, 1); },
       {"WM_COMMAND BN_CLICKED 100"},
       1,
       u""},
      {"radio keeps its state",
       u"Button",
       BS_RADIOBUTTON,
       [](HWND, HWND c) { Clicks(c, 1); },
       {"WM_COMMAND BN_CLICKED 100"},
       0,
       u""},
      {"group box takes no click", u"Button", BS_GROUPBOX, [](HWND, HWND c) { Clicks(c, 1); }, {}, 0, u""},
      {"BM_SETCHECK is silent",
       u"Button",
       BS_AUTOCHECKBOX,
       [](HWND, HWND c) { SendMessageW(c, BM_SETCHECK, BST_CHECKED, 0); },
       {},
       1,
       u""},
      {"BM_CLICK",
       u"Button",
       BS_AUTOCHECKBOX,
       [](HWND, HWND c) { SendMessageW(c, BM_CLICK, 0, 0); },
       {"WM_COMMAND BN_CLICKED 100"},
       1,
       u""},
      {"space bar",
       u"Button",
       BS_AUTOCHECKBOX,
       [](HWND, HWND c) {
         SetFocus(c);
         // The press and the release of the key together make one click, not two.
         SendMessageW(c, WM_KEYDOWN, VK_SPACE, 0);
         SendMessageW(c, WM_KEYUP, VK_SPACE, 0);
       },
       {"WM_COMMAND BN_CLICKED 100"},
       1,
       u""},
      {"disabled button hears nothing",
       u"Button",
       BS_PUSHBUTTON | WS_DISABLED,
       [](HWND, HWND c) { Clicks(c, 1); },
       {},
       0,
       u""},
      {"owner-drawn button painted",
       u"Button",
       BS_OWNERDRAW,
       [](HWND, HWND c) {
         InvalidateRect(c, nullptr, TRUE);
         // Paints at once, so that WM_DRAWITEM is in the log before it is read.
         UpdateWindow(c);
       },
       {"WM_DRAWITEM 100"},
       0,
       u""},
      {"owner-drawn button clicked",
       u"Button",
       BS_OWNERDRAW,
       [](HWND, HWND c) { Clicks(c, 1); },
       {"WM_COMMAND BN_CLICKED 100"},
       0,
       u""},
      {"notifying button focus",
       u"Button",
       BS_PUSHBUTTON | BS_NOTIFY,
       [](HWND parent, HWND c) {
         SetFocus(c);
         // Moving the focus to the parent is what takes it from the button. A button reports both
         // changes because of BS_NOTIFY; the edit further down does so without any such style.
         SetFocus(parent);
       },
       {"WM_COMMAND BN_SETFOCUS 100", "WM_COMMAND BN_KILLFOCUS 100"},
       0,
       u""},
      {"edit WM_SETTEXT",
       u"Edit",
       ES_AUTOHSCROLL,
       [](HWND, HWND c) { SetWindowTextW(c, u"42"); },
       {"WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100"},
       0,
       u"42"},
      {"edit typing",
       u"Edit",
       ES_AUTOHSCROLL,
       [](HWND, HWND c) { WindowRobot::Type(c, u"ab"); },
       {"WM_COMMAND EN_SETFOCUS 100", "WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100",
        "WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100"},
       0,
       u"ab"},
      // A character of two units where one is left is refused whole, as one past the limit is.
      {"edit limit",
       u"Edit",
       0,
       [](HWND, HWND c) {
         SendMessageW(c, EM_LIMITTEXT, 2, 0);
         // With a limit of 2, x takes one unit. The next character needs two and only one is left,
         // so EN_MAXTEXT is sent and nothing is kept. Then y fits, and z is one too many, which
         // gives the second EN_MAXTEXT and the text xy.
         WindowRobot::Type(c, u"x\U0001F600yz");
       },
       {"WM_COMMAND EN_SETFOCUS 100", "WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100",
        "WM_COMMAND EN_MAXTEXT 100", "WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100",
        "WM_COMMAND EN_MAXTEXT 100"},
       0,
       u"xy"},
      {"edit numbers only",
       u"Edit",
       ES_NUMBER,
       [](HWND, HWND c) { WindowRobot::Type(c, u"a7"); },
       {"WM_COMMAND EN_SETFOCUS 100", "WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100"},
       0,
       u"7"},
      {"edit read-only",
       u"Edit",
       ES_READONLY,
       [](HWND, HWND c) { WindowRobot::Type(c, u"a"); },
       {"WM_COMMAND EN_SETFOCUS 100"},
       0,
       u""},
      {"edit loses the focus",
       u"Edit",
       0,
       [](HWND parent, HWND c) {
         SetFocus(c);
         SetFocus(parent);
       },
       {"WM_COMMAND EN_SETFOCUS 100", "WM_COMMAND EN_KILLFOCUS 100"},
       0,
       u""},
      {"edit selection replaced, then backspace",
       u"Edit",
       0,
       [](HWND, HWND c) {
         // The text goes from hello to hEo, as the selection 1..4 is replaced, then to ho and to
         // o. These are four changes, each reported as EN_UPDATE and then EN_CHANGE. The messages
         // go straight to the edit, which never gets the focus, so no EN_SETFOCUS is heard.
         SendMessageW(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"hello"));
         SendMessageW(c, EM_SETSEL, 1, 4);
         SendMessageW(c, WM_CHAR, u'E', 0);
         SendMessageW(c, WM_CHAR, VK_BACK, 0);
         SendMessageW(c, WM_CHAR, VK_BACK, 0);
       },
       {"WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100", "WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100",
        "WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100", "WM_COMMAND EN_UPDATE 100", "WM_COMMAND EN_CHANGE 100"},
       0,
       u"o"},
      {"notifying static clicked",
       u"Static",
       SS_NOTIFY,
       [](HWND, HWND c) { Clicks(c, 1); },
       {"WM_COMMAND STN_CLICKED 100"},
       0,
       u"text"},
      {"plain static clicked", u"Static", SS_LEFT, [](HWND, HWND c) { Clicks(c, 1); }, {}, 0, u"text"},
      {"owner-drawn static painted",
       u"Static",
       SS_OWNERDRAW,
       [](HWND, HWND c) {
         InvalidateRect(c, nullptr, FALSE);
         UpdateWindow(c);
       },
       {"WM_DRAWITEM 100"},
       0,
       u"text"},
      {"notifying static disabled",
       u"Static",
       SS_NOTIFY,
       [](HWND, HWND c) { EnableWindow(c, FALSE); },
       {"WM_COMMAND STN_DISABLE 100"},
       0,
       u"text"},
  };
  // A new parent and control for each row, so no focus, check state or text carries over from the
  // row before.
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND parent = Desktop();
    // Statics start with a text, which their rows expect to find unchanged; the other controls
    // start empty.
    HWND control = Control(parent, c.className, c.style, kId, std::u16string(c.className) == u"Static" ? u"text" : u"");
    ASSERT_NE(control, nullptr);
    // Drops the first paint that creation left pending. Otherwise an owner-drawn control could add
    // a WM_DRAWITEM that the row's action did not cause.
    ValidateRect(control, nullptr);
    // Opened only now, so that notifications from creating the control are not taken for the
    // action's.
    MessageLog log(parent);
    c.action(parent, control);
    EXPECT_THAT(log.Lines(kNotifications), ElementsAreArray(c.heard));
    if (std::u16string(c.className) == u"Button") {
      EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0), c.check);
    } else {
      EXPECT_EQ(usertest::TextOf(control), c.text);
    }
    // The control is a child of this window and is destroyed with it.
    DestroyWindow(parent);
  }
}

// A group runs from a button with WS_GROUP up to the next one that has it: buttons 1, 2 and 3 are
// one group, and 4 starts another.
TEST_F(StandardControls, AnAutoRadioClearsTheOthersOfItsGroupOnly) {
  HWND parent = Desktop();
  HWND first = Control(parent, u"Button", BS_AUTORADIOBUTTON | WS_GROUP, 1);
  HWND second = Control(parent, u"Button", BS_AUTORADIOBUTTON, 2);
  HWND disabled = Control(parent, u"Button", BS_AUTORADIOBUTTON | WS_DISABLED, 3);
  HWND nextGroup = Control(parent, u"Button", BS_AUTORADIOBUTTON | WS_GROUP, 4);
  // BM_SETCHECK does not clear the rest of the group, so 1 and 3 are both checked before the
  // click. That lets the test see that the click clears every other button of the group, the
  // disabled one too.
  for (HWND button : {first, disabled, nextGroup}) SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_NE(GetWindowLongW(first, GWL_STYLE) & WS_TABSTOP, 0);
  // Only 2 stays checked in its group, and 4 keeps its check because the search ends at its
  // WS_GROUP.
  WindowRobot::Click(second);
  EXPECT_EQ(usertest::CheckOf(parent, 1), 0u);
  EXPECT_EQ(usertest::CheckOf(parent, 2), 1u);
  EXPECT_EQ(usertest::CheckOf(parent, 3), 0u);
  EXPECT_EQ(usertest::CheckOf(parent, 4), 1u);
  // The checked radio button is its group's tab stop.
  EXPECT_EQ(GetWindowLongW(first, GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_NE(GetWindowLongW(second, GWL_STYLE) & WS_TABSTOP, 0);
}

TEST_F(StandardControls, ButtonStateImagesAndOwnerDrawRecord) {
  HWND parent = Desktop();
  HWND button = Control(parent, u"Button", BS_OWNERDRAW, 9);
  // The answer is the image set before, so 0 the first time. The number only has to come back
  // unchanged; it stands for no real bitmap.
  EXPECT_EQ(SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, 0x77), 0);
  EXPECT_EQ(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0), 0x77);
  // Pushed here and given the focus below, so that the draw record must show both ODS_SELECTED and
  // ODS_FOCUS.
  SendMessageW(button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  SetFocus(button);

  // Static because the window procedure below has to be a lambda without captures, the only kind
  // that converts to a plain function pointer.
  static DRAWITEMSTRUCT drawn;
  static WNDPROC previous;
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      parent, GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Copies the record, since the pointer is good only while the message is being handled.
        if (message == WM_DRAWITEM) drawn = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // All messages still reach the former procedure, so the parent otherwise behaves as
        // before.
        return CallWindowProcW(previous, window, message, wParam, lParam);
      })));
  InvalidateRect(button, nullptr, FALSE);
  UpdateWindow(button);
  EXPECT_EQ(drawn.CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(drawn.CtlID, 9u);
  // The whole button is asked for, because the drawing comes from a paint and not from a change of
  // focus or state.
  EXPECT_EQ(drawn.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(drawn.itemState, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
  EXPECT_EQ(drawn.hwndItem, button);
  EXPECT_EQ(drawn.rcItem.right, 80);
  EXPECT_EQ(drawn.rcItem.bottom, 20);
}

TEST_F(StandardControls, EditSelectionLimitAndModifiedFlag) {
  HWND parent = Desktop();
  HWND edit = Control(parent, u"Edit", 0, 3);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFF);
  // A limit of 0 does not forbid text: it asks for the largest limit there is.
  SendMessageW(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
  SetWindowTextW(edit, u"abcdef");
  // Text set by the program does not count as a modification; the replacement of the selection
  // below does.
  EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
  // The ends are given in reverse. EM_GETSEL answers them in order, both through the pointers and
  // packed in the result, with the start in the low word.
  SendMessageW(edit, EM_SETSEL, 4, 2);
  DWORD start = 0;
  DWORD end = 0;
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
            MAKELONG(2, 4));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 4u);
  // The selection 2..4 covers cd, so abcdef becomes abXYef.
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"XY"));
  EXPECT_EQ(usertest::TextOf(edit), u"abXYef");
  EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
  // An end of -1 means the end of the text, so all 6 characters are selected.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end, 6u);
  // A limit below the text: WM_SETTEXT is not held to it, typing is.
  SendMessageW(edit, EM_LIMITTEXT, 3, 0);
  SetWindowTextW(edit, u"long text");
  EXPECT_EQ(usertest::TextOf(edit), u"long text");
  // Puts the caret after the 9 characters. The text is already longer than the limit of 3, so the
  // typed character is refused.
  SendMessageW(edit, EM_SETSEL, 9, 9);
  SendMessageW(edit, WM_CHAR, u'!', 0);
  EXPECT_EQ(usertest::TextOf(edit), u"long text");
}

// A character of two units is kept whole or not at all: a text cut to the limit ends before it,
// and Backspace and Delete take it whole.
TEST_F(StandardControls, EditKeepsACharacterOfTwoUnitsWhole) {
  HWND edit = Control(Desktop(), u"Edit", 0, 3);
  SendMessageW(edit, EM_LIMITTEXT, 3, 0);
  SetWindowTextW(edit, u"ab");
  SendMessageW(edit, EM_SETSEL, 2, 2);
  // One unit is left under the limit of 3 and the character needs two, so nothing is inserted, not
  // even its first half.
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"\U0001F600"));
  EXPECT_EQ(usertest::TextOf(edit), u"ab");
  SendMessageW(edit, EM_LIMITTEXT, 4, 0);
  SendMessageW(edit, EM_SETSEL, 1, 1);
  // The limit of 4 has room for both units next to a and b.
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"\U0001F600"));
  EXPECT_EQ(usertest::TextOf(edit), u"a\U0001F600b");
  // Position 3 counts units: one for a and two for the character. One Backspace from there has to
  // remove both, or half a character would remain.
  SendMessageW(edit, EM_SETSEL, 3, 3);
  SendMessageW(edit, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(usertest::TextOf(edit), u"ab");
  SetWindowTextW(edit, u"\U0001F600c");
  SendMessageW(edit, EM_SETSEL, 0, 0);
  // The same rule forwards: Delete at the start removes both units and leaves c.
  SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(usertest::TextOf(edit), u"c");
}

TEST_F(StandardControls, EditPasswordCharacterMasksButKeepsTheText) {
  HWND edit = Control(Desktop(), u"Edit", 0, 3);
  EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), 0);
  // The character and the ES_PASSWORD style go together: setting one turns the style on, and
  // setting 0 at the end turns it off again.
  SendMessageW(edit, EM_SETPASSWORDCHAR, u'*', 0);
  EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), u'*');
  EXPECT_NE(GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD, 0);
  SetWindowTextW(edit, u"1234");
  // The mask affects only what is shown; reading the text still gives what was set.
  EXPECT_EQ(usertest::TextOf(edit), u"1234");
  SendMessageW(edit, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(StandardControls, StaticImagesAreSwappedAndAnswered) {
  HWND parent = Desktop();
  HWND image = Control(parent, u"Static", SS_BITMAP, 4);
  EXPECT_EQ(SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, 0x10), 0);
  // Each new image hands back the one it replaces, so the caller gets its handle again.
  EXPECT_EQ(SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, 0x20), 0x10);
  EXPECT_EQ(SendMessageW(image, STM_GETIMAGE, IMAGE_BITMAP, 0), 0x20);
  // The static holds a bitmap, so a question for an icon is answered with 0 and not with the
  // bitmap's handle.
  EXPECT_EQ(SendMessageW(image, STM_GETIMAGE, IMAGE_ICON, 0), 0);
  // Text and image are kept apart: a control that shows a bitmap still stores a text and gives it
  // back.
  SetDlgItemTextW(parent, 4, u"caption");
  EXPECT_EQ(usertest::TextOf(parent, 4), u"caption");
}

}  // namespace
