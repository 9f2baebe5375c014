/*
 * Feature lists, filled row by row through AddFeatureConstraint, say which constraints to look at;
 * a constraint itself comes into being when LoadConstraint first asks for its id. The ticket
 * manager then calls back into AddPreCondition and AddAction, which fill the shared map that later
 * lookups read. Running a feature's constraints, tracing a yellow mark and the two surveys over
 * all constraints go through that same lookup. The worker, the ticket manager and the feature
 * lists have to be in place before a feature's constraints can run.
 */
#include "uiplugin/constraints/CZoruConstraintManager.h"

#include <algorithm>

#include "common/data/HeldRead.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ConstraintActionTypes.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// Compared with the stored action type in InvalidCombinationDetails: 5 puts the precondition
// features into the conflict list, 18 takes them out.
constexpr DWORD kYellowOption = 5;
constexpr DWORD kRemoveYellowOption = 18;

}  // namespace

CZoruConstraintManager::CZoruConstraintManager(IZoruConstraintHost* host) : m_pHost(host) {}

CZoruConstraintManager::~CZoruConstraintManager() = default;

void CZoruConstraintManager::SetTicketManager(std::unique_ptr<CDBZoruConstraintTicketManager> ticketManager) {
  // Constraints already read stay in m_Constraints, so a new ticket manager serves only ids that
  // are not there yet.
  m_pTicketManager = std::move(ticketManager);
}

void CZoruConstraintManager::AddFeatureConstraint(DWORD featureId, DWORD constraintId) {
  // Because of the removal, reading the same rows again gives the same list: rows 10, 20 give {20,
  // 10}, and a second pass goes through {10, 20} back to {20, 10}.
  std::list<DWORD>& constraints = m_FeatureConstraints[featureId];
  // Each id once, the newest row's first.
  constraints.remove(constraintId);
  constraints.push_front(constraintId);
}

CZoruConstraint& CZoruConstraintManager::FindOrCreate(DWORD constraintId) {
  std::unique_ptr<CZoruConstraint>& constraint = m_Constraints[constraintId];
  // The constraint gets the worker set at this moment; a later SetWorker does not reach
  // constraints that exist already.
  if (constraint == nullptr) constraint = std::make_unique<CZoruConstraint>(m_pConfigWorker, m_pHost);
  return *constraint;
}

void CZoruConstraintManager::AddPreCondition(DWORD constraintId, DWORD preConditionId, DWORD featureId, DWORD optionId,
                                             DWORD conditionType) {
  FindOrCreate(constraintId).AddPreCondition(preConditionId, featureId, optionId, conditionType);
}

DWORD CZoruConstraintManager::AddAction(DWORD constraintId, DWORD actionId, DWORD featureId, DWORD optionId,
                                        DWORD actionType, const char* actionData1, const char* actionData2,
                                        const char* actionData3) {
  return FindOrCreate(constraintId)
      .AddAction(actionId, featureId, optionId, actionType, actionData1, actionData2, actionData3);
}

// An id present in the map counts as fully read and is not queried again. An id without any rows
// creates no entry, so each call asks the ticket manager anew and returns null.
CZoruConstraint* CZoruConstraintManager::LoadConstraint(DWORD constraintId) {
  auto found = m_Constraints.find(constraintId);
  if (found == m_Constraints.end() && m_pTicketManager != nullptr) {
    m_pTicketManager->EnumPreconditionDetails(constraintId, this);
    // Its one failure, no database, is logged; a row that cannot be read is noted for the read watch.
    static_cast<void>(m_pTicketManager->EnumActionDetails(constraintId, this));
    // The rows arrived through this manager's own Add methods, so the earlier iterator still says
    // "not found" and the lookup has to be repeated.
    found = m_Constraints.find(constraintId);
  }
  return found != m_Constraints.end() ? found->second.get() : nullptr;
}

DWORD CZoruConstraintManager::ExecuteConstraintsForFeature(const DWORD* featureId) {
  return CaughtAs(
      u"CZoruConstraintManager::ExecuteConstraintsForFeature", __LINE__, LogLevel::Exception,
      u"General Exception caught", static_cast<DWORD>(ZORU_FAILURE), [&]() -> DWORD {
        if (featureId == nullptr || m_pConfigWorker == nullptr || m_pConfigWorker->IsFeaturePresent(*featureId) == 0) {
          return ZORU_FAILURE;
        }
        auto list = m_FeatureConstraints.find(*featureId);
        if (list == m_FeatureConstraints.end()) return ZORU_FAILURE;
        // A copy: an action may reach the data file and change the lists.
        const std::list<DWORD> constraintIds = list->second;
        // The id is held by value, so the walk stays with one feature even if an action changes
        // the caller's variable.
        const DWORD feature = *featureId;
        // The count is kept per feature, so a nested run for another feature does not end this
        // walk. If this walk is number 1 and a pop-up runs the same feature again, the nested walk
        // becomes 2; it finishes its list, and this one sees 2 instead of 1 and stops.
        const unsigned walk = ++m_WalksOfFeature[feature];
        {
          // The feature's constraints not read yet are read in one go, under one lock of the file.
          const HeldRead heldRead;
          for (DWORD constraintId : constraintIds) LoadConstraint(constraintId);
        }
        for (DWORD constraintId : constraintIds) {
          CZoruConstraint* constraint = LoadConstraint(constraintId);
          // Preconditions are tested at each constraint's turn, not up front, so they see what
          // earlier actions changed. The result of ExecuteActions is dropped: a constraint that
          // stops early does not keep the next ones from running.
          if (constraint != nullptr && constraint->ValidateConstraint(CZoruConstraint::CheckOnly) == 1) {
            constraint->ExecuteActions(feature, m_dwMode);
          }
          // An action (a pop-up that picks again) changed the feature and ran all of its constraints
          // for the option it now holds: going on would ask the person the same questions twice.
          if (m_WalksOfFeature[feature] != walk) break;
        }
        return ZORU_SUCCESS;
      });
}

