/*
 * Turns one action number from the constraint engine into calls on the snapshot. Execute checks
 * that the feature is present, brings back a deleted option if it is being enabled, handles the
 * actions that just write an option state through a small table, and sends the rest through a
 * switch. Two pieces of state outlast a call: the records of deleted options, which a later
 * enabling action needs, and the list of pending features. The status returned does not always
 * tell whether a selection took place, so callers should look at the snapshot for that.
 */
#include "uiplugin/model/CZoruConstraintActions.h"

#include <algorithm>
#include <utility>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/ConstraintActionTypes.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr WCHAR kMethod[] = u"CZoruSnapShot::ExecuteConstraintOnFeature";

// An action that only writes the option's state, with the line its failure logs (option, feature).
struct StateAction {
  DWORD state;
  DWORD clearFlag;
  LPCWSTR failure;
};

// Null means the action is not a plain state write and belongs to the switch in Execute. The
// entries are static, so the returned pointer stays valid after the call.
const StateAction* StateActionOf(DWORD action) {
  static const StateAction hide{OptionState::Hidden, 0, u"Failed to hide the option(%d) for the FeatureID=%d"};
  static const StateAction yellow{OptionState::Yellow, 0,
                                  u"Failed to execute yellow constraint action for option(%d) on FeatureID=%d"};
  static const StateAction enable{OptionState::Enabled, 0, u"Failed to enable the option(%d) for the FeatureID=%d"};
  static const StateAction disable{OptionState::Disabled, 0, u"Failed to disable the option(%d) for the FeatureID=%d"};
  // Writes the same state as enabling, but with the clear flag set. A yellow mark put on a hidden
  // option is remembered; plain enabling brings the option back yellow, while this action drops
  // the mark as well.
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

// The result of the selecting actions: the selection's own failure, else 0.
DWORD SelectionResult(DWORD status) { return status == ZORU_FAILURE ? ZORU_FAILURE : ZORU_SUCCESS; }

}  // namespace

// Hands the snapshot the addresses of its own parameters, so a write through them would not reach
// the caller's values.
DWORD CZoruConstraintActions::Select(DWORD featureId, DWORD optionId, DWORD userSelected, DWORD resetUser,
                                     DWORD force) {
  return m_snapshot.SetCurrentSelectedOption(&featureId, &optionId, OptionState::Enabled, userSelected, resetUser,
                                             force, 0);
}

bool CZoruConstraintActions::HasEntryRecord(DWORD featureId) {
  _FEATURE_INFO* info = nullptr;
  return m_snapshot.GetFeatureInfo(&featureId, &info) == ZORU_SUCCESS && info != nullptr;
}

// A snapshot without a controller counts as not building sheets, so the selecting actions go ahead
// there.
bool CZoruConstraintActions::BuildingDocumentSheets() {
  return m_snapshot.Controller() != nullptr && m_snapshot.Controller()->IsBuildingDocumentSheets();
}

// The record pointers are borrowed from m_taken, which keeps ownership. Do not hold them across a
// later TakeAway or GiveBack for the same option.
std::vector<CZoruConstraintActions::TakenOption> CZoruConstraintActions::TakenOptions(DWORD featureId) const {
  std::vector<TakenOption> taken;
  for (const KeptOption& kept : m_taken) {
    if (kept.featureId == featureId) taken.push_back({kept.featureId, kept.optionId, kept.position, kept.record.get()});
  }
  return taken;
}

// Nothing in m_taken changes until the snapshot has handed over the option, so a failed deletion
// leaves any earlier record in place.
DWORD CZoruConstraintActions::TakeAway(DWORD featureId, DWORD optionId) {
  KeptOption kept{featureId, optionId, 0, nullptr};
  if (m_snapshot.TakeOption(featureId, optionId, kept.record, kept.position) != ZORU_SUCCESS) return ZORU_FAILURE;
  // An option taken again (after the feature got it anew) keeps its latest record.
  m_taken.erase(
      std::remove_if(m_taken.begin(), m_taken.end(),
                     [&](const KeptOption& old) { return old.featureId == featureId && old.optionId == optionId; }),
      m_taken.end());
  // Appending after the erase keeps the list oldest first: an option taken a second time moves to
  // the end.
  m_taken.push_back(std::move(kept));
  return ZORU_SUCCESS;
}

bool CZoruConstraintActions::GiveBack(DWORD featureId, DWORD optionId) {
  const auto kept = std::find_if(m_taken.begin(), m_taken.end(), [&](const KeptOption& taken) {
    return taken.featureId == featureId && taken.optionId == optionId;
  });
  // The entry is erased further down, after the snapshot has accepted the record. If putting it
  // back fails, the entry remains in m_taken.
  if (kept == m_taken.end() ||
      m_snapshot.PutOptionBack(featureId, optionId, kept->record, kept->position) != ZORU_SUCCESS) {
    return false;
  }
  m_taken.erase(kept);
  return true;
}

