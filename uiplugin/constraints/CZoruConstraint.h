// One constraint of the data file: its preconditions, in the data file's order, and its actions,
// in execution order. It evaluates the preconditions against the current snapshot and carries out
// the actions for a changed feature.
#pragma once

#include <windows.h>

#include "uiplugin/constraints/ConstraintRecords.h"
#include "uiplugin/model/IZoruFeature.h"

class CZoruConfigWorker;
class CZoruSnapShot;
class IZoruConstraintHost;

class CZoruConstraint {
 public:
  // ValidateConstraint modes.
  static constexpr DWORD CheckOnly = 1;
  static constexpr DWORD JoinConflicts = 2;
  static constexpr DWORD LeaveConflicts = 3;
  // Manager modes: interactive property sheets, or a document event / ticket conversion.
  static constexpr DWORD ModeInteractive = 0;

  CZoruConstraint(CZoruConfigWorker* worker, IZoruConstraintHost* host);
  ~CZoruConstraint();
  CZoruConstraint(const CZoruConstraint&) = delete;
  CZoruConstraint& operator=(const CZoruConstraint&) = delete;

  void AddPreCondition(DWORD preConditionId, DWORD featureId, DWORD optionId, DWORD conditionType);
  DWORD AddAction(DWORD actionId, DWORD featureId, DWORD optionId, DWORD actionType, const char* actionData1,
                  const char* actionData2, const char* actionData3);
  // 1 when every precondition holds (mode 2 and 3 also move the precondition features into or out
  // of the snapshot's conflict list), else 0.
  DWORD ValidateConstraint(DWORD mode);
  // Carries out the actions for a change of the source feature; 1, or 0 when an action stopped the
  // list or an action type was not known.
  DWORD ExecuteActions(DWORD sourceFeatureId, DWORD mode);

  const CZoruList<_PRECONDITION_INFO*>& PreConditions() const { return m_PreConditions; }
  const CZoruList<_ACTION_INFO*>& Actions() const { return m_Actions; }

 private:
  enum class Step { Continue, Stop };
  // The snapshot of the host's current session (null without host or session).
  CZoruSnapShot* SnapShot() const;
  Step ExecuteAction(const _ACTION_INFO& action, DWORD sourceFeatureId, DWORD mode, DWORD& result);
  // Whether the feature's current selection is a person's.
  bool ChosenByPerson(DWORD featureId);
  // The action handed to the snapshot; a change of its feature's option it makes is recorded
  // among the constraints' choices, with the source feature and the settings that held it.
  void Apply(const _ACTION_INFO& action, DWORD sourceFeatureId);
  // Reads the action's option record, lets change alter it and writes it back, then runs after;
  // nothing happens unless the snapshot, the feature and the option exist.
  template <typename Change, typename After>
  void WithOptionRecord(const _ACTION_INFO& action, Change&& change, After&& after);
  void ShowContainerPopup(const _ACTION_INFO& action, DWORD sourceFeatureId, DWORD mode);
  // The current option of each feature the preconditions name: the settings whose combination
  // holds the constraint.
  ZoruConflictList HeldChoices();

  CZoruConfigWorker* m_pConfigWorker;
  IZoruConstraintHost* m_pHost;
  CZoruList<_PRECONDITION_INFO*> m_PreConditions;
  CZoruList<_ACTION_INFO*> m_Actions;
};
