// The tree view (SysTreeView32): items with text, data, images and state under the root, in the
// order given or sorted (TVI_SORT), expanded and collapsed, one of them the selection (the caret).
// Handles stay unique for the life of the process, so a deleted item's handle is refused.
// The parent hears, in WM_NOTIFY with an NMTREEVIEW (the W codes to a Unicode parent, the A
// codes when it answers WM_NOTIFYFORMAT with NFR_ANSI):
//   a selection by TVM_SELECTITEM, a click or a key: TVN_SELCHANGING (a non-zero answer keeps the
//   old one), then TVN_SELCHANGED, with the action TVC_UNKNOWN, TVC_BYMOUSE or TVC_BYKEYBOARD;
//   expanding or collapsing: TVN_ITEMEXPANDING (non-zero refuses), then TVN_ITEMEXPANDED, each
//   time the user does it, and for TVM_EXPAND only until the item was once expanded
//   (TVIS_EXPANDEDONCE; TVE_COLLAPSERESET clears it and removes the children);
//   each item deleted: TVN_DELETEITEM.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CommonControlClasses.h"

namespace {

// Every row has this height, so a pixel and a row convert by plain multiplication and division in
// painting, hit testing and scrolling.
constexpr int kRowHeight = 18;
constexpr int kIndent = 19;
// An odd side leaves a middle pixel, at offset 4, for the strokes of the plus and minus signs.
constexpr int kButtonSide = 9;

// An item refers to its parent and children by handle, not by pointer, so each use looks the node
// up and can notice that it is gone. A null parent means the item is at the top level and listed
// in the roots.
struct TreeNode {
  std::u16string text;
  LPARAM data = 0;
  UINT state = 0;
  int image = 0;
  int selectedImage = 0;
  // Non-zero lets an item count as having children before any are inserted, so it shows a button
  // and can be expanded; the parent may then insert them on TVN_ITEMEXPANDING.
  int childrenHint = 0;
  HTREEITEM parent = nullptr;
  std::vector<HTREEITEM> children;
};

// A row that is shown because all ancestors of its item are expanded. It may still be scrolled out
// of the client area.
struct VisibleRow {
  HTREEITEM item;
  int level;
};

// What one tree window keeps. The map owns the nodes, while the root list and the nodes' child
// lists hold the order. Inserting puts a handle into both the map and one list, and deleting has
// to take it out of both. The caret and the drop target are null or handles in the map.
class TreeState {
 public:
  std::map<HTREEITEM, TreeNode> nodes;
  std::vector<HTREEITEM> roots;
  HTREEITEM caret = nullptr;
  HTREEITEM dropTarget = nullptr;
  // The index, in the list VisibleRows makes, of the row drawn at the top of the client area.
  // Anything that shortens that list can leave it too large.
  int top = 0;
  // Chooses between the W and A notification codes only. The structure sent is the wide one either
  // way, and NotifiedItem puts no text in it.
  bool unicodeParent = true;
  bool focused = false;
  HFONT font = nullptr;
};

comctl::ControlStates<TreeState>& TreeStates() {
  static comctl::ControlStates<TreeState> states;
  return states;
}

// The counter is shared by all trees, so a handle of one tree is not found in another. The first
// handle is 0x20, and null is left free to mean no item or the root level.
HTREEITEM NewHandle() {
  static ULONG_PTR next = 0x10;
  next += 0x10;
  return reinterpret_cast<HTREEITEM>(next);
}

// Null for a null handle, for TVI_ROOT and for a deleted item, so callers use it as their validity
// check. Map nodes stay in place when others are added, so the pointer holds until this item is
// erased.
TreeNode* NodeOf(TreeState* state, HTREEITEM item) {
  auto found = state->nodes.find(item);
  return found != state->nodes.end() ? &found->second : nullptr;
}

// The parent must be null or a handle already checked: indexing the map with an unknown one would
// create an empty node. The reference ends with the parent's node.
std::vector<HTREEITEM>& SiblingsOf(TreeState* state, HTREEITEM parent) {
  return parent == nullptr ? state->roots : state->nodes[parent].children;
}

bool HasChildren(const TreeNode& node) { return !node.children.empty() || node.childrenHint != 0; }

// Each item is followed at once by its expanded subtree, so the list is in drawing order. With A
// expanded over B and C, and D after A, it gives A at level 0, B and C at level 1, then D at level
// 0.
void AddVisible(TreeState* state, const std::vector<HTREEITEM>& items, int level, std::vector<VisibleRow>* rows) {
  for (HTREEITEM item : items) {
    rows->push_back({item, level});
    const TreeNode& node = state->nodes[item];
    if ((node.state & TVIS_EXPANDED) != 0) AddVisible(state, node.children, level + 1, rows);
  }
}

// A snapshot made anew on each call. Expanding, collapsing, inserting or deleting makes an earlier
// list out of date.
std::vector<VisibleRow> VisibleRows(TreeState* state) {
  std::vector<VisibleRow> rows;
  AddVisible(state, state->roots, 0, &rows);
  return rows;
}

// The answer is -1 for an item under a collapsed ancestor as well as for an unknown one.
int RowOf(const std::vector<VisibleRow>& rows, HTREEITEM item) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].item == item) return static_cast<int>(i);
  }
  return -1;
}