std::vector<DWORD> CZoruConstraintManager::ConstraintIds() const {
  std::vector<DWORD> constraintIds;
  for (const auto& [featureId, constraints] : m_FeatureConstraints) {
    constraintIds.insert(constraintIds.end(), constraints.begin(), constraints.end());
  }
  // Sorting comes first because std::unique drops only neighbouring duplicates: lists {20, 10} and
  // {20} become 10, 20, 20 and then 10, 20.
  std::sort(constraintIds.begin(), constraintIds.end());
  constraintIds.erase(std::unique(constraintIds.begin(), constraintIds.end()), constraintIds.end());
  return constraintIds;
}

// Preconditions are not evaluated here, so constraints that do not hold at present count too.
// Features come in order of first appearance, by constraint id and then by action order.
std::vector<DWORD> CZoruConstraintManager::FeaturesSelectedOnChange() {
  std::vector<DWORD> features;
  for (const DWORD constraintId : ConstraintIds()) {
    CZoruConstraint* constraint = LoadConstraint(constraintId);
    if (constraint == nullptr) continue;
    for (auto* node = constraint->Actions().Head(); node != nullptr; node = node->next) {
      const _ACTION_INFO& action = *node->element;
      if ((action.dwActionType == eActionSelectOrKeepCurrent || action.dwActionType == eActionResetUserSelection) &&
          std::find(features.begin(), features.end(), action.dwFeatureID) == features.end()) {
        features.push_back(action.dwFeatureID);
      }
    }
  }
  return features;
}

// An option appears once per matching action, so two holding constraints that hide the same option
// give two entries.
std::vector<CZoruConstraintManager::TakenAway> CZoruConstraintManager::OptionsTakenAway() {
  std::vector<TakenAway> takenAway;
  for (const DWORD constraintId : ConstraintIds()) {
    CZoruConstraint* constraint = LoadConstraint(constraintId);
    if (constraint == nullptr || constraint->ValidateConstraint(CZoruConstraint::CheckOnly) != 1) continue;
    for (auto* node = constraint->Actions().Head(); node != nullptr; node = node->next) {
      const _ACTION_INFO& action = *node->element;
      if (action.dwActionType == eActionHideOption || action.dwActionType == eActionDisableOption ||
          action.dwActionType == eActionDeleteOption) {
        takenAway.push_back({action.dwFeatureID, action.dwOptionID, action.dwActionType});
      }
    }
  }
  return takenAway;
}

DWORD CZoruConstraintManager::InvalidCombinationDetails(DWORD featureId, DWORD optionId, DWORD sourceFeatureId) {
  auto list = m_FeatureConstraints.find(sourceFeatureId);
  if (list == m_FeatureConstraints.end()) {
    ZLogMessage(LogLevel::Error, u"CZoruConstraintManager::InvalidCombinationDetails", __LINE__,
                u"SrcFeatureID: %d not found", sourceFeatureId);
    return ZORU_FAILURE;
  }
  if (list->second.empty()) {
    ZLogMessage(LogLevel::Error, u"CZoruConstraintManager::InvalidCombinationDetails", __LINE__,
                u"Contraint List is empty for feature %d", sourceFeatureId);
    return ZORU_FAILURE;
  }
  const std::list<DWORD> constraintIds = list->second;
  for (DWORD constraintId : constraintIds) {
    CZoruConstraint* constraint = LoadConstraint(constraintId);
    // This check leaves the conflict list alone; only a constraint that holds goes on to the
    // second ValidateConstraint call, which changes the list. With 4314 at option 2 and an action
    // 5 on option 6 of 4114, the list gains {4314, 2}.
    if (constraint == nullptr || constraint->ValidateConstraint(CZoruConstraint::CheckOnly) == 0) continue;
    for (auto* node = constraint->Actions().Head(); node != nullptr; node = node->next) {
      const _ACTION_INFO& action = *node->element;
      if (action.dwFeatureID != featureId || action.dwOptionID != optionId) continue;
      if (action.dwActionType == kYellowOption) {
        constraint->ValidateConstraint(CZoruConstraint::JoinConflicts);
        // Leaves only the action loop: the first mark or unmark of the option decides for this
        // constraint, and the next constraint is still examined.
        break;
      }
      if (action.dwActionType == kRemoveYellowOption) {
        constraint->ValidateConstraint(CZoruConstraint::LeaveConflicts);
        break;
      }
    }
  }
  // Success means the source feature had constraints to examine, even if none of them marked the
  // option.
  return ZORU_SUCCESS;
}

DWORD CZoruConstraintManager::InvalidCombinationCallback(void* manager, DWORD featureId, DWORD optionId,
                                                         DWORD sourceFeatureId) {
  if (manager == nullptr) return ZORU_FAILURE;
  // The cast checks nothing, so the pointer must have been a CZoruConstraintManager pointer when
  // it was passed as void.
  return static_cast<CZoruConstraintManager*>(manager)->InvalidCombinationDetails(featureId, optionId, sourceFeatureId);
}
