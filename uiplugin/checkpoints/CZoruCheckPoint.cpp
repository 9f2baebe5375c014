/*
 * Saves the selection of each document feature as one entry in a list and later writes the entries
 * back into a snapshot. The ids are walked upwards, so the entries stand in ascending order and
 * are restored in that order. setCheckPoint has to come before rollBack, and a roll-back uses the
 * list up: without a new check point the next one changes nothing.
 */
#include "uiplugin/checkpoints/CZoruCheckPoint.h"

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr DWORD kFirstSavedFeature = 4113;
constexpr DWORD kLastSavedFeature = TARNU_FEATURE_LAST_KEPT;
// The conflict dialog's answer and its "keep" option.
constexpr DWORD kConflictAnswer = kFeatureUndo;
constexpr DWORD kKeepChange = 1;
constexpr DWORD kSelectionKind = 2;

}  // namespace

DWORD CZoruCheckPoint::setCheckPoint(IZoruSnapShot* snapshot) {
  if (snapshot == nullptr) {
    Refuse(u"CZoruCheckPoint::setCheckPoint", __LINE__, ERROR_INVALID_DATA, u"pZoruSnapShot is invalid");
    return ZORU_FAILURE;
  }
  // Cleared only after the null check, so a refused call keeps the earlier check point.
  m_entries.clear();
  for (DWORD featureId = kFirstSavedFeature; featureId <= kLastSavedFeature; ++featureId) {
    Entry entry{featureId, 0, 0, 0, 0};
    // An id the snapshot gives no details for gets no entry, and rollBack then leaves it alone.
    if (snapshot->GetFeatureSelectionDetails(featureId, &entry.optionId, &entry.optionState, &entry.controlState,
                                             &entry.selectedByUser) == ZORU_SUCCESS) {
      m_entries.push_back(entry);
    }
  }
  return ZORU_SUCCESS;
}

DWORD CZoruCheckPoint::rollBack(IZoruSnapShot* snapshot) {
  if (snapshot == nullptr) {
    Refuse(u"CZoruCheckPoint::rollBack", __LINE__, ERROR_INVALID_DATA, u"pZoruSnapShot is invalid");
    return ZORU_FAILURE;
  }
  // Every entry is put back even after one is refused; the first refusal is the answer.
  DWORD result = ZORU_SUCCESS;
  const auto keepFirst = [&result](DWORD status) {
    if (result == ZORU_SUCCESS) result = status;
  };
  if (!m_entries.empty()) {
    const DWORD answer = kConflictAnswer;
    const DWORD keep = kKeepChange;
    // Written only when something was saved, so an empty check point leaves the dialog's answer as
    // it is.
    keepFirst(snapshot->SetCurrentSelectedOption(&answer, &keep, kSelectionKind, 1, 0, 1, 0));
    for (const Entry& entry : m_entries) {
      keepFirst(snapshot->SetCurrentSelectedOption(&entry.featureId, &entry.optionId, entry.optionState,
                                                   entry.selectedByUser, 0, 1, 1));
      keepFirst(snapshot->SetAssociatedControlState(entry.featureId, entry.controlState));
    }
  }
  m_entries.clear();
  return result;
}