// For a null or deleted item only the mask and the handle are filled in and the rest stays zero,
// so Select can describe an absent old or new selection with it.
TVITEMW NotifiedItem(TreeState* state, HTREEITEM item) {
  TVITEMW described{};
  described.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  described.hItem = item;
  if (const TreeNode* node = NodeOf(state, item)) {
    described.state = node->state;
    described.stateMask = 0xFFFF;
    described.lParam = node->data;
  }
  return described;
}

// Returns the parent's answer; the callers that announce a coming change treat non-zero as a
// refusal.
LRESULT NotifyTree(HWND tree, TreeState* state, UINT wideCode, UINT ansiCode, NMTREEVIEWW* change) {
  return comctl::NotifyParent(tree, state->unicodeParent ? wideCode : ansiCode, &change->hdr);
}

// Children go before their parent, so the parent window hears of the deepest items first. The node
// is erased only after its notification, while its data can still be read. The handle stays in the
// list of siblings, which the caller has to put right.
void DeleteNotified(HWND tree, TreeState* state, HTREEITEM item) {
  // A copy is walked, because each deletion notifies the parent window, which may send the tree
  // messages of its own meanwhile.
  const std::vector<HTREEITEM> children = state->nodes[item].children;
  for (HTREEITEM child : children) DeleteNotified(tree, state, child);
  NMTREEVIEWW change{};
  change.itemOld = NotifiedItem(state, item);
  change.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
  NotifyTree(tree, state, TVN_DELETEITEMW, TVN_DELETEITEMA, &change);
  // A deleted selection or drop target becomes null with no TVN_SELCHANGED; no other item is
  // chosen in its place.
  if (state->caret == item) state->caret = nullptr;
  if (state->dropTarget == item) state->dropTarget = nullptr;
  state->nodes.erase(item);
}

BOOL DeleteItem(HWND tree, TreeState* state, HTREEITEM item) {
  // Null and TVI_ROOT both empty the whole tree.
  if (item == nullptr || item == TVI_ROOT) {
    const std::vector<HTREEITEM> roots = state->roots;
    for (HTREEITEM root : roots) DeleteNotified(tree, state, root);
    state->roots.clear();
  } else {
    TreeNode* node = NodeOf(state, item);
    if (node == nullptr) return FALSE;
    std::vector<HTREEITEM>& siblings = SiblingsOf(state, node->parent);
    // The handle leaves its siblings before the notifications go out, so a parent that walks the
    // tree while handling them no longer meets the item there.
    siblings.erase(std::find(siblings.begin(), siblings.end(), item));
    DeleteNotified(tree, state, item);
  }
  // Fewer rows may be left than were scrolled past: with the top at 12 and 5 rows left it becomes
  // 4, and with none left it becomes 0.
  state->top = std::clamp(state->top, 0, std::max(static_cast<int>(VisibleRows(state).size()) - 1, 0));
  InvalidateRect(tree, nullptr, TRUE);
  return TRUE;
}

