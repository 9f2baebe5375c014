/*
 * Plays a person's mouse and keyboard by sending input messages straight to the controls, so each
 * action has run its course when the call returns. Actions check first that the control can be
 * reached, work out a point in its client area from what the control reports about itself, then
 * send a press and a release there. Keys go through the dialog manager first and reach the focused
 * window directly only when it does not take them. Since any message may close the dialog, the
 * window is checked again before a later message in a sequence is sent to it.
 */
#include "WindowRobot.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "WindowReaders.h"
#include "standin/Windows.h"

namespace usertest {

namespace {

bool Reachable(HWND control) { return IsWindow(control) && IsWindowVisible(control) && IsWindowEnabled(control); }

// A client rectangle starts at 0,0, so half of right and bottom is the middle: 80 by 20 gives
// 40,10.
LPARAM Middle(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  return MAKELPARAM(client.right / 2, client.bottom / 2);
}

void Activate(HWND control) {
  HWND root = GetAncestor(control, GA_ROOT);
  // Activated only when another window is active, so that repeated clicks in one dialog cause no
  // further activation messages.
  if (GetActiveWindow() != root) SetActiveWindow(root);
}

// Sends an input message to its window, through the dialog manager when the window is a dialog's.
void Input(HWND dialog, HWND target, UINT message, WPARAM wParam) {
  // IsDialogMessageW wants a whole message as the queue would give it, so one is built here. When
  // it answers true it has already handled the message, and sending it again would act on the key
  // twice.
  MSG input{target, message, wParam, 0, GetTickCount(), {0, 0}};
  if (dialog != nullptr && IsDialogMessageW(dialog, &input)) return;
  SendMessageW(target, message, wParam, 0);
}

bool IsClass(HWND window, const char16_t* name) {
  WCHAR className[32] = {};
  return GetClassNameW(window, className, 32) != 0 && lstrcmpiW(className, name) == 0;
}

// A press and release at a point of the control's client area, with moves between when dragged.
void PressAt(HWND control, POINT from, POINT to) {
  Activate(control);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  // A plain click has equal points and sends no move; a drag sends one move straight to its end,
  // with the left button marked as held.
  if (from.x != to.x || from.y != to.y) SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  if (IsWindow(control)) SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

POINT MiddleOf(const RECT& area) { return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }

}  // namespace

bool WindowRobot::Click(HWND control) {
  if (!Reachable(control)) return false;
  Activate(control);
  // Taken before the press, because the press may destroy the control and its size could not be
  // asked for afterwards.
  const LPARAM point = Middle(control);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
  if (IsWindow(control)) SendMessageW(control, WM_LBUTTONUP, 0, point);
  return true;
}

bool WindowRobot::Click(HWND dialog, int id) { return Click(GetDlgItem(dialog, id)); }

bool WindowRobot::DoubleClick(HWND control) {
  // The whole sequence is down, up, double-click, up: the platform puts the double-click message
  // in place of the second button down.
  if (!Click(control)) return false;
  const LPARAM point = Middle(control);
  SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
  if (IsWindow(control)) SendMessageW(control, WM_LBUTTONUP, 0, point);
  return true;
}

void WindowRobot::Key(HWND dialog, WORD virtualKey, bool shift) {
  // Shift is set as key state, not sent as a message, and stays down until the key is released, so
  // code that asks for the state during either message finds it held.
  if (shift) standin::SetKeyDown(VK_SHIFT, true);
  HWND target = GetFocus() != nullptr ? GetFocus() : dialog;
  Input(dialog, target, WM_KEYDOWN, virtualKey);
  // The focus is read again because the key down may have moved it: after Tab, the key up goes to
  // the newly focused control. It may also have closed the dialog, hence the check before sending.
  target = GetFocus() != nullptr ? GetFocus() : dialog;
  if (target != nullptr && IsWindow(target)) SendMessageW(target, WM_KEYUP, virtualKey, 0);
  if (shift) standin::SetKeyDown(VK_SHIFT, false);
}

void WindowRobot::Tab(HWND dialog, bool backwards) { Key(dialog, VK_TAB, backwards); }

bool WindowRobot::Type(HWND control, const std::u16string& text) {
  if (!Focus(control)) return false;
  for (char16_t character : text) {
    // A typed character can make its handler close the window; the rest of the text is then left
    // untyped and the answer is false.
    if (!IsWindow(control)) return false;
    SendMessageW(control, WM_CHAR, character, 1);
  }
  return true;
}

bool WindowRobot::Focus(HWND control) {
  if (!Reachable(control)) return false;
  if (GetFocus() != control) SetFocus(control);
  // Asked again after SetFocus, since a focus handler may pass the focus on to another control.
  return GetFocus() == control;
}

bool WindowRobot::Help(HWND control) {
  // Only existence is asked for here, so help can be requested for a disabled or hidden control
  // too.
  if (!IsWindow(control)) return false;
  RECT place;
  GetWindowRect(control, &place);
  // The mouse position in HELPINFO is in screen coordinates, so it comes from the window
  // rectangle, not the client one.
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

namespace usertest {

bool WindowRobot::PickItem(HWND control, const std::u16string& text) {
  if (!Reachable(control)) return false;
  const UINT find = IsClass(control, u"ComboBox") ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
  // Starting at -1 searches the list from its first item. A text not found gives a negative
  // result, which ends the pick below.
  const auto index =
      static_cast<int>(SendMessageW(control, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
  return index >= 0 && PickItem(control, index);
}

bool WindowRobot::PickItem(HWND control, int index) {
  if (!Reachable(control)) return false;
  RECT client;
  GetClientRect(control, &client);
  if (IsClass(control, u"ComboBox")) {
    // Checked before the list is opened, so an index out of range leaves the combo box as it was.
    if (index < 0 || index >= static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0))) return false;
    // A list already open is left open, since another click on the button would close it. The
    // point lies 4 pixels in from the right edge, where the drop-down button is.
    if (SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) == FALSE) {
      const POINT button{client.right - 4, client.bottom / 2};
      PressAt(control, button, button);
    }
    if (SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) == FALSE) return false;
    // The dropped list lies below the field, its lines from the list's top item on; the item is
    // scrolled into sight first, as a person scrolls a long list.
    SendMessageW(control, CB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    const auto rowHeight = static_cast<int>(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0));
    // Read back, not assumed to be the index: near the end of a long list the item cannot be
    // scrolled to the top.
    const auto top = static_cast<int>(SendMessageW(control, CB_GETTOPINDEX, 0, 0));
    // The point is in the combo box's own client coordinates, below its bottom edge, half a row
    // into the line. With a field 20 high, rows of 16, item 9 and top item 6, it is 20 + 3 * 16 +
    // 8 = 76.
    const POINT line{client.right / 2, client.bottom + (index - top) * rowHeight + rowHeight / 2};
    PressAt(control, line, line);
    return true;
  }
  RECT row;
  // The list box itself judges the index: LB_ERR for one it does not have ends the pick.
  if (SendMessageW(control, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row)) == LB_ERR) {
    return false;
  }
  // Scrolled only when the row is not wholly in view. The rectangle is then asked for again, since
  // the row has moved.
  if (row.top < 0 || row.bottom > client.bottom) {
    SendMessageW(control, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    SendMessageW(control, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
  }
  PressAt(control, MiddleOf(row), MiddleOf(row));
  return true;
}

bool WindowRobot::DragThumb(HWND trackBar, int position) {
  if (!Reachable(trackBar) || !IsClass(trackBar, TRACKBAR_CLASSW)) return false;
  RECT thumb;
  RECT channel;
  SendMessageW(trackBar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  SendMessageW(trackBar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  const auto minimum = static_cast<int>(SendMessageW(trackBar, TBM_GETRANGEMIN, 0, 0));
  const auto maximum = static_cast<int>(SendMessageW(trackBar, TBM_GETRANGEMAX, 0, 0));
  const bool upright = (GetWindowLongW(trackBar, GWL_STYLE) & TBS_VERT) != 0;
  const POINT from = MiddleOf(thumb);
  const int start = upright ? channel.top : channel.left;
  const int length = upright ? channel.bottom - channel.top : channel.right - channel.left;
  // The position's share of the range is laid along the channel: range 0 to 10, channel from 8 to
  // 108 and position 5 give 8 + 50 = 58. An empty range would divide by zero, so it goes to the
  // channel's start. A position outside the range is not clamped.
  const int along = start + (maximum > minimum ? MulDiv(position - minimum, length, maximum - minimum) : 0);
  // Only the coordinate along the channel changes; the other stays at the thumb's middle.
  const POINT to = upright ? POINT{from.x, along} : POINT{along, from.y};
  PressAt(trackBar, from, to);
  return true;
}

bool WindowRobot::ClickArrow(HWND control, bool up) {
  if (!Reachable(control)) return false;
  RECT client;
  GetClientRect(control, &client);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  POINT at{};
  if (IsClass(control, UPDOWN_CLASSW)) {
    const bool sideways = (style & UDS_HORZ) != 0;
    // An up-down control is two arrows of half its size each, so the quarter points are their
    // middles: at a height of 20, up is clicked at 5 and down at 15.
    at = sideways ? POINT{up ? client.right * 3 / 4 : client.right / 4, client.bottom / 2}
                  : POINT{client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4};
  } else if (IsClass(control, u"ScrollBar")) {
    const bool vertical = (style & SBS_VERT) != 0;
    // Scroll bar arrows sit at the two ends, so the click goes one pixel inside the end, whatever
    // the arrow's size: at a height of 100, 1 or 98.
    at = vertical ? POINT{client.right / 2, up ? 1 : client.bottom - 2}
                  : POINT{up ? 1 : client.right - 2, client.bottom / 2};
  } else {
    return false;
  }
  PressAt(control, at, at);
  return true;
}

bool WindowRobot::SelectTreeItem(HWND tree, const std::u16string& text) {
  if (!Reachable(tree)) return false;
  HTREEITEM item = FindTreeItem(tree, text);
  if (item == nullptr) return false;
  // Must come before the rectangle is asked for: an item under a collapsed parent has none, and
  // TVM_GETITEMRECT would fail.
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  // The item's handle goes in at the rectangle's start.
  RECT row{};
  std::memcpy(&row, &item, sizeof(item));
  // TRUE asks for the rectangle of the text alone, so the click lands on the label and not on the
  // indent or the expand button beside it.
  if (SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row)) == FALSE) return false;
  const POINT at{row.left + 2, (row.top + row.bottom) / 2};
  PressAt(tree, at, at);
  return true;
}

}  // namespace usertest