DWORD CZoruConstraintActions::Execute(DWORD feature, DWORD option, DWORD action, DWORD force) {
  if (!m_snapshot.IsFeaturePresent(feature)) return ZORU_FAILURE;
  DWORD present = 0;
  bool isPresent = m_snapshot.IsOptionPresentInFeature(feature, option, &present) == ZORU_SUCCESS && present != 0;
  // Enabling an option a constraint deleted gives it back: the setting that removed it has changed.
  if (action == eActionEnableOption && !isPresent) isPresent = GiveBack(feature, option);
  auto logFailure = [&](LPCWSTR format) { ZLogMessage(LogLevel::Warning, kMethod, __LINE__, format, option, feature); };
  auto logFeatureFailure = [&](LPCWSTR format) { ZLogMessage(LogLevel::Warning, kMethod, __LINE__, format, feature); };

  // Actions with a table entry finish inside this block; the switch below sees the others.
  if (const StateAction* stateAction = StateActionOf(action)) {
    if (!isPresent) return ZORU_FAILURE;
    if (m_snapshot.SetOptionState(feature, option, stateAction->state, stateAction->clearFlag) != ZORU_SUCCESS) {
      logFailure(stateAction->failure);
      return ZORU_FAILURE;
    }
    return ZORU_SUCCESS;
  }
  switch (action) {
    case eActionSelectOption:
      // Automatic selection is held off while the document sheets are being built. Action
      // eActionSelectWhileUIOpen leaves out this check and so can select during that time.
      if (BuildingDocumentSheets()) return ZORU_FAILURE;
      if (!HasEntryRecord(feature) || !isPresent) return ZORU_FAILURE;
      // A failed state write is logged but does not stop the selection that follows.
      if (m_snapshot.SetOptionState(feature, option, OptionState::Enabled, 0) != ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to select option action to execute constraints on FeatureID=%d");
      }
      // An option the snapshot refuses stays as it was; the action's answer says what it changed.
      static_cast<void>(Select(feature, option, 0, 0, force));
      // Returned even when the selection succeeded, so this status cannot be used to tell whether
      // the current option changed.
      return ZORU_FAILURE;
    case eActionDeleteOption:
      if (!isPresent) return ZORU_FAILURE;
      if (TakeAway(feature, option) != ZORU_SUCCESS) {
        logFailure(u"Failed to delete the option(%d) for the FeatureID=%d");
        return ZORU_FAILURE;
      }
      return ZORU_SUCCESS;
    case eActionEnableControlAndSelect:
      // The control is enabled even if the option is absent; presence matters for the selection
      // alone. An already enabled control skips both writes, including the one to the option's
      // state.
      if (m_snapshot.GetAssociatedCurrentControlState(feature) != ControlState::ShownEnabled) {
        // A control's look, and the state of an option the feature may not hold: neither stops the selection.
        static_cast<void>(m_snapshot.SetAssociatedControlState(feature, ControlState::ShownEnabled));
        static_cast<void>(m_snapshot.SetOptionState(feature, option, OptionState::Enabled, 0));
      }
      // An option the snapshot refuses stays as it was; the action's answer says what it changed.
      if (isPresent) static_cast<void>(Select(feature, option, 0, 0, force));
      return ZORU_SUCCESS;
    case eActionSelectAndDisableControl:
      // An option the snapshot refuses stays as it was; the action's answer says what it changed.
      if (isPresent) static_cast<void>(Select(feature, option, 0, 0, force));
      // Tested after the selection on purpose of order: with the control already disabled, the
      // option still becomes current although the answer is ZORU_FAILURE.
      if (m_snapshot.GetAssociatedCurrentControlState(feature) == ControlState::ShownDisabled) return ZORU_FAILURE;
      return m_snapshot.SetAssociatedControlState(feature, ControlState::ShownDisabled) == ZORU_SUCCESS ? ZORU_SUCCESS
                                                                                                        : ZORU_FAILURE;
    // Both cases act on the control of the whole feature, so the option is ignored and need not be
    // present.
    case eActionControlState0:
    case eActionControlState1:
      if (m_snapshot.SetAssociatedControlState(
              feature, action == eActionControlState0 ? ControlState::Invisible : ControlState::InvisibleToo) !=
          ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to associate control state as eNotVisibleEnabled for the FeatureID=%d ");
        return ZORU_FAILURE;
      }
      return ZORU_SUCCESS;
    case eActionSelectOrKeepCurrent:
      if (isPresent) {
        // An option the feature does not hold keeps no state; the selection below answers for it.
        static_cast<void>(m_snapshot.SetOptionState(feature, option, OptionState::Enabled, 0));
        // The 1 marks the choice as the user's, unlike the constraint-made selections above, which
        // pass 0.
        return SelectionResult(Select(feature, option, 1, 0, force));
      } else {
        DWORD current = 0;
        DWORD userValue = 0;
        if (m_snapshot.GetCurrentSelectedOption(feature, &current, &userValue) != ZORU_SUCCESS) return ZORU_FAILURE;
        // Selecting the current option again turns it into the user's choice. With option 2
        // current and an absent option 42 requested, 2 stays current and is recorded as
        // user-selected.
        return SelectionResult(Select(feature, current, 1, 0, force));
      }
    case eActionResetUserSelection:
      if (!isPresent) return ZORU_FAILURE;
      if (m_snapshot.SetOptionState(feature, option, OptionState::Enabled, 0) != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u" Failed to reset the user selection");
      }
      // userSelected is 0 and resetUser is 1, so the option becomes current and the remembered
      // user option is dropped.
      return SelectionResult(Select(feature, option, 0, 1, force));
    case eActionRestoreUserSelection: {
      DWORD restore = m_snapshot.GetUserSelectedOption(feature);
      DWORD flag = 0;
      // The remembered option may be gone from the feature, or there may be none. The default then
      // takes its place, but it too must be present, otherwise nothing is selected.
      if (m_snapshot.IsOptionPresentInFeature(feature, restore, &flag) != ZORU_SUCCESS || flag == 0) {
        if (m_snapshot.GetDefaultOption(feature, &restore) != ZORU_SUCCESS ||
            m_snapshot.IsOptionPresentInFeature(feature, restore, &flag) != ZORU_SUCCESS || flag == 0) {
          return ZORU_FAILURE;
        }
      }
      // The arguments differ from the other cases: the caller's force goes in as resetUser, while
      // force itself is fixed at 1. Called with force 1, the restored option is marked as the
      // user's and the remembered one is cleared.
      return SelectionResult(Select(feature, restore, 1, force, 1));
    }
    case eActionSelectOverUserSelection:
      if (BuildingDocumentSheets()) return ZORU_FAILURE;
      if (!isPresent) return ZORU_FAILURE;
      if (m_snapshot.SetOptionState(feature, option, OptionState::Enabled, 0) != ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to select option action over Respect user selection on FeatureID=%d");
      }
      // Unlike eActionSelectOption, this case asks for no entry record and reports how the
      // selection went.
      return SelectionResult(Select(feature, option, 0, 0, force));
    case eActionSelectDefault: {
      DWORD defaultOption = 0;
      DWORD flag = 0;
      // Ignores the option passed in. The default is selected if the feature holds it, and the
      // answer is ZORU_FAILURE either way.
      if (m_snapshot.GetDefaultOption(feature, &defaultOption) == ZORU_SUCCESS &&
          m_snapshot.IsOptionPresentInFeature(feature, defaultOption, &flag) == ZORU_SUCCESS && flag != 0) {
        // An option the snapshot refuses stays as it was; the action's answer says what it changed.
        static_cast<void>(Select(feature, defaultOption, 0, 0, force));
      }
      return ZORU_FAILURE;
    }
    case eActionNoOp24:
      return ZORU_SUCCESS;
    case eActionRefreshFeature:
      if (m_snapshot.JournalUpdatedFeatureInfo(feature, 1) != ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to refresh the option for the FeatureID=%d");
        return ZORU_FAILURE;
      }
      return ZORU_SUCCESS;
    case eActionSelectWhileUIOpen:
      if (!HasEntryRecord(feature) || !isPresent) return ZORU_FAILURE;
      if (m_snapshot.SetOptionState(feature, option, OptionState::Enabled, 0) != ZORU_SUCCESS) {
        logFeatureFailure(u"Failed to select UI open to execute constraints on FeatureID=%d");
      }
      return SelectionResult(Select(feature, option, 0, 0, force));
    case eActionAddPendingFeature:
      // Keeps each feature once and at its first position, since PendingFeatures promises the
      // order of adding. The failure status below is returned whether or not the list changed.
      if (std::find(m_pendingFeatures.begin(), m_pendingFeatures.end(), feature) == m_pendingFeatures.end()) {
        m_pendingFeatures.push_back(feature);
      }
      return ZORU_FAILURE;
    case eActionRemovePendingFeature:
      // Removing a feature that is not listed has no effect.
      m_pendingFeatures.remove(feature);
      return ZORU_FAILURE;
    default:
      return ZORU_FAILURE;
  }
}
