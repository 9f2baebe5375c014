// The track bar (msctls_trackbar32): a range (0 to 100 until set), a position a message moves
// silently, line and page sizes (a page is a fifth of the range until set), tick marks (every
// TBM_SETTICFREQ step with TBS_AUTOTICKS, or placed one by one) and a selection range. The user
// moves it, and the parent hears WM_HSCROLL (WM_VSCROLL for TBS_VERT) after the move:
//   arrow keys TB_LINEUP / TB_LINEDOWN, Page Up / Down TB_PAGEUP / TB_PAGEDOWN, Home TB_TOP,
//   End TB_BOTTOM, and TB_ENDTRACK when the key is released;
//   a click on the channel beside the thumb TB_PAGEUP / TB_PAGEDOWN, then TB_ENDTRACK;
//   a drag of the thumb TB_THUMBTRACK with the position at each move, TB_THUMBPOSITION where it
//   is let go, then TB_ENDTRACK.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>

#include "CommonControlClasses.h"

namespace {

// Odd, so the thumb has 5 pixels on either side of its centre.
constexpr int kThumbBreadth = 11;
// More than half the thumb's breadth, so at the minimum the thumb starts at 8 - 5 = 3, still
// inside the window.
constexpr int kChannelMargin = 8;
constexpr int kChannelThickness = 4;
constexpr int kThumbLength = 20;
constexpr int kTickLength = 3;

// What one track bar remembers between messages. Positions, ticks and selection are in range
// units, grab is in pixels. Clamp and MoveTo keep the position between minimum and maximum, and
// dragging is set only while pressed is.
class TrackBarState {
 public:
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  int line = 1;
  // -1: a fifth of the range.
  int page = -1;
  int frequency = 1;
  // Ticks placed by TBM_SETTIC, in ascending order and each once; automatic ticks are worked out
  // in InnerTics instead.
  std::set<int> tics;
  int selectionStart = 0;
  int selectionEnd = 0;
  bool dragging = false;
  // Pixels from the thumb's centre to the point where it was seized; negative when seized before
  // the centre.
  int grab = 0;
  // The button went down on this bar, so its release must end with TB_ENDTRACK.
  bool pressed = false;
  HFONT font = nullptr;
};

comctl::ControlStates<TrackBarState>& TrackStates() {
  static comctl::ControlStates<TrackBarState> states;
  return states;
}

bool Upright(HWND track) { return (GetWindowLongW(track, GWL_STYLE) & TBS_VERT) != 0; }

// Until a size is set the page follows the range: 20 for 0 to 100, 10 for 0 to 50. A negative size
// brings the fifth back.
int PageOf(const TrackBarState& state) { return state.page >= 0 ? state.page : (state.maximum - state.minimum) / 5; }

// The client rectangle turned so that the bar runs along x.
RECT Lengthwise(HWND track) {
  RECT client;
  GetClientRect(track, &client);
  if (!Upright(track)) return client;
  return RECT{client.top, client.left, client.bottom, client.right};
}

// Swapping x and y again undoes Lengthwise: on an upright bar {8, 9, 92, 13} becomes {9, 8, 13,
// 92}. Geometry is worked out along x and turned only for drawing or for the caller.
RECT Crosswise(HWND track, const RECT& along) {
  return Upright(track) ? RECT{along.top, along.left, along.bottom, along.right} : along;
}

RECT ChannelAlong(HWND track) {
  const RECT client = Lengthwise(track);
  // At most 11, so in a deep window the channel stays behind the thumb near the top and leaves
  // room for ticks. A window 100 by 30 gives the channel {8, 9, 92, 13}.
  const int middle = std::min(static_cast<int>(client.bottom) / 2, kThumbLength / 2 + 1);
  return RECT{kChannelMargin, middle - kChannelThickness / 2,
              std::max(static_cast<int>(client.right) - kChannelMargin, kChannelMargin),
              middle + kChannelThickness / 2};
}

// Pixel of a position along the bar: with a channel from 8 to 92 and the range 0 to 100, position
// 50 lies at 8 + 42 = 50. MulDiv rounds and does not overflow in the product; an empty range would
// divide by zero, so it maps to the left end.
int OffsetOf(HWND track, const TrackBarState& state, int position) {
  const RECT channel = ChannelAlong(track);
  const int span = state.maximum - state.minimum;
  const int width = channel.right - channel.left;
  return channel.left + (span > 0 ? MulDiv(position - state.minimum, width, span) : 0);
}

// The inverse of OffsetOf, up to rounding. Offsets outside the channel are clamped first, so a
// drag past an end stops at the minimum or maximum.
int PositionAt(HWND track, const TrackBarState& state, int offset) {
  const RECT channel = ChannelAlong(track);
  const int width = channel.right - channel.left;
  // A window too narrow for both margins has a channel of width 0, which cannot be divided by.
  if (width <= 0) return state.minimum;
  const int clamped = std::clamp(offset, static_cast<int>(channel.left), static_cast<int>(channel.right));
  return state.minimum + MulDiv(clamped - channel.left, state.maximum - state.minimum, width);
}

RECT ThumbAlong(HWND track, const TrackBarState& state) {
  const int at = OffsetOf(track, state, state.position);
  const RECT client = Lengthwise(track);
  // The right edge is exclusive: a centre at 50 gives 45 to 56, 11 pixels.
  return RECT{at - kThumbBreadth / 2, 2, at + kThumbBreadth / 2 + 1,
              std::min(2 + kThumbLength, static_cast<int>(client.bottom))};
}

void Clamp(TrackBarState* state) {
  // The maximum is raised first because std::clamp needs its lower bound not above its upper. A
  // minimum of 150 set over a maximum of 100 thus moves both the maximum and the position to 150.
  if (state->maximum < state->minimum) state->maximum = state->minimum;
  state->position = std::clamp(state->position, state->minimum, state->maximum);
}

// Moves by the user, then tells the parent.
void MoveTo(HWND track, TrackBarState* state, int position, UINT code) {
  // Stored before the parent is told, because its handler runs inside ScrollParent and may ask for
  // the position with TBM_GETPOS.
  state->position = std::clamp(position, state->minimum, state->maximum);
  InvalidateRect(track, nullptr, TRUE);
  // Only the two thumb codes carry the position; with the others the parent gets 0 and has to ask.
  comctl::ScrollParent(track, Upright(track), code,
                       code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? state->position : 0);
}

// Steps may overshoot, since MoveTo clamps them: from 95 a page of 20 ends at 100. The parent is
// told even if the position did not change.
bool TrackKey(HWND track, TrackBarState* state, WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      MoveTo(track, state, state->position - state->line, TB_LINEUP);
      return true;
    case VK_RIGHT:
    case VK_DOWN:
      MoveTo(track, state, state->position + state->line, TB_LINEDOWN);
      return true;
    case VK_PRIOR:
      MoveTo(track, state, state->position - PageOf(*state), TB_PAGEUP);
      return true;
    case VK_NEXT:
      MoveTo(track, state, state->position + PageOf(*state), TB_PAGEDOWN);
      return true;
    case VK_HOME:
      MoveTo(track, state, state->minimum, TB_TOP);
      return true;
    case VK_END:
      MoveTo(track, state, state->maximum, TB_BOTTOM);
      return true;
    default:
      return false;
  }
}

