#include "uiplugin/controller/CZoruConflictCollection.h"

bool CZoruConflictCollection::NameSources(DWORD featureId, DWORD optionId) {
  if (m_pManager == nullptr) return false;
  // A feature no constraint marked has no sources to name.
  static_cast<void>(m_snapshot.EnumConstraintSources(featureId, optionId, m_pManager,
                                                     &CZoruConstraintManager::InvalidCombinationCallback));
  return true;
}

ZoruConflictList CZoruConflictCollection::Collect(const ZoruConflictList& ownConflicts) {
  // The entries as they were: those that join while sources are named name none themselves.
  const ZoruConflictList marked = m_snapshot.ConflictList();
  for (const auto& entry : marked) NameSources(entry.first, entry.second);
  ZoruConflictList collected = m_snapshot.ConflictList();
  collected.insert(collected.end(), ownConflicts.begin(), ownConflicts.end());
  return collected;
}
