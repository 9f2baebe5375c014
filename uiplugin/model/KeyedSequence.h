// An ordered sequence of {key, record pointer} entries with insertion at either end, access by
// position and look-up by key. The snapshot's features and each feature's options and tree-view
// options are such sequences: positions are what the presentation library and the features
// enumerate, keys what every other request names. Look-ups do not walk the sequence, so
// building a model of many features and options stays linear. Keys are unique: callers remove
// an entry before they insert one with the same key. The sequence does not own the records.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <unordered_map>

#include "common/ownership/ScopeExit.h"

template <typename Record>
class KeyedSequence {
 public:
  struct Entry {
    DWORD key;
    Record* record;
  };

  size_t Size() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }
  // Null when the position is past the end.
  Entry* At(size_t position) { return position < m_entries.size() ? &m_entries[position] : nullptr; }
  // Null when no entry has the key.
  Entry* Find(DWORD key) {
    auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : found->second;
  }
  // The entry of the key, appended with a null record when there is none.
  Entry* FindOrAppend(DWORD key) {
    if (Entry* entry = Find(key)) return entry;
    return PushBack(key, nullptr);
  }
  // An insertion that fails (out of memory) leaves the sequence as it was, the record not held.
  Entry* PushFront(DWORD key, Record* record) {
    Entry*& slot = m_index[key];
    ScopeFail unindexed([this, key] { m_index.erase(key); });
    m_entries.push_front(Entry{key, record});
    return slot = &m_entries.front();
  }
  Entry* PushBack(DWORD key, Record* record) {
    Entry*& slot = m_index[key];
    ScopeFail unindexed([this, key] { m_index.erase(key); });
    m_entries.push_back(Entry{key, record});
    return slot = &m_entries.back();
  }
  // Removes the entry of the key (the sequence is built again: removals are rare); false when
  // there is none. The new sequence and index are made aside and swapped in, so that running out
  // of memory leaves the sequence as it was.
  bool Erase(DWORD key) {
    const Entry* entry = Find(key);
    if (entry == nullptr) return false;
    std::deque<Entry> entries;
    for (const Entry& kept : m_entries) {
      if (&kept != entry) entries.push_back(kept);
    }
    std::unordered_map<DWORD, Entry*> index;
    for (Entry& kept : entries) index[kept.key] = &kept;
    m_entries.swap(entries);
    m_index.swap(index);
    return true;
  }
  // The entry's position; the size when no entry has the key.
  size_t PositionOf(DWORD key) const {
    size_t position = 0;
    for (const Entry& entry : m_entries) {
      if (entry.key == key) break;
      ++position;
    }
    return position;
  }
  // Inserts the entry at the position (at the end past it), built aside as Erase builds.
  Entry* Insert(size_t position, DWORD key, Record* record) {
    std::deque<Entry> entries(m_entries.begin(), m_entries.end());
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(std::min(position, entries.size())),
                   Entry{key, record});
    std::unordered_map<DWORD, Entry*> index;
    for (Entry& kept : entries) index[kept.key] = &kept;
    m_entries.swap(entries);
    m_index.swap(index);
    return m_index[key];
  }
  void Clear() {
    m_entries.clear();
    m_index.clear();
  }
  typename std::deque<Entry>::iterator begin() { return m_entries.begin(); }
  typename std::deque<Entry>::iterator end() { return m_entries.end(); }

 private:
  std::deque<Entry> m_entries;
  std::unordered_map<DWORD, Entry*> m_index;
};