int AlongOf(HWND track, LPARAM point) {
  // Signed, because a captured mouse can be left of or above the window: 0xFFFB has to read as -5,
  // not 65531.
  return Upright(track) ? static_cast<SHORT>(HIWORD(point)) : static_cast<SHORT>(LOWORD(point));
}

void TrackMouseDown(HWND track, TrackBarState* state, LPARAM point) {
  SetFocus(track);
  // With the capture, moves and the release still arrive when the pointer leaves the window.
  SetCapture(track);
  state->pressed = true;
  const int along = AlongOf(track, point);
  const RECT thumb = ThumbAlong(track, *state);
  if (along >= thumb.left && along < thumb.right) {
    state->dragging = true;
    // Keeps the thumb from jumping under the pointer. Seized at 53 with its centre at 50, grab is
    // 3, so a move to 63 places the centre by offset 60.
    state->grab = along - OffsetOf(track, *state, state->position);
  } else if (along < thumb.left) {
    // A click beside the thumb moves one page towards the pointer, not to it.
    MoveTo(track, state, state->position - PageOf(*state), TB_PAGEUP);
  } else {
    MoveTo(track, state, state->position + PageOf(*state), TB_PAGEDOWN);
  }
}

void TrackMouseMove(HWND track, TrackBarState* state, LPARAM point) {
  if (!state->dragging) return;
  const int at = PositionAt(track, *state, AlongOf(track, point) - state->grab);
  // Several pixels can share one position (a range of 0 to 4 over 84 pixels gives about 21 each),
  // so the parent hears only of real changes.
  if (at != state->position) MoveTo(track, state, at, TB_THUMBTRACK);
}

void TrackMouseUp(HWND track, TrackBarState* state) {
  // A release whose press began elsewhere tells the parent nothing.
  if (!state->pressed) return;
  state->pressed = false;
  if (GetCapture() == track) ReleaseCapture();
  if (state->dragging) {
    state->dragging = false;
    // The position stays as the last move left it; MoveTo serves here to report it, ahead of
    // TB_ENDTRACK.
    MoveTo(track, state, state->position, TB_THUMBPOSITION);
  }
  comctl::ScrollParent(track, Upright(track), TB_ENDTRACK, 0);
}

