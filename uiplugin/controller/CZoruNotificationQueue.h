// The notifications that feature objects queue for further selections: at most one per feature,
// newest first. Reasons 0 to 2 are accepted; the controller acts on reason 1 only.
#pragma once

#include <windows.h>

#include <list>

#include "uiplugin/model/IZoruSnapShot.h"

class CZoruNotificationQueue {
 public:
  struct Entry {
    DWORD featureId;
    DWORD optionId;
    DWORD reason;
  };

  // Kind 1 queues the option given, kind 2 the feature's previous option (else its default) read
  // from the snapshot. ZORU_FAILURE for a reason above 2, another kind or an option that cannot be
  // read; 0 without change when the feature is queued already.
  [[nodiscard]] DWORD Add(IZoruSnapShot* snapshot, DWORD featureId, DWORD optionId, DWORD reason, DWORD kind);
  bool Empty() const { return m_entries.empty(); }
  // The newest entry; only when not empty.
  const Entry& Front() const { return m_entries.front(); }
  void PopFront() { m_entries.pop_front(); }
  void Clear() { m_entries.clear(); }
  const std::list<Entry>& Entries() const { return m_entries; }

 private:
  std::list<Entry> m_entries;
};