// Expands or collapses (TVE_*); `notify` false leaves the notifications out (TVM_EXPAND on an
// item once expanded). False when refused or when there is nothing to expand or collapse.
BOOL Expand(HWND tree, TreeState* state, HTREEITEM item, UINT code, bool notify) {
  TreeNode* node = NodeOf(state, item);
  if (node == nullptr || !HasChildren(*node)) return FALSE;
  const bool expanded = (node->state & TVIS_EXPANDED) != 0;
  // TVE_TOGGLE is 3, the bits of TVE_COLLAPSE (1) and TVE_EXPAND (2) together, so the mask keeps
  // the action and drops modifiers such as TVE_COLLAPSERESET, which is read from the code further
  // down.
  UINT action = code & TVE_TOGGLE;
  if (action == TVE_TOGGLE) action = expanded ? TVE_COLLAPSE : TVE_EXPAND;
  // Expanding an expanded item succeeds silently, which lets EnsureVisible ask it of every
  // ancestor. Collapsing a collapsed one fails, and then TVE_COLLAPSERESET removes nothing either.
  if (action == TVE_EXPAND && expanded) return TRUE;
  if (action == TVE_COLLAPSE && !expanded) return FALSE;
  if (action != TVE_EXPAND && action != TVE_COLLAPSE) return FALSE;
  NMTREEVIEWW change{};
  change.action = action;
  change.itemNew = NotifiedItem(state, item);
  if (notify && NotifyTree(tree, state, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDINGA, &change) != 0) return FALSE;
  // Looked up again because the parent may have deleted the item while it handled
  // TVN_ITEMEXPANDING; the earlier pointer would then be dangling.
  node = NodeOf(state, item);
  if (node == nullptr) return FALSE;
  if (action == TVE_EXPAND) {
    // TVIS_EXPANDEDONCE outlives a plain collapse, and so keeps later TVM_EXPAND messages silent.
    node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    node->state &= ~static_cast<UINT>(TVIS_EXPANDED);
    if ((code & TVE_COLLAPSERESET) != 0) {
      node->state &= ~static_cast<UINT>(TVIS_EXPANDEDONCE);
      // DeleteItem takes each child out of this very list, so looping over the original would
      // invalidate the loop's iterators.
      const std::vector<HTREEITEM> children = node->children;
      for (HTREEITEM child : children) DeleteItem(tree, state, child);
    }
  }
  InvalidateRect(tree, nullptr, TRUE);
  // Described again so that TVN_ITEMEXPANDED carries the state after the change.
  change.itemNew = NotifiedItem(state, item);
  if (notify) NotifyTree(tree, state, TVN_ITEMEXPANDEDW, TVN_ITEMEXPANDEDA, &change);
  return TRUE;
}

// TVM_EXPAND: the notifications only while the item was never expanded.
BOOL ExpandByMessage(HWND tree, TreeState* state, HTREEITEM item, UINT code) {
  const TreeNode* node = NodeOf(state, item);
  if (node == nullptr) return FALSE;
  // The flag is read before Expand sets it, so the first expansion is told in full. A later
  // collapse by message is silent, as the flag is set by then.
  return Expand(tree, state, item, code, (node->state & TVIS_EXPANDEDONCE) == 0);
}

// Opens what hides the item and then scrolls by the least amount that brings its row in. If the
// parent refuses to have an ancestor expanded, the row is not found and the scroll position stays.
void EnsureVisible(HWND tree, TreeState* state, HTREEITEM item) {
  std::vector<HTREEITEM> ancestors;
  for (const TreeNode* node = NodeOf(state, item); node != nullptr && node->parent != nullptr;
       node = NodeOf(state, node->parent)) {
    ancestors.push_back(node->parent);
  }
  // The ancestors were gathered from the item upwards, so the reverse walk expands the outermost
  // first.
  for (auto up = ancestors.rbegin(); up != ancestors.rend(); ++up) ExpandByMessage(tree, state, *up, TVE_EXPAND);
  const std::vector<VisibleRow> rows = VisibleRows(state);
  const int row = RowOf(rows, item);
  RECT client;
  GetClientRect(tree, &client);
  const int fit = std::max(1, static_cast<int>(client.bottom) / kRowHeight);
  if (row >= 0 && row < state->top) state->top = row;
  // With room for 5 rows and the top at 0, row 9 gives 9 - 5 + 1 = 5, so rows 5 to 9 show and the
  // item is the last of them. A row of -1 meets neither condition.
  if (row >= state->top + fit) state->top = row - fit + 1;
}

// The one way to a new selection, for messages, mouse and keys alike; the action tells the parent
// which it was. A null item clears the selection. Choosing the present one succeeds without
// notifications.
BOOL Select(HWND tree, TreeState* state, HTREEITEM item, UINT action) {
  if (item != nullptr && NodeOf(state, item) == nullptr) return FALSE;
  if (item == state->caret) return TRUE;
  NMTREEVIEWW change{};
  change.action = action;
  change.itemOld = NotifiedItem(state, state->caret);
  change.itemNew = NotifiedItem(state, item);
  if (NotifyTree(tree, state, TVN_SELCHANGINGW, TVN_SELCHANGINGA, &change) != 0) return FALSE;
  if (TreeNode* old = NodeOf(state, state->caret)) old->state &= ~static_cast<UINT>(TVIS_SELECTED);
  // The parent may have deleted the item during TVN_SELCHANGING; the selection then ends up empty
  // instead of holding a dead handle.
  state->caret = NodeOf(state, item) != nullptr ? item : nullptr;
  if (TreeNode* chosen = NodeOf(state, state->caret)) chosen->state |= TVIS_SELECTED;
  // This comes before TVN_SELCHANGED, so expanding a collapsed ancestor can send its own
  // notifications between the two selection ones.
  if (state->caret != nullptr) EnsureVisible(tree, state, state->caret);
  InvalidateRect(tree, nullptr, TRUE);
  // Both items are described again, so the parent sees TVIS_SELECTED gone from the old one and set
  // on the new one.
  change.itemOld = NotifiedItem(state, change.itemOld.hItem);
  change.itemNew = NotifiedItem(state, state->caret);
  NotifyTree(tree, state, TVN_SELCHANGEDW, TVN_SELCHANGEDA, &change);
  return TRUE;
}

