// The up-down control (msctls_updown32): two arrows that step a position within a range (from 100
// at the lower end to 0 at the upper until set; the up arrow steps towards the upper end), with a
// buddy window: the previous window made (UDS_AUTOBUDDY) or one given (UDM_SETBUDDY), the arrows
// placed against its right or left edge (UDS_ALIGNRIGHT, UDS_ALIGNLEFT), its text kept as the
// position (UDS_SETBUDDYINT, with thousands separators unless UDS_NOTHOUSANDS) and read back by
// UDM_GETPOS32 and before each step, its Up and Down keys stepping too (UDS_ARROWKEYS). A step the
// user makes is first offered to the parent as UDN_DELTAPOS (WM_NOTIFY; a non-zero answer refuses it), then taken and
// told as WM_VSCROLL (WM_HSCROLL for UDS_HORZ) SB_THUMBPOSITION with the new position; releasing
// the arrow or the key sends SB_ENDSCROLL.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "CommonControlClasses.h"

namespace {

constexpr int kDefaultLower = 100;
constexpr int kDefaultUpper = 0;
constexpr UINT_PTR kBuddyKeysId = 0x5544;

class UpDownState {
 public:
  int lower = kDefaultLower;
  int upper = kDefaultUpper;
  int position = 0;
  int base = 10;
  HWND buddy = nullptr;
  bool pressed = false;
  HFONT font = nullptr;
};

comctl::ControlStates<UpDownState>& SpinStates() {
  static comctl::ControlStates<UpDownState> states;
  return states;
}

DWORD SpinStyle(HWND spin) { return static_cast<DWORD>(GetWindowLongW(spin, GWL_STYLE)); }
bool Sideways(HWND spin) { return (SpinStyle(spin) & UDS_HORZ) != 0; }

int Clamped(const UpDownState& state, int position) {
  return std::clamp(position, std::min(state.lower, state.upper), std::max(state.lower, state.upper));
}

std::u16string PositionText(HWND spin, const UpDownState& state) {
  if (state.base == 16) {
    WCHAR hex[16];
    wsprintfW(hex, u"0x%04X", static_cast<UINT>(state.position));
    return hex;
  }
  const std::string digits = std::to_string(state.position < 0 ? -static_cast<long long>(state.position)
                                                               : static_cast<long long>(state.position));
  std::u16string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0 && (SpinStyle(spin) & UDS_NOTHOUSANDS) == 0) text.push_back(u',');
    text.push_back(static_cast<char16_t>(digits[i]));
  }
  return state.position < 0 ? u"-" + text : text;
}

void ShowInBuddy(HWND spin, const UpDownState& state) {
  if ((SpinStyle(spin) & UDS_SETBUDDYINT) == 0 || state.buddy == nullptr || !IsWindow(state.buddy)) return;
  SetWindowTextW(state.buddy, PositionText(spin, state).c_str());
}

// The buddy's text as a position (separators skipped); false when it is not a number.
bool ReadBuddy(const UpDownState& state, int* value) {
  const int length = GetWindowTextLengthW(state.buddy);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(state.buddy, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  long long number = 0;
  bool negative = false;
  bool digits = false;
  const bool hex = state.base == 16 && text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X');
  for (size_t i = hex ? 2 : 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == u'-' && i == 0) {
      negative = true;
    } else if (unit == u',' && !hex) {
      continue;
    } else if (unit >= u'0' && unit <= u'9') {
      number = number * state.base + (unit - u'0');
      digits = true;
    } else if (hex && ((unit >= u'A' && unit <= u'F') || (unit >= u'a' && unit <= u'f'))) {
      number = number * 16 + 10 + ((unit | 0x20) - u'a');
      digits = true;
    } else {
      return false;
    }
    if (number > 0x7FFFFFFF) return false;
  }
  if (!digits) return false;
  *value = static_cast<int>(negative ? -number : number);
  return true;
}

