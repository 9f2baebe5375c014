// The effect of one constraint action on one feature and option of a snapshot: hiding, disabling,
// enabling, marking, removing or selecting options, setting control states, and the list of
// pending features that actions 29 and 30 keep. The constraint engine decides when an action runs.
#pragma once

#include <windows.h>

#include <list>
#include <vector>

#include "uiplugin/model/OptionRecordRelease.h"

class CZoruSnapShot;

class CZoruConstraintActions {
 public:
  explicit CZoruConstraintActions(CZoruSnapShot& snapshot) : m_snapshot(snapshot) {}
  CZoruConstraintActions(const CZoruConstraintActions&) = delete;
  CZoruConstraintActions& operator=(const CZoruConstraintActions&) = delete;

  // An option a deleting action took out of its feature, kept so that an enabling action gives it
  // back where it stood once the setting that removed it changes.
  struct TakenOption {
    DWORD featureId;
    DWORD optionId;
    size_t position;
    const _ZORU_OPTION* record;
  };

  // Carries out the action (the engine's numbering) with the caller's force flag; the status the
  // snapshot's ExecuteConstraintOnFeature answers.
  [[nodiscard]] DWORD Execute(DWORD featureId, DWORD optionId, DWORD action, DWORD force);
  // The pending features, in the order the actions added them.
  const std::list<DWORD>& PendingFeatures() const { return m_pendingFeatures; }
  // The options taken out of the feature, oldest first.
  std::vector<TakenOption> TakenOptions(DWORD featureId) const;

 private:
  // The selection an action makes: the option becomes current in state 2, with constraints.
  [[nodiscard]] DWORD Select(DWORD featureId, DWORD optionId, DWORD userSelected, DWORD resetUser, DWORD force);
  bool HasEntryRecord(DWORD featureId);
  bool BuildingDocumentSheets();

  // The deleting action: the option out of the model, its record kept.
  [[nodiscard]] DWORD TakeAway(DWORD featureId, DWORD optionId);
  // The option a deleting action took put back; false when none was taken.
  bool GiveBack(DWORD featureId, DWORD optionId);

  struct KeptOption {
    DWORD featureId;
    DWORD optionId;
    size_t position;
    OwnedOptionRecord record;
  };

  CZoruSnapShot& m_snapshot;
  std::list<DWORD> m_pendingFeatures;
  std::vector<KeptOption> m_taken;
};
