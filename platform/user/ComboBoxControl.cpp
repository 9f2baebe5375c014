// The ComboBox class in its drop-down forms: CBS_DROPDOWNLIST (a field showing the selected item)
// and CBS_DROPDOWN (a field the user types in, with CBS_UPPERCASE or CBS_LOWERCASE and a limit),
// with a list that drops below the field, sorted or not, owner-drawn fixed rows measured by the
// parent when the combo box is made (the field with item -1, the list's rows with item 0). The
// window is as tall as its field; the height it was made with is the dropped list's.
//
// What the user does and what the parent hears (WM_COMMAND):
//   opening the list (a click, F4, Alt+Down)         CBN_DROPDOWN
//   a click on a line of the dropped list            CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE
//   an arrow key (open or closed list)               CBN_SELCHANGE
//   Enter or F4 on the dropped list                  CBN_SELENDOK, CBN_CLOSEUP
//   Esc, a click on the field, or the focus leaving  CBN_SELENDCANCEL, CBN_CLOSEUP
//   a character typed in the field (CBS_DROPDOWN)    CBN_EDITUPDATE, CBN_EDITCHANGE
//   a character on a drop-down list                  the next item it starts, CBN_SELCHANGE
// and CBN_SETFOCUS and CBN_KILLFOCUS as the focus comes and goes. Selecting by a message
// (CB_SETCURSEL, CB_SELECTSTRING) notifies nothing.
#include <winuser.h>

#include <algorithm>
#include <string>

#include "ControlSupport.h"
#include "StandardControls.h"
#include "WindowText.h"

