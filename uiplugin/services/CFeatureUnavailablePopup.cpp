/*
 * Turns a click on either of two controls into option changes made through the worker, which holds
 * the selections. The id is checked first, then the worker, then the current option is read, and a
 * failed call ends the sequence.
 */
#include "uiplugin/services/CFeatureUnavailablePopup.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kPopupSelectionKind = 2;

}  // namespace

DWORD CFeatureUnavailablePopup::Select(DWORD featureId, DWORD optionId) {
  return m_pConfigWorker->SetCurrentSelectedOption(PopupClass, &featureId, &optionId, kPopupSelectionKind, 1, 0, 1);
}

DWORD CFeatureUnavailablePopup::OnNotify(DWORD featureId) {
  if (featureId != FeatureConfirm && featureId != FeatureUndo) return ZORU_SUCCESS;
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD current = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(featureId, &current, nullptr) != ZORU_SUCCESS) return ZORU_FAILURE;
  if (featureId == FeatureUndo) {
    // Undo at any option other than 1 stays as it is and reports success.
    return current == 1 ? Select(FeatureUndo, 2) : ZORU_SUCCESS;
  }
  // The confirming control passes through 2 so that choosing 1 again is a change.
  if (current == 1 && Select(FeatureConfirm, 2) != ZORU_SUCCESS) return ZORU_FAILURE;
  if (Select(FeatureConfirm, 1) != ZORU_SUCCESS) return ZORU_FAILURE;
  // Undo comes last, so it is not reached when a confirm selection fails.
  return Select(FeatureUndo, 1);
}
