// The snapshot's selections: current, previous, default and user-selected options, and the
// selection core that decides whether a requested option becomes current.
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

// Reads and changes which option a feature has as current, previous, default and user-selected,
// all held in its basic info. The two SetCurrentSelectedOption variants feed one core,
// UpdateSelectedOption, which checks the request, sets the option's state, decides whether it
// replaces the current one, and then journals and runs constraints. SetUserSelectedOption is a
// shorter path that makes the choice current without running constraints. The controller is
// optional and may call back into the snapshot, so records are fetched again after calls to it.
DWORD CZoruSnapShot::GetCurrentSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) {
  if (optionId == nullptr || !IsFeaturePresent(featureId)) return ZORU_FAILURE;
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pBasicInfo == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetCurrentSelectedOption", __LINE__,
                u"Exiting. unable to get the Feature Info from snapshot for FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  // Cleared first, so the caller gets 0 when the default is reported or the entry has no record.
  if (userValue != nullptr) *userValue = 0;
  const DWORD current = info->pBasicInfo->dwCurrentOption;
  if (IsValid(featureId, current)) {
    *optionId = current;
    // A user-input feature's value that is no option id gets an empty entry of its own.
    auto* entry = info->options.FindOrAppend(current);
    if (entry->record != nullptr && userValue != nullptr) *userValue = entry->record->dwUserValue;
  } else {
    *optionId = info->pBasicInfo->dwDefaultOption;
  }
  return ZORU_SUCCESS;
}

// An absent feature returns success without writing the outputs, so callers must set them
// beforehand. For a present feature the previous id must still have a record, or the call fails.
DWORD CZoruSnapShot::GetPreviousSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) {
  if (!IsFeaturePresent(featureId)) return ZORU_SUCCESS;
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  _ZORU_OPTION* previous = basic != nullptr ? PresentOption(featureId, basic->dwPreviousOption) : nullptr;
  if (previous == nullptr || optionId == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetPreviousSelectedOption", __LINE__,
                u"Exiting. unable to get the Feature Info from snapshot for FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  *optionId = basic->dwPreviousOption;
  if (userValue != nullptr) *userValue = previous->dwUserValue;
  return ZORU_SUCCESS;
}

// Writes nothing on failure. UpdateSelectedOption relies on this and tests the basic info itself
// afterwards.
DWORD CZoruSnapShot::GetDefaultOption(DWORD featureId, DWORD* optionId) {
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  if (basic == nullptr || optionId == nullptr) return ZORU_FAILURE;
  *optionId = basic->dwDefaultOption;
  return ZORU_SUCCESS;
}

// Returns 0 both for an unknown feature and after the user's choice has been reset, so the two
// cannot be told apart here.
DWORD CZoruSnapShot::GetUserSelectedOption(DWORD featureId) {
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  return basic != nullptr ? basic->dwUserSelectedOption : 0;
}

// Accepts only an id that is valid for the feature, since the other methods fall back to the
// default when a request is not. The current option stays as it is.
DWORD CZoruSnapShot::SetDefaultOption(const DWORD* featureId, const DWORD* optionId) {
  if (featureId == nullptr || optionId == nullptr || !IsFeaturePresent(*featureId)) return ZORU_FAILURE;
  _FEATURE_BASIC_INFO* basic = Basic(*featureId);
  if (basic == nullptr) return ZORU_FAILURE;
  if (!IsValid(*featureId, *optionId)) return ZORU_OPTION_NOT_VALID;
  basic->dwDefaultOption = *optionId;
  return ZORU_SUCCESS;
}

// Differs from the variant below only in the last argument, which lets the core run the feature's
// constraints after a change.
DWORD CZoruSnapShot::SetCurrentSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind,
                                              DWORD userSelected, DWORD resetUser, DWORD force, DWORD allowReentry) {
  return UpdateSelectedOption(featureId, optionId, kind, userSelected, resetUser, force, allowReentry, 1);
}

