// The settings in conflict after a change of a feature, as the conflict dialog lists them: the
// snapshot's conflict list, once each entry there has named the settings whose constraints made it
// conflict (they may join the list), followed by the conflicts the feature's object reports itself.
#pragma once

#include <windows.h>

#include "uiplugin/constraints/CZoruConstraintManager.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/IZoruFeature.h"

class CZoruConflictCollection {
 public:
  // Without a constraint manager no entry names its sources.
  CZoruConflictCollection(CZoruSnapShot& snapshot, CZoruConstraintManager* manager)
      : m_snapshot(snapshot), m_pManager(manager) {}

  // The settings whose constraints made the feature's option conflict join the snapshot's list;
  // false without a constraint manager.
  bool NameSources(DWORD featureId, DWORD optionId);
  // Every entry of the snapshot's list names its sources, then the list as it has become,
  // followed by the feature's own conflicts.
  ZoruConflictList Collect(const ZoruConflictList& ownConflicts);

 private:
  CZoruSnapShot& m_snapshot;
  CZoruConstraintManager* m_pManager;
};