// Takes over just the fields the mask names, for new and existing items alike. The text is copied
// into the node, and a null text pointer stores an empty text.
void Store(TreeNode* node, const TVITEMW& item) {
  if ((item.mask & TVIF_TEXT) != 0) node->text = item.pszText != nullptr ? item.pszText : u"";
  if ((item.mask & TVIF_PARAM) != 0) node->data = item.lParam;
  if ((item.mask & TVIF_IMAGE) != 0) node->image = item.iImage;
  if ((item.mask & TVIF_SELECTEDIMAGE) != 0) node->selectedImage = item.iSelectedImage;
  if ((item.mask & TVIF_CHILDREN) != 0) node->childrenHint = item.cChildren;
  // The selection and the expansion are the control's to change.
  const UINT kept = TVIS_SELECTED | TVIS_EXPANDEDONCE;
  if ((item.mask & TVIF_STATE) != 0) {
    // TVIS_SELECTED and TVIS_EXPANDEDONCE drop out of the caller's mask, while TVIS_EXPANDED goes
    // through. A mask of TVIS_EXPANDED | TVIS_SELECTED (0x22) thus becomes 0x20, and the expansion
    // bit changes here without a notification.
    const UINT mask = item.stateMask & ~kept;
    node->state = (node->state & ~mask) | (item.state & mask);
  }
}

// All checks come before the first change, so a null answer leaves the tree as it was. A null
// parent means the root level, like TVI_ROOT, and a null place to insert after means the end, like
// TVI_LAST.
HTREEITEM Insert(HWND tree, TreeState* state, const TVINSERTSTRUCTW* insert) {
  if (insert == nullptr) return nullptr;
  HTREEITEM parent = insert->hParent == TVI_ROOT ? nullptr : insert->hParent;
  if (parent != nullptr && NodeOf(state, parent) == nullptr) return nullptr;
  TreeNode node;
  node.parent = parent;
  Store(&node, insert->item);
  std::vector<HTREEITEM>& siblings = SiblingsOf(state, parent);
  auto place = siblings.end();
  if (insert->hInsertAfter == TVI_FIRST) {
    place = siblings.begin();
  } else if (insert->hInsertAfter == TVI_SORT) {
    // The place is before the first sibling that compares greater, ignoring case: "b" goes between
    // "A" and "C", and an equal text goes after those already there. The siblings are not sorted
    // again, so the order holds only if they were in order before.
    place = std::find_if(siblings.begin(), siblings.end(), [&](HTREEITEM sibling) {
      return lstrcmpiW(state->nodes[sibling].text.c_str(), node.text.c_str()) > 0;
    });
  } else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter != nullptr) {
    // The item to insert after has to be a child of the same parent; one from another branch is
    // refused.
    auto after = std::find(siblings.begin(), siblings.end(), insert->hInsertAfter);
    if (after == siblings.end()) return nullptr;
    place = after + 1;
  }
  HTREEITEM handle = NewHandle();
  // The iterator is used up here, before anything else can change the list. Adding the node to the
  // map next moves no other node, so the reference to the siblings stays good.
  siblings.insert(place, handle);
  state->nodes[handle] = std::move(node);
  InvalidateRect(tree, nullptr, TRUE);
  return handle;
}

