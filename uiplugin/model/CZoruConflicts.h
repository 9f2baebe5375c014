// The snapshot's record of conflicts: the document features whose current option is marked yellow
// (each feature once, in the order they were marked), and, per marked feature, the features whose
// constraints marked it.
#pragma once

#include <windows.h>

#include <list>
#include <map>
#include <set>
#include <utility>

class CZoruConflicts {
 public:
  using Entries = std::list<std::pair<DWORD, DWORD>>;

  // Appends {feature, option}; ZORU_FAILURE outside the document features, 0 without change when
  // the feature is listed already (its first option stays).
  DWORD Add(DWORD featureId, DWORD optionId);
  // ZORU_FAILURE outside the document features, ZORU_ENTRY_NOT_FOUND when the feature is not listed.
  DWORD Remove(DWORD featureId);
  void Clear() { m_entries.clear(); }
  const Entries& List() const { return m_entries; }

  void AddSource(DWORD sourceFeatureId, DWORD targetFeatureId) { m_sources[targetFeatureId].insert(sourceFeatureId); }
  // The features whose constraints marked the target, in ascending order; null when none did.
  const std::set<DWORD>* SourcesOf(DWORD targetFeatureId) const;

 private:
  Entries m_entries;
  std::map<DWORD, std::set<DWORD>> m_sources;
};
