// The Edit class, single line: text typed at the caret over the selection (WM_CHAR), Backspace
// and Delete, EM_SETSEL/EM_GETSEL/EM_REPLACESEL, the text limit (EM_LIMITTEXT, in units; a keystroke
// past it, or the first unit of a pair that has no room for the second, sends EN_MAXTEXT and
// changes nothing), ES_NUMBER, ES_READONLY, the case styles and a password
// character (EM_SETPASSWORDCHAR sets or clears ES_PASSWORD; the text is kept). Every change of
// the text, WM_SETTEXT included, sends EN_UPDATE then EN_CHANGE; focus changes send EN_SETFOCUS and
// EN_KILLFOCUS.
#include <winuser.h>

#include <algorithm>
#include <string>

#include "ControlSupport.h"
#include "StandardControls.h"
#include "WindowText.h"

namespace {

// The limits of a single-line edit: before EM_LIMITTEXT, and for EM_LIMITTEXT 0.
constexpr UINT kDefaultLimit = 0x7FFF;
constexpr UINT kLargestLimit = 0x7FFFFFFE;

class EditState : public user::ControlState {
 public:
  UINT limit = kDefaultLimit;
  // The selection runs from the anchor to the caret.
  size_t anchor = 0;
  size_t caret = 0;
  bool modified = false;
  WCHAR passwordCharacter = 0;
};

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

EditState* EditStateOf(HWND edit) { return user::ControlStateOf<EditState>(edit); }

std::u16string EditText(HWND edit) {
  auto window = user::WindowRegistry::Instance().FindQuietly(edit);
  return window != nullptr ? window->text : std::u16string();
}

void StoreText(HWND edit, const std::u16string& text) {
  if (auto window = user::WindowRegistry::Instance().FindQuietly(edit)) window->text = text;
}

void Changed(HWND edit) {
  InvalidateRect(edit, nullptr, TRUE);
  user::NotifyParent(edit, EN_UPDATE);
  user::NotifyParent(edit, EN_CHANGE);
}

// Puts the text over the selection; refused (EN_MAXTEXT) when the result would pass the limit.
bool ReplaceSelection(HWND edit, std::u16string insert, bool byUser) {
  EditState* state = EditStateOf(edit);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(edit, GWL_STYLE));
  if ((style & ES_UPPERCASE) != 0) {
    for (char16_t& unit : insert) unit = (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - 32) : unit;
  } else if ((style & ES_LOWERCASE) != 0) {
    for (char16_t& unit : insert) unit = (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32) : unit;
  }
  std::u16string text = EditText(edit);
  const size_t start = std::min({state->anchor, state->caret, text.size()});
  const size_t end = std::min(std::max(state->anchor, state->caret), text.size());
  const size_t kept = text.size() - (end - start);
  // A character is taken whole or not at all: the first unit of a pair typed where only one fits
  // would stay alone, and a text cut to the limit is cut before a pair rather than inside it.
  const bool pairStart = insert.size() == 1 && IsHighSurrogate(insert[0]);
  // The second unit of a pair whose first was refused has nothing to complete.
  if (byUser && insert.size() == 1 && IsLowSurrogate(insert[0]) && (start == 0 || !IsHighSurrogate(text[start - 1]))) {
    return false;
  }
  if (kept + insert.size() + (byUser && pairStart ? 1 : 0) > state->limit) {
    if (byUser) {
      user::NotifyParent(edit, EN_MAXTEXT);
      return false;
    }
    size_t room = state->limit > kept ? state->limit - kept : 0;
    if (room > 0 && room < insert.size() && IsHighSurrogate(insert[room - 1])) --room;
    insert.resize(room);
  }
  text.replace(start, end - start, insert);
  StoreText(edit, text);
  state->anchor = state->caret = start + insert.size();
  state->modified = true;
  Changed(edit);
  return true;
}

void Type(HWND edit, WCHAR character) {
  EditState* state = EditStateOf(edit);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(edit, GWL_STYLE));
  if ((style & ES_READONLY) != 0) return;
  if (character == VK_BACK) {
    if (state->anchor == state->caret) {
      if (state->caret == 0) return;
      const std::u16string text = EditText(edit);
      const bool pair = state->caret >= 2 && state->caret <= text.size() && IsLowSurrogate(text[state->caret - 1]) &&
                        IsHighSurrogate(text[state->caret - 2]);
      state->anchor = state->caret - (pair ? 2 : 1);
    }
    ReplaceSelection(edit, u"", true);
    return;
  }
  if (character < 0x20) return;
  if ((style & ES_NUMBER) != 0 && (character < u'0' || character > u'9')) return;
  ReplaceSelection(edit, std::u16string(1, character), true);
}