// Fills in only what the mask asks for. The text goes into the caller's buffer, and without a
// buffer or room it is skipped while the call still succeeds.
BOOL GetItem(TreeState* state, TVITEMW* item) {
  const TreeNode* node = item != nullptr ? NodeOf(state, item->hItem) : nullptr;
  if (node == nullptr) return FALSE;
  if ((item->mask & TVIF_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0) {
    // One unit is kept for the terminating zero: a buffer of 4 gets "Hel" from "Hello". The test
    // for a positive size above keeps the subtraction from going below zero.
    const size_t copied = std::min(node->text.size(), static_cast<size_t>(item->cchTextMax - 1));
    std::copy(node->text.begin(), node->text.begin() + static_cast<std::ptrdiff_t>(copied), item->pszText);
    item->pszText[copied] = 0;
  }
  if ((item->mask & TVIF_PARAM) != 0) item->lParam = node->data;
  if ((item->mask & TVIF_IMAGE) != 0) item->iImage = node->image;
  if ((item->mask & TVIF_SELECTEDIMAGE) != 0) item->iSelectedImage = node->selectedImage;
  if ((item->mask & TVIF_CHILDREN) != 0) item->cChildren = HasChildren(*node) ? 1 : 0;
  if ((item->mask & TVIF_STATE) != 0) item->state = node->state & item->stateMask;
  return TRUE;
}

// The position is computed as a signed number, so a step back from the first sibling gives -1 and
// a null answer.
HTREEITEM Sibling(TreeState* state, HTREEITEM item, int step) {
  const TreeNode* node = NodeOf(state, item);
  if (node == nullptr) return nullptr;
  const std::vector<HTREEITEM>& siblings = SiblingsOf(state, node->parent);
  const auto at = std::find(siblings.begin(), siblings.end(), item) - siblings.begin() + step;
  return at >= 0 && at < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[static_cast<size_t>(at)] : nullptr;
}

// Steps through the rows in drawing order, across levels: down from an expanded item leads to its
// first child. Null at either end and for an item that is not shown.
HTREEITEM VisibleStep(TreeState* state, HTREEITEM item, int step) {
  const std::vector<VisibleRow> rows = VisibleRows(state);
  const int row = RowOf(rows, item);
  if (row < 0) return nullptr;
  const int next = row + step;
  return next >= 0 && next < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(next)].item : nullptr;
}

HTREEITEM NextItem(TreeState* state, UINT flag, HTREEITEM item) {
  switch (flag) {
    case TVGN_ROOT:
      return state->roots.empty() ? nullptr : state->roots.front();
    case TVGN_NEXT:
      return Sibling(state, item, 1);
    case TVGN_PREVIOUS:
      return Sibling(state, item, -1);
    case TVGN_PARENT: {
      const TreeNode* node = NodeOf(state, item);
      return node != nullptr ? node->parent : nullptr;
    }
    // A child is given even while its parent is collapsed, so a program can walk the whole tree
    // with this and TVGN_NEXT.
    case TVGN_CHILD: {
      if (item == nullptr || item == TVI_ROOT) return state->roots.empty() ? nullptr : state->roots.front();
      const TreeNode* node = NodeOf(state, item);
      return node != nullptr && !node->children.empty() ? node->children.front() : nullptr;
    }
    // The only answer here that depends on the scroll position. The next and previous visible
    // items may lie outside the client area.
    case TVGN_FIRSTVISIBLE: {
      const std::vector<VisibleRow> rows = VisibleRows(state);
      return state->top < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(state->top)].item : nullptr;
    }
    case TVGN_NEXTVISIBLE:
      return VisibleStep(state, item, 1);
    case TVGN_PREVIOUSVISIBLE:
      return VisibleStep(state, item, -1);
    // The last row of the whole expanded tree, not the last one that fits the window; the End key
    // relies on this.
    case TVGN_LASTVISIBLE: {
      const std::vector<VisibleRow> rows = VisibleRows(state);
      return rows.empty() ? nullptr : rows.back().item;
    }
    case TVGN_CARET:
      return state->caret;
    case TVGN_DROPHILITE:
      return state->dropTarget;
    default:
      return nullptr;
  }
}

// The row's text starts after the indent of its level (one more with TVS_LINESATROOT).
int TextLeft(HWND tree, int level) {
  const bool atRoot = (GetWindowLongW(tree, GWL_STYLE) & TVS_LINESATROOT) != 0;
  // At level 0 the text starts at 2, or at 21 with TVS_LINESATROOT; at level 2 it is 40 or 59.
  // Painting, hit testing and ItemRect share this, so they agree.
  return (level + (atRoot ? 1 : 0)) * kIndent + 2;
}