// Offered to the parent, then taken: a step towards the upper end (up) or the lower end.
void Step(HWND spin, UpDownState* state, bool up) {
  // A number typed into the buddy is where the step starts.
  int typed = 0;
  if ((SpinStyle(spin) & UDS_SETBUDDYINT) != 0 && state->buddy != nullptr && IsWindow(state->buddy) &&
      ReadBuddy(*state, &typed)) {
    state->position = Clamped(*state, typed);
  }
  const int towardsUpper = state->upper >= state->lower ? 1 : -1;
  const int delta = up ? towardsUpper : -towardsUpper;
  NMUPDOWN change{};
  change.iPos = state->position;
  change.iDelta = delta;
  if (comctl::NotifyParent(spin, UDN_DELTAPOS, &change.hdr) != 0) return;
  int next = state->position + change.iDelta;
  if (next != Clamped(*state, next)) {
    if ((SpinStyle(spin) & UDS_WRAP) == 0) {
      next = Clamped(*state, next);
    } else {
      next = change.iDelta * towardsUpper > 0 ? state->lower : state->upper;
    }
  }
  if (next == state->position) return;
  state->position = next;
  ShowInBuddy(spin, *state);
  comctl::ScrollParent(spin, !Sideways(spin), SB_THUMBPOSITION, next);
}

void EndSteps(HWND spin, const UpDownState& state) {
  comctl::ScrollParent(spin, !Sideways(spin), SB_ENDSCROLL, state.position);
}

// The buddy's Up and Down keys step the up-down control (UDS_ARROWKEYS).
LRESULT WINAPI BuddyKeys(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto spin = reinterpret_cast<HWND>(data);
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(spin)) {
    UpDownState* state = SpinStates().Of(spin);
    if (message == WM_KEYDOWN) {
      Step(spin, state, wParam == VK_UP);
    } else {
      EndSteps(spin, *state);
    }
    return 0;
  }
  if (message == WM_GETDLGCODE) return DefSubclassProc(buddy, message, wParam, lParam) | DLGC_WANTARROWS;
  return DefSubclassProc(buddy, message, wParam, lParam);
}

