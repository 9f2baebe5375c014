// Keyboard navigation of dialogs: Tab and Shift+Tab over the tab stops, arrows within a group,
// Enter for the default button, Esc for Cancel.
#include <winuser.h>

#include <algorithm>
#include <vector>

#include "Dialog.h"

namespace {

// By the control's own styles: a dialog still hidden while it is made has reachable controls.
bool Reachable(HWND control) {
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  return (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

// Collects the direct children in z-order, from the top; controls nested inside a child window are
// not included. Tab order and groups both follow this order.
std::vector<HWND> ControlsOf(HWND dialog) {
  std::vector<HWND> controls;
  for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    controls.push_back(control);
  }
  return controls;
}

// The next (or previous) of the candidates after `from`, around the end; `from` itself when it is
// the only one.
HWND Around(const std::vector<HWND>& candidates, HWND from, bool previous) {
  if (candidates.empty()) return from;
  auto place = std::find(candidates.begin(), candidates.end(), from);
  // Without a known place to start from, going forward begins at the first candidate and going
  // back at the last.
  if (place == candidates.end()) return previous ? candidates.back() : candidates.front();
  const size_t index = static_cast<size_t>(place - candidates.begin());
  const size_t count = candidates.size();
  // Adds count - 1 instead of subtracting 1, because the unsigned index would wrap below zero.
  // With three candidates, back from 0 is (0 + 2) % 3 = 2, and forward from 2 is 3 % 3 = 0.
  return candidates[previous ? (index + count - 1) % count : (index + 1) % count];
}

// Asks the control itself through WM_GETDLGCODE. One matching flag is enough, and a null control
// wants nothing.
bool Wants(HWND control, WPARAM key, UINT flags) {
  return control != nullptr && (SendMessageW(control, WM_GETDLGCODE, key, 0) & flags) != 0;
}

// A disabled button swallows the press. A missing one does not: the command is still sent, with a
// null handle, so Esc reaches a dialog that has no Cancel button.
void PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button != nullptr && !IsWindowEnabled(button)) return;
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> stops;
  for (HWND control : ControlsOf(hDlg)) {
    // hCtl stays in the list even when hidden or disabled, since its place is needed to find its
    // neighbour.
    if ((GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) != 0 && (Reachable(control) || control == hCtl)) {
      stops.push_back(control);
    }
  }
  if (stops.empty()) return nullptr;
  if (hCtl == nullptr) return bPrevious ? stops.back() : stops.front();
  if (std::find(stops.begin(), stops.end(), hCtl) == stops.end()) {
    // A control that is no tab stop: the next stop after it in z-order.
    const std::vector<HWND> all = ControlsOf(hDlg);
    // If hCtl is not a child of the dialog, place is the end, the walk is skipped and the first
    // stop is returned. The same happens when no stop follows it.
    auto place = std::find(all.begin(), all.end(), hCtl);
    for (auto walk = place; walk != all.end(); ++walk) {
      if (std::find(stops.begin(), stops.end(), *walk) != stops.end()) return *walk;
    }
    return stops.front();
  }
  std::vector<HWND> reachable;
  for (HWND stop : stops) {
    if (stop == hCtl || Reachable(stop)) reachable.push_back(stop);
  }
  return Around(reachable, hCtl, bPrevious != FALSE);
}

// Returns null when hCtl is not a direct child of the dialog, and hCtl itself when no other
// control of its group can be reached.
HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  const std::vector<HWND> all = ControlsOf(hDlg);
  auto place = std::find(all.begin(), all.end(), hCtl);
  if (place == all.end()) return nullptr;
  // The group: from its WS_GROUP control up to the next one.
  auto first = place;
  while (first != all.begin() && (GetWindowLongW(*first, GWL_STYLE) & WS_GROUP) == 0) --first;
  // Starts one past hCtl, so that a WS_GROUP style on hCtl itself opens the group instead of
  // ending it.
  auto last = place + 1;
  while (last != all.end() && (GetWindowLongW(*last, GWL_STYLE) & WS_GROUP) == 0) ++last;
  std::vector<HWND> group;
  for (auto walk = first; walk != last; ++walk) {
    if (*walk == hCtl || Reachable(*walk)) group.push_back(*walk);
  }
  return Around(group, hCtl, bPrevious != FALSE);
}

// TRUE means the message has been dealt with, dispatched or swallowed, so the caller must not
// dispatch it again. FALSE leaves messages for windows outside the dialog to the caller.
BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (lpMsg == nullptr || !IsWindow(hDlg) || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))) return FALSE;
  HWND focus = GetFocus();
  if (lpMsg->message == WM_KEYDOWN) {
    const WPARAM key = lpMsg->wParam;
    // A control that claims the key gets it directly, before any navigation and without
    // TranslateMessage.
    if (Wants(lpMsg->hwnd, key, DLGC_WANTMESSAGE)) {
      DispatchMessageW(lpMsg);
      return TRUE;
    }
    switch (key) {
      case VK_TAB:
        // Leaving the switch leads to the normal translate and dispatch at the end, so the control
        // receives the Tab.
        if (Wants(lpMsg->hwnd, key, DLGC_WANTTAB)) break;
        // GetKeyState is negative while the key is down, so Shift turns the direction round.
        if (HWND next = GetNextDlgTabItem(hDlg, focus, GetKeyState(VK_SHIFT) < 0)) user::FocusDialogControl(next);
        return TRUE;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: {
        if (Wants(lpMsg->hwnd, key, DLGC_WANTARROWS) || focus == nullptr) break;
        HWND next = GetNextDlgGroupItem(hDlg, focus, key == VK_LEFT || key == VK_UP);
        if (next == nullptr || next == focus) return TRUE;
        user::FocusDialogControl(next);
        // Arrows select radio buttons as well as moving the focus, hence the click.
        if (Wants(next, 0, DLGC_RADIOBUTTON)) SendMessageW(next, BM_CLICK, 0, 0);
        return TRUE;
      }
      case VK_RETURN: {
        // A focused push button takes Enter ahead of the dialog's default button.
        if (Wants(focus, key, DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
          PressButton(hDlg, GetDlgCtrlID(focus));
          return TRUE;
        }
        const LRESULT defaultId = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
        // Falls back to IDOK when the dialog names no default button.
        PressButton(hDlg, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK);
        return TRUE;
      }
      case VK_ESCAPE:
        PressButton(hDlg, IDCANCEL);
        return TRUE;
      default:
        break;
    }
  } else if (lpMsg->message == WM_CHAR &&
             (lpMsg->wParam == VK_TAB || lpMsg->wParam == VK_RETURN || lpMsg->wParam == VK_ESCAPE) &&
             !Wants(lpMsg->hwnd, lpMsg->wParam, DLGC_WANTCHARS | DLGC_WANTALLKEYS)) {
    // The key press has already done its work, so the character made from it is dropped unless the
    // control asks for characters. The comparison works because these three key codes equal their
    // character codes: 9, 13 and 27.
    return TRUE;
  }
  TranslateMessage(lpMsg);
  DispatchMessageW(lpMsg);
  return TRUE;
}

}  // extern "C"