void MoveCaret(HWND edit, size_t to, bool extend) {
  EditState* state = EditStateOf(edit);
  state->caret = std::min(to, EditText(edit).size());
  if (!extend) state->anchor = state->caret;
}

void KeyDown(HWND edit, WPARAM key) {
  EditState* state = EditStateOf(edit);
  const bool extend = GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_DELETE:
      if ((GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0) return;
      if (state->anchor == state->caret) {
        const std::u16string text = EditText(edit);
        if (state->caret >= text.size()) return;
        const bool pair = state->caret + 1 < text.size() && IsHighSurrogate(text[state->caret]) &&
                          IsLowSurrogate(text[state->caret + 1]);
        state->anchor = state->caret + (pair ? 2 : 1);
      }
      ReplaceSelection(edit, u"", true);
      return;
    case VK_HOME:
      MoveCaret(edit, 0, extend);
      return;
    case VK_END:
      MoveCaret(edit, EditText(edit).size(), extend);
      return;
    case VK_LEFT:
      MoveCaret(edit, state->caret > 0 ? state->caret - 1 : 0, extend);
      return;
    case VK_RIGHT:
      MoveCaret(edit, state->caret + 1, extend);
      return;
    default:
      return;
  }
}

}  // namespace

namespace user {

LRESULT WINAPI EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EditState* state = EditStateOf(window);
  if (state == nullptr) return 0;
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
      StoreText(window, user::TextOf(reinterpret_cast<LPCWSTR>(lParam)));
      state->anchor = state->caret = 0;
      state->modified = false;
      Changed(window);
      return TRUE;
    case WM_CHAR:
      Type(window, static_cast<WCHAR>(wParam));
      return 0;
    case WM_KEYDOWN:
      KeyDown(window, wParam);
      return 0;
    case EM_SETSEL: {
      const size_t length = EditText(window).size();
      const auto start = static_cast<int>(wParam);
      const auto end = static_cast<int>(lParam);
      if (start < 0) {
        state->anchor = state->caret;
      } else {
        state->anchor = std::min(static_cast<size_t>(start), length);
        state->caret = end < 0 ? length : std::min(static_cast<size_t>(end), length);
      }
      return 0;
    }
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(std::min(state->anchor, state->caret));
      const auto end = static_cast<DWORD>(std::max(state->anchor, state->caret));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      return MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_REPLACESEL:
      ReplaceSelection(window, user::TextOf(reinterpret_cast<LPCWSTR>(lParam)), false);
      return 0;
    case EM_LIMITTEXT:
      state->limit = wParam == 0 ? kLargestLimit : static_cast<UINT>(std::min<WPARAM>(wParam, kLargestLimit));
      return 0;
    case EM_GETLIMITTEXT:
      return state->limit;
    case EM_GETMODIFY:
      return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      state->modified = wParam != 0;
      return 0;
    case EM_SETPASSWORDCHAR: {
      state->passwordCharacter = static_cast<WCHAR>(wParam);
      const LONG style = GetWindowLongW(window, GWL_STYLE);
      SetWindowLongW(window, GWL_STYLE,
                     wParam != 0 ? (style | ES_PASSWORD) : (style & ~static_cast<LONG>(ES_PASSWORD)));
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return state->passwordCharacter;
    case EM_SETREADONLY: {
      const LONG style = GetWindowLongW(window, GWL_STYLE);
      SetWindowLongW(window, GWL_STYLE,
                     wParam != 0 ? (style | ES_READONLY) : (style & ~static_cast<LONG>(ES_READONLY)));
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      SetFocus(window);
      return 0;
    case WM_SETFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      user::NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      user::NotifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_PAINT: {
      const bool grey = !IsWindowEnabled(window) || (GetWindowLongW(window, GWL_STYLE) & ES_READONLY) != 0;
      PaintControl(window, false, 0, 0, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
      return 0;
    }
    default:
      return ControlDefaults(window, message, wParam, lParam);
  }
}

}  // namespace user