DWORD CZoruSnapShot::SetCurrentSelectedOptionWithoutConstraints(const DWORD* featureId, const DWORD* optionId,
                                                                DWORD kind, DWORD userSelected, DWORD resetUser,
                                                                DWORD force, DWORD allowReentry) {
  return UpdateSelectedOption(featureId, optionId, kind, userSelected, resetUser, force, allowReentry, 0);
}

// The old current id must be saved before it is overwritten. With current 3, choosing 7 gives
// previous 3 and current 7; if the current entry is a support one, the earlier previous id stays.
void CZoruSnapShot::ReplaceCurrent(_FEATURE_BASIC_INFO* basic, DWORD featureId, DWORD optionId) {
  // The entries that stand for no real paper or medium are never remembered as previous.
  if (!IsSupport(featureId, basic->dwCurrentOption)) basic->dwPreviousOption = basic->dwCurrentOption;
  basic->dwCurrentOption = optionId;
}

// Without force, a request replaces the current option only if that one is unavailable. With
// current 3 Enabled, a request for 7 leaves 3 current; with 3 Disabled, 7 becomes current and 3
// previous. In both cases the user fields and the conflict list are updated. Absent features and
// those in state 0 are skipped with success.
DWORD CZoruSnapShot::UpdateSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind, DWORD userSelected,
                                          DWORD resetUser, DWORD force, DWORD allowReentry, DWORD runConstraints) {
  if (featureId == nullptr || optionId == nullptr) return ZORU_FAILURE;
  const DWORD feature = *featureId;
  if (!IsFeaturePresent(feature) || GetFeatureState(feature) == 0) return ZORU_SUCCESS;

  // A feature's own notification does not select it again.
  DWORD busy = 0;
  if (allowReentry == 0 && m_pController != nullptr) busy = m_pController->NotifyingFeature();
  // Two features are exempt and may be selected during their own notification. A nonzero
  // allowReentry leaves busy at 0, which also lifts the quick-set restriction on constraints
  // below.
  if (feature != TARNU_FEATURE_UPDATE_NOW && feature != TARNU_FEATURE_QUICKSET && busy == feature) {
    return ZORU_SUCCESS;
  }

  DWORD option = *optionId;
  bool requestInvalid = false;
  if (!IsValid(feature, option)) {
    // Processing goes on with the default option, and the caller learns of the substitution only
    // from ZORU_OPTION_NOT_VALID at the end.
    GetDefaultOption(feature, &option);
    requestInvalid = true;
  }
  const DWORD invalidResult = requestInvalid ? ZORU_OPTION_NOT_VALID : ZORU_SUCCESS;
  // A kind that makes the option unavailable cannot be a selection, so nothing is changed for it.
  if (kind == OptionState::Hidden || kind == OptionState::Disabled || Basic(feature) == nullptr) return invalidResult;

  SetOptionState(feature, option, kind, 0);
  DWORD documentFeature = 0;
  IsDocumentFeatureID(feature, &documentFeature);
  if (!IsSupport(feature, option) && documentFeature != 0 && m_pController != nullptr) {
    m_pController->UpdateChangedFIDListForApply(feature, option);
  }

  // The calls above may reach back into the snapshot: read the record afresh.
  _FEATURE_BASIC_INFO* basic = Basic(feature);
  if (basic == nullptr) return invalidResult;
  bool changed = false;
  bool written = false;
  if (force != 0) {
    changed = basic->dwCurrentOption != option;
    ReplaceCurrent(basic, feature, option);
    written = true;
  } else {
    // A current option without a record counts as Enabled, so its missing state alone does not
    // cause a replacement.
    DWORD currentState = OptionState::Enabled;
    if (GetOptionStateFromOptionID(feature, basic->dwCurrentOption, &currentState) != ZORU_SUCCESS) {
      currentState = OptionState::Enabled;
    }
    if (OptionState::IsUnavailable(currentState)) {
      ReplaceCurrent(basic, feature, option);
      written = true;
      changed = true;
    }
  }
  // The first selection of a feature counts as a change even if the id is the same, so that its
  // constraints run once.
  if (basic->dwFirstChange != 0) changed = true;
  if (userSelected != 0) basic->dwUserSelectedOption = option;
  basic->dwSelectedByUser = userSelected;
  // Comes last so that a reset wins: with both arguments nonzero, the user-selected id ends as 0
  // while dwSelectedByUser still keeps the argument.
  if (resetUser != 0) basic->dwUserSelectedOption = 0;
  if (written) JournalUpdatedFeatureInfo(feature, 7);
  UpdateConflictList(feature, option);

  // Cleared before the constraints run, so a nested selection of this feature does not count as
  // the first one again.
  if ((basic = Basic(feature)) != nullptr) basic->dwFirstChange = 0;
  // Runs last, when all fields are final, because constraints can select options in turn. While
  // quick set is notifying, they are held back.
  if (m_pController != nullptr && runConstraints != 0 && changed && busy != TARNU_FEATURE_QUICKSET) {
    m_pController->ExecuteConstraints(feature, 0);
  }
  return invalidResult;
}

