// The ListBox class: items with text and data (sorted or in the order given), one selection or
// many (LBS_MULTIPLESEL toggles an item a click; LBS_EXTENDEDSEL selects one, Shift a range from
// the anchor, Ctrl toggles), none at all for LBS_NOSEL, owner-drawn fixed rows measured once by
// the parent. A selection the user changes sends LBN_SELCHANGE (LBS_NOTIFY) when the mouse button
// is released or at once for a key; a double click sends LBN_DBLCLK. Set by a message, the
// selection changes silently.
#include <winuser.h>

#include <algorithm>
#include <vector>

#include "ControlSupport.h"
#include "StandardControls.h"

namespace {

// Runs a list box window from its messages. ListBoxProcedure fetches the window's state and hands
// the LB_ messages to ListItemMessage, which passes those it does not know to
// ListSelectionMessage. Clicks, keys and characters go through Choose instead, which reports
// whether the selection changed, and only these paths call ListChanged. Helpers move the top row
// without touching the scroll bar, since the procedure calls UpdateBar after the messages that can
// change rows, top or size. Painting only reads the state.
constexpr int kListRowHeight = 16;

// The selection lives in one of two places: in `current` for a single-selection list, in each
// item's `selected` flag for a multiple one; IsSelected picks the right one. Indexes are -1 while
// unset, and ListInsert and ListDelete shift `current` and `anchor` so that they follow their
// items.
class ListBoxState : public user::ControlState {
 public:
  user::ListItems items;
  // The selection of a single-selection list; the focus item (caret) of a multiple one.
  int current = -1;
  // The fixed end of a Shift range; -1 until a click or a message sets it.
  int anchor = -1;
  int top = 0;
  // Divides heights and mouse positions, so it must not become 0; ListMeasure and LB_SETITEMHEIGHT
  // both refuse that value.
  int rowHeight = kListRowHeight;
  bool focused = false;
  // A press changed the selection: LBN_SELCHANGE goes when it is released.
  bool changedByPress = false;
  // Made with WS_VSCROLL: the list shows a vertical bar while its rows do not all fit.
  bool hasBar = false;
};

ListBoxState* ListBoxStateOf(HWND list) { return user::ControlStateOf<ListBoxState>(list); }

// Read from the window at each use and not kept, because the style can change during the list's
// life: RowWidth takes WS_VSCROLL as the sign that the bar shows now.
DWORD ListStyle(HWND list) { return static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)); }
bool ListOwnerDrawn(HWND list) { return (ListStyle(list) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// An owner-drawn list without LBS_HASSTRINGS keeps no text: the lParam of LB_ADDSTRING is then the
// item's data, not a pointer to a string.
bool ListHasStrings(HWND list) { return !ListOwnerDrawn(list) || (ListStyle(list) & LBS_HASSTRINGS) != 0; }
bool ManySelected(HWND list) { return (ListStyle(list) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Selectable(HWND list) { return (ListStyle(list) & LBS_NOSEL) == 0; }

void ListChanged(HWND list) {
  if ((ListStyle(list) & LBS_NOTIFY) != 0) user::NotifyParent(list, LBN_SELCHANGE);
}

bool IsSelected(HWND list, const ListBoxState& state, int index) {
  if (!state.items.Has(index)) return false;
  return ManySelected(list) ? state.items.At(index).selected : state.current == index;
}

// Selects only the items from `first` to `last` of a multiple-selection list (-1, -1: none).
void SelectOnly(ListBoxState* state, int first, int last) {
  for (int i = 0; i < state->items.Count(); ++i) state->items.At(i).selected = i >= first && i <= last;
}

// Items outside the range keep their state. The range is clipped to the list, so 3 to 100 in a
// list of six touches 3, 4 and 5, and a range whose first is after its last touches nothing.
void SelectRange(ListBoxState* state, int first, int last, bool select) {
  for (int i = std::max(first, 0); i <= last && i < state->items.Count(); ++i) state->items.At(i).selected = select;
}

// Counts whole rows only: 70 pixels at 16 a row give 4. The least is 1, as with 0 ShowItem would
// scroll just past the item it should show.
int VisibleRows(HWND list, const ListBoxState& state) {
  RECT client;
  GetClientRect(list, &client);
  return std::max(1, static_cast<int>(client.bottom) / state.rowHeight);
}

// The list's own vertical bar set to its rows: shown while they do not all fit (kept, disabled, with
// LBS_DISABLENOSCROLL), its thumb where the top row is.
void UpdateBar(HWND list, const ListBoxState& state) {
  if (!state.hasBar) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask =
      SIF_RANGE | SIF_PAGE | SIF_POS | ((ListStyle(list) & LBS_DISABLENOSCROLL) != 0 ? SIF_DISABLENOSCROLL : 0);
  info.nMin = 0;
  // The range ends at the last index, not the count. Six items with a page of 4 give 0 to 5, so
  // the bar shows; four items give 0 to 3, which the page covers, so it hides.
  info.nMax = std::max(state.items.Count() - 1, 0);
  info.nPage = static_cast<UINT>(VisibleRows(list, state));
  info.nPos = state.top;
  SetScrollInfo(list, SB_VERT, &info, FALSE);
}

// The width the rows have: the client's, less the bar's while it shows.
int RowWidth(HWND list) {
  RECT client;
  GetClientRect(list, &client);
  // The client rectangle still includes the bar here, so its width is taken off. The test is on
  // the style and not on hasBar, which only says that the list was made with a bar.
  return client.right - ((ListStyle(list) & WS_VSCROLL) != 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}

// Scrolls the least that shows the item.
void ShowItem(HWND list, ListBoxState* state, int index) {
  // Callers may pass -1 for no selection; the list then stays where it is.
  if (!state->items.Has(index)) return;
  const int rows = VisibleRows(list, *state);
  if (index < state->top) state->top = index;
  // With four rows and the top at 0, item 5 gives 5 - 4 + 1 = 2, so rows 2 to 5 show and the item
  // is the last of them.
  if (index >= state->top + rows) state->top = index - rows + 1;
}

// The index of a row under a point of the client area (-1 below the last item).
int ItemAt(const ListBoxState& state, LPARAM point) {
  // The cast keeps the sign of a point above the client area. Without the check below it, -1 / 16
  // would round to 0 and hit the top row.
  const int y = static_cast<SHORT>(HIWORD(point));
  if (y < 0) return -1;
  const int index = state.top + y / state.rowHeight;
  return state.items.Has(index) ? index : -1;
}

// The user's choice of one item: the selection it makes in each style; answers whether the
// selection changed.
bool Choose(HWND list, ListBoxState* state, int index, bool shift, bool control) {
  if (!Selectable(list) || !state->items.Has(index)) return false;
  const DWORD style = ListStyle(list);
  // The selection is noted item by item and compared at the end, because a click need not change
  // anything: choosing the item already selected must answer false, so that the parent hears
  // nothing.
  std::vector<bool> before;
  for (int i = 0; i < state->items.Count(); ++i) before.push_back(IsSelected(list, *state, i));
  if ((style & LBS_MULTIPLESEL) != 0) {
    state->items.At(index).selected = !state->items.At(index).selected;
    state->anchor = index;
  } else if ((style & LBS_EXTENDEDSEL) != 0) {
    // A Shift choice leaves the anchor where it is, so later ones turn about the same item: with
    // the anchor at 1, Shift on 3 selects 1 to 3, and Shift on 0 then selects 0 to 1. Ctrl held as
    // well keeps what was selected before. Without a valid anchor the choice falls through to the
    // cases below.
    if (shift && state->items.Has(state->anchor)) {
      if (!control) SelectOnly(state, -1, -1);
      SelectRange(state, std::min(state->anchor, index), std::max(state->anchor, index), true);
    } else if (control) {
      state->items.At(index).selected = !state->items.At(index).selected;
      state->anchor = index;
    } else {
      SelectOnly(state, index, index);
      state->anchor = index;
    }
  }
  // In a single-selection list this assignment is the selection itself, so it must come before the
  // comparison below. In the other styles it moves the focus item.
  state->current = index;
  ShowItem(list, state, index);
  // Redrawn even if the selection stays the same, as the focus or the top row may have moved.
  InvalidateRect(list, nullptr, TRUE);
  for (int i = 0; i < state->items.Count(); ++i) {
    if (before[static_cast<size_t>(i)] != IsSelected(list, *state, i)) return true;
  }
  return false;
}

// GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
// negative.
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

void ListKey(HWND list, ListBoxState* state, WPARAM key) {
  const int count = state->items.Count();
  if (count == 0) return;
  const int page = VisibleRows(list, *state);
  const int from = std::max(state->current, 0);
  int to = from;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      // With nothing current yet, an arrow in either direction goes to the first item instead of
      // stepping past it.
      to = state->current < 0 ? 0 : from - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      to = state->current < 0 ? 0 : from + 1;
      break;
    case VK_PRIOR:
      // One row less than a page, so the row the user was on stays in view: with four rows, item 5
      // goes to item 2.
      to = from - (page - 1);
      break;
    case VK_NEXT:
      to = from + (page - 1);
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = count - 1;
      break;
    case VK_SPACE:
      // Space toggles the focus item in an LBS_MULTIPLESEL list alone; elsewhere the key does
      // nothing. It returns before the code below, which would move the focus.
      if ((ListStyle(list) & LBS_MULTIPLESEL) != 0 && Choose(list, state, from, false, false)) ListChanged(list);
      return;
    default:
      return;
  }
  // std::clamp needs a lower bound no greater than the upper one, which the early return for an
  // empty list ensures.
  to = std::clamp(to, 0, count - 1);
  // The focus moves alone in a multiple-selection list; the selection follows it in the others.
  if ((ListStyle(list) & LBS_MULTIPLESEL) != 0) {
    state->current = to;
    ShowItem(list, state, to);
    InvalidateRect(list, nullptr, TRUE);
    return;
  }
  // Shift counts only for LBS_EXTENDEDSEL, where it stretches the range from the anchor. Ctrl is
  // passed as false, so it has no effect on the arrow keys.
  if (Choose(list, state, to, ShiftDown(), false)) ListChanged(list);
}

// Type-ahead: the next item after the selection that starts with the character.
void ListCharacter(HWND list, ListBoxState* state, WCHAR character) {
  // WM_CHAR also brings control characters such as Tab, Enter and Backspace, all below 0x20, which
  // must not start a search.
  if (!ListHasStrings(list) || character < 0x20) return;
  const int found = state->items.FindText(state->current, std::u16string(1, character), false);
  if (found >= 0 && Choose(list, state, found, false, false)) ListChanged(list);
}

void ListPaint(HWND list, ListBoxState* state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(list, &paint);
  RECT client;
  GetClientRect(list, &client);
  user::SelectControlFont(list, dc);
  // The whole client area is filled before any row, so the space below the last item has the
  // list's colour too.
  FillRect(dc, &client, user::ParentBrush(list, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW));
  // One row more than fits whole, so that a row cut off by the bottom edge is drawn as well: a
  // height of 70 shows four rows and 6 pixels of a fifth.
  const int rows = VisibleRows(list, *state) + 1;
  for (int row = 0; row < rows && state->items.Has(state->top + row); ++row) {
    const int index = state->top + row;
    const RECT place{0, row * state->rowHeight, RowWidth(list), (row + 1) * state->rowHeight};
    const UINT itemState = (IsSelected(list, *state, index) ? ODS_SELECTED : 0) |
                           (state->focused && index == state->current ? ODS_FOCUS : 0);
    user::DrawListRow(list, dc, ODT_LISTBOX, ListOwnerDrawn(list), index, &state->items.At(index), place, itemState);
  }
  // The border is drawn inside the client area and last, as the rows would otherwise paint over
  // it.
  if ((ListStyle(list) & WS_BORDER) != 0) FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
  EndPaint(list, &paint);
}

// Adds or inserts (index -1: the end, or the sorted place for LB_ADDSTRING).
LRESULT ListInsert(HWND list, ListBoxState* state, int index, LPARAM lParam, bool sorted) {
  user::ListItem item = user::ItemFromMessage(lParam, ListHasStrings(list));
  const int at =
      sorted ? state->items.InsertSorted(std::move(item), user::ListOrder(list, ODT_LISTBOX, ListHasStrings(list)))
             : state->items.Insert(index, std::move(item));
  if (at < 0) return LB_ERR;
  // Keeps the selection on its item: with item 2 current, an insertion at 0 makes it 3. An unset
  // -1 is never at or above the new place, so it stays -1. In a multiple-selection list the flags
  // travel with the items.
  if (state->current >= at) ++state->current;
  if (state->anchor >= at) ++state->anchor;
  InvalidateRect(list, nullptr, TRUE);
  return at;
}

LRESULT ListDelete(HWND list, ListBoxState* state, int index) {
  if (!state->items.Remove(index)) return LB_ERR;
  // A single-selection list loses its selection with the item. A multiple one keeps the focus at
  // the same place, or on the new last item; when the list becomes empty, min(0, -1) gives -1.
  // Neither result exceeds `index`, so the next line does not shift it again.
  if (state->current == index) state->current = ManySelected(list) ? std::min(index, state->items.Count() - 1) : -1;
  if (state->current > index) --state->current;
  // An anchor on the deleted item moves to the one before it, and from item 0 to -1, which means
  // unset.
  if (state->anchor >= index) --state->anchor;
  // Deleting near the end can leave the top past the last item; it is brought back to an existing
  // one, or to 0 in an empty list.
  state->top = std::clamp(state->top, 0, std::max(state->items.Count() - 1, 0));
  InvalidateRect(list, nullptr, TRUE);
  return state->items.Count();
}

LRESULT ListSetSelection(HWND list, ListBoxState* state, int index) {
  if (ManySelected(list) || !Selectable(list)) return LB_ERR;
  // An index that is not in the list clears the selection. The answer is then LB_ERR even when the
  // caller passed -1 in order to clear it.
  state->current = state->items.Has(index) ? index : -1;
  ShowItem(list, state, state->current);
  InvalidateRect(list, nullptr, TRUE);
  return state->current == -1 ? LB_ERR : state->current;
}

// Runs once, from WM_CREATE. The default height goes out in the structure, so a parent that does
// not answer leaves it at 16, and a height of 0 is ignored. SendMessageW returns only after the
// parent has handled the message, so a local structure is enough.
void ListMeasure(HWND list, ListBoxState* state) {
  if ((ListStyle(list) & LBS_OWNERDRAWFIXED) == 0) return;
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
  measure.itemHeight = static_cast<UINT>(state->rowHeight);
  RECT client;
  GetClientRect(list, &client);
  measure.itemWidth = static_cast<UINT>(client.right);
  SendMessageW(GetParent(list), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  if (measure.itemHeight > 0) state->rowHeight = static_cast<int>(measure.itemHeight);
}

LRESULT ListSelectionMessage(HWND list, ListBoxState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_SETCURSEL:
      return ListSetSelection(list, state, static_cast<int>(wParam));
    case LB_GETCURSEL:
      return ManySelected(list) ? state->current : (state->current >= 0 ? state->current : LB_ERR);
    case LB_SETSEL: {
      if (!ManySelected(list)) return LB_ERR;
      // Here the index is in lParam and the on or off in wParam, the other way round from
      // LB_GETSEL. Index -1 means all items, and leaves the focus and the anchor alone.
      const int index = static_cast<int>(lParam);
      if (index == -1) {
        SelectRange(state, 0, state->items.Count() - 1, wParam != 0);
      } else {
        if (!state->items.Has(index)) return LB_ERR;
        state->items.At(index).selected = wParam != 0;
        state->current = state->anchor = index;
      }
      InvalidateRect(list, nullptr, TRUE);
      return LB_OKAY;
    }
    case LB_GETSEL:
      return state->items.Has(static_cast<int>(wParam)) ? (IsSelected(list, *state, static_cast<int>(wParam)) ? 1 : 0)
                                                        : LB_ERR;
    case LB_SELITEMRANGE:
      if (!ManySelected(list)) return LB_ERR;
      SelectRange(state, LOWORD(lParam), HIWORD(lParam), wParam != 0);
      InvalidateRect(list, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETSELCOUNT: {
      if (!ManySelected(list)) return LB_ERR;
      int count = 0;
      for (int i = 0; i < state->items.Count(); ++i) count += state->items.At(i).selected ? 1 : 0;
      return count;
    }
    case LB_GETSELITEMS: {
      if (!ManySelected(list)) return LB_ERR;
      auto* indexes = reinterpret_cast<int*>(lParam);
      int written = 0;
      // wParam is the room in the caller's array, counted in ints; copying stops there even if
      // more items are selected.
      for (int i = 0; i < state->items.Count() && written < static_cast<int>(wParam); ++i) {
        if (state->items.At(i).selected) indexes[written++] = i;
      }
      return written;
    }
    case LB_SELECTSTRING: {
      if (ManySelected(list)) return LB_ERR;
      const auto found = static_cast<int>(
          user::AnswerItemQuery(state->items, user::ItemQuery::Find, ListHasStrings(list), wParam, lParam));
      // When nothing matches, the selection is left as it was, where ListSetSelection would have
      // cleared it.
      return found < 0 ? LB_ERR : ListSetSelection(list, state, found);
    }
    case LB_SETCARETINDEX:
      if (!state->items.Has(static_cast<int>(wParam))) return LB_ERR;
      state->current = static_cast<int>(wParam);
      ShowItem(list, state, state->current);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      // An unset focus item is answered as 0, unlike an unset anchor, which is answered as -1.
      return state->current >= 0 ? state->current : 0;
    case LB_SETANCHORINDEX:
      if (!state->items.Has(static_cast<int>(wParam))) return LB_ERR;
      state->anchor = static_cast<int>(wParam);
      return LB_OKAY;
    case LB_GETANCHORINDEX:
      return state->anchor;
    default:
      return LB_ERR;
  }
}

LRESULT ListItemMessage(HWND list, ListBoxState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  switch (message) {
    case LB_ADDSTRING:
      // LBS_SORT counts only for LB_ADDSTRING; LB_INSERTSTRING puts the item where it is told,
      // even if that breaks the order.
      return ListInsert(list, state, -1, lParam, (ListStyle(list) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return ListInsert(list, state, index, lParam, false);
    case LB_DELETESTRING:
      return ListDelete(list, state, index);
    case LB_RESETCONTENT:
      state->items.Clear();
      state->current = state->anchor = -1;
      state->top = 0;
      InvalidateRect(list, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETCOUNT:
      return user::AnswerItemQuery(state->items, user::ItemQuery::Count, true, wParam, lParam);
    case LB_GETTEXT:
      return user::AnswerItemQuery(state->items, user::ItemQuery::Text, ListHasStrings(list), wParam, lParam);
    case LB_GETTEXTLEN:
      return user::AnswerItemQuery(state->items, user::ItemQuery::TextLength, ListHasStrings(list), wParam, lParam);
    case LB_GETITEMDATA:
      return user::AnswerItemQuery(state->items, user::ItemQuery::Data, true, wParam, lParam);
    case LB_SETITEMDATA:
      return user::AnswerItemQuery(state->items, user::ItemQuery::SetData, true, wParam, lParam);
    case LB_FINDSTRING:
      return user::AnswerItemQuery(state->items, user::ItemQuery::Find, ListHasStrings(list), wParam, lParam);
    case LB_FINDSTRINGEXACT:
      return user::AnswerItemQuery(state->items, user::ItemQuery::FindExact, ListHasStrings(list), wParam, lParam);
    case LB_GETTOPINDEX:
      return state->top;
    case LB_SETTOPINDEX:
      // Any existing item can become the top row, even the last, which leaves empty space below
      // it.
      if (!state->items.Has(index)) return LB_ERR;
      state->top = index;
      InvalidateRect(list, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETITEMHEIGHT:
      return state->rowHeight;
    case LB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      state->rowHeight = LOWORD(lParam);
      InvalidateRect(list, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETITEMRECT: {
      // An empty list still answers for index 0, with the place its first row would have. Items
      // above the top row get negative places: with the top at 2 and rows of 16, item 0 lies from
      // -32 to -16.
      if (!state->items.Has(index) && !(index == 0 && state->items.Count() == 0)) return LB_ERR;
      RECT client;
      GetClientRect(list, &client);
      *reinterpret_cast<RECT*>(lParam) =
          RECT{0, (index - state->top) * state->rowHeight, client.right, (index - state->top + 1) * state->rowHeight};
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      const int y = static_cast<SHORT>(HIWORD(lParam));
      // A point above the list counts as the top row. Below the last of six items the answer is
      // index 5 in the low word and 1 in the high word, which marks the point as outside.
      const int row = state->top + std::max(y, 0) / state->rowHeight;
      const bool outside = !state->items.Has(row);
      return MAKELONG(outside ? std::max(state->items.Count() - 1, 0) : row, outside ? 1 : 0);
    }
    default:
      return ListSelectionMessage(list, state, message, wParam, lParam);
  }
}

}  // namespace

namespace user {

LRESULT WINAPI ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBoxState* state = ListBoxStateOf(window);
  if (state == nullptr) return 0;
  if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT) {
    const LRESULT result = ListItemMessage(window, state, message, wParam, lParam);
    // Done after every list message, queries too, so that no handler has to decide whether it
    // changed what the bar shows.
    UpdateBar(window, *state);
    return result;
  }
  switch (message) {
    case WM_CREATE:
      // The order matters: the bar's page depends on the row height the parent gives, and hasBar
      // must be read before UpdateBar can hide the bar and change the style.
      ListMeasure(window, state);
      state->hasBar = (ListStyle(window) & WS_VSCROLL) != 0;
      UpdateBar(window, *state);
      return 0;
    case WM_SIZE:
      UpdateBar(window, *state);
      return ControlDefaults(window, message, wParam, lParam);
    case WM_GETDLGCODE:
      // Tells a dialog to leave the arrow keys and characters to the list; it would otherwise use
      // the arrows to move between controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      // With the capture the list also hears a release outside its window, and so can still send
      // the notice put off until then.
      SetCapture(window);
      const int index = ItemAt(*state, lParam);
      state->changedByPress = Choose(window, state, index, ShiftDown(), ControlDown());
      UpdateBar(window, *state);
      return 0;
    }
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      if (state->changedByPress) {
        // Cleared before the parent is told, since its handler runs within the call and may send
        // the list more messages or destroy it; the state is not touched afterwards.
        state->changedByPress = false;
        ListChanged(window);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so
      // it does not choose again. The notice goes out only when there is an item under the point.
      if ((ListStyle(window) & LBS_NOTIFY) != 0 && ItemAt(*state, lParam) >= 0) NotifyParent(window, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      ListKey(window, state, wParam);
      UpdateBar(window, *state);
      return 0;
    case WM_CHAR:
      ListCharacter(window, state, static_cast<WCHAR>(wParam));
      UpdateBar(window, *state);
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(window, nullptr, FALSE);
      NotifyParent(window, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      InvalidateRect(window, nullptr, FALSE);
      NotifyParent(window, LBN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      ListPaint(window, state);
      return 0;
    default:
      return ControlDefaults(window, message, wParam, lParam);
  }
}

}  // namespace user
