// The snapshot's change journal, the constraint actions it carries out and the pending features.
#include <algorithm>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/ConstraintActionTypes.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// Journal bits of a change mode; 0 for a mode that is refused.
DWORD JournalBits(DWORD mode) {
  // The mode is unsigned, so the default branch accepts 0, 1 and 2 with bit 1 and refuses the
  // rest, such as 5, 6 or 9. Modes 4 and 8 share bit 1 with them, so the journal alone cannot tell
  // these changes apart.
  switch (mode) {
    case 3:
      return 2;
    case 7:
      return 4;
    case 4:
    case 8:
      return 1;
    default:
      return mode <= 2 ? 1 : 0;
  }
}

// The line a failed state write of an option logs (with option and feature).
struct StateAction {
  DWORD state;
  DWORD clearFlag;
  // The format must take the option first and the feature second, because logFailure passes them
  // in that order.
  LPCWSTR failure;
};

// Maps an action that is a plain state write to its arguments for SetOptionState, and returns null
// for every other action so that the caller goes on to its own switch. The entries are static, so
// the returned pointer stays valid. Enabling and the two removals of yellow all write Enabled;
// only the removals set clearFlag to 1.
const StateAction* StateActionOf(DWORD action) {
  static const StateAction hide{OptionState::Hidden, 0, u"Failed to hide the option(%d) for the FeatureID=%d"};
  static const StateAction yellow{OptionState::Yellow, 0,
                                  u"Failed to execute yellow constraint action for option(%d) on FeatureID=%d"};
  static const StateAction enable{OptionState::Enabled, 0, u"Failed to enable the option(%d) for the FeatureID=%d"};
  static const StateAction disable{OptionState::Disabled, 0, u"Failed to disable the option(%d) for the FeatureID=%d"};
  static const StateAction removeYellow{
      OptionState::Enabled, 1, u"Failed to remove the yellow constraint action for option(%d) on FeatureID=%d"};
  static const StateAction yellowOnly{
      OptionState::YellowIconOnly, 0,
      u" Failed to enable only the Yellow constraint action for option(%d) on the FeatureID=%d"};
  static const StateAction removeYellowOnly{
      OptionState::Enabled, 1, u" Failed to remove only the yellow constraint action for option(%d) on FeatureID=%d"};
  switch (action) {
    case eActionHideOption:
      return &hide;
    case eActionYellowOption:
      return &yellow;
    case eActionEnableOption:
      return &enable;
    case eActionDisableOption:
      return &disable;
    case eActionRemoveYellowOption:
      return &removeYellow;
    case eActionYellowOnlyOption:
      return &yellowOnly;
    case eActionRemoveYellowOnlyOption:
      return &removeYellowOnly;
    default:
      return nullptr;
  }
}

}  // namespace

// Checks the feature, its record and the mode before touching the journal, so a refused call
// leaves no entry and does not reach the controller.
DWORD CZoruSnapShot::JournalUpdatedFeatureInfo(DWORD featureId, DWORD mode) {
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  if (Info(featureId) == nullptr) {
    Refuse(u"CZoruSnapShot::JournalUpdatedFeatureInfo", __LINE__, ERROR_INVALID_DATA, u"pFeatureInfo is invalid");
    return ZORU_FAILURE;
  }
  const DWORD bits = JournalBits(mode);
  if (bits == 0) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::JournalUpdatedFeatureInfo", __LINE__,
                u"Feature Updation mode is Invalid(%d) for the FeatureID=%d", mode, featureId);
    return ZORU_FAILURE;
  }
  // Bits add up until the entry is erased: mode 3 followed by mode 7 leaves both 2 and 4 set.
  m_journal[featureId] |= bits;
  // The controller is told after the journal is written, so it can already find the change there.
  // It receives the mode itself, which says more than the bits.
  if (m_pController != nullptr) m_pController->OnFeatureChanged(featureId, mode);
  return ZORU_SUCCESS;
}

// Hands out the live member, not a copy: the caller must not free it, and it lasts only as long as
// the snapshot.
ZoruJournal* CZoruSnapShot::GetJournal() { return &m_journal; }

void CZoruSnapShot::RemoveJournalEntry(DWORD featureId) { m_journal.erase(featureId); }

DWORD CZoruSnapShot::CopyPendingList(std::list<DWORD>* featureIds) {
  if (featureIds == nullptr) return ZORU_FAILURE;
  *featureIds = m_pendingFeatures;
  return ZORU_SUCCESS;
}

