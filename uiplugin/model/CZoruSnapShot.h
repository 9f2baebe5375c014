// The feature snapshot of one configuration controller: for each feature id its basic, UI and
// PrintSchema records, its ordered options and tree-view options and its selections. Beside them
// it owns the change journal (CZoruJournal), the conflicts (CZoruConflicts), the constraint
// actions with their pending features (CZoruConstraintActions) and the application conditions
// (CZoruApplicationConditions); its members of those kinds forward to them, and SetOptionState
// follows the option state rule (OptionStateRule). Every record handed to it becomes its own
// (local heap); the records it hands out are copies, except GetFeatureInfo's feature record and
// GetJournal's journal.
#pragma once

#include <windows.h>

#include <list>
#include <utility>

#include "uiplugin/model/CZoruApplicationConditions.h"
#include "uiplugin/model/CZoruConflicts.h"
#include "uiplugin/model/CZoruConstraintActions.h"
#include "uiplugin/model/CZoruJournal.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/IZoruSnapShotOwner.h"

class CZoruSnapShot : public IZoruSnapShot {
 public:
  // Visits one feature whose constraints marked the target's option yellow (the constraint
  // manager's invalid-combination report).
  using ConstraintSourceVisitor = DWORD (*)(void* manager, DWORD targetFeatureId, DWORD optionId,
                                            DWORD sourceFeatureId);

  CZoruSnapShot();
  ~CZoruSnapShot() override;
  CZoruSnapShot(const CZoruSnapShot&) = delete;
  CZoruSnapShot& operator=(const CZoruSnapShot&) = delete;

  // The controller that owns the snapshot (not owned); set right after creation.
  void SetController(IZoruSnapShotOwner* controller) { m_pController = controller; }
  IZoruSnapShotOwner* Controller() const { return m_pController; }

  // Feature records.
  DWORD SetFeatureDisplayState(DWORD featureId, DWORD value) override;
  DWORD GetAssociatedCurrentControlState(DWORD featureId) override;
  DWORD GetFeatureState(DWORD featureId) override;
  DWORD GetHelpID(DWORD featureId, DWORD* helpId) override;
  DWORD SetAssociatedControlState(DWORD featureId, DWORD state) override;
  DWORD SetFeatureState(DWORD featureId, DWORD state) override;
  DWORD QueryFeatureState(const DWORD* featureId, DWORD* state) override;
  DWORD GetFeatureInfo(const DWORD* featureId, _FEATURE_INFO** info) override;
  DWORD IsFeatureUserInput(const DWORD* featureId) override;
  DWORD GetFeatureStringID(DWORD featureId, DWORD* stringId) override;
  DWORD AddFeature(_FEATURE_BASIC_INFO* basicInfo) override;
  DWORD AddInfoToFeature(DWORD featureId, DWORD optionId, _TREEVIEW_FEATURE_INFO* treeViewInfo) override;
  DWORD AddInfoToFeature(DWORD featureId, _FEATURE_UI_INFO* uiInfo) override;
  DWORD AddInfoToFeature(DWORD featureId, _FEATURE_PTPC_INFO* ptInfo) override;
  DWORD IsDocumentFeatureID(DWORD featureId, DWORD* flag) override;
  DWORD IsSelectedByUser(DWORD featureId, DWORD* flag) override;
  DWORD GetFeatureRangeMax(DWORD featureId, LONG* value) override;
  DWORD GetFeatureRangeMin(DWORD featureId, LONG* value) override;
  DWORD GetFeatureUpperLimit(DWORD featureId, LONG* value) override;
  DWORD GetFeatureLowerLimit(DWORD featureId, LONG* value) override;
  DWORD IsFeaturePresent(DWORD featureId) override;
  DWORD GetStoredFeatureIDs(std::list<DWORD>* featureIds) override;
  DWORD GetFeatureSelectionDetails(DWORD featureId, DWORD* optionId, DWORD* optionState, DWORD* controlState,
                                   DWORD* selectedByUser) override;
  DWORD SetExportInProgress(DWORD value) override;
  DWORD GetExportInProgress(DWORD* value) override;
  DWORD IsSupportOption(DWORD featureId, DWORD optionId, DWORD* flag) override;

