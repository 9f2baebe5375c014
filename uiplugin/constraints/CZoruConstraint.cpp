#include "uiplugin/constraints/CZoruConstraint.h"

#include <cstring>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/LocalBlock.h"
#include "uiplugin/constraints/IZoruConstraintHost.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/ConstraintActionTypes.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// Types whose action on the changed feature itself ends the constraint (a constraint never
// overrides the change that triggered it).
bool StopsAtSource(DWORD type) {
  switch (type) {
    case eActionSelectOption:
    case eActionHideOption:
    case eActionNoOp6:
    case eActionDeleteOption:
    case eActionEnableOption:
    case eActionEnableControlAndSelect:
    case eActionSelectAndDisableControl:
    case eActionControlState0:
    case eActionControlState1:
    case eActionNoOp16:
    case eActionFeatureCallback:
    case eActionSelectOrKeepCurrent:
    case eActionResetUserSelection:
    case eActionRestoreUserSelection:
    case eActionSelectOverUserSelection:
    case eActionSelectDefault:
    case eActionSelectWhileUIOpen:
      return true;
    default:
      return false;
  }
}

// Types that hand their effect to the snapshot without further steps.
bool AppliesDirectly(DWORD type) {
  return StopsAtSource(type) ? type != eActionFeatureCallback
                             : type == eActionNoOp24 || type == eActionRefreshFeature ||
                                   type == eActionAddPendingFeature || type == eActionRemovePendingFeature;
}

bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

// A local-heap copy of an action text, at most 259 characters.
char* CopyActionText(const char* text) {
  auto* buffer = static_cast<char*>(LocalAlloc(LPTR, ZORU_ACTION_TEXT_BYTES));
  if (buffer == nullptr)
    ThrowVOZException(u"CZoruConstraint::AddAction", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  if (text != nullptr) strncpy(buffer, text, ZORU_ACTION_TEXT_BYTES - 1);
  return buffer;
}

void FreeAction(_ACTION_INFO* action) {
  if (action == nullptr) return;
  LocalFree(action->pszActionData1);
  LocalFree(action->pszActionData2);
  LocalFree(action->pszActionData3);
  LocalFree(action);
}

}  // namespace

CZoruConstraint::CZoruConstraint(CZoruConfigWorker* worker, IZoruConstraintHost* host)
    : m_pConfigWorker(worker), m_pHost(host) {}

CZoruConstraint::~CZoruConstraint() {
  while (!m_PreConditions.IsEmpty()) LocalFree(m_PreConditions.RemoveHead());
  while (!m_Actions.IsEmpty()) FreeAction(m_Actions.RemoveHead());
}

CZoruSnapShot* CZoruConstraint::SnapShot() const {
  return m_pHost != nullptr ? m_pHost->ConstraintSnapShot() : nullptr;
}

