/*
 * Tracks which features differ from a recorded baseline of selections, and shows the result as the
 * selected option of the pending-changes feature: 1 for none, 2 for some. RecordBaseline has to
 * come first, because Update leaves the list alone while the baseline is empty. Clear empties both
 * baseline and list without touching a snapshot, which puts Update back in that idle state.
 */
#include "uiplugin/controller/CZoruPendingChanges.h"

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr WCHAR kMethod[] = u"CZoruConfigController::UpdateChangedFIDListForApply";
constexpr DWORD kSelectionKind = 2;
constexpr DWORD kNothingPending = 1;
constexpr DWORD kSomethingPending = 2;

DWORD ShowPending(IZoruSnapShot* snapshot, DWORD option) {
  DWORD pending = TARNU_FEATURE_PENDING_CHANGES;
  return snapshot->SetCurrentSelectedOption(&pending, &option, kSelectionKind, 0, 0, 1, 0);
}

}  // namespace

DWORD CZoruPendingChanges::Update(IZoruSnapShot* snapshot, DWORD featureId, DWORD optionId) {
  _FEATURE_INFO* info = nullptr;
  // Unread, the record stays null: the feature then belongs to no category.
  if (snapshot != nullptr) static_cast<void>(snapshot->GetFeatureInfo(&featureId, &info));
  if (featureId == TARNU_DOCPROPERTY_SHEET) {
    ZLogMessage(LogLevel::General, kMethod, __LINE__, u"uiFeatureID is equal to TARNU_DOCPROPERTY_SHEET");
    return ZORU_SUCCESS;
  }
  if (m_appliedSelections.IsEmpty()) {
    // No document sheet has recorded its baseline (a print, a conversion): nothing to mark.
    ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"size of m_FeatureIDOptionIDMap is 0");
    return ZORU_SUCCESS;
  }
  int baseline = 0;
  m_appliedSelections.Lookup(featureId, &baseline);
  const bool categoryOne = info != nullptr && info->pUIInfo != nullptr && info->pUIInfo->dwCategoryID == 1;
  // Removing first keeps a feature in the list at most once and drops it when it returns to its
  // baseline. With baseline 2, choosing 3 lists the feature and shows 2 (pending); choosing 2
  // again removes it, and an otherwise empty list shows 1. Features of category 1 are not listed
  // whatever their option.
  m_changedFeatures.remove(featureId);
  if (optionId != static_cast<DWORD>(baseline) && !categoryOne) m_changedFeatures.push_front(featureId);
  // The list is up to date by now; without a snapshot there is just nowhere to show it.
  if (snapshot == nullptr) return ZORU_FAILURE;
  return ShowPending(snapshot, m_changedFeatures.empty() ? kNothingPending : kSomethingPending);
}

DWORD CZoruPendingChanges::RecordBaseline(IZoruSnapShot* snapshot) {
  m_appliedSelections.Clear();
  if (snapshot == nullptr) return ZORU_FAILURE;
  for (DWORD featureId = TARNU_FEATURE_PAPERSIZE; featureId <= TARNU_FEATURE_LAST_DOCUMENT; ++featureId) {
    DWORD option = 0;
    DWORD userValue = 0;
    // A feature whose selection cannot be read gets no baseline entry.
    if (snapshot->GetCurrentSelectedOption(featureId, &option, &userValue) == ZORU_SUCCESS) {
      m_appliedSelections.Insert(featureId, static_cast<int>(option));
    }
  }
  // The current selections are the baseline now, so earlier differences no longer count.
  m_changedFeatures.clear();
  return ShowPending(snapshot, kNothingPending);
}

void CZoruPendingChanges::Clear() {
  m_appliedSelections.Clear();
  m_changedFeatures.clear();
}
