// The ScrollBar class (SBS_HORZ, SBS_VERT) and the scroll functions on it (SB_CTL; a window's own
// bars are WindowScrollBars'). The control
// keeps a range, a page and a position (the position stays within min .. max - page + 1) and never
// moves by itself: what the user does goes to the parent as WM_HSCROLL or WM_VSCROLL with the
// control's handle, and the parent sets the position. A click on an arrow sends SB_LINEUP or
// SB_LINEDOWN, on the shaft SB_PAGEUP or SB_PAGEDOWN, a drag of the thumb SB_THUMBTRACK with the
// track position for each move and SB_THUMBPOSITION where it is let go; releasing the button, or
// the key (arrows, Page Up/Down, Home, End), ends with SB_ENDSCROLL.
#include <winuser.h>

#include <algorithm>

#include "ControlSupport.h"
#include "StandardControls.h"
#include "WindowScrollBars.h"

namespace {

// What one bar keeps between messages. The range includes both ends, and Clamp has to run after
// any change to range, page or position. The fields for a drag are separate from position, because
// the parent may refuse to follow the thumb.
class ScrollBarState : public user::ControlState {
 public:
  int minimum = 0;
  int maximum = 0;
  UINT page = 0;
  int position = 0;
  bool tracking = false;
  int trackPosition = 0;
  // Where on the thumb it was taken, along the bar.
  int grabOffset = 0;
  // Set by any press on the bar, on the thumb or not, so that a release whose press went elsewhere
  // sends no SB_ENDSCROLL.
  bool pressed = false;
};

ScrollBarState* ScrollStateOf(HWND bar) { return user::ControlStateOf<ScrollBarState>(bar); }

bool Vertical(HWND bar) { return (GetWindowLongW(bar, GWL_STYLE) & SBS_VERT) != 0; }

// The highest position at which a whole page still fits: 0..99 with a page of 10 gives 99 - 9 =
// 90. A page of 0 or 1 gives the maximum itself; the cast to int comes before the subtraction
// because an unsigned 0 - 1 would wrap. The result is never below the minimum, so Clamp has valid
// bounds even for a reversed range.
int LastPosition(const ScrollBarState& state) {
  return std::max(state.minimum, state.maximum - std::max(static_cast<int>(state.page) - 1, 0));
}

// The page is cut first because LastPosition reads it. With 0..99 and a page of 500 the page
// becomes 100, the last position 0, and a position of 90 falls to 0.
void Clamp(ScrollBarState* state) {
  const auto span = static_cast<UINT>(std::max(state->maximum - state->minimum + 1, 0));
  state->page = std::min(state->page, span);
  state->position = std::clamp(state->position, state->minimum, LastPosition(*state));
}

// Length and thickness trade places for a vertical bar. The position is a parameter, not read from
// the state, so that BarPaint can measure the thumb where it is being dragged.
user::BarGeometry Geometry(HWND bar, const ScrollBarState& state, int position) {
  RECT client;
  GetClientRect(bar, &client);
  const bool vertical = Vertical(bar);
  return user::MeasureBar(vertical ? client.bottom : client.right, vertical ? client.right : client.bottom,
                          state.minimum, state.maximum, state.page, position);
}

// The halves are read as signed: while the mouse is captured the pointer can lie left of or above
// the bar, and -1 must not turn into 65535.
int Along(HWND bar, LPARAM point) {
  return Vertical(bar) ? static_cast<SHORT>(HIWORD(point)) : static_cast<SHORT>(LOWORD(point));
}

// The message has only 16 bits for the position, so 70000 arrives as 4464. A parent that needs the
// full value while handling SB_THUMBTRACK can ask for SIF_TRACKPOS. The parent's handler runs
// inside this call and may change the bar, so callers store their state first.
void Tell(HWND bar, UINT code, int position = 0) {
  HWND parent = GetParent(bar);
  if (parent == nullptr) return;
  SendMessageW(parent, Vertical(bar) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)),
               reinterpret_cast<LPARAM>(bar));
}