void CZoruConstraint::AddPreCondition(DWORD preConditionId, DWORD featureId, DWORD optionId, DWORD conditionType) {
  auto* record = static_cast<_PRECONDITION_INFO*>(LocalAlloc(LPTR, sizeof(_PRECONDITION_INFO)));
  if (record == nullptr) {
    ThrowVOZException(u"CZoruConstraint::AddPreCondition", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  }
  *record = {preConditionId, featureId, optionId, conditionType};
  // The list owns the record once it holds it.
  LocalBlock owned(record);
  m_PreConditions.AddTail(record);
  owned.release();
}

DWORD CZoruConstraint::AddAction(DWORD actionId, DWORD featureId, DWORD optionId, DWORD actionType,
                                 const char* actionData1, const char* actionData2, const char* actionData3) {
  auto* record = static_cast<_ACTION_INFO*>(LocalAlloc(LPTR, sizeof(_ACTION_INFO)));
  if (record == nullptr)
    ThrowVOZException(u"CZoruConstraint::AddAction", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  // The record and its texts are freed on the way out until the list holds them.
  OwnedHandle<NullWhenEmpty<_ACTION_INFO*, FreeAction>> owned(record);
  record->dwActionID = actionId;
  record->dwFeatureID = featureId;
  record->dwOptionID = optionId;
  record->dwActionType = actionType;
  record->pszActionData1 = CopyActionText(actionData1);
  record->pszActionData2 = CopyActionText(actionData2);
  record->pszActionData3 = CopyActionText(actionData3);
  m_Actions.AddTail(record);
  owned.release();
  return ZORU_SUCCESS;
}

DWORD CZoruConstraint::ValidateConstraint(DWORD mode) {
  CZoruSnapShot* snapshot = SnapShot();
  if (snapshot == nullptr) {
    Refuse(u"CZoruConstraint::ValidateConstraint", __LINE__, ERROR_INVALID_DATA, u"m_pZoruSnapShot is invalid");
    return 0;
  }
  if (m_PreConditions.IsEmpty()) {
    Refuse(u"CZoruConstraint::ValidateConstraint", __LINE__, ERROR_INVALID_DATA, u"pos is invalid");
    return 0;
  }
  for (auto* node = m_PreConditions.Head(); node != nullptr; node = node->next) {
    const _PRECONDITION_INFO& condition = *node->element;
    if (!snapshot->IsFeaturePresent(condition.dwFeatureID)) continue;
    DWORD current = 0;
    DWORD userValue = 0;
    // A selection that cannot be read meets no condition.
    if (snapshot->GetCurrentSelectedOption(condition.dwFeatureID, &current, &userValue) != ZORU_SUCCESS) return 0;
    if ((condition.dwConditionType == 1 && current != condition.dwOptionID) ||
        (condition.dwConditionType == 2 && current == condition.dwOptionID)) {
      return 0;
    }
    // Only document features have conflict entries; others are answered with a failure that means no more.
    if (mode == JoinConflicts) static_cast<void>(snapshot->AddToConflictList(condition.dwFeatureID, current));
    if (mode == LeaveConflicts) static_cast<void>(snapshot->RemoveFromConflictList(condition.dwFeatureID));
  }
  return 1;
}

DWORD CZoruConstraint::ExecuteActions(DWORD sourceFeatureId, DWORD mode) {
  DWORD result = 1;
  for (auto* node = m_Actions.Head(); node != nullptr; node = node->next) {
    const _ACTION_INFO& action = *node->element;
    CZoruSnapShot* snapshot = SnapShot();
    if (snapshot == nullptr || snapshot->GetFeatureState(action.dwFeatureID) == 0) return 0;
    if (ActionNumber(action.pszActionData3) == 1 && (m_pHost == nullptr || !m_pHost->ConstraintGateOpen())) {
      return result;
    }
    if (ExecuteAction(action, sourceFeatureId, mode, result) == Step::Stop) return 0;
  }
  return result;
}

CZoruConstraint::Step CZoruConstraint::ExecuteAction(const _ACTION_INFO& action, DWORD sourceFeatureId, DWORD mode,
                                                     DWORD& result) {
  const DWORD type = action.dwActionType;
  const DWORD feature = action.dwFeatureID;
  if (StopsAtSource(type) && feature == sourceFeatureId) return Step::Stop;
  if (AppliesDirectly(type)) {
    Apply(action, sourceFeatureId);
    return Step::Continue;
  }
  const bool workerFinds = m_pConfigWorker != nullptr && m_pConfigWorker->IsFeaturePresent(feature) != 0;
  switch (type) {
    case eActionWindowsDialog:
      // A notice answers a person's choice, once: not a selection the sheets were opened with.
      if (workerFinds && feature == sourceFeatureId && mode == ModeInteractive && ChosenByPerson(feature) &&
          HasText(action.pszActionData1) && HasText(action.pszActionData2) && m_pHost != nullptr) {
        // A pop-up is a notice: the constraint's actions go on whether it could be shown or not.
        static_cast<void>(m_pHost->WindowsDialogPopups(static_cast<DWORD>(ActionNumber(action.pszActionData1)),
                                                       static_cast<DWORD>(ActionNumber(action.pszActionData2))));
      }
      return Step::Continue;
    case eActionContainerPopup:
      ShowContainerPopup(action, sourceFeatureId, mode);
      return Step::Continue;
    case eActionFeatureCallback:
      if (workerFinds && m_pHost != nullptr) {
        if (IZoruFeature* object = m_pHost->ConstraintFeatureObject(feature)) {
          // A notification: the object acts on it and logs its own failure.
          static_cast<void>(
              object->ConstraintCallBack(feature, action.pszActionData1, action.pszActionData2, action.pszActionData3));
        }
      }
      return Step::Continue;
    case eActionYellowOption:
      WithOptionRecord(
          action,
          [&](_ZORU_OPTION& option) { option.dwIconID = static_cast<DWORD>(ActionNumber(action.pszActionData1)); },
          [&](const _ZORU_OPTION&) {
            SnapShot()->AddConstraintSource(sourceFeatureId, feature);
            Apply(action, sourceFeatureId);
          });
      return Step::Continue;
    case eActionDisableOption:
      // The state itself is left to the snapshot's state change, which keeps the yellow marking of
      // the option in its constraint flag while the option is disabled.
      WithOptionRecord(
          action, [](_ZORU_OPTION&) {},
          [&](const _ZORU_OPTION& option) {
            if (option.dwOptionState != OptionState::Hidden) Apply(action, sourceFeatureId);
          });
      return Step::Continue;
    case eActionRemoveYellowOption:
      WithOptionRecord(
          action, [](_ZORU_OPTION& option) { option.dwIconID = 0; },
          [&](const _ZORU_OPTION& option) {
            if (option.dwOptionState == OptionState::Yellow) {
              Apply(action, sourceFeatureId);
            } else if (option.dwConstraintFlag == 1) {
              _ZORU_OPTION cleared = option;
              cleared.dwConstraintFlag = 0;
              // The option was just read, so the write-back finds it.
              static_cast<void>(SnapShot()->SetOptionInfo(feature, action.dwOptionID, &cleared));
            }
          });
      return Step::Continue;
    case eActionYellowOnlyOption:
    case eActionRemoveYellowOnlyOption: {
      const DWORD icon = type == eActionYellowOnlyOption ? static_cast<DWORD>(ActionNumber(action.pszActionData1)) : 0;
      bool done = false;
      WithOptionRecord(
          action, [&](_ZORU_OPTION& option) { option.dwIconID = icon; },
          [&](const _ZORU_OPTION&) {
            Apply(action, sourceFeatureId);
            done = true;
          });
      // The marking reaches the snapshot also for an option it does not hold.
      if (!done && SnapShot() != nullptr && workerFinds) Apply(action, sourceFeatureId);
      return Step::Continue;
    }
    default:
      result = 0;
      return Step::Continue;
  }
}

bool CZoruConstraint::ChosenByPerson(DWORD featureId) {
  CZoruSnapShot* snapshot = SnapShot();
  DWORD byPerson = 0;
  return snapshot != nullptr && snapshot->IsSelectedByUser(featureId, &byPerson) == ZORU_SUCCESS && byPerson != 0;
}

void CZoruConstraint::Apply(const _ACTION_INFO& action, DWORD sourceFeatureId) {
  CZoruSnapShot* snapshot = SnapShot();
  if (snapshot == nullptr) return;
  const DWORD force = 1;
  DWORD before = 0;
  DWORD userValue = 0;
  const bool readBefore = snapshot->IsFeaturePresent(action.dwFeatureID) &&
                          snapshot->GetCurrentSelectedOption(action.dwFeatureID, &before, &userValue) == ZORU_SUCCESS;
  // An action the snapshot refuses leaves its feature as it was; the other actions still run.
  static_cast<void>(
      snapshot->ExecuteConstraintOnFeature(&action.dwFeatureID, &action.dwOptionID, &action.dwActionType, &force));
  DWORD after = 0;
  if (readBefore && snapshot->GetCurrentSelectedOption(action.dwFeatureID, &after, &userValue) == ZORU_SUCCESS &&
      after != before) {
    const ZoruConflictList heldBy = HeldChoices();
    snapshot->ConstraintChoices().Record(action.dwFeatureID, after, before, sourceFeatureId,
                                         {heldBy.begin(), heldBy.end()});
  }
}

template <typename Change, typename After>
void CZoruConstraint::WithOptionRecord(const _ACTION_INFO& action, Change&& change, After&& after) {
  LocalRecord<_ZORU_OPTION> record(static_cast<_ZORU_OPTION*>(LocalAlloc(LPTR, sizeof(_ZORU_OPTION))));
  if (record == nullptr) {
    ThrowVOZException(u"CZoruConstraint::ExecuteActions", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  }
  CZoruSnapShot* snapshot = SnapShot();
  if (snapshot == nullptr || m_pConfigWorker == nullptr || m_pConfigWorker->IsFeaturePresent(action.dwFeatureID) == 0) {
    return;
  }
  DWORD present = 0;
  if (m_pConfigWorker->IsOptionPresentInFeature(action.dwFeatureID, action.dwOptionID, &present) != ZORU_SUCCESS ||
      present == 0) {
    return;
  }
  if (snapshot->GetOptionInfo(action.dwFeatureID, action.dwOptionID, record.get()) != ZORU_SUCCESS) return;
  // The copy shares the stored record's custom data; written back unchanged, it stays the snapshot's.
  change(*record);
  // The option was just read, so the write-back finds it.
  static_cast<void>(snapshot->SetOptionInfo(action.dwFeatureID, action.dwOptionID, record.get()));
  after(*record);
}

void CZoruConstraint::ShowContainerPopup(const _ACTION_INFO& action, DWORD sourceFeatureId, DWORD mode) {
  const DWORD feature = action.dwFeatureID;
  if (m_pHost == nullptr || !m_pHost->PopupsAllowed() || m_pConfigWorker == nullptr ||
      m_pConfigWorker->IsFeaturePresent(feature) == 0 || feature != sourceFeatureId || mode != ModeInteractive) {
    return;
  }
  int carryOn = 1;
  if (ActionNumber(action.pszActionData2) != 0) {
    if (IZoruFeature* object = m_pHost->ConstraintFeatureObject(feature)) {
      // A notification: the object acts on it and logs its own failure.
      static_cast<void>(object->OnConstraintAction(feature, action.pszActionData1, action.pszActionData2,
                                                   action.pszActionData3, &carryOn));
    }
  }
  if (carryOn != 1) return;
  WCHAR container[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, action.pszActionData3, -1, container, MAX_PATH - 1);
  // A pop-up is a notice: the constraint's actions go on whether it could be shown or not.
  static_cast<void>(
      m_pHost->ShowConstraintPopup(static_cast<DWORD>(ActionNumber(action.pszActionData1)), container, HeldChoices()));
}

ZoruConflictList CZoruConstraint::HeldChoices() {
  ZoruConflictList choices;
  CZoruSnapShot* snapshot = SnapShot();
  if (snapshot == nullptr) return choices;
  for (auto* node = m_PreConditions.Head(); node != nullptr; node = node->next) {
    const DWORD feature = node->element->dwFeatureID;
    DWORD current = 0;
    DWORD userValue = 0;
    if (snapshot->IsFeaturePresent(feature) &&
        snapshot->GetCurrentSelectedOption(feature, &current, &userValue) == ZORU_SUCCESS) {
      choices.emplace_back(feature, current);
    }
  }
  return choices;
}
