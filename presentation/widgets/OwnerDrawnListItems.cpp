/*
 * Keeps option ids with their records in list order and refills a list box from them. Changes to
 * the entries reach the control only at the next Show, which rebuilds the listed texts one for one
 * with the entries, so a position means the same in both.
 */
#include "presentation/widgets/OwnerDrawnListItems.h"

#include <winuser.h>

#include <algorithm>

namespace {

constexpr size_t kRecordTextChars = 519;
constexpr size_t kListedTextChars = 80;

}  // namespace

std::u16string RecordText(LPCWSTR text) {
  std::u16string kept = text != nullptr ? std::u16string(text) : std::u16string();
  if (kept.size() > kRecordTextChars) kept.resize(kRecordTextChars);
  return kept;
}

void OwnerDrawnListItems::PushFront(int optionId, std::unique_ptr<Record> record) {
  m_entries.push_front(Entry{optionId, std::move(record)});
}

void OwnerDrawnListItems::PushBack(int optionId, std::unique_ptr<Record> record) {
  m_entries.push_back(Entry{optionId, std::move(record)});
}

void OwnerDrawnListItems::Clear() { m_entries.clear(); }

OwnerDrawnListItems::Record* OwnerDrawnListItems::At(size_t position) {
  return position < m_entries.size() ? m_entries[position].record.get() : nullptr;
}

void OwnerDrawnListItems::Show(HWND control, int value) {
  // Emptied before m_listed, since a control without strings still holds pointers into those
  // texts.
  SendMessageW(control, LB_RESETCONTENT, 0, 0);
  m_listed.clear();
  for (const Entry& entry : m_entries) {
    m_listed.push_back(entry.record->text.substr(0, kListedTextChars));
    // Growing a deque at its end leaves its elements in place, so pointers already given stay
    // valid.
    SendMessageW(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_listed.back().c_str()));
  }
  if (m_listed.empty()) {
    SendMessageW(control, LB_SETCURSEL, 0, 0);
    return;
  }
  // With options 3, 2, 1, value 2 gives position 1 and an unknown value 9 gives position 2.
  auto shown =
      std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& each) { return each.optionId == value; });
  // Without an item of the value the text listed last is looked for.
  const size_t position =
      shown != m_entries.end() ? static_cast<size_t>(shown - m_entries.begin()) : m_listed.size() - 1;
  // The search starts at the top; a control that keeps strings returns the first of several equal
  // texts.
  const auto found = static_cast<int>(SendMessageW(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(m_listed[position].c_str())));
  SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(found != LB_ERR ? found : 0), 0);
}