// The position a point on the shaft stands for while the thumb is dragged.
int TrackPositionAt(HWND bar, const ScrollBarState& state, int along) {
  const user::BarGeometry geometry = Geometry(bar, state, state.position);
  // The pixels the thumb can move. A bar of 200 with arrows of 20 and a thumb of 32 leaves 128,
  // shared out over 80 steps for 0..99 with a page of 20.
  const int travel = geometry.length - 2 * geometry.arrow - geometry.thumbSize;
  const int steps = LastPosition(state) - state.minimum;
  // A thumb without room, or a range with a single position, has nothing to share out; the
  // division and the clamp below need a positive travel.
  if (travel <= 0 || steps <= 0) return state.minimum;
  // A pointer past either end of the shaft holds the thumb at that end. A thumb taken 10 pixels in
  // and dragged to 94 gives 94 - 10 - 20 = 64, which is step 64 * 80 / 128 = 40.
  const int offset = std::clamp(along - state.grabOffset - geometry.arrow, 0, travel);
  return state.minimum + MulDiv(offset, steps, travel);
}

// The tests run from the ends inward, so each branch can rely on the ones before it: what is left
// at the end is the thumb. Taking the thumb tells the parent nothing until it moves or is let go.
void BarMouseDown(HWND bar, ScrollBarState* state, LPARAM point) {
  const int along = Along(bar, point);
  const user::BarGeometry geometry = Geometry(bar, *state, state->position);
  // With the capture the bar also gets the moves and the release that happen outside it; without
  // it a drag could be left unfinished.
  SetCapture(bar);
  state->pressed = true;
  if (along < geometry.arrow) {
    Tell(bar, SB_LINEUP);
  } else if (along >= geometry.length - geometry.arrow) {
    Tell(bar, SB_LINEDOWN);
  } else if (along < geometry.thumbStart) {
    Tell(bar, SB_PAGEUP);
  } else if (along >= geometry.thumbStart + geometry.thumbSize) {
    Tell(bar, SB_PAGEDOWN);
  } else {
    state->tracking = true;
    state->trackPosition = state->position;
    // Keeps the thumb from jumping to the pointer: a thumb that starts at 20 and is taken at 30
    // stays 10 pixels behind the pointer for the whole drag.
    state->grabOffset = along - geometry.thumbStart;
  }
}

void BarMouseMove(HWND bar, ScrollBarState* state, LPARAM point) {
  if (!state->tracking) return;
  const int at = TrackPositionAt(bar, *state, Along(bar, point));
  // Several pixels can stand for one position; the parent hears only of a change.
  if (at == state->trackPosition) return;
  // Stored before the parent is told, so that a SIF_TRACKPOS query from its handler gets the new
  // value.
  state->trackPosition = at;
  InvalidateRect(bar, nullptr, FALSE);
  Tell(bar, SB_THUMBTRACK, at);
}

void BarMouseUp(HWND bar, ScrollBarState* state) {
  if (!state->pressed) return;
  // Cleared before the parent is told, so a second release that arrives during its handler is
  // ignored.
  state->pressed = false;
  if (GetCapture() == bar) ReleaseCapture();
  // A thumb let go without a move still sends SB_THUMBPOSITION, with the position it had at the
  // press. SB_ENDSCROLL has to come last.
  if (state->tracking) {
    state->tracking = false;
    Tell(bar, SB_THUMBPOSITION, state->trackPosition);
  }
  Tell(bar, SB_ENDSCROLL);
}