// Makes the user's choice current without looking at the current option's state, and leaves option
// states and the conflict list alone. An invalid id is replaced by the default and reported
// through the result.
DWORD CZoruSnapShot::SetUserSelectedOption(const DWORD* featureId, const DWORD* optionId) {
  if (featureId == nullptr || optionId == nullptr || !IsFeaturePresent(*featureId)) return ZORU_FAILURE;
  const DWORD feature = *featureId;
  DWORD option = *optionId;
  bool requestInvalid = false;
  if (!IsValid(feature, option)) {
    GetDefaultOption(feature, &option);
    requestInvalid = true;
  }
  if (Basic(feature) == nullptr) return ZORU_FAILURE;

  DWORD documentFeature = 0;
  IsDocumentFeatureID(feature, &documentFeature);
  if (!IsSupport(feature, option) && documentFeature != 0 && m_pController != nullptr) {
    m_pController->UpdateChangedFIDListForApply(feature, option);
  }
  _FEATURE_INFO* info = Info(feature);
  if (info == nullptr || info->pBasicInfo == nullptr) return ZORU_FAILURE;
  _FEATURE_BASIC_INFO* basic = info->pBasicInfo;
  // Choosing the current option again fails unless its record has dwReselect set. A user-input
  // value without a record fails in the same way.
  if (option == basic->dwCurrentOption) {
    auto* current = info->options.FindOrAppend(option);
    if (current->record == nullptr || current->record->dwReselect == 0) return ZORU_FAILURE;
  }
  ReplaceCurrent(basic, feature, option);
  basic->dwUserSelectedOption = option;
  basic->dwSelectedByUser = 1;
  JournalUpdatedFeatureInfo(feature, 7);
  return requestInvalid ? ZORU_OPTION_NOT_VALID : ZORU_SUCCESS;
}

// This and the methods below only forward to the controller. Without one they return failure and
// leave the outputs unwritten.
DWORD CZoruSnapShot::ExecuteConstraints(DWORD featureId, DWORD argument) {
  return m_pController != nullptr ? m_pController->ExecuteConstraints(featureId, argument) : ZORU_FAILURE;
}

DWORD CZoruSnapShot::GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) {
  return m_pController != nullptr ? m_pController->GetReportedIndexFromOptionId(featureId, optionId, index)
                                  : ZORU_FAILURE;
}

DWORD CZoruSnapShot::GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) {
  return m_pController != nullptr ? m_pController->GetOptionIdFromReportedIndex(featureId, index, optionId)
                                  : ZORU_FAILURE;
}

DWORD CZoruSnapShot::GetDataFromOptionID(DWORD featureId, DWORD optionId, void** data) {
  return m_pController != nullptr ? m_pController->GetDataFromOptionID(featureId, optionId, data) : ZORU_FAILURE;
}

DWORD CZoruSnapShot::FreeData(DWORD featureId, void** data) {
  return m_pController != nullptr ? m_pController->FreeData(featureId, data) : ZORU_FAILURE;
}
