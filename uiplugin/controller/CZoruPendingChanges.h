// The pending changes of the property sheets: the option each document feature had when the
// settings were last applied (the baseline) and the features whose current option now differs
// from it. Pseudo-feature 6079 shows whether there are any (option 1 none, option 2 some), which
// enables the sheet's Apply button.
#pragma once

#include <windows.h>

#include <list>

#include "uiplugin/checkpoints/CZoruMap.h"
#include "uiplugin/model/IZoruSnapShot.h"

class CZoruPendingChanges {
 public:
  // A selection of the feature: it joins or leaves the changed features (no baseline yet, the
  // sheets' start page and features of UI category 1 never count), then 6079 follows.
  [[nodiscard]] DWORD Update(IZoruSnapShot* snapshot, DWORD featureId, DWORD optionId);
  // The current options of the document features become the baseline; nothing is pending.
  [[nodiscard]] DWORD RecordBaseline(IZoruSnapShot* snapshot);
  // Forgets the baseline and the changed features.
  void Clear();
  const std::list<DWORD>& ChangedFeatures() const { return m_changedFeatures; }

 private:
  CZoruMap<unsigned int, int> m_appliedSelections;
  std::list<DWORD> m_changedFeatures;
};
