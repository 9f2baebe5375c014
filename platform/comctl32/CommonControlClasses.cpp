/*
 * Passes control events up to the parent window and answers the font and enable messages the
 * controls share. Both senders do nothing without a parent, and both wait until the parent has
 * handled the message.
 */
#include "CommonControlClasses.h"

namespace comctl {

// The parent gets the caller's own pointer, so a larger structure that begins with NMHDR reaches
// it whole.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* header) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return 0;
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  header->code = code;
  return SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

void ScrollParent(HWND control, bool vertical, UINT code, int position) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  // Only the low 16 bits of the position travel: 70000 arrives as 4464.
  SendMessageW(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)),
               reinterpret_cast<LPARAM>(control));
}

LRESULT CommonDefaults(HWND control, UINT message, WPARAM wParam, LPARAM lParam, HFONT* font) {
  switch (message) {
    case WM_SETFONT:
      *font = reinterpret_cast<HFONT>(wParam);
      if (lParam != 0) InvalidateRect(control, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(*font);
    case WM_ENABLE:
      InvalidateRect(control, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProcW(control, message, wParam, lParam);
  }
}

}  // namespace comctl