// Both pairs of arrows work whichever way the bar lies. Each WM_KEYDOWN, repeats included, sends
// its code again; the end is sent by WM_KEYUP.
void BarKey(HWND bar, WPARAM key) {
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      Tell(bar, SB_LINEUP);
      return;
    case VK_DOWN:
    case VK_RIGHT:
      Tell(bar, SB_LINEDOWN);
      return;
    case VK_PRIOR:
      Tell(bar, SB_PAGEUP);
      return;
    case VK_NEXT:
      Tell(bar, SB_PAGEDOWN);
      return;
    case VK_HOME:
      Tell(bar, SB_TOP);
      return;
    case VK_END:
      Tell(bar, SB_BOTTOM);
      return;
    default:
      return;
  }
}

// Must name the same keys as BarKey, or a key would scroll without an SB_ENDSCROLL, or end a
// scroll that never began.
bool ScrollKey(WPARAM key) {
  return key == VK_UP || key == VK_LEFT || key == VK_DOWN || key == VK_RIGHT || key == VK_PRIOR || key == VK_NEXT ||
         key == VK_HOME || key == VK_END;
}

// During a drag the thumb is drawn at the track position, though the position itself has not
// changed. BeginPaint also validates the window; without it WM_PAINT would keep coming.
void BarPaint(HWND bar, ScrollBarState* state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(bar, &paint);
  RECT client;
  GetClientRect(bar, &client);
  user::DrawBar(dc, client, Vertical(bar),
                Geometry(bar, *state, state->tracking ? state->trackPosition : state->position),
                user::ParentBrush(bar, dc, WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR));
  EndPaint(bar, &paint);
}

// All the masked fields are stored before the one Clamp, so a position set together with a range
// is judged by the new range. The answer is the position after clamping, not the former one as for
// SBM_SETPOS.
LRESULT SetInfo(HWND bar, ScrollBarState* state, const SCROLLINFO* info, bool redraw) {
  if (info == nullptr) return state->position;
  if ((info->fMask & SIF_RANGE) != 0) {
    state->minimum = info->nMin;
    state->maximum = info->nMax;
  }
  if ((info->fMask & SIF_PAGE) != 0) state->page = info->nPage;
  if ((info->fMask & SIF_POS) != 0) state->position = info->nPos;
  Clamp(state);
  if (redraw) InvalidateRect(bar, nullptr, TRUE);
  return state->position;
}

