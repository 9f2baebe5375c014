// What a window does with a message its own procedure passes on.
#include <winuser.h>

#include "Activation.h"
#include "WindowRegistry.h"
#include "WindowText.h"

extern "C" {

// Each window's text is kept in its registry entry, and the text messages read and write it there.
// A message without a case of its own is answered with 0.
LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto window = user::WindowRegistry::Instance().Find(hWnd);
  if (window == nullptr) return 0;
  switch (Msg) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (create != nullptr) window->text = user::TextOf(create->lpszName);
      return TRUE;
    }
    case WM_SETTEXT:
      window->text = user::TextOf(reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return user::CopyText(window->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are for the system's own use in WM_SYSCOMMAND, so they are
      // masked off before the comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Beginning and ending the paint without drawing still marks the area as painted, which
      // stops further WM_PAINT messages.
      BeginPaint(hWnd, &paint);
      EndPaint(hWnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return window->windowClass != nullptr && window->windowClass->background != nullptr ? 1 : 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (position == nullptr) return 0;
      // WM_MOVE and WM_SIZE are sent from here, so a window procedure that handles
      // WM_WINDOWPOSCHANGED without passing it on does not get them.
      if ((position->flags & SWP_NOMOVE) == 0) {
        SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
      }
      if ((position->flags & SWP_NOSIZE) == 0) {
        SendMessageW(hWnd, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(window->rect.right - window->rect.left, window->rect.bottom - window->rect.top));
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !user::ActivatingForFocus()) SetFocus(hWnd);
      return 0;
    // Help and context menus go up to the parent (or the owner of a top-level window).
    case WM_HELP:
    case WM_CONTEXTMENU: {
      // Each window that passes the message on sends it one step further up, until one handles it
      // or there is no parent or owner left.
      HWND up = (window->style & WS_CHILD) != 0 ? window->parent : window->owner;
      return up != nullptr ? SendMessageW(up, Msg, wParam, lParam) : 0;
    }
    // Every window here is a Unicode window: its controls notify it in the W forms.
    case WM_NOTIFYFORMAT:
      return lParam == NF_QUERY || lParam == NF_REQUERY ? NFR_UNICODE : 0;
    case WM_SETCURSOR:
      // A child returns its parent's answer, so the parent has its say first; a top-level window
      // answers FALSE.
      if ((window->style & WS_CHILD) != 0 && window->parent != nullptr) {
        return SendMessageW(window->parent, Msg, wParam, lParam);
      }
      return FALSE;
    default:
      return 0;
  }
}

}  // extern "C"