// Common path of the selecting actions. It fixes the kind to Enabled and allowReentry to 0, and
// leaves the remaining flags to each action.
DWORD CZoruSnapShot::SelectForAction(DWORD featureId, DWORD optionId, DWORD userSelected, DWORD resetUser,
                                     DWORD force) {
  return SetCurrentSelectedOption(&featureId, &optionId, OptionState::Enabled, userSelected, resetUser, force, 0);
}

// Runs one constraint action on a feature that must be present. State writes go through the
// StateActionOf table, and the rest through the switch. The result does not always tell whether
// something changed: some actions return ZORU_FAILURE after doing their work, so read the branch
// before relying on it.
DWORD CZoruSnapShot::ExecuteConstraintOnFeature(const DWORD* featureId, const DWORD* optionId, const DWORD* actionType,
                                                const DWORD* force) {
  if (featureId == nullptr || optionId == nullptr || actionType == nullptr || force == nullptr ||
      !IsFeaturePresent(*featureId)) {
    return ZORU_FAILURE;
  }
  const DWORD feature = *featureId;
  const DWORD option = *optionId;
  const DWORD action = *actionType;
  DWORD present = 0;
  // Taken once, before any action runs; a failed query counts as absent.
  const bool isPresent = IsOptionPresentInFeature(feature, option, &present) == ZORU_SUCCESS && present != 0;
  // __LINE__ here is the lambda's own line for every caller, so only the message text tells which
  // action failed.
  auto logFailure = [&](LPCWSTR format) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::ExecuteConstraintOnFeature", __LINE__, format, option, feature);
  };
  auto logFeatureFailure = [&](LPCWSTR format) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::ExecuteConstraintOnFeature", __LINE__, format, feature);
  };
  // The result of the selecting actions: the selection's own failure, else 0.
  auto selectionResult = [](DWORD status) { return status == ZORU_FAILURE ? ZORU_FAILURE : ZORU_SUCCESS; };

  if (const StateAction* stateAction = StateActionOf(action)) {
    if (!isPresent) return ZORU_FAILURE;
    if (SetOptionState(feature, option, stateAction->state, stateAction->clearFlag) != ZORU_SUCCESS) {
      logFailure(stateAction->failure);
      return ZORU_FAILURE;
    }
    return ZORU_SUCCESS;
  }
  switch (action) {
    case eActionSelectOption:
      if (m_pController != nullptr && m_pController->IsBuildingDocumentSheets()) return ZORU_FAILURE;
      if (Info(feature) == nullptr || !isPresent) return ZORU_FAILURE;
      // A failed state write is only logged; the selection is still tried.
      if (SetOptionState(feature, option, OptionState::Enabled, 0) != ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to select option action to execute constraints on FeatureID=%d");
      }
      SelectForAction(feature, option, 0, 0, *force);
      // Returned whatever the selection gave, unlike eActionSelectWhileUIOpen, which passes the
      // selection's outcome on.
      return ZORU_FAILURE;
    case eActionDeleteOption:
      if (!isPresent) return ZORU_FAILURE;
      if (RemoveOption(&feature, &option) != ZORU_SUCCESS) {
        logFailure(u"Failed to delete the option(%d) for the FeatureID=%d");
        return ZORU_FAILURE;
      }
      return ZORU_SUCCESS;
    case eActionEnableControlAndSelect:
      // Control and option are written only when the control is not yet shown and enabled. The
      // selection below does not depend on that, and an absent option still ends in ZORU_SUCCESS.
      if (GetAssociatedCurrentControlState(feature) != ControlState::ShownEnabled) {
        SetAssociatedControlState(feature, ControlState::ShownEnabled);
        SetOptionState(feature, option, OptionState::Enabled, 0);
      }
      if (isPresent) SelectForAction(feature, option, 0, 0, *force);
      return ZORU_SUCCESS;
    case eActionSelectAndDisableControl:
      // The selection comes before the control is disabled. If the control was disabled already,
      // the result is ZORU_FAILURE even though the selection may have changed.
      if (isPresent) SelectForAction(feature, option, 0, 0, *force);
      if (GetAssociatedCurrentControlState(feature) == ControlState::ShownDisabled) return ZORU_FAILURE;
      return SetAssociatedControlState(feature, ControlState::ShownDisabled) == ZORU_SUCCESS ? ZORU_SUCCESS
                                                                                             : ZORU_FAILURE;
    case eActionControlState0:
    case eActionControlState1:
      if (SetAssociatedControlState(feature,
                                    action == eActionControlState0 ? ControlState::Hidden : ControlState::HiddenToo) !=
          ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to associate control state as eNotVisibleEnabled for the FeatureID=%d ");
        return ZORU_FAILURE;
      }
      return ZORU_SUCCESS;
    case eActionSelectOrKeepCurrent:
      if (isPresent) {
        SetOptionState(feature, option, OptionState::Enabled, 0);
        return selectionResult(SelectForAction(feature, option, 1, 0, *force));
      } else {
        // With the requested option absent, the current one is selected again, also with
        // userSelected 1, so the selection path still runs for the feature.
        DWORD current = 0;
        DWORD userValue = 0;
        GetCurrentSelectedOption(feature, &current, &userValue);
        return selectionResult(SelectForAction(feature, current, 1, 0, *force));
      }
    case eActionResetUserSelection:
      if (!isPresent) return ZORU_FAILURE;
      if (SetOptionState(feature, option, OptionState::Enabled, 0) != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::ExecuteConstraintOnFeature", __LINE__,
                    u" Failed to reset the user selection");
      }
      // The only difference from a plain selection is resetUser, passed as 1.
      return selectionResult(SelectForAction(feature, option, 0, 1, *force));
    case eActionRestoreUserSelection: {
      DWORD restore = GetUserSelectedOption(feature);
      DWORD flag = 0;
      // The user's option may have been removed since it was chosen. If option 5 was chosen but is
      // gone and the default is 2, restore becomes 2; if 2 is absent as well, nothing is selected.
      if (IsOptionPresentInFeature(feature, restore, &flag) != ZORU_SUCCESS || flag == 0) {
        if (GetDefaultOption(feature, &restore) != ZORU_SUCCESS ||
            IsOptionPresentInFeature(feature, restore, &flag) != ZORU_SUCCESS || flag == 0) {
          return ZORU_FAILURE;
        }
      }
      return selectionResult(SelectForAction(feature, restore, 1, *force, 1));
    }
    case eActionSelectOverUserSelection:
      // Refused while document sheets are being built, as for eActionSelectOption, but here the
      // caller gets the selection's result.
      if (m_pController != nullptr && m_pController->IsBuildingDocumentSheets()) return ZORU_FAILURE;
      if (!isPresent) return ZORU_FAILURE;
      if (SetOptionState(feature, option, OptionState::Enabled, 0) != ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to select option action over Respect user selection on FeatureID=%d");
      }
      return selectionResult(SelectForAction(feature, option, 0, 0, *force));
    case eActionSelectDefault: {
      DWORD defaultOption = 0;
      DWORD flag = 0;
      // The default is selected only if the feature still holds it; the result is the same either
      // way.
      if (GetDefaultOption(feature, &defaultOption) == ZORU_SUCCESS &&
          IsOptionPresentInFeature(feature, defaultOption, &flag) == ZORU_SUCCESS && flag != 0) {
        SelectForAction(feature, defaultOption, 0, 0, *force);
      }
      return ZORU_FAILURE;
    }
    case eActionNoOp24:
      return ZORU_SUCCESS;
    case eActionRefreshFeature:
      // Changes no record: mode 1 sets journal bit 1 and notifies the controller, which is the
      // whole refresh.
      if (JournalUpdatedFeatureInfo(feature, 1) != ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to refresh the option for the FeatureID=%d");
        return ZORU_FAILURE;
      }
      return ZORU_SUCCESS;
    case eActionSelectWhileUIOpen:
      if (Info(feature) == nullptr || !isPresent) return ZORU_FAILURE;
      if (SetOptionState(feature, option, OptionState::Enabled, 0) != ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to select UI open to execute constraints on FeatureID=%d");
      }
      return selectionResult(SelectForAction(feature, option, 0, 0, *force));
    case eActionAddPendingFeature:
      // The search keeps each feature in the list once, in the order of first addition. Adding 7,
      // 9, 7 leaves 7, 9.
      if (std::find(m_pendingFeatures.begin(), m_pendingFeatures.end(), feature) == m_pendingFeatures.end()) {
        m_pendingFeatures.push_back(feature);
      }
      return ZORU_FAILURE;
    case eActionRemovePendingFeature:
      // Does nothing when the feature is not pending. Like the addition, it returns ZORU_FAILURE
      // even when the list changed.
      m_pendingFeatures.remove(feature);
      return ZORU_FAILURE;
    // An unknown action is refused without a log line.
    default:
      return ZORU_FAILURE;
  }
}
