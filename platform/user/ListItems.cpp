/*
 * Keeps the items of a list in one ordered vector and answers queries about them. AnswerItemQuery
 * checks the index or starts a search, and ListOrder supplies the comparison that InsertSorted
 * walks with. Whether the list keeps strings is not stored here: callers pass hasStrings each time
 * and must pass the same value for one list, since it decides whether lParam is read as a text
 * pointer or as plain data.
 */
#include "ListItems.h"

#include <algorithm>
#include <cstring>

namespace user {

namespace {

// CharUpperW changes a terminated string in place, so the unit gets a terminator of its own.
// Surrogate halves are therefore handled one at a time.
char16_t UpperUnit(char16_t unit) {
  WCHAR one[2] = {unit, 0};
  CharUpperW(one);
  return one[0];
}

bool StartsWithIgnoringCase(const std::u16string& text, const std::u16string& start, bool whole) {
  // The size check keeps text[i] in range. An empty start passes it in a prefix search and so
  // matches any item.
  if (whole ? text.size() != start.size() : text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (UpperUnit(text[i]) != UpperUnit(start[i])) return false;
  }
  return true;
}

}  // namespace

int CompareTextsIgnoringCase(const std::u16string& a, const std::u16string& b) {
  const size_t shared = std::min(a.size(), b.size());
  for (size_t i = 0; i < shared; ++i) {
    const char16_t left = UpperUnit(a[i]);
    const char16_t right = UpperUnit(b[i]);
    if (left != right) return left < right ? -1 : 1;
  }
  // The shared units are all equal here, so the shorter text sorts first: "Ab" comes before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

LRESULT AnswerItemQuery(ListItems& items, ItemQuery query, bool hasStrings, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  switch (query) {
    case ItemQuery::Count:
      return items.Count();
    case ItemQuery::Text:
    case ItemQuery::TextLength:
      if (!items.Has(index)) return -1;
      // A null buffer asks for the length alone.
      return ListItems::CopyText(items.At(index), hasStrings,
                                 query == ItemQuery::Text ? reinterpret_cast<LPWSTR>(lParam) : nullptr);
    case ItemQuery::Data:
      return items.Has(index) ? static_cast<LRESULT>(items.At(index).data) : -1;
    case ItemQuery::SetData:
      if (!items.Has(index)) return -1;
      items.At(index).data = static_cast<ULONG_PTR>(lParam);
      return 0;
    case ItemQuery::Find:
    case ItemQuery::FindExact:
      // Without strings Find and FindExact are the same search, as data either equals or does not.
      if (!hasStrings) return items.FindData(index, static_cast<ULONG_PTR>(lParam));
      return items.FindText(index, ItemFromMessage(lParam, true).text, query == ItemQuery::FindExact);
  }
  return -1;
}

ListItems::Order ListOrder(HWND control, UINT kind, bool hasStrings) {
  if (hasStrings) return [](const ListItem& a, const ListItem& b) { return CompareTextsIgnoringCase(a.text, b.text); };
  // Captured by value, because the returned order outlives this call.
  return [control, kind](const ListItem& a, const ListItem& b) {
    COMPAREITEMSTRUCT compare{};
    compare.CtlType = kind;
    compare.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    compare.hwndItem = control;
    compare.itemID1 = static_cast<UINT>(-1);
    compare.itemData1 = a.data;
    compare.itemID2 = static_cast<UINT>(-1);
    compare.itemData2 = b.data;
    return static_cast<int>(
        SendMessageW(GetParent(control), WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare)));
  };
}

ListItem ItemFromMessage(LPARAM lParam, bool hasStrings) {
  ListItem item;
  if (!hasStrings) {
    item.data = static_cast<ULONG_PTR>(lParam);
  } else if (lParam != 0) {
    item.text = reinterpret_cast<LPCWSTR>(lParam);
  }
  return item;
}

int ListItems::Insert(int index, ListItem item) {
  if (index < -1 || index > Count()) return -1;
  const int at = index == -1 ? Count() : index;
  m_items.insert(m_items.begin() + at, std::move(item));
  return at;
}

int ListItems::InsertSorted(ListItem item, const Order& order) {
  // Equal items are passed over, so a new one lands behind them: "b" into A, B, C compares -1, 0,
  // 1 and goes in at 2.
  int at = 0;
  while (at < Count() && order(At(at), item) <= 0) ++at;
  return Insert(at, std::move(item));
}

bool ListItems::Remove(int index) {
  if (!Has(index)) return false;
  m_items.erase(m_items.begin() + index);
  return true;
}

int ListItems::FindFrom(int after, const std::function<bool(const ListItem&)>& matches) const {
  const int count = Count();
  if (count == 0) return -1;
  // The item at `after` is tried last: with 3 items and after 1, start is 2 and the visits are 2,
  // 0, 1.
  const int start = Has(after) ? after + 1 : 0;
  for (int step = 0; step < count; ++step) {
    const int index = (start + step) % count;
    if (matches(At(index))) return index;
  }
  return -1;
}

int ListItems::FindText(int after, const std::u16string& text, bool whole) const {
  return FindFrom(after, [&](const ListItem& item) { return StartsWithIgnoringCase(item.text, text, whole); });
}

int ListItems::FindData(int after, ULONG_PTR data) const {
  return FindFrom(after, [&](const ListItem& item) { return item.data == data; });
}

int ListItems::CopyText(const ListItem& item, bool hasStrings, LPWSTR buffer) {
  if (!hasStrings) {
    if (buffer != nullptr) std::memcpy(buffer, &item.data, sizeof(item.data));
    // The length counts WCHARs, not bytes: 8 bytes of data give 4.
    return static_cast<int>(sizeof(item.data) / sizeof(WCHAR));
  }
  if (buffer != nullptr) std::copy(item.text.c_str(), item.text.c_str() + item.text.size() + 1, buffer);
  return static_cast<int>(item.text.size());
}

}  // namespace user