// The tick positions between the ends (the ends always have one).
std::set<int> InnerTics(HWND track, const TrackBarState& state) {
  std::set<int> tics = state.tics;
  // A step of 0 would never reach the maximum, so it adds no ticks. A step of 30 over 0 to 100
  // adds 30, 60 and 90; the set merges those also placed by hand.
  if ((GetWindowLongW(track, GWL_STYLE) & TBS_AUTOTICKS) != 0 && state.frequency > 0) {
    for (int at = state.minimum + state.frequency; at < state.maximum; at += state.frequency) tics.insert(at);
  }
  return tics;
}

void TrackPaint(HWND track, TrackBarState* state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(track, &paint);
  RECT client;
  GetClientRect(track, &client);
  HWND parent = GetParent(track);
  // The parent may supply the background brush, as for a static control; without one the button
  // face colour is used.
  const LRESULT brush = parent != nullptr ? SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(track))
                                          : 0;
  FillRect(dc, &client, brush != 0 ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_BTNFACE));
  const RECT channel = Crosswise(track, ChannelAlong(track));
  FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &channel, GetSysColorBrush(COLOR_BTNSHADOW));
  const DWORD style = static_cast<DWORD>(GetWindowLongW(track, GWL_STYLE));
  // Drawn after the channel and one pixel inside its frame. An empty or reversed selection shows
  // nothing.
  if ((style & TBS_ENABLESELRANGE) != 0 && state->selectionEnd > state->selectionStart) {
    const RECT along = ChannelAlong(track);
    const RECT chosen = Crosswise(track, RECT{OffsetOf(track, *state, state->selectionStart), along.top + 1,
                                              OffsetOf(track, *state, state->selectionEnd), along.bottom - 1});
    FillRect(dc, &chosen, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  if ((style & TBS_NOTICKS) == 0) {
    std::set<int> tics = InnerTics(track, *state);
    tics.insert(state->minimum);
    tics.insert(state->maximum);
    // Ticks start one pixel beyond the thumb: with a thumb from 2 to 22 they run from 23 to 26.
    // Crosswise puts them to its right on an upright bar.
    const int foot = ThumbAlong(track, *state).bottom + 1;
    for (const int at : tics) {
      const int offset = OffsetOf(track, *state, at);
      const RECT tick = Crosswise(track, RECT{offset, foot, offset + 1, foot + kTickLength});
      FillRect(dc, &tick, GetSysColorBrush(COLOR_BTNTEXT));
    }
  }
  if ((style & TBS_NOTHUMB) == 0) {
    const RECT thumb = Crosswise(track, ThumbAlong(track, *state));
    FillRect(dc, &thumb, GetSysColorBrush(IsWindowEnabled(track) ? COLOR_BTNFACE : COLOR_BTNSHADOW));
    FrameRect(dc, &thumb, GetSysColorBrush(COLOR_BTNTEXT));
  }
  EndPaint(track, &paint);
}

// Queries return at once; changes leave the switch for the shared end, which restores the range
// rules and redraws if wParam asks. The parent is not told of these changes.
LRESULT RangeMessage(HWND track, TrackBarState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TBM_GETPOS:
      return state->position;
    case TBM_GETRANGEMIN:
      return state->minimum;
    case TBM_GETRANGEMAX:
      return state->maximum;
    case TBM_SETPOS:
      state->position = static_cast<int>(lParam);
      break;
    case TBM_SETRANGE:
      // Both ends are packed as signed 16-bit halves, so -10 to 50 works, while ends beyond that
      // size need the separate minimum and maximum messages.
      state->minimum = static_cast<SHORT>(LOWORD(lParam));
      state->maximum = static_cast<SHORT>(HIWORD(lParam));
      break;
    case TBM_SETRANGEMIN:
      state->minimum = static_cast<int>(lParam);
      break;
    case TBM_SETRANGEMAX:
      state->maximum = static_cast<int>(lParam);
      break;
    case TBM_SETSEL:
      state->selectionStart = static_cast<SHORT>(LOWORD(lParam));
      state->selectionEnd = static_cast<SHORT>(HIWORD(lParam));
      break;
    case TBM_SETSELSTART:
      state->selectionStart = static_cast<int>(lParam);
      break;
    case TBM_SETSELEND:
      state->selectionEnd = static_cast<int>(lParam);
      break;
    case TBM_GETSELSTART:
      return state->selectionStart;
    case TBM_GETSELEND:
      return state->selectionEnd;
    case TBM_CLEARSEL:
      state->selectionStart = state->selectionEnd = 0;
      break;
    default:
      return 0;
  }
  Clamp(state);
  if (wParam != 0) InvalidateRect(track, nullptr, TRUE);
  return 0;
}

