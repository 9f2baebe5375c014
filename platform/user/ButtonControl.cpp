// The Button class in its styles: push and default push buttons, check boxes (two- and
// three-state, automatic or not), radio buttons (automatic or not), group boxes and owner-drawn
// buttons. A click (mouse up on the button, Space released, BM_CLICK) first changes an automatic
// button's own check state, then sends BN_CLICKED to the parent.
#include <winuser.h>

#include "ControlSupport.h"
#include "StandardControls.h"

namespace {

// Runs a button window from its messages: presses, keys and focus changes update a per-window
// state, which painting and the BM_ queries then read. The type is not part of that state but is
// taken from the window style on each message, so a style change counts from the next message on.
// A press only marks the button as pushed; the matching release clears the mark and may become a
// click.
class ButtonState : public user::ControlState {
 public:
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  HANDLE image = nullptr;
};

ButtonState* ButtonStateOf(HWND button) { return user::ControlStateOf<ButtonState>(button); }

UINT TypeOf(HWND button) { return static_cast<UINT>(GetWindowLongW(button, GWL_STYLE)) & BS_TYPEMASK; }

bool Checkable(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
         type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

void SetCheck(HWND button, UINT check) {
  ButtonState* state = ButtonStateOf(button);
  const UINT type = TypeOf(button);
  if (!Checkable(type)) return;
  // Done before the comparison below, so a two-state button that is already checked sees no change
  // when asked for the indeterminate state.
  if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
  if (state->check == check) return;
  state->check = check;
  // A checked radio button is the tab stop of its group.
  if (IsRadio(type)) {
    const LONG style = GetWindowLongW(button, GWL_STYLE);
    SetWindowLongW(button, GWL_STYLE, check != 0 ? (style | WS_TABSTOP) : (style & ~static_cast<LONG>(WS_TABSTOP)));
  }
  InvalidateRect(button, nullptr, FALSE);
}

// Eight characters hold "Button" and its terminator with one to spare. A longer class name is cut
// to seven, so "ButtonEx" is read as "ButtonE" and does not match.
bool IsButton(HWND window) {
  WCHAR name[8];
  return GetClassNameW(window, name, 8) != 0 && lstrcmpiW(name, u"Button") == 0;
}

// Checks the button and clears the other automatic radio buttons of its group (from the sibling
// with WS_GROUP before it up to the next one), hidden or disabled ones too.
void CheckInGroup(HWND button) {
  // The walk back stops at the button itself if it has WS_GROUP, and at the first sibling if none
  // before it has the style.
  HWND first = button;
  while ((GetWindowLongW(first, GWL_STYLE) & WS_GROUP) == 0 && GetWindow(first, GW_HWNDPREV) != nullptr) {
    first = GetWindow(first, GW_HWNDPREV);
  }
  for (HWND other = first; other != nullptr; other = GetWindow(other, GW_HWNDNEXT)) {
    // The first window normally carries WS_GROUP itself, so only a later one ends the group.
    if (other != first && (GetWindowLongW(other, GWL_STYLE) & WS_GROUP) != 0) break;
    // The class is tested first because the same style bits mean something else in other window
    // classes.
    if (other != button && IsButton(other) && TypeOf(other) == BS_AUTORADIOBUTTON) SetCheck(other, BST_UNCHECKED);
  }
  SetCheck(button, BST_CHECKED);
}

void Click(HWND button) {
  ButtonState* state = ButtonStateOf(button);
  switch (TypeOf(button)) {
    case BS_AUTOCHECKBOX:
      SetCheck(button, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Steps through unchecked 0, checked 1 and indeterminate 2, then back to 0.
      SetCheck(button, (state->check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      CheckInGroup(button);
      break;
    default:
      break;
  }
  // Sent last, so a parent that asks for the check state in its handler gets the new one, and the
  // state is not used here afterwards.
  user::NotifyParent(button, BN_CLICKED);
}

void SetPushed(HWND button, bool pushed) {
  ButtonState* state = ButtonStateOf(button);
  if (state->pushed == pushed) return;
  state->pushed = pushed;
  InvalidateRect(button, nullptr, FALSE);
}

UINT DialogCode(UINT type) {
  switch (type) {
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

}  // namespace

namespace user {

LRESULT WINAPI ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonState* state = ButtonStateOf(window);
  if (state == nullptr) return 0;
  const UINT type = TypeOf(window);
  const bool notifies = (GetWindowLongW(window, GWL_STYLE) & BS_NOTIFY) != 0;
  switch (message) {
    case WM_GETDLGCODE:
      return DialogCode(type);
    case BM_GETCHECK:
      return Checkable(type) ? state->check : BST_UNCHECKED;
    case BM_SETCHECK:
      SetCheck(window, static_cast<UINT>(wParam));
      return 0;
    case BM_GETSTATE:
      // A checked box that is pressed and has the focus gives 1 | 4 | 8 = 0xD.
      return (Checkable(type) ? state->check : 0) | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(window, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const LONG style = GetWindowLongW(window, GWL_STYLE);
      // Replaces just the low word, where the button styles are; WS_ styles such as WS_TABSTOP and
      // WS_GROUP stay.
      SetWindowLongW(window, GWL_STYLE, (style & ~0xFFFF) | LOWORD(wParam));
      if (lParam != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (type == BS_GROUPBOX) return 0;
      // Goes through the mouse path, so the button also takes the focus. The zero lParam is the
      // client area's top left corner.
      SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageW(window, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_SETIMAGE: {
      HANDLE old = state->image;
      state->image = reinterpret_cast<HANDLE>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(state->image);
    case WM_LBUTTONDBLCLK:
      // Other types fall through and treat the second press as a new one, so two fast clicks on a
      // check box toggle it twice.
      if (notifies || IsRadio(type) || type == BS_OWNERDRAW) {
        user::NotifyParent(window, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      // With the capture the release arrives here even when the pointer has left the button.
      SetCapture(window);
      SetFocus(window);
      SetPushed(window, true);
      return 0;
    case WM_LBUTTONUP: {
      // Ignores a release whose press began elsewhere or was dropped when the focus left.
      if (!state->pushed) return 0;
      SetPushed(window, false);
      ReleaseCapture();
      if (user::OnControl(window, lParam)) Click(window);
      return 0;
    }
    case WM_KEYDOWN:
      // Key repeat changes nothing, as SetPushed returns early when already pushed; the click
      // comes once, on release.
      if (wParam == VK_SPACE && type != BS_GROUPBOX) SetPushed(window, true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state->pushed) {
        SetPushed(window, false);
        Click(window);
      }
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(window, nullptr, FALSE);
      if (notifies) user::NotifyParent(window, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      // Losing the focus cancels a press without a click.
      if (state->pushed) {
        SetPushed(window, false);
        if (GetCapture() == window) ReleaseCapture();
      }
      InvalidateRect(window, nullptr, FALSE);
      if (notifies) user::NotifyParent(window, BN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      PaintControl(window, type == BS_OWNERDRAW, ODT_BUTTON,
                   (state->pushed ? ODS_SELECTED : 0) | (state->focused ? ODS_FOCUS : 0),
                   type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
      return 0;
    default:
      return ControlDefaults(window, message, wParam, lParam);
  }
}

}  // namespace user
