// Invalid parts of windows and the painting protocol. The device contexts are the drawing
// library's screen contexts, or a test's own (standin::SetWindowDeviceContexts).
#include <winuser.h>

#include <algorithm>

#include "ScreenRecords.h"
#include "WindowRegistry.h"
#include "standin/GdiDrawing.h"
#include "standin/Windows.h"

using user::Registry;

namespace {

// Keeps one invalid rectangle and an erase flag for each window and carries them through the
// painting calls. InvalidateRect grows the rectangle, UpdateWindow sends WM_PAINT while there is
// one, and BeginPaint hands it to the painter and clears it. Device contexts come from
// AcquireContext and go back through ReleaseContext. Both consult the source kept here, so it must
// not be exchanged while a context is in use.
standin::WindowDeviceContexts& DeviceContexts() {
  static standin::WindowDeviceContexts source{nullptr, nullptr};
  return source;
}

// The client area is the window's whole rectangle moved to the origin: {10, 20, 110, 70} becomes
// {0, 0, 100, 50}.
RECT ClientOf(const user::Window& window) {
  return {0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

// A window draws on the screen at its client area's place, only within its client area, unless a
// test gave contexts of its own.
HDC AcquireContext(HWND window, const RECT& client) {
  if (DeviceContexts().acquire != nullptr) return DeviceContexts().acquire(window, client);
  // Without a window the context covers the whole screen and has no clip rectangle.
  if (window == nullptr) return standin::CreateScreenDC({0, 0}, nullptr, 0);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return standin::CreateScreenDC(origin, &client, 1);
}

void ReleaseContext(HWND window, HDC dc) {
  if (dc == nullptr) return;
  // A test's source may leave release unset; its contexts are then deleted like the drawing
  // library's own.
  if (DeviceContexts().release != nullptr) {
    DeviceContexts().release(window, dc);
  } else {
    DeleteDC(dc);
  }
}

}  // namespace

namespace standin {

void SetWindowDeviceContexts(const WindowDeviceContexts& source) { DeviceContexts() = source; }

}  // namespace standin

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  // Recorded before the lookup, so a call with an unknown handle is recorded as well.
  user::RecordInvalidation(hWnd, bErase != FALSE);
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return FALSE;
  const RECT client = ClientOf(*window);
  RECT area = lpRect != nullptr ? *lpRect : client;
  area = {std::max(area.left, client.left), std::max(area.top, client.top), std::min(area.right, client.right),
          std::min(area.bottom, client.bottom)};
  // A rectangle wholly outside the client area succeeds but changes nothing, not even the erase
  // flag.
  if (IsRectEmpty(&area)) return TRUE;
  if (window->hasInvalid) {
    const RECT& old = window->invalid;
    // Two separate parts become the rectangle around both: {0, 0, 10, 10} and {50, 50, 60, 60}
    // give {0, 0, 60, 60}.
    area = {std::min(area.left, old.left), std::min(area.top, old.top), std::max(area.right, old.right),
            std::max(area.bottom, old.bottom)};
  }
  window->invalid = area;
  window->hasInvalid = true;
  // Once requested, erasing stays due until the window is painted or validated; a later call
  // without bErase does not take it back.
  if (bErase) window->eraseInvalid = true;
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return FALSE;
  // The invalid part is kept as one rectangle: validating part of it keeps all of it.
  const RECT client = ClientOf(*window);
  // With {0, 0, 60, 60} invalid, validating {0, 0, 60, 30} leaves all of it invalid. Only no
  // rectangle, or one that covers the invalid part or the client area, clears it.
  if (lpRect == nullptr ||
      (lpRect->left <= window->invalid.left && lpRect->top <= window->invalid.top &&
       lpRect->right >= window->invalid.right && lpRect->bottom >= window->invalid.bottom) ||
      (lpRect->left <= client.left && lpRect->top <= client.top && lpRect->right >= client.right &&
       lpRect->bottom >= client.bottom)) {
    window->hasInvalid = false;
    window->eraseInvalid = false;
  }
  return TRUE;
}

// The erase argument is ignored: asking sends no WM_ERASEBKGND and leaves the invalid part as it
// is.
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return FALSE;
  if (lpRect != nullptr) *lpRect = window->hasInvalid ? window->invalid : RECT{0, 0, 0, 0};
  return window->hasInvalid ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return FALSE;
  // Sent straight to the window, ahead of what is posted. A hidden window keeps its invalid part
  // for later.
  if (window->hasInvalid && IsWindowVisible(hWnd)) SendMessageW(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr || lpPaint == nullptr) return nullptr;
  *lpPaint = PAINTSTRUCT{};
  const RECT client = ClientOf(*window);
  lpPaint->hdc = AcquireContext(hWnd, client);
  lpPaint->rcPaint = window->hasInvalid ? window->invalid : RECT{0, 0, 0, 0};
  const bool erase = window->eraseInvalid;
  // Cleared before WM_ERASEBKGND is sent, so what the window invalidates while erasing stays for
  // the next paint.
  window->hasInvalid = false;
  window->eraseInvalid = false;
  lpPaint->fErase = erase ? TRUE : FALSE;
  if (erase) {
    // A nonzero answer means the background was erased; after 0, fErase tells the painter that it
    // still has to do so.
    lpPaint->fErase = SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0) != 0 ? FALSE : TRUE;
  }
  return lpPaint->hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (lpPaint == nullptr) return FALSE;
  // Only the context is given back here, since BeginPaint has already cleared the invalid part.
  ReleaseContext(hWnd, lpPaint->hdc);
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
  if (hWnd == nullptr) return AcquireContext(nullptr, RECT{});
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return nullptr;
  return AcquireContext(hWnd, ClientOf(*window));
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  if (hDC == nullptr) return 0;
  ReleaseContext(hWnd, hDC);
  return 1;
}

}  // extern "C"