namespace {

constexpr int kComboRowHeight = 16;
// The field's border above and below its item.
constexpr int kFieldMargin = 3;
constexpr int kDropButtonWidth = 17;
constexpr UINT kComboDefaultLimit = 0x7FFFFFFE;

class ComboBoxState : public user::ControlState {
 public:
  user::ListItems items;
  int selected = -1;
  bool dropped = false;
  // The line of the dropped list the mouse or the keys are on.
  int highlighted = -1;
  int top = 0;
  int rowHeight = kComboRowHeight;
  int fieldItemHeight = kComboRowHeight;
  int listHeight = 0;
  UINT limit = kComboDefaultLimit;
  bool focused = false;
  // The least width of the dropped list (CB_SETDROPPEDWIDTH).
  int droppedWidth = 0;
  // A press on a line of the dropped list: the pick happens when it is released.
  bool pressedOnList = false;
};

ComboBoxState* ComboStateOf(HWND combo) { return user::ControlStateOf<ComboBoxState>(combo); }

DWORD ComboStyle(HWND combo) { return static_cast<DWORD>(GetWindowLongW(combo, GWL_STYLE)); }
bool Editable(HWND combo) { return (ComboStyle(combo) & 0x3) != CBS_DROPDOWNLIST; }
bool ComboOwnerDrawn(HWND combo) { return (ComboStyle(combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
bool ComboHasStrings(HWND combo) { return !ComboOwnerDrawn(combo) || (ComboStyle(combo) & CBS_HASSTRINGS) != 0; }
int FieldHeight(const ComboBoxState& state) { return state.fieldItemHeight + 2 * kFieldMargin; }

void StoreComboText(HWND combo, const std::u16string& text) {
  if (auto window = user::WindowRegistry::Instance().FindQuietly(combo)) window->text = text;
  InvalidateRect(combo, nullptr, TRUE);
}

std::u16string ComboText(HWND combo) {
  auto window = user::WindowRegistry::Instance().FindQuietly(combo);
  return window != nullptr ? window->text : std::u16string();
}

// The selection, and the field's text with it.
void Select(HWND combo, ComboBoxState* state, int index) {
  state->selected = state->items.Has(index) ? index : -1;
  state->highlighted = state->selected;
  const bool shown = state->selected >= 0 && ComboHasStrings(combo);
  StoreComboText(combo, shown ? state->items.At(state->selected).text : std::u16string());
}

int DroppedRows(const ComboBoxState& state) { return std::max(1, state.listHeight / state.rowHeight); }

void Drop(HWND combo, ComboBoxState* state) {
  if (state->dropped) return;
  user::NotifyParent(combo, CBN_DROPDOWN);
  state->dropped = true;
  state->highlighted = state->selected;
  state->top = std::max(0, std::min(state->selected, state->items.Count() - DroppedRows(*state)));
  SetCapture(combo);
  InvalidateRect(combo, nullptr, TRUE);
}

void CloseUp(HWND combo, ComboBoxState* state, bool accepted) {
  if (!state->dropped) return;
  state->dropped = false;
  state->pressedOnList = false;
  if (GetCapture() == combo) ReleaseCapture();
  user::NotifyParent(combo, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
  user::NotifyParent(combo, CBN_CLOSEUP);
  InvalidateRect(combo, nullptr, TRUE);
}

// A line picked with the mouse: taken, the list closes, then the change is told.
void Pick(HWND combo, ComboBoxState* state, int index) {
  const bool changed = index != state->selected;
  Select(combo, state, index);
  CloseUp(combo, state, true);
  if (changed) user::NotifyParent(combo, CBN_SELCHANGE);
}

// A selection the keys move: told at once.
void KeySelect(HWND combo, ComboBoxState* state, int index) {
  index = std::clamp(index, 0, state->items.Count() - 1);
  if (index == state->selected) return;
  Select(combo, state, index);
  user::NotifyParent(combo, CBN_SELCHANGE);
}

// The dropped list's line under a point of the client area (the list lies below the field).
int LineAt(const ComboBoxState& state, LPARAM point) {
  const int y = static_cast<SHORT>(HIWORD(point)) - FieldHeight(state);
  if (y < 0 || y >= DroppedRows(state) * state.rowHeight) return -1;
  const int index = state.top + y / state.rowHeight;
  return state.items.Has(index) ? index : -1;
}

bool OnDropButton(HWND combo, LPARAM point) {
  RECT client;
  GetClientRect(combo, &client);
  return static_cast<SHORT>(LOWORD(point)) >= client.right - kDropButtonWidth;
}

void ComboMouseDown(HWND combo, ComboBoxState* state, LPARAM point) {
  if (!state->dropped) {
    if (GetFocus() != combo) SetFocus(combo);
    if (!Editable(combo) || OnDropButton(combo, point)) Drop(combo, state);
    return;
  }
  const int line = LineAt(*state, point);
  if (line < 0) {
    CloseUp(combo, state, false);
    return;
  }
  state->highlighted = line;
  state->pressedOnList = true;
}

void TypeInField(HWND combo, ComboBoxState* state, WCHAR character) {
  std::u16string text = ComboText(combo);
  if (character == VK_BACK) {
    if (text.empty()) return;
    text.pop_back();
  } else {
    if (character < 0x20) return;
    if (text.size() >= state->limit) return;
    const DWORD style = ComboStyle(combo);
    if ((style & CBS_UPPERCASE) != 0 && character >= u'a' && character <= u'z') character -= 32;
    if ((style & CBS_LOWERCASE) != 0 && character >= u'A' && character <= u'Z') character += 32;
    text.push_back(character);
  }
  StoreComboText(combo, text);
  user::NotifyParent(combo, CBN_EDITUPDATE);
  user::NotifyParent(combo, CBN_EDITCHANGE);
}

void ComboCharacter(HWND combo, ComboBoxState* state, WCHAR character) {
  if (Editable(combo)) {
    TypeInField(combo, state, character);
    return;
  }
  if (character < 0x20 || !ComboHasStrings(combo)) return;
  const int found = state->items.FindText(state->selected, std::u16string(1, character), false);
  if (found >= 0) KeySelect(combo, state, found);
}

void ComboKey(HWND combo, ComboBoxState* state, WPARAM key) {
  const bool alt = GetKeyState(VK_MENU) < 0;
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    if (state->dropped) {
      CloseUp(combo, state, true);
    } else {
      Drop(combo, state);
    }
    return;
  }
  if (state->dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
    CloseUp(combo, state, key == VK_RETURN);
    return;
  }
  if (state->items.Count() == 0) return;
  const int page = state->dropped ? DroppedRows(*state) - 1 : 1;
  const int from = state->selected;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      KeySelect(combo, state, from < 0 ? 0 : from - 1);
      return;
    case VK_DOWN:
    case VK_RIGHT:
      KeySelect(combo, state, from + 1);
      return;
    case VK_PRIOR:
      KeySelect(combo, state, from - page);
      return;
    case VK_NEXT:
      KeySelect(combo, state, from + page);
      return;
    case VK_HOME:
      KeySelect(combo, state, 0);
      return;
    case VK_END:
      KeySelect(combo, state, state->items.Count() - 1);
      return;
    default:
      return;
  }
}

void DrawDropButton(HDC dc, const RECT& client, bool enabled) {
  const RECT button{client.right - kDropButtonWidth, client.top, client.right, client.bottom};
  FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
  FrameRect(dc, &button, GetSysColorBrush(COLOR_BTNSHADOW));
  const int middleX = (button.left + button.right) / 2;
  const int middleY = (button.top + button.bottom) / 2;
  // The arrow: rows narrowing downwards.
  HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  for (int row = 0; row < 4; ++row) {
    const RECT line{middleX - 3 + row, middleY - 2 + row, middleX + 4 - row, middleY - 1 + row};
    FillRect(dc, &line, ink);
  }
}

void ComboPaint(HWND combo, ComboBoxState* state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(combo, &paint);
  user::SelectControlFont(combo, dc);
  RECT client;
  GetClientRect(combo, &client);
  client.bottom = FieldHeight(*state);
  FillRect(dc, &client,
           user::ParentBrush(combo, dc, Editable(combo) ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX, COLOR_WINDOW));
  const RECT field{kFieldMargin, kFieldMargin, client.right - kDropButtonWidth - 1, client.bottom - kFieldMargin};
  const bool marked = state->focused && !state->dropped && !Editable(combo);
  const UINT itemState = ODS_COMBOBOXEDIT | (marked ? ODS_SELECTED | ODS_FOCUS : 0);
  const user::ListItem* item = state->items.Has(state->selected) ? &state->items.At(state->selected) : nullptr;
  if (Editable(combo)) {
    user::ListItem typed;
    typed.text = ComboText(combo);
    user::DrawListRow(combo, dc, ODT_COMBOBOX, false, state->selected, &typed, field, 0);
  } else {
    user::DrawListRow(combo, dc, ODT_COMBOBOX, ComboOwnerDrawn(combo), state->selected, item, field, itemState);
  }
  DrawDropButton(dc, client, IsWindowEnabled(combo) != FALSE);
  FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
  EndPaint(combo, &paint);
}

// WM_MEASUREITEM for the field (item -1) and the list's rows (item 0) of an owner-drawn fixed
// combo box; then the window takes the field's height.
void ComboCreate(HWND combo, ComboBoxState* state) {
  RECT client;
  GetClientRect(combo, &client);
  if ((ComboStyle(combo) & CBS_OWNERDRAWFIXED) != 0) {
    for (const int item : {-1, 0}) {
      MEASUREITEMSTRUCT measure{};
      measure.CtlType = ODT_COMBOBOX;
      measure.CtlID = static_cast<UINT>(GetDlgCtrlID(combo));
      measure.itemID = static_cast<UINT>(item);
      measure.itemWidth = static_cast<UINT>(client.right);
      measure.itemHeight = kComboRowHeight;
      SendMessageW(GetParent(combo), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
      if (measure.itemHeight == 0) continue;
      (item == -1 ? state->fieldItemHeight : state->rowHeight) = static_cast<int>(measure.itemHeight);
    }
  }
  state->listHeight = std::max(static_cast<int>(client.bottom) - FieldHeight(*state), state->rowHeight);
  SetWindowPos(combo, nullptr, 0, 0, client.right, FieldHeight(*state), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ComboInsert(HWND combo, ComboBoxState* state, int index, LPARAM lParam, bool sorted) {
  user::ListItem item = user::ItemFromMessage(lParam, ComboHasStrings(combo));
  const int at =
      sorted ? state->items.InsertSorted(std::move(item), user::ListOrder(combo, ODT_COMBOBOX, ComboHasStrings(combo)))
             : state->items.Insert(index, std::move(item));
  if (at < 0) return CB_ERR;
  if (state->selected >= at) ++state->selected;
  state->highlighted = state->selected;
  return at;
}

LRESULT ComboDelete(HWND combo, ComboBoxState* state, int index) {
  if (!state->items.Remove(index)) return CB_ERR;
  if (state->selected == index) {
    Select(combo, state, -1);
  } else if (state->selected > index) {
    --state->selected;
  }
  state->highlighted = state->selected;
  state->top = std::clamp(state->top, 0, std::max(state->items.Count() - 1, 0));
  InvalidateRect(combo, nullptr, TRUE);
  return state->items.Count();
}

LRESULT ComboItemMessage(HWND combo, ComboBoxState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool strings = ComboHasStrings(combo);
  switch (message) {
    case CB_ADDSTRING:
      return ComboInsert(combo, state, -1, lParam, (ComboStyle(combo) & CBS_SORT) != 0);
    case CB_INSERTSTRING:
      return ComboInsert(combo, state, static_cast<int>(wParam), lParam, false);
    case CB_DELETESTRING:
      return ComboDelete(combo, state, static_cast<int>(wParam));
    case CB_RESETCONTENT:
      state->items.Clear();
      state->top = 0;
      Select(combo, state, -1);
      return CB_OKAY;
    case CB_GETCOUNT:
      return user::AnswerItemQuery(state->items, user::ItemQuery::Count, strings, wParam, lParam);
    case CB_GETLBTEXT:
      return user::AnswerItemQuery(state->items, user::ItemQuery::Text, strings, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return user::AnswerItemQuery(state->items, user::ItemQuery::TextLength, strings, wParam, lParam);
    case CB_GETITEMDATA:
      return user::AnswerItemQuery(state->items, user::ItemQuery::Data, strings, wParam, lParam);
    case CB_SETITEMDATA:
      return user::AnswerItemQuery(state->items, user::ItemQuery::SetData, strings, wParam, lParam);
    case CB_FINDSTRING:
      return user::AnswerItemQuery(state->items, user::ItemQuery::Find, strings, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return user::AnswerItemQuery(state->items, user::ItemQuery::FindExact, strings, wParam, lParam);
    case CB_SETCURSEL:
      Select(combo, state, static_cast<int>(wParam));
      return state->selected;
    case CB_GETCURSEL:
      return state->selected;
    case CB_SELECTSTRING: {
      const auto found =
          static_cast<int>(user::AnswerItemQuery(state->items, user::ItemQuery::Find, strings, wParam, lParam));
      if (found < 0) return CB_ERR;
      Select(combo, state, found);
      return found;
    }
    default:
      return CB_ERR;
  }
}

LRESULT ComboFieldMessage(HWND combo, ComboBoxState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_SHOWDROPDOWN:
      if (wParam != 0) {
        Drop(combo, state);
      } else {
        CloseUp(combo, state, false);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state->dropped ? TRUE : FALSE;
    case CB_LIMITTEXT:
      if (!Editable(combo)) return CB_ERR;
      state->limit = wParam == 0 ? kComboDefaultLimit : static_cast<UINT>(wParam);
      return TRUE;
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(wParam) == -1) return state->fieldItemHeight;
      return state->rowHeight;
    case CB_SETITEMHEIGHT: {
      const int height = static_cast<int>(lParam);
      if (height <= 0 || height > 255) return CB_ERR;
      if (static_cast<int>(wParam) == -1) {
        state->fieldItemHeight = height;
        RECT client;
        GetClientRect(combo, &client);
        SetWindowPos(combo, nullptr, 0, 0, client.right, FieldHeight(*state),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      } else {
        state->rowHeight = height;
      }
      InvalidateRect(combo, nullptr, TRUE);
      return CB_OKAY;
    }
    case CB_GETEDITSEL: {
      if (!Editable(combo)) return CB_ERR;
      const auto end = static_cast<DWORD>(ComboText(combo).size());
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = end;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      return MAKELONG(end, end);
    }
    case CB_SETEDITSEL:
      return Editable(combo) ? TRUE : CB_ERR;
    default:
      return ComboItemMessage(combo, state, message, wParam, lParam);
  }
}

}  // namespace

namespace user {

LRESULT WINAPI ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboBoxState* state = ComboStateOf(window);
  if (state == nullptr) return 0;
  if (message == CB_GETTOPINDEX) return state->top;
  if (message == CB_SETTOPINDEX) {
    // Scrolls the list so that the item is its first line, as far as the list reaches.
    if (!state->items.Has(static_cast<int>(wParam))) return CB_ERR;
    state->top = std::clamp(static_cast<int>(wParam), 0, std::max(state->items.Count() - DroppedRows(*state), 0));
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  }
  if (message == CB_SETDROPPEDWIDTH) {
    if (static_cast<int>(wParam) < 0) return CB_ERR;
    state->droppedWidth = static_cast<int>(wParam);
    return state->droppedWidth;
  }
  if (message == CB_GETDROPPEDWIDTH) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    return std::max<int>(state->droppedWidth, bounds.right - bounds.left);
  }
  if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT) {
    return ComboFieldMessage(window, state, message, wParam, lParam);
  }
  switch (message) {
    case WM_CREATE:
      ComboCreate(window, state);
      return 0;
    case WM_GETDLGCODE:
      // While the list is down it takes Enter and Esc itself.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (state->dropped ? DLGC_WANTMESSAGE : 0);
    case WM_SETTEXT: {
      const std::u16string text = TextOf(reinterpret_cast<LPCWSTR>(lParam));
      if (Editable(window)) {
        StoreComboText(window, text);
        return TRUE;
      }
      const int found = state->items.FindText(-1, text, true);
      if (found < 0) return CB_ERR;
      Select(window, state, found);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ComboMouseDown(window, state, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (state->dropped && LineAt(*state, lParam) >= 0) state->highlighted = LineAt(*state, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (state->dropped && state->pressedOnList) {
        const int line = LineAt(*state, lParam);
        if (line >= 0) {
          Pick(window, state, line);
        } else {
          state->pressedOnList = false;
        }
      }
      return 0;
    case WM_KEYDOWN:
      ComboKey(window, state, wParam);
      return 0;
    case WM_CHAR:
      ComboCharacter(window, state, static_cast<WCHAR>(wParam));
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(window, nullptr, FALSE);
      NotifyParent(window, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      CloseUp(window, state, false);
      state->focused = false;
      InvalidateRect(window, nullptr, FALSE);
      NotifyParent(window, CBN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      ComboPaint(window, state);
      return 0;
    default:
      return ControlDefaults(window, message, wParam, lParam);
  }
}

}  // namespace user