void TreeMouseDown(HWND tree, TreeState* state, LPARAM point, bool twice) {
  SetFocus(tree);
  const std::vector<VisibleRow> rows = VisibleRows(state);
  // With the top at 3, a click at y = 40 gives 3 + 40 / 18 = 5.
  const int row = state->top + static_cast<SHORT>(HIWORD(point)) / kRowHeight;
  // The sign is tested apart, because division rounds towards zero: y = -5 would otherwise count
  // as the top row. The coordinates are read as signed for the same reason.
  if (static_cast<SHORT>(HIWORD(point)) < 0 || row >= static_cast<int>(rows.size())) return;
  const VisibleRow& hit = rows[static_cast<size_t>(row)];
  const int x = static_cast<SHORT>(LOWORD(point));
  const int left = TextLeft(tree, hit.level);
  // The button's strip is the one indent before the text: for text at 21 it covers x from 2 to 20.
  // A click there never selects, with or without buttons, and a double click toggles like a single
  // one.
  if (x < left && x >= left - kIndent) {
    if ((GetWindowLongW(tree, GWL_STYLE) & TVS_HASBUTTONS) != 0) Expand(tree, state, hit.item, TVE_TOGGLE, true);
    return;
  }
  if (twice) {
    Expand(tree, state, hit.item, TVE_TOGGLE, true);
    return;
  }
  Select(tree, state, hit.item, TVC_BYMOUSE);
}

// Works out a target item and leaves the change to Select; a null target changes nothing. With no
// selection, Up and Down both start at the first root item.
void TreeKey(HWND tree, TreeState* state, WPARAM key) {
  HTREEITEM caret = state->caret;
  const TreeNode* node = NodeOf(state, caret);
  HTREEITEM target = nullptr;
  switch (key) {
    case VK_UP:
      target = caret == nullptr ? NextItem(state, TVGN_ROOT, nullptr) : VisibleStep(state, caret, -1);
      break;
    case VK_DOWN:
      target = caret == nullptr ? NextItem(state, TVGN_ROOT, nullptr) : VisibleStep(state, caret, 1);
      break;
    case VK_HOME:
      target = NextItem(state, TVGN_ROOT, nullptr);
      break;
    case VK_END:
      target = NextItem(state, TVGN_LASTVISIBLE, nullptr);
      break;
    // The first press only expands, and the next one goes to the first child. An expanded item
    // whose children are only hinted at gives no target.
    case VK_RIGHT:
      if (node == nullptr || !HasChildren(*node)) return;
      if ((node->state & TVIS_EXPANDED) == 0) {
        Expand(tree, state, caret, TVE_EXPAND, true);
        return;
      }
      target = node->children.empty() ? nullptr : node->children.front();
      break;
    // The mirror of Right: an expanded item collapses first, and otherwise the selection goes to
    // its parent. A root item has none, so nothing happens.
    case VK_LEFT:
      if (node == nullptr) return;
      if ((node->state & TVIS_EXPANDED) != 0) {
        Expand(tree, state, caret, TVE_COLLAPSE, true);
        return;
      }
      target = node->parent;
      break;
    default:
      return;
  }
  if (target != nullptr) Select(tree, state, target, TVC_BYKEYBOARD);
}

