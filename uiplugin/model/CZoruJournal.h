// The snapshot's change journal: per feature, the kinds of change made since the presentation
// library last refreshed the feature's widgets (bit 1 the option list and states, bit 2 the control
// state, bit 4 the current option). The bits of a feature accumulate until its entry is removed.
#pragma once

#include <windows.h>

#include "uiplugin/model/IZoruSnapShot.h"

class CZoruJournal {
 public:
  // The bits of a change mode (1-4, 7, 8); 0 for a mode that is refused.
  static DWORD BitsOf(DWORD mode);

  // Adds the bits of the mode to the feature's entry; false (logged) for a refused mode.
  bool Record(DWORD featureId, DWORD mode);
  void Remove(DWORD featureId) { m_entries.erase(featureId); }
  // The entries, in ascending feature-id order; valid for the journal's life.
  ZoruJournal* Entries() { return &m_entries; }

 private:
  ZoruJournal m_entries;
};
