// Visibility, enabling, focus, activation, capture and the keys held down. Hiding or disabling a
// window does not move the focus by itself (the platform leaves that to the application).
#include <winuser.h>

#include "Activation.h"
#include "WindowRegistry.h"
#include "standin/Windows.h"

using user::Registry;

namespace {

// Keeps which window is shown, enabled, active, focused or holding the capture, and sends the
// messages that go with each change. The state lives in the registry's fields and the windows'
// style bits. SetFocus, ShowWindow and SetActiveWindow share Activate, and the flag here tells a
// WM_ACTIVATE handler, through ActivatingForFocus, that a focus change caused the activation.
// Handlers run inside these calls and may call back in, so the order of writing and sending
// matters.
thread_local bool t_activatingForFocus = false;

}  // namespace

namespace user {

bool ActivatingForFocus() { return t_activatingForFocus; }

// The registry is changed before either message, so a handler asking GetActiveWindow gets the new
// root, and a nested call for the same root returns at once. A null root only deactivates the old
// window.
void Activate(HWND root, bool forFocus) {
  HWND old = Registry().active;
  if (old == root) return;
  Registry().active = root;
  // Saved and put back, not just cleared: if a WM_ACTIVATE handler activates another window, the
  // outer call's second message must still see the outer value.
  const bool outer = t_activatingForFocus;
  t_activatingForFocus = forFocus;
  if (old != nullptr && IsWindow(old)) SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(root));
  if (root != nullptr) SendMessageW(root, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  t_activatingForFocus = outer;
}

}  // namespace user

namespace standin {

// Sends no message; only later answers of GetKeyState change.
void SetKeyDown(int virtualKey, bool down) {
  if (down) {
    Registry().keysDown.insert(virtualKey);
  } else {
    Registry().keysDown.erase(virtualKey);
  }
}

}  // namespace standin

namespace {

// The window being told it loses the focus, and whether it took the focus back meanwhile.
HWND g_losingFocus = nullptr;
bool g_focusReclaimed = false;

}  // namespace

extern "C" {

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return FALSE;
  const bool wasVisible = (window->style & WS_VISIBLE) != 0;
  const bool show = nCmdShow != SW_HIDE;
  if (show != wasVisible) {
    // Sent while the style bit still has its old value, and only on a real change.
    SendMessageW(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (show) {
      window->style |= WS_VISIBLE;
      InvalidateRect(hWnd, nullptr, TRUE);
    } else {
      window->style &= ~static_cast<DWORD>(WS_VISIBLE);
      // A hidden child leaves a hole that its parent has to paint; the child's rectangle is used
      // as an area of the parent.
      if (window->parent != nullptr) {
        RECT area = window->rect;
        InvalidateRect(window->parent, &area, TRUE);
      }
    }
  }
  // Separate from the change above: SW_SHOW on a top-level window that is already visible still
  // activates it.
  const bool activates =
      nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE;
  if (activates && (window->style & WS_CHILD) == 0) user::Activate(hWnd, false);
  return wasVisible ? TRUE : FALSE;
}

// The window and every ancestor must have WS_VISIBLE; an unknown handle anywhere on the way up
// gives FALSE.
BOOL WINAPI IsWindowVisible(HWND hWnd) {
  auto window = Registry().FindQuietly(hWnd);
  while (window != nullptr) {
    if ((window->style & WS_VISIBLE) == 0) return FALSE;
    if (window->parent == nullptr) return TRUE;
    window = Registry().FindQuietly(window->parent);
  }
  return FALSE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return FALSE;
  const bool wasDisabled = (window->style & WS_DISABLED) != 0;
  // Already in the wanted state: no WM_ENABLE. The answer is whether the window was disabled
  // before, not whether the call succeeded.
  if (wasDisabled == (bEnable == FALSE)) return wasDisabled ? TRUE : FALSE;
  if (bEnable) {
    window->style &= ~static_cast<DWORD>(WS_DISABLED);
  } else {
    window->style |= WS_DISABLED;
  }
  SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  auto window = Registry().FindQuietly(hWnd);
  return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

HWND WINAPI SetFocus(HWND hWnd) {
  HWND old = Registry().focus;
  if (hWnd == nullptr) {
    // Cleared first, so GetFocus answers null during this WM_KILLFOCUS.
    Registry().focus = nullptr;
    if (old != nullptr && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (hWnd == old) {
    // The window losing the focus takes it back while it is told (a validation that refuses what
    // was typed): the focus stays.
    if (hWnd == g_losingFocus) g_focusReclaimed = true;
    return old;
  }
  user::Activate(GetAncestor(hWnd, GA_ROOT), true);
  // Read again, because handlers of the activation may have moved the focus.
  old = Registry().focus;
  if (old != nullptr && IsWindow(old)) {
    // Saved for nesting: a WM_KILLFOCUS handler may call SetFocus for another window, which uses
    // the same two variables.
    HWND outerLosing = g_losingFocus;
    const bool outerReclaimed = g_focusReclaimed;
    g_losingFocus = old;
    g_focusReclaimed = false;
    // The registry still names the losing window here, so its own SetFocus call takes the early
    // return above and marks the focus as reclaimed.
    SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    const bool reclaimed = g_focusReclaimed;
    g_losingFocus = outerLosing;
    g_focusReclaimed = outerReclaimed;
    // The losing window moved the focus elsewhere itself, or kept it.
    if (Registry().focus != old || reclaimed) return old;
  }
  Registry().focus = hWnd;
  SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WINAPI GetFocus() { return Registry().focus; }

HWND WINAPI GetActiveWindow() { return Registry().active; }

HWND WINAPI SetActiveWindow(HWND hWnd) {
  HWND old = Registry().active;
  if (hWnd != nullptr && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  user::Activate(hWnd != nullptr ? GetAncestor(hWnd, GA_ROOT) : nullptr, false);
  return old;
}

HWND WINAPI SetCapture(HWND hWnd) {
  HWND old = Registry().capture;
  // A handle that is no window leaves the capture where it is.
  if (!IsWindow(hWnd) || hWnd == old) return old;
  Registry().capture = hWnd;
  if (old != nullptr && IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

BOOL WINAPI ReleaseCapture() {
  HWND old = Registry().capture;
  // Cleared before the message, so the handler already sees no capture.
  Registry().capture = nullptr;
  if (old != nullptr && IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WINAPI GetCapture() { return Registry().capture; }

// Only the high bit is ever set, which makes the SHORT negative for a key held down; the low
// toggle bit stays 0.
SHORT WINAPI GetKeyState(int nVirtKey) {
  return Registry().keysDown.count(nVirtKey) != 0 ? static_cast<SHORT>(0x8000) : 0;
}

}  // extern "C"