// Takes a buddy: places the arrows against it (the buddy narrowed by their width) and listens to
// its keys.
HWND SetBuddy(HWND spin, UpDownState* state, HWND buddy) {
  HWND previous = state->buddy;
  if (previous != nullptr && IsWindow(previous)) RemoveWindowSubclass(previous, &BuddyKeys, kBuddyKeysId);
  state->buddy = buddy != nullptr && IsWindow(buddy) ? buddy : nullptr;
  if (state->buddy == nullptr) return previous;
  const DWORD style = SpinStyle(spin);
  if ((style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) != 0 && GetParent(buddy) == GetParent(spin)) {
    RECT place;
    GetWindowRect(buddy, &place);
    MapWindowPoints(nullptr, GetParent(buddy), reinterpret_cast<POINT*>(&place), 2);
    RECT own;
    GetClientRect(spin, &own);
    const int width = own.right;
    const int height = place.bottom - place.top;
    const bool right = (style & UDS_ALIGNRIGHT) != 0;
    SetWindowPos(buddy, nullptr, right ? place.left : place.left + width, place.top, place.right - place.left - width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(spin, nullptr, right ? place.right - width : place.left, place.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if ((style & UDS_ARROWKEYS) != 0) {
    SetWindowSubclass(buddy, &BuddyKeys, kBuddyKeysId, reinterpret_cast<DWORD_PTR>(spin));
  }
  ShowInBuddy(spin, *state);
  return previous;
}

bool OnUpArrow(HWND spin, LPARAM point) {
  RECT client;
  GetClientRect(spin, &client);
  if (Sideways(spin)) return static_cast<SHORT>(LOWORD(point)) >= client.right / 2;
  return static_cast<SHORT>(HIWORD(point)) < client.bottom / 2;
}

void DrawArrow(HDC dc, const RECT& box, bool up, bool sideways, bool enabled) {
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int middleX = (box.left + box.right) / 2;
  const int middleY = (box.top + box.bottom) / 2;
  // Three rows (or columns) widening from the tip, which is at the top (or right) of an up arrow.
  const int direction = up ? 1 : -1;
  for (int step = 0; step < 3; ++step) {
    RECT line{};
    if (sideways) {
      const int x = middleX + direction * (1 - step);
      line = RECT{x, middleY - step, x + 1, middleY + step + 1};
    } else {
      const int y = middleY - direction * (1 - step);
      line = RECT{middleX - step, y, middleX + step + 1, y + 1};
    }
    FillRect(dc, &line, ink);
  }
}

void SpinPaint(HWND spin) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(spin, &paint);
  RECT client;
  GetClientRect(spin, &client);
  const bool sideways = Sideways(spin);
  const bool enabled = IsWindowEnabled(spin) != FALSE;
  if (sideways) {
    DrawArrow(dc, RECT{0, 0, client.right / 2, client.bottom}, false, true, enabled);
    DrawArrow(dc, RECT{client.right / 2, 0, client.right, client.bottom}, true, true, enabled);
  } else {
    DrawArrow(dc, RECT{0, 0, client.right, client.bottom / 2}, true, false, enabled);
    DrawArrow(dc, RECT{0, client.bottom / 2, client.right, client.bottom}, false, false, enabled);
  }
  EndPaint(spin, &paint);
}

LRESULT RangeAndPosition(HWND spin, UpDownState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UDM_SETRANGE:
      state->upper = static_cast<SHORT>(LOWORD(lParam));
      state->lower = static_cast<SHORT>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(state->upper), static_cast<WORD>(state->lower));
    case UDM_SETRANGE32:
      state->lower = static_cast<int>(wParam);
      state->upper = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam != 0) *reinterpret_cast<LPINT>(wParam) = state->lower;
      if (lParam != 0) *reinterpret_cast<LPINT>(lParam) = state->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int previous = state->position;
      state->position =
          Clamped(*state, message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam));
      ShowInBuddy(spin, *state);
      return previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      bool failed = false;
      if ((SpinStyle(spin) & UDS_SETBUDDYINT) != 0 && state->buddy != nullptr && IsWindow(state->buddy)) {
        int read = 0;
        failed = !ReadBuddy(*state, &read) || read != Clamped(*state, read);
        if (!failed) state->position = read;
      }
      if (message == UDM_GETPOS) return MAKELONG(static_cast<WORD>(state->position), failed ? 1 : 0);
      if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = failed ? TRUE : FALSE;
      return state->position;
    }
    default:
      return 0;
  }
}

}  // namespace

namespace comctl {

LRESULT WINAPI UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  UpDownState* state = SpinStates().Of(window);
  switch (message) {
    case WM_CREATE:
      if ((SpinStyle(window) & UDS_AUTOBUDDY) != 0) SetBuddy(window, state, GetWindow(window, GW_HWNDPREV));
      return 0;
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(window, state, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(state->buddy);
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      const int previous = state->base;
      state->base = static_cast<int>(wParam);
      ShowInBuddy(window, *state);
      return previous;
    }
    case UDM_GETBASE:
      return state->base;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(window);
      state->pressed = true;
      Step(window, state, OnUpArrow(window, lParam));
      return 0;
    case WM_LBUTTONUP:
      if (!state->pressed) return 0;
      state->pressed = false;
      if (GetCapture() == window) ReleaseCapture();
      EndSteps(window, *state);
      return 0;
    case WM_KEYDOWN:
      if ((SpinStyle(window) & UDS_ARROWKEYS) != 0 && (wParam == VK_UP || wParam == VK_DOWN)) {
        Step(window, state, wParam == VK_UP);
      }
      return 0;
    case WM_PAINT:
      SpinPaint(window);
      return 0;
    case WM_NCDESTROY:
      if (state->buddy != nullptr && IsWindow(state->buddy)) {
        RemoveWindowSubclass(state->buddy, &BuddyKeys, kBuddyKeysId);
      }
      SpinStates().Forget(window);
      return DefWindowProcW(window, message, wParam, lParam);
    default:
      if (message >= UDM_SETRANGE && message <= UDM_GETPOS32) {
        return RangeAndPosition(window, state, message, wParam, lParam);
      }
      return CommonDefaults(window, message, wParam, lParam, &state->font);
  }
}

}  // namespace comctl
