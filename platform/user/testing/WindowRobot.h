// A person at the screen, for tests: clicks, keystrokes, typing, Tab, focus and help, each sent
// as the platform's input messages so the controls and the dialog manager answer as they would.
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
};

}  // namespace usertest
