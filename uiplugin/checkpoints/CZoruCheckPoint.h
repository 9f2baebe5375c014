// The selections of every document feature saved before a user's change, so that the conflict
// handling can put them back when the user undoes the change.
#pragma once

#include <windows.h>

#include <list>

class IZoruSnapShot;

class CZoruCheckPoint {
 public:
  // One saved feature (20 bytes, five words).
  struct Entry {
    DWORD featureId;
    DWORD optionId;  // the current option (its default when the current one is not valid)
    DWORD optionState;
    DWORD controlState;
    DWORD selectedByUser;  // 1 when the user chose the option
  };
  static_assert(sizeof(Entry) == 20);

  // Replaces the saved selections by those of the snapshot's document features 4113-4371.
  [[nodiscard]] DWORD setCheckPoint(IZoruSnapShot* snapshot);
  // Puts the saved selections back (and the conflict dialog's answer to "keep"), then forgets them.
  [[nodiscard]] DWORD rollBack(IZoruSnapShot* snapshot);
  // Forgets the saved selections.
  void Discard() { m_entries.clear(); }

  const std::list<Entry>& Entries() const { return m_entries; }

 private:
  std::list<Entry> m_entries;
};
