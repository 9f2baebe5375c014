#include "WindowRobot.h"

#include "standin/Windows.h"

namespace usertest {

namespace {

bool Reachable(HWND control) { return IsWindow(control) && IsWindowVisible(control) && IsWindowEnabled(control); }

LPARAM Middle(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  return MAKELPARAM(client.right / 2, client.bottom / 2);
}

void Activate(HWND control) {
  HWND root = GetAncestor(control, GA_ROOT);
  if (GetActiveWindow() != root) SetActiveWindow(root);
}

// Sends an input message to its window, through the dialog manager when the window is a dialog's.
void Input(HWND dialog, HWND target, UINT message, WPARAM wParam) {
  MSG input{target, message, wParam, 0, GetTickCount(), {0, 0}};
  if (dialog != nullptr && IsDialogMessageW(dialog, &input)) return;
  SendMessageW(target, message, wParam, 0);
}

}  // namespace

bool WindowRobot::Click(HWND control) {
  if (!Reachable(control)) return false;
  Activate(control);
  const LPARAM point = Middle(control);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
  if (IsWindow(control)) SendMessageW(control, WM_LBUTTONUP, 0, point);
  return true;
}

bool WindowRobot::Click(HWND dialog, int id) { return Click(GetDlgItem(dialog, id)); }

bool WindowRobot::DoubleClick(HWND control) {
  if (!Click(control)) return false;
  const LPARAM point = Middle(control);
  SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
  if (IsWindow(control)) SendMessageW(control, WM_LBUTTONUP, 0, point);
  return true;
}

void WindowRobot::Key(HWND dialog, WORD virtualKey, bool shift) {
  if (shift) standin::SetKeyDown(VK_SHIFT, true);
  HWND target = GetFocus() != nullptr ? GetFocus() : dialog;
  Input(dialog, target, WM_KEYDOWN, virtualKey);
  target = GetFocus() != nullptr ? GetFocus() : dialog;
  if (target != nullptr && IsWindow(target)) SendMessageW(target, WM_KEYUP, virtualKey, 0);
  if (shift) standin::SetKeyDown(VK_SHIFT, false);
}

void WindowRobot::Tab(HWND dialog, bool backwards) { Key(dialog, VK_TAB, backwards); }

bool WindowRobot::Type(HWND control, const std::u16string& text) {
  if (!Focus(control)) return false;
  for (char16_t character : text) {
    if (!IsWindow(control)) return false;
    SendMessageW(control, WM_CHAR, character, 1);
  }
  return true;
}

bool WindowRobot::Focus(HWND control) {
  if (!Reachable(control)) return false;
  if (GetFocus() != control) SetFocus(control);
  return GetFocus() == control;
}

bool WindowRobot::Help(HWND control) {
  if (!IsWindow(control)) return false;
  RECT place;
  GetWindowRect(control, &place);
  HELPINFO help{sizeof(HELPINFO),
                HELPINFO_WINDOW,
                GetDlgCtrlID(control),
                control,
                0,
                {(place.left + place.right) / 2, (place.top + place.bottom) / 2}};
  SendMessageW(control, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
  return true;
}

void WindowRobot::Paint() { standin::DispatchWaitingMessages(); }

}  // namespace usertest