// Writes only the fields the mask asks for and leaves the others as the caller had them.
void GetInfo(const ScrollBarState& state, SCROLLINFO* info) {
  if ((info->fMask & SIF_RANGE) != 0) {
    info->nMin = state.minimum;
    info->nMax = state.maximum;
  }
  if ((info->fMask & SIF_PAGE) != 0) info->nPage = state.page;
  if ((info->fMask & SIF_POS) != 0) info->nPos = state.position;
  if ((info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = state.tracking ? state.trackPosition : state.position;
}

// The scroll bar control a scroll function means (only SB_CTL has one here).
HWND ControlBar(HWND window, int bar) {
  if (bar == SB_CTL && IsWindow(window)) return window;
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

}  // namespace

namespace user {

// The scroll functions below reach the control through SendMessageW, so a subclass procedure sees
// them too. A window without a state answers 0 to everything, defaults included.
LRESULT WINAPI ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ScrollBarState* state = ScrollStateOf(window);
  if (state == nullptr) return 0;
  switch (message) {
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move the focus away from the bar.
      return DLGC_WANTARROWS;
    case SBM_SETPOS: {
      const int previous = state->position;
      state->position = static_cast<int>(wParam);
      Clamp(state);
      if (lParam != 0) InvalidateRect(window, nullptr, TRUE);
      return previous;
    }
    case SBM_GETPOS:
      return state->position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      const int previous = state->position;
      state->minimum = static_cast<int>(wParam);
      state->maximum = static_cast<int>(lParam);
      Clamp(state);
      if (message == SBM_SETRANGEREDRAW) InvalidateRect(window, nullptr, TRUE);
      // The former position is answered only if the new range forced it to move: 12 under a new
      // range of 0..5 becomes 5 and answers 12. Otherwise the answer is 0.
      return state->position != previous ? previous : 0;
    }
    case SBM_GETRANGE:
      if (wParam != 0) *reinterpret_cast<LPINT>(wParam) = state->minimum;
      if (lParam != 0) *reinterpret_cast<LPINT>(lParam) = state->maximum;
      return 0;
    case SBM_SETSCROLLINFO:
      return SetInfo(window, state, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO:
      if (lParam == 0) return FALSE;
      GetInfo(*state, reinterpret_cast<SCROLLINFO*>(lParam));
      return TRUE;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double click; handled as a press, it
    // scrolls once more.
    case WM_LBUTTONDBLCLK:
      BarMouseDown(window, state, lParam);
      return 0;
    case WM_MOUSEMOVE:
      BarMouseMove(window, state, lParam);
      return 0;
    case WM_LBUTTONUP:
      BarMouseUp(window, state);
      return 0;
    case WM_KEYDOWN:
      BarKey(window, wParam);
      return 0;
    case WM_KEYUP:
      if (ScrollKey(wParam)) Tell(window, SB_ENDSCROLL);
      return 0;
    case WM_PAINT:
      BarPaint(window, state);
      return 0;
    default:
      return ControlDefaults(window, message, wParam, lParam);
  }
}

}  // namespace user

extern "C" {

int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
  if (user::IsWindowBar(nBar)) return lpsi != nullptr ? user::SetWindowBarInfo(hwnd, nBar, *lpsi, redraw != FALSE) : 0;
  HWND bar = ControlBar(hwnd, nBar);
  if (bar == nullptr || lpsi == nullptr) return 0;
  return static_cast<int>(SendMessageW(bar, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(lpsi)));
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
  if (user::IsWindowBar(nBar)) return user::GetWindowBarInfo(hwnd, nBar, lpsi);
  HWND bar = ControlBar(hwnd, nBar);
  if (bar == nullptr || lpsi == nullptr) return FALSE;
  return static_cast<BOOL>(SendMessageW(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
}

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  if (user::IsWindowBar(nBar)) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // Read before the change, since this function answers the former position.
    const int previous = GetScrollPos(hWnd, nBar);
    info.nPos = nPos;
    user::SetWindowBarInfo(hWnd, nBar, info, bRedraw != FALSE);
    return previous;
  }
  HWND bar = ControlBar(hWnd, nBar);
  if (bar == nullptr) return 0;
  return static_cast<int>(SendMessageW(bar, SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
  if (user::IsWindowBar(nBar)) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // A failure reads as 0 too, so the caller cannot tell it from a bar at position 0.
    return user::GetWindowBarInfo(hWnd, nBar, &info) ? info.nPos : 0;
  }
  HWND bar = ControlBar(hWnd, nBar);
  return bar != nullptr ? static_cast<int>(SendMessageW(bar, SBM_GETPOS, 0, 0)) : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  if (user::IsWindowBar(nBar)) {
    const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    user::SetWindowBarInfo(hWnd, nBar, info, bRedraw != FALSE);
    // For a window's own bar the answer says only whether the window exists, not whether the range
    // changed.
    return IsWindow(hWnd);
  }
  HWND bar = ControlBar(hWnd, nBar);
  if (bar == nullptr) return FALSE;
  SendMessageW(bar, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  if (user::IsWindowBar(nBar)) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    // Both pointers are required, although SBM_GETRANGE accepts either as null, and nothing is
    // written on failure.
    if (lpMinPos == nullptr || lpMaxPos == nullptr || !user::GetWindowBarInfo(hWnd, nBar, &info)) return FALSE;
    *lpMinPos = info.nMin;
    *lpMaxPos = info.nMax;
    return TRUE;
  }
  HWND bar = ControlBar(hWnd, nBar);
  if (bar == nullptr || lpMinPos == nullptr || lpMaxPos == nullptr) return FALSE;
  SendMessageW(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
  return TRUE;
}

}  // extern "C"
