// A person at the screen, for tests: clicks, keystrokes, typing, Tab, focus and help, picking a
// list's item, dragging a thumb, clicking an arrow, choosing a tree's item, each sent as the
// platform's input messages so the controls and the dialog manager answer as they would.
// An action on a hidden or disabled control does nothing and answers false, as a click on it
// would reach nothing.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <string>

namespace usertest {

class WindowRobot {
 public:
  // Mouse down and up in the middle of the control (its top-level window made active first).
  static bool Click(HWND control);
  static bool Click(HWND dialog, int id);
  static bool DoubleClick(HWND control);
  // A key pressed and released on the focused control, through the dialog manager of `dialog`
  // (Tab, arrows, Enter, Esc) when given.
  static void Key(HWND dialog, WORD virtualKey, bool shift = false);
  static void Tab(HWND dialog, bool backwards = false);
  // Focuses the control and types the text one character at a time (WM_CHAR).
  static bool Type(HWND control, const std::u16string& text);
  static bool Focus(HWND control);
  // F1 on the control: WM_HELP with its HELPINFO, passed up to the dialog.
  static bool Help(HWND control);
  // Paints what is invalid: every waiting WM_PAINT is dispatched.
  static void Paint();

  // A list box's or a combo box's item picked with the mouse, by its text (the whole text, either
  // case) or index: a combo box is dropped down with a click and the line clicked in its list; a
  // list box is scrolled to the item and the item clicked. False when there is no such item.
  static bool PickItem(HWND control, const std::u16string& text);
  static bool PickItem(HWND control, int index);
  // A track bar's thumb taken, dragged to where `position` is and let go.
  static bool DragThumb(HWND trackBar, int position);
  // A click on an up-down control's or a scroll bar's arrow: `up` is the up arrow (the right one
  // of a horizontal up-down control, the left or top one of a scroll bar).
  static bool ClickArrow(HWND control, bool up);
  // A tree view's item, found by its text, scrolled to (its parents expanded) and clicked.
  static bool SelectTreeItem(HWND tree, const std::u16string& text);
};

}  // namespace usertest
