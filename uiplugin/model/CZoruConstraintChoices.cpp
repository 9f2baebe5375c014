/*
 * Keeps a bounded log of choices, dropping the oldest at the limit, and searches it from the
 * newest back.
 */
#include "uiplugin/model/CZoruConstraintChoices.h"

void CZoruConstraintChoices::Record(DWORD featureId, DWORD optionId, DWORD previousOptionId, DWORD sourceFeatureId,
                                    std::vector<std::pair<DWORD, DWORD>> heldBy) {
  if (m_choices.size() == MostKept) m_choices.pop_front();
  m_choices.push_back({featureId, optionId, previousOptionId, sourceFeatureId, std::move(heldBy), m_recorded++});
}

const CZoruConstraintChoices::Choice* CZoruConstraintChoices::LatestOf(DWORD featureId, size_t mark) const {
  // Sequences rise towards the back, so the first one below the mark ends the search.
  for (auto choice = m_choices.rbegin(); choice != m_choices.rend() && choice->sequence >= mark; ++choice) {
    if (choice->featureId == featureId) return &*choice;
  }
  return nullptr;
}