void TreePaint(HWND tree, TreeState* state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(tree, &paint);
  if (state->font != nullptr) SelectObject(dc, state->font);
  RECT client;
  GetClientRect(tree, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  const DWORD style = static_cast<DWORD>(GetWindowLongW(tree, GWL_STYLE));
  const std::vector<VisibleRow> rows = VisibleRows(state);
  SetBkMode(dc, TRANSPARENT);
  for (int row = state->top; row < static_cast<int>(rows.size()); ++row) {
    const int y = (row - state->top) * kRowHeight;
    // Checked against the row's upper edge, so a row that is partly cut off at the bottom is still
    // drawn.
    if (y >= client.bottom) break;
    const VisibleRow& shown = rows[static_cast<size_t>(row)];
    const TreeNode& node = state->nodes[shown.item];
    const int left = TextLeft(tree, shown.level);
    // Without TVS_LINESATROOT a root item's text starts at 2, which leaves no room for a button: 2
    // - 19 is negative.
    if ((style & TVS_HASBUTTONS) != 0 && HasChildren(node) && left - kIndent >= 0) {
      // Centres the box in its strip: for text at 21 it starts at 2 + (19 - 9) / 2 = 7, and 4
      // pixels below the row's top.
      const int boxLeft = left - kIndent + (kIndent - kButtonSide) / 2;
      const int boxTop = y + (kRowHeight - kButtonSide) / 2;
      const RECT box{boxLeft, boxTop, boxLeft + kButtonSide, boxTop + kButtonSide};
      FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
      const RECT across{box.left + 2, box.top + 4, box.right - 2, box.top + 5};
      FillRect(dc, &across, GetSysColorBrush(COLOR_WINDOWTEXT));
      // The stroke across is already a minus sign; the upright one makes it a plus for a collapsed
      // item.
      if ((node.state & TVIS_EXPANDED) == 0) {
        const RECT down{box.left + 4, box.top + 2, box.left + 5, box.bottom - 2};
        FillRect(dc, &down, GetSysColorBrush(COLOR_WINDOWTEXT));
      }
    }
    RECT text{left, y, client.right, y + kRowHeight};
    // This call only measures: it sets the rectangle's right edge to the end of the text, so the
    // highlight covers the text and not the whole row. It may change the height as well, so top
    // and bottom are set back for the centred drawing below.
    DrawTextW(dc, node.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    text.top = y;
    text.bottom = y + kRowHeight;
    const bool selected = shown.item == state->caret;
    // Without the focus the selection shows only with TVS_SHOWSELALWAYS, and then in the button
    // colour with normal text.
    const bool shownSelected = selected && (state->focused || (style & TVS_SHOWSELALWAYS) != 0);
    if (shownSelected) {
      const RECT mark{text.left - 1, y + 1, text.right + 2, y + kRowHeight - 1};
      FillRect(dc, &mark, GetSysColorBrush(state->focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    }
    SetTextColor(dc, GetSysColor(shownSelected && state->focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, node.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if ((GetWindowLongW(tree, GWL_STYLE) & WS_BORDER) != 0) FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
  EndPaint(tree, &paint);
}

BOOL ItemRect(TreeState* state, BOOL textOnly, RECT* place, HWND tree) {
  if (place == nullptr) return FALSE;
  HTREEITEM item = nullptr;
  // The rectangle serves both ways: on entry its first bytes hold the item's handle. They are
  // copied out before the result overwrites them, and by memcpy because a RECT need not be aligned
  // for a handle.
  std::memcpy(&item, place, sizeof(item));
  const std::vector<VisibleRow> rows = VisibleRows(state);
  const int row = RowOf(rows, item);
  if (row < 0) return FALSE;
  RECT client;
  GetClientRect(tree, &client);
  // Rows above the top get a negative y: row 1 with the top at 3 is at -36. The call still
  // succeeds, as only items under a collapsed ancestor or unknown ones are refused.
  const int y = (row - state->top) * kRowHeight;
  const int left = textOnly ? TextLeft(tree, rows[static_cast<size_t>(row)].level) : 0;
  *place = RECT{left, y, client.right, y + kRowHeight};
  return TRUE;
}

LRESULT TreeItemMessage(HWND tree, TreeState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TVM_INSERTITEMW:
      return reinterpret_cast<LRESULT>(Insert(tree, state, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)));
    case TVM_DELETEITEM:
      return DeleteItem(tree, state, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND:
      return ExpandByMessage(tree, state, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam));
    case TVM_GETITEMRECT:
      return ItemRect(state, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam), tree);
    case TVM_GETCOUNT:
      // Counts every item, those under collapsed parents included, unlike ShownRowCount.
      return static_cast<LRESULT>(state->nodes.size());
    case TVM_GETINDENT:
      return kIndent;
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(NextItem(state, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETITEMW:
      return GetItem(state, reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW: {
      const auto* item = reinterpret_cast<const TVITEMW*>(lParam);
      TreeNode* node = item != nullptr ? NodeOf(state, item->hItem) : nullptr;
      if (node == nullptr) return FALSE;
      Store(node, *item);
      InvalidateRect(tree, nullptr, TRUE);
      return TRUE;
    }
    case TVM_GETVISIBLECOUNT: {
      RECT client;
      GetClientRect(tree, &client);
      // Whole rows only: a client area 100 high gives 5, and one lower than a row gives 0.
      return client.bottom / kRowHeight;
    }
    case TVM_ENSUREVISIBLE:
      // Checked here because EnsureVisible has no result with which to report an unknown handle.
      if (NodeOf(state, reinterpret_cast<HTREEITEM>(lParam)) == nullptr) return FALSE;
      EnsureVisible(tree, state, reinterpret_cast<HTREEITEM>(lParam));
      return TRUE;
    case TVM_GETITEMHEIGHT:
      return kRowHeight;
    default:
      return 0;
  }
}

LRESULT TreeSelectMessage(HWND tree, TreeState* state, WPARAM flag, LPARAM lParam) {
  auto item = reinterpret_cast<HTREEITEM>(lParam);
  switch (flag) {
    case TVGN_CARET:
      return Select(tree, state, item, TVC_UNKNOWN);
    case TVGN_DROPHILITE:
      // The flag is taken off the old target before the new one gets it, so at most one item is
      // marked by this message. An unknown or null handle just clears the mark.
      if (TreeNode* old = NodeOf(state, state->dropTarget)) old->state &= ~static_cast<UINT>(TVIS_DROPHILITED);
      state->dropTarget = NodeOf(state, item) != nullptr ? item : nullptr;
      if (TreeNode* target = NodeOf(state, state->dropTarget)) target->state |= TVIS_DROPHILITED;
      InvalidateRect(tree, nullptr, TRUE);
      return TRUE;
    case TVGN_FIRSTVISIBLE: {
      // An item under a collapsed ancestor has no row and is refused; nothing is expanded for it
      // here.
      const int row = RowOf(VisibleRows(state), item);
      if (row < 0) return FALSE;
      state->top = row;
      InvalidateRect(tree, nullptr, TRUE);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The rows the items show, their expanded children's with them; counted without a list, as every
// message asks it.
int ShownRowCount(TreeState* state, const std::vector<HTREEITEM>& items) {
  int count = 0;
  for (HTREEITEM item : items) {
    const TreeNode* node = NodeOf(state, item);
    if (node == nullptr) continue;
    ++count;
    if ((node->state & TVIS_EXPANDED) != 0) count += ShownRowCount(state, node->children);
  }
  return count;
}

// The tree's own vertical bar set to its shown rows (none with TVS_NOSCROLL): shown while they do
// not all fit, its thumb where the top row is.
void UpdateBar(HWND tree, TreeState* state) {
  if ((GetWindowLongW(tree, GWL_STYLE) & TVS_NOSCROLL) != 0) return;
  RECT client;
  GetClientRect(tree, &client);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range includes its maximum, so 10 rows give 0..9. With a page of 5 the bar shows; with 5
  // rows, 0..4, the page covers the range and Windows hides it.
  info.nMax = std::max(ShownRowCount(state, state->roots) - 1, 0);
  info.nPage = static_cast<UINT>(std::max(1, static_cast<int>(client.bottom) / kRowHeight));
  info.nPos = state->top;
  SetScrollInfo(tree, SB_VERT, &info, FALSE);
}

LRESULT TreeMessage(HWND window, TreeState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_NOTIFYFORMAT:
      // A query about the control itself is answered with Unicode. NF_REQUERY comes from the
      // parent when its own format has changed, and leads to the same question as at creation.
      if (message == WM_NOTIFYFORMAT && lParam != NF_REQUERY) return NFR_UNICODE;
      state->unicodeParent =
          GetParent(window) == nullptr ||
          SendMessageW(GetParent(window), WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(window), NF_QUERY) != NFR_ANSI;
      return message == WM_CREATE ? 0 : (state->unicodeParent ? NFR_UNICODE : NFR_ANSI);
    case TVM_SELECTITEM:
      return TreeSelectMessage(window, state, wParam, lParam);
    case TVM_SETUNICODEFORMAT: {
      const bool previous = state->unicodeParent;
      state->unicodeParent = wParam != 0;
      return previous ? TRUE : FALSE;
    }
    case TVM_GETUNICODEFORMAT:
      return state->unicodeParent ? TRUE : FALSE;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      TreeMouseDown(window, state, lParam, false);
      return 0;
    case WM_LBUTTONDBLCLK:
      TreeMouseDown(window, state, lParam, true);
      return 0;
    case WM_KEYDOWN:
      TreeKey(window, state, wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      TreePaint(window, state);
      return 0;
    case WM_DESTROY:
      // The items are deleted while the window and its state still exist, so the parent hears
      // TVN_DELETEITEM for each and can free the data it attached.
      DeleteItem(window, state, TVI_ROOT);
      return 0;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message a window gets. The state pointer must not be used after
      // this, so only the window is passed on.
      TreeStates().Forget(window);
      return DefWindowProcW(window, message, wParam, lParam);
    default:
      // The messages handled by the cases above never get here, though their numbers lie in this
      // range too. Numbers in it that TreeItemMessage doesn't know answer 0 and don't reach the
      // common defaults.
      if (message >= TV_FIRST && message <= TVM_SETITEMW)
        return TreeItemMessage(window, state, message, wParam, lParam);
      return comctl::CommonDefaults(window, message, wParam, lParam, &state->font);
  }
}

}  // namespace

namespace comctl {

// Every message to a tree enters here with the state of its window. The scroll bar is brought up
// to date after each one, so the methods that change rows, top or size need not do it.
LRESULT WINAPI TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TreeState* state = TreeStates().Of(window);
  const LRESULT result = TreeMessage(window, state, message, wParam, lParam);
  // After WM_NCDESTROY the state has been forgotten, and after WM_DESTROY the window is going
  // away, so neither may touch the bar.
  if (message != WM_DESTROY && message != WM_NCDESTROY) UpdateBar(window, state);
  return result;
}

}  // namespace comctl
