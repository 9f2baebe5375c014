// The effect of one constraint action on one feature and option of a snapshot: hiding, disabling,
// enabling, marking, removing or selecting options, setting control states, and the list of
// pending features that actions 29 and 30 keep. The constraint engine decides when an action runs.
#pragma once

#include <windows.h>

#include <list>

class CZoruSnapShot;

class CZoruConstraintActions {
 public:
  explicit CZoruConstraintActions(CZoruSnapShot& snapshot) : m_snapshot(snapshot) {}
  CZoruConstraintActions(const CZoruConstraintActions&) = delete;
  CZoruConstraintActions& operator=(const CZoruConstraintActions&) = delete;

  // Carries out the action (the engine's numbering) with the caller's force flag; the status the
  // snapshot's ExecuteConstraintOnFeature answers.
  [[nodiscard]] DWORD Execute(DWORD featureId, DWORD optionId, DWORD action, DWORD force);
  // The pending features, in the order the actions added them.
  const std::list<DWORD>& PendingFeatures() const { return m_pendingFeatures; }

 private:
  // The selection an action makes: the option becomes current in state 2, with constraints.
  [[nodiscard]] DWORD Select(DWORD featureId, DWORD optionId, DWORD userSelected, DWORD resetUser, DWORD force);
  bool HasEntryRecord(DWORD featureId);
  bool BuildingDocumentSheets();

  CZoruSnapShot& m_snapshot;
  std::list<DWORD> m_pendingFeatures;
};
