/*
 * Keeps two independent records: the ordered list of marked features, searched linearly so that a
 * feature appears once, and the map from a marked feature to its sources.
 */
#include "uiplugin/model/CZoruConflicts.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ZoruModelIds.h"

DWORD CZoruConflicts::Add(DWORD featureId, DWORD optionId) {
  if (!IsDocumentFeature(featureId)) return ZORU_FAILURE;
  for (const auto& entry : m_entries) {
    if (entry.first == featureId) return ZORU_SUCCESS;
  }
  m_entries.emplace_back(featureId, optionId);
  return ZORU_SUCCESS;
}

DWORD CZoruConflicts::Remove(DWORD featureId) {
  if (!IsDocumentFeature(featureId)) return ZORU_FAILURE;
  for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
    if (entry->first == featureId) {
      m_entries.erase(entry);
      return ZORU_SUCCESS;
    }
  }
  return ZORU_ENTRY_NOT_FOUND;
}

// The pointer leads into the map, so it shows later AddSource calls and must not outlive this
// object.
const std::set<DWORD>* CZoruConflicts::SourcesOf(DWORD targetFeatureId) const {
  auto sources = m_sources.find(targetFeatureId);
  return sources != m_sources.end() ? &sources->second : nullptr;
}