LRESULT TicMessage(HWND track, TrackBarState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TBM_SETTIC: {
      const auto at = static_cast<int>(lParam);
      if (at < state->minimum || at > state->maximum) return FALSE;
      state->tics.insert(at);
      InvalidateRect(track, nullptr, TRUE);
      return TRUE;
    }
    case TBM_GETTIC: {
      const auto index = static_cast<size_t>(wParam);
      if (index >= state->tics.size()) return -1;
      // The index follows ascending position, not the order of placing: after 30 and then 10,
      // index 0 gives 10.
      return *std::next(state->tics.begin(), static_cast<std::ptrdiff_t>(index));
    }
    case TBM_CLEARTICS:
      state->tics.clear();
      if (wParam != 0) InvalidateRect(track, nullptr, TRUE);
      return 0;
    case TBM_SETTICFREQ:
      state->frequency = static_cast<int>(wParam);
      InvalidateRect(track, nullptr, TRUE);
      return 0;
    case TBM_GETNUMTICS:
      if ((GetWindowLongW(track, GWL_STYLE) & TBS_NOTICKS) != 0) return 0;
      // The 2 stands for the ends: a step of 20 over 0 to 100 has four ticks between them and
      // answers 6.
      return 2 + static_cast<LRESULT>(InnerTics(track, *state).size());
    default:
      return 0;
  }
}

LRESULT SizeMessage(HWND track, TrackBarState* state, UINT message, LPARAM lParam) {
  switch (message) {
    case TBM_SETPAGESIZE: {
      // Taken through PageOf, so the first change answers the fifth in force (20 for 0 to 100)
      // rather than -1.
      const int previous = PageOf(*state);
      state->page = static_cast<int>(lParam);
      return previous;
    }
    case TBM_GETPAGESIZE:
      return PageOf(*state);
    case TBM_SETLINESIZE: {
      const int previous = state->line;
      state->line = static_cast<int>(lParam);
      return previous;
    }
    case TBM_GETLINESIZE:
      return state->line;
    case TBM_GETTHUMBRECT:
      *reinterpret_cast<RECT*>(lParam) = Crosswise(track, ThumbAlong(track, *state));
      return 0;
    case TBM_GETCHANNELRECT:
      *reinterpret_cast<RECT*>(lParam) = Crosswise(track, ChannelAlong(track));
      return 0;
    default:
      return 0;
  }
}

}  // namespace

namespace comctl {

LRESULT WINAPI TrackBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // State is made by the first message of the window, whichever it is, so the handlers need no
  // null check.
  TrackBarState* state = TrackStates().Of(window);
  switch (message) {
    case TBM_GETTIC:
    case TBM_SETTIC:
    case TBM_CLEARTICS:
    case TBM_SETTICFREQ:
    case TBM_GETNUMTICS:
      return TicMessage(window, state, message, wParam, lParam);
    case TBM_SETPAGESIZE:
    case TBM_GETPAGESIZE:
    case TBM_SETLINESIZE:
    case TBM_GETLINESIZE:
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
      return SizeMessage(window, state, message, lParam);
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between its controls.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as this message and has
    // to act like a first one.
    case WM_LBUTTONDBLCLK:
      TrackMouseDown(window, state, lParam);
      return 0;
    case WM_MOUSEMOVE:
      TrackMouseMove(window, state, lParam);
      return 0;
    case WM_LBUTTONUP:
      TrackMouseUp(window, state);
      return 0;
    case WM_KEYDOWN:
      TrackKey(window, state, wParam);
      return 0;
    case WM_KEYUP:
      // These must stay the keys TrackKey moves on, so that a run of repeated key-downs closes
      // with one TB_ENDTRACK and other keys send none.
      if (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN || wParam == VK_PRIOR ||
          wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END) {
        ScrollParent(window, Upright(window), TB_ENDTRACK, 0);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      TrackPaint(window, state);
      return 0;
    case WM_NCDESTROY:
      // The state pointer is dead after this, so the message goes straight to DefWindowProcW and
      // not through CommonDefaults, which needs the font field.
      TrackStates().Forget(window);
      return DefWindowProcW(window, message, wParam, lParam);
    default:
      // Some tick messages, such as TBM_GETTIC, are numbered inside this span; without their own
      // cases above they would end in RangeMessage and answer 0.
      if (message >= TBM_GETPOS && message <= TBM_CLEARSEL) return RangeMessage(window, state, message, wParam, lParam);
      return CommonDefaults(window, message, wParam, lParam, &state->font);
  }
}

}  // namespace comctl
