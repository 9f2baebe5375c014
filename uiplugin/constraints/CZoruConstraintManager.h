// The constraints of the data file, by id and by the features their preconditions name. A
// constraint's details are read once, on its first use. The manager runs the constraints of a
// changed feature and reports which constraints marked an option yellow.
#pragma once

#include <windows.h>

#include <list>
#include <map>
#include <memory>
#include <vector>

#include "uiplugin/constraints/CDBZoruConstraintTicketManager.h"
#include "uiplugin/constraints/CZoruConstraint.h"

class CZoruConfigWorker;
class IZoruConstraintHost;

class CZoruConstraintManager {
 public:
  // Modes: set up by the document property sheets, or by a document event or ticket conversion.
  static constexpr DWORD ModeInteractive = 0;
  static constexpr DWORD ModeBackground = 1;

  explicit CZoruConstraintManager(IZoruConstraintHost* host);
  ~CZoruConstraintManager();
  CZoruConstraintManager(const CZoruConstraintManager&) = delete;
  CZoruConstraintManager& operator=(const CZoruConstraintManager&) = delete;

  // Takes the ticket manager (the previous one is deleted) and the worker (not owned).
  void SetTicketManager(std::unique_ptr<CDBZoruConstraintTicketManager> ticketManager);
  void SetWorker(CZoruConfigWorker* worker) { m_pConfigWorker = worker; }
  CDBZoruConstraintTicketManager* TicketManager() const { return m_pTicketManager.get(); }
  void SetMode(DWORD mode) { m_dwMode = mode; }
  DWORD Mode() const { return m_dwMode; }

  // Runs, front to back, the constraints whose preconditions name the feature and hold.
  DWORD ExecuteConstraintsForFeature(const DWORD* featureId);
  // An option that a constraint holding now takes away, and the action that does it (hiding,
  // disabling or deleting the option).
  struct TakenAway {
    DWORD featureId;
    DWORD optionId;
    DWORD action;
  };
  // The options the constraints that hold now hide, disable or delete, in the order of the
  // constraints' ids.
  std::vector<TakenAway> OptionsTakenAway();
  // The features whose option a constraint selects (or resets to the person's) when a setting it
  // reads changes: a selection made then, not a prohibition, which a later choice overrides.
  std::vector<DWORD> FeaturesSelectedOnChange();
  // Moves the precondition features of the source's constraints that mark (5) or unmark (18) the
  // option into or out of the snapshot's conflict list.
  [[nodiscard]] DWORD InvalidCombinationDetails(DWORD featureId, DWORD optionId, DWORD sourceFeatureId);
  // The snapshot's visitor of constraint sources: ZORU_FAILURE for a null manager.
  [[nodiscard]] static DWORD InvalidCombinationCallback(void* manager, DWORD featureId, DWORD optionId,
                                                        DWORD sourceFeatureId);

  // The ticket manager's rows.
  void ClearFeatureLists() { m_FeatureConstraints.clear(); }
  void AddFeatureConstraint(DWORD featureId, DWORD constraintId);
  void AddPreCondition(DWORD constraintId, DWORD preConditionId, DWORD featureId, DWORD optionId, DWORD conditionType);
  DWORD AddAction(DWORD constraintId, DWORD actionId, DWORD featureId, DWORD optionId, DWORD actionType,
                  const char* actionData1, const char* actionData2, const char* actionData3);

  const std::map<DWORD, std::list<DWORD>>& FeatureConstraints() const { return m_FeatureConstraints; }
  const std::map<DWORD, std::unique_ptr<CZoruConstraint>>& Constraints() const { return m_Constraints; }
  // The constraint of the id, its details read from the data file on first use; null when the
  // data file has none.
  CZoruConstraint* LoadConstraint(DWORD constraintId);

 private:
  CZoruConstraint& FindOrCreate(DWORD constraintId);
  // The ids of the constraints listed for any feature, in order, each once.
  std::vector<DWORD> ConstraintIds() const;

  std::unique_ptr<CDBZoruConstraintTicketManager> m_pTicketManager;
  CZoruConfigWorker* m_pConfigWorker = nullptr;
  IZoruConstraintHost* m_pHost;
  std::map<DWORD, std::unique_ptr<CZoruConstraint>> m_Constraints;
  std::map<DWORD, std::list<DWORD>> m_FeatureConstraints;
  // How many walks through each feature's constraints have begun: a walk that sees the count move
  // was overtaken by one for a newer option of its feature.
  std::map<DWORD, unsigned> m_WalksOfFeature;
  DWORD m_dwMode = ModeBackground;
};
