// The items of a list box or of a combo box's list: text (for a list that keeps strings) and item
// data, in order, with the searches both controls answer (a prefix or the whole text, either case,
// from after a given item round to it) and the place a sorted list puts a new item.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <functional>
#include <string>
#include <vector>

namespace user {

struct ListItem {
  std::u16string text;
  ULONG_PTR data = 0;
  // Multiple-selection lists keep the selection per item.
  bool selected = false;
};

class ListItems {
 public:
  // Answers <0, 0, >0 as the first item sorts before, with or after the second.
  using Order = std::function<int(const ListItem&, const ListItem&)>;

  int Count() const { return static_cast<int>(m_items.size()); }
  bool Has(int index) const { return index >= 0 && index < Count(); }
  ListItem& At(int index) { return m_items[static_cast<size_t>(index)]; }
  const ListItem& At(int index) const { return m_items[static_cast<size_t>(index)]; }

  // At `index` (-1: at the end); -1 when the index is past the end.
  int Insert(int index, ListItem item);
  // Where the order puts it: after the items that sort before or with it.
  int InsertSorted(ListItem item, const Order& order);
  bool Remove(int index);
  void Clear() { m_items.clear(); }

  // The first item after `after` (-1: from the first) whose text starts with, or is, `text` in
  // either case, searching round to the start; -1 for none.
  int FindText(int after, const std::u16string& text, bool whole) const;
  // The same search for the item whose data is `data` (a list without strings).
  int FindData(int after, ULONG_PTR data) const;
  // The item text, or its data shown as text by a list without strings: copied with its
  // terminator into `buffer` (which the caller sized from the length), answering the length.
  static int CopyText(const ListItem& item, bool hasStrings, LPWSTR buffer);

 private:
  int FindFrom(int after, const std::function<bool(const ListItem&)>& matches) const;

  std::vector<ListItem> m_items;
};

// The questions a list box and a combo box answer alike about their items (LB_GETTEXT and
// CB_GETLBTEXT...); their errors are LB_ERR and CB_ERR, both -1.
enum class ItemQuery { Count, Text, TextLength, Data, SetData, Find, FindExact };
LRESULT AnswerItemQuery(ListItems& items, ItemQuery query, bool hasStrings, WPARAM wParam, LPARAM lParam);

// Case-insensitive order of two texts, as the sorted lists use.
int CompareTextsIgnoringCase(const std::u16string& a, const std::u16string& b);
// The order of a sorted list: its texts, or for a list without strings the answer of its parent
// to WM_COMPAREITEM (kind ODT_LISTBOX or ODT_COMBOBOX).
ListItems::Order ListOrder(HWND control, UINT kind, bool hasStrings);
// The item an add or insert message gives: its text, or for a list without strings its data.
ListItem ItemFromMessage(LPARAM lParam, bool hasStrings);

}  // namespace user