  // Options and their states.
  DWORD SetOptionBaseState(DWORD featureId, DWORD optionId, DWORD value) override;
  DWORD GetOptionCount(DWORD featureId) override;
  DWORD GetTreeViewOptionCount(DWORD featureId) override;
  DWORD SetOptionState(DWORD featureId, DWORD optionId, DWORD state, DWORD clearFlag) override;
  DWORD SetOptionString(const DWORD* featureId, const DWORD* optionId, LPCWSTR text, DWORD size) override;
  DWORD GetOptionInfo(DWORD position, DWORD featureId, DWORD* optionId, LPWSTR name, DWORD* bitmapId, DWORD* iconId,
                      DWORD* optionState) override;
  DWORD GetOptionInfo(DWORD featureId, DWORD optionId, _ZORU_OPTION* record) override;
  DWORD GetTreeViewOptionInfo(DWORD position, DWORD featureId, DWORD* optionId) override;
  DWORD GetTreeViewOptionInfo(DWORD featureId, DWORD optionId, _TREEVIEW_FEATURE_INFO* record) override;
  DWORD GetOptionIDForOptionName(DWORD featureId, LPCWSTR name, DWORD* optionId) override;
  DWORD GetOptionStateFromOptionID(DWORD featureId, DWORD optionId, DWORD* state) override;
  DWORD GetStringIDFromOptionID(DWORD featureId, DWORD optionId, DWORD* stringId) override;
  DWORD GetOptionNameFromOptionID(DWORD featureId, DWORD optionId, LPWSTR name) override;
  DWORD GetOptionCategoryForOptionID(DWORD featureId, DWORD optionId, DWORD* category) override;
  DWORD SetOptionInfo(DWORD featureId, DWORD optionId, const _ZORU_OPTION* record) override;
  DWORD AddOption(DWORD featureId, DWORD optionId, _ZORU_OPTION* record, DWORD atEnd) override;
  DWORD RemoveOption(const DWORD* featureId, const DWORD* optionId) override;
  DWORD RemoveTreeViewOption(const DWORD* featureId, const DWORD* optionId) override;
  DWORD RemoveOptions(DWORD featureId) override;
  DWORD IsOptionValidForFeature(DWORD featureId, DWORD optionId, DWORD* flag) override;
  DWORD IsOptionPresentInFeature(DWORD featureId, DWORD optionId, DWORD* flag) override;

  // Selections.
  DWORD GetCurrentSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) override;
  DWORD GetPreviousSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) override;
  DWORD GetDefaultOption(DWORD featureId, DWORD* optionId) override;
  DWORD GetUserSelectedOption(DWORD featureId) override;
  DWORD SetDefaultOption(const DWORD* featureId, const DWORD* optionId) override;
  DWORD SetCurrentSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind, DWORD userSelected,
                                 DWORD resetUser, DWORD force, DWORD allowReentry) override;
  DWORD UpdateSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind, DWORD userSelected,
                             DWORD resetUser, DWORD force, DWORD allowReentry, DWORD runConstraints) override;
  DWORD SetCurrentSelectedOptionWithoutConstraints(const DWORD* featureId, const DWORD* optionId, DWORD kind,
                                                   DWORD userSelected, DWORD resetUser, DWORD force,
                                                   DWORD allowReentry) override;
  DWORD ExecuteConstraints(DWORD featureId, DWORD argument) override;
  DWORD SetUserSelectedOption(const DWORD* featureId, const DWORD* optionId) override;
  DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) override;
  DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) override;
  DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** data) override;
  DWORD FreeData(DWORD featureId, void** data) override;

  // Journal, constraint actions and pending features.
  DWORD ExecuteConstraintOnFeature(const DWORD* featureId, const DWORD* optionId, const DWORD* actionType,
                                   const DWORD* force) override;
  ZoruJournal* GetJournal() override;
  void RemoveJournalEntry(DWORD featureId) override;
  DWORD CopyPendingList(std::list<DWORD>* featureIds) override;
  // Records a change of the feature (modes 1-4, 7, 8) and tells the controller.
  DWORD JournalUpdatedFeatureInfo(DWORD featureId, DWORD mode);

  // Conflict list: document features whose current option is marked yellow.
  DWORD ClearConflictList();
  DWORD AddToConflictList(DWORD featureId, DWORD optionId);
  DWORD RemoveFromConflictList(DWORD featureId);
  DWORD UpdateConflictList(DWORD featureId, DWORD optionId);
  const std::list<std::pair<DWORD, DWORD>>& ConflictList() const { return m_conflicts.List(); }

  // Which features' constraints marked a feature yellow.
  DWORD AddConstraintSource(DWORD sourceFeatureId, DWORD targetFeatureId);
  DWORD EnumConstraintSources(DWORD targetFeatureId, DWORD optionId, void* manager, ConstraintSourceVisitor visitor);

  // Application conditions: 1 when the current selections meet every row of the data file's FDT4318
  // table (mode 5 adds rules of its own, modes 4 and 6 never meet them), else 0.
  DWORD CheckApplicationConditions(DWORD mode);
  bool IsCollatedCopiesInDriver();
  bool IsApplicationFlag8Set();
  // The application flags stored in the controller's devmode (0 when they cannot be read).
  DWORD getAppFlagInSpoolerContext();

  static void FreeFeatureInfo(_FEATURE_INFO* info);

 private:
  // The feature's record, null when absent (or added without one).
  _FEATURE_INFO* Info(DWORD featureId);
  _FEATURE_BASIC_INFO* Basic(DWORD featureId);
  // The option's record when the option is present, else null.
  _ZORU_OPTION* PresentOption(DWORD featureId, DWORD optionId);
  bool IsValid(DWORD featureId, DWORD optionId);
  bool IsSupport(DWORD featureId, DWORD optionId);
  void ReplaceCurrent(_FEATURE_BASIC_INFO* basic, DWORD featureId, DWORD optionId);

  IZoruSnapShotOwner* m_pController = nullptr;
  CZoruJournal m_journal;
  KeyedSequence<_FEATURE_INFO> m_features;
  CZoruConflicts m_conflicts;
  CZoruConstraintActions m_constraintActions{*this};
  CZoruApplicationConditions m_applicationConditions{*this};
  DWORD m_dwExportInProgress = 0;
};
