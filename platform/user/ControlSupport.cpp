#include "ControlSupport.h"

namespace user {

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

void PaintControl(HWND control, bool ownerDrawn, UINT kind, UINT itemState, UINT colourMessage) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(control, &paint);
  HWND parent = GetParent(control);
  if (parent != nullptr) {
    if (ownerDrawn) {
      DRAWITEMSTRUCT item{};
      item.CtlType = kind;
      item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState = itemState | (IsWindowEnabled(control) ? 0 : ODS_DISABLED);
      item.hwndItem = control;
      item.hDC = dc;
      GetClientRect(control, &item.rcItem);
      SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    } else {
      SendMessageW(parent, colourMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    }
  }
  EndPaint(control, &paint);
}

LRESULT ControlDefaults(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      if (auto window = WindowRegistry::Instance().FindQuietly(control)) window->font = reinterpret_cast<HFONT>(wParam);
      if (lParam != 0) InvalidateRect(control, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      auto window = WindowRegistry::Instance().FindQuietly(control);
      return window != nullptr ? reinterpret_cast<LRESULT>(window->font) : 0;
    }
    case WM_SETTEXT:
      DefWindowProcW(control, message, wParam, lParam);
      InvalidateRect(control, nullptr, TRUE);
      return TRUE;
    case WM_ENABLE:
      InvalidateRect(control, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProcW(control, message, wParam, lParam);
  }
}

bool OnControl(HWND control, LPARAM point) {
  RECT client;
  GetClientRect(control, &client);
  const POINT at{static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))};
  return IsRectEmpty(&client) || PtInRect(&client, at);
}

}  // namespace user
