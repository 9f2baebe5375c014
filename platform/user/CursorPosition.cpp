// The cursor's place and the rectangle it is confined to, on the screen of a process without one.
#include <windows.h>
#include <winuser.h>

#include <algorithm>
#include <mutex>

namespace {

constexpr RECT kScreen = {0, 0, 1024, 768};

struct CursorState {
  std::mutex lock;
  POINT position = {kScreen.right / 2, kScreen.bottom / 2};
  RECT clip = kScreen;
};

CursorState& State() {
  static CursorState state;
  return state;
}

// Within [left, right) and [top, bottom).
POINT Inside(POINT point, const RECT& area) {
  return POINT{std::clamp(point.x, area.left, std::max(area.left, area.right - 1)),
               std::clamp(point.y, area.top, std::max(area.top, area.bottom - 1))};
}

}  // namespace

extern "C" {

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  if (lpPoint == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CursorState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  *lpPoint = state.position;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y) {
  CursorState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.position = Inside(POINT{X, Y}, state.clip);
  return TRUE;
}

BOOL WINAPI ClipCursor(const RECT* lpRect) {
  CursorState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (lpRect == nullptr) {
    state.clip = kScreen;
    return TRUE;
  }
  RECT clip = {std::max(lpRect->left, kScreen.left), std::max(lpRect->top, kScreen.top),
               std::min(lpRect->right, kScreen.right), std::min(lpRect->bottom, kScreen.bottom)};
  if (clip.right <= clip.left || clip.bottom <= clip.top) {
    // Wholly off the screen: the cursor is kept to the screen's nearest pixel of it.
    clip = {std::clamp(lpRect->left, kScreen.left, kScreen.right - 1),
            std::clamp(lpRect->top, kScreen.top, kScreen.bottom - 1), 0, 0};
    clip.right = clip.left + 1;
    clip.bottom = clip.top + 1;
  }
  state.clip = clip;
  state.position = Inside(state.position, clip);
  return TRUE;
}

BOOL WINAPI GetClipCursor(LPRECT lpRect) {
  if (lpRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CursorState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  *lpRect = state.clip;
  return TRUE;
}

}  // extern "C"
