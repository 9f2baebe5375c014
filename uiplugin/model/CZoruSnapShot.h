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
#include <vector>

#include "uiplugin/model/CZoruApplicationConditions.h"
#include "uiplugin/model/CZoruConflicts.h"
#include "uiplugin/model/CZoruConstraintActions.h"
#include "uiplugin/model/CZoruConstraintChoices.h"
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
  [[nodiscard]] DWORD SetFeatureDisplayState(DWORD featureId, DWORD value) override;
  DWORD GetAssociatedCurrentControlState(DWORD featureId) override;
  DWORD GetFeatureState(DWORD featureId) override;
  [[nodiscard]] DWORD GetHelpID(DWORD featureId, DWORD* helpId) override;
  [[nodiscard]] DWORD SetAssociatedControlState(DWORD featureId, DWORD state) override;
  [[nodiscard]] DWORD SetFeatureState(DWORD featureId, DWORD state) override;
  [[nodiscard]] DWORD QueryFeatureState(const DWORD* featureId, DWORD* state) override;
  [[nodiscard]] DWORD GetFeatureInfo(const DWORD* featureId, _FEATURE_INFO** info) override;
  DWORD IsFeatureUserInput(const DWORD* featureId) override;
  [[nodiscard]] DWORD GetFeatureStringID(DWORD featureId, DWORD* stringId) override;
  [[nodiscard]] DWORD AddFeature(_FEATURE_BASIC_INFO* basicInfo) override;
  [[nodiscard]] DWORD AddInfoToFeature(DWORD featureId, DWORD optionId, _TREEVIEW_FEATURE_INFO* treeViewInfo) override;
  [[nodiscard]] DWORD AddInfoToFeature(DWORD featureId, _FEATURE_UI_INFO* uiInfo) override;
  [[nodiscard]] DWORD AddInfoToFeature(DWORD featureId, _FEATURE_PTPC_INFO* ptInfo) override;
  [[nodiscard]] DWORD IsDocumentFeatureID(DWORD featureId, DWORD* flag) override;
  [[nodiscard]] DWORD IsSelectedByUser(DWORD featureId, DWORD* flag) override;
  [[nodiscard]] DWORD GetFeatureRangeMax(DWORD featureId, LONG* value) override;
  [[nodiscard]] DWORD GetFeatureRangeMin(DWORD featureId, LONG* value) override;
  [[nodiscard]] DWORD GetFeatureUpperLimit(DWORD featureId, LONG* value) override;
  [[nodiscard]] DWORD GetFeatureLowerLimit(DWORD featureId, LONG* value) override;
  DWORD IsFeaturePresent(DWORD featureId) override;
  [[nodiscard]] DWORD GetStoredFeatureIDs(std::list<DWORD>* featureIds) override;
  [[nodiscard]] DWORD GetFeatureSelectionDetails(DWORD featureId, DWORD* optionId, DWORD* optionState,
                                                 DWORD* controlState, DWORD* selectedByUser) override;
  [[nodiscard]] DWORD SetExportInProgress(DWORD value) override;
  [[nodiscard]] DWORD GetExportInProgress(DWORD* value) override;
  [[nodiscard]] DWORD IsSupportOption(DWORD featureId, DWORD optionId, DWORD* flag) override;

  // Options and their states.
  [[nodiscard]] DWORD SetOptionBaseState(DWORD featureId, DWORD optionId, DWORD value) override;
  DWORD GetOptionCount(DWORD featureId) override;
  DWORD GetTreeViewOptionCount(DWORD featureId) override;
  [[nodiscard]] DWORD SetOptionState(DWORD featureId, DWORD optionId, DWORD state, DWORD clearFlag) override;
  [[nodiscard]] DWORD SetOptionString(const DWORD* featureId, const DWORD* optionId, LPCWSTR text, DWORD size) override;
  [[nodiscard]] DWORD GetOptionInfo(DWORD position, DWORD featureId, DWORD* optionId, LPWSTR name, DWORD* bitmapId,
                                    DWORD* iconId, DWORD* optionState) override;
  [[nodiscard]] DWORD GetOptionInfo(DWORD featureId, DWORD optionId, _ZORU_OPTION* record) override;
  [[nodiscard]] DWORD GetTreeViewOptionInfo(DWORD position, DWORD featureId, DWORD* optionId) override;
  [[nodiscard]] DWORD GetTreeViewOptionInfo(DWORD featureId, DWORD optionId, _TREEVIEW_FEATURE_INFO* record) override;
  [[nodiscard]] DWORD GetOptionIDForOptionName(DWORD featureId, LPCWSTR name, DWORD* optionId) override;
  [[nodiscard]] DWORD GetOptionStateFromOptionID(DWORD featureId, DWORD optionId, DWORD* state) override;
  [[nodiscard]] DWORD GetStringIDFromOptionID(DWORD featureId, DWORD optionId, DWORD* stringId) override;
  [[nodiscard]] DWORD GetOptionNameFromOptionID(DWORD featureId, DWORD optionId, LPWSTR name) override;
  [[nodiscard]] DWORD GetOptionCategoryForOptionID(DWORD featureId, DWORD optionId, DWORD* category) override;
  [[nodiscard]] DWORD SetOptionInfo(DWORD featureId, DWORD optionId, const _ZORU_OPTION* record) override;
  [[nodiscard]] DWORD AddOption(DWORD featureId, DWORD optionId, _ZORU_OPTION* record, DWORD atEnd) override;
  [[nodiscard]] DWORD RemoveOption(const DWORD* featureId, const DWORD* optionId) override;
  [[nodiscard]] DWORD RemoveTreeViewOption(const DWORD* featureId, const DWORD* optionId) override;
  [[nodiscard]] DWORD RemoveOptions(DWORD featureId) override;
  // An option taken out of the feature with its record, now the caller's, and its position (a
  // constraint's removal, which may be undone); journal mode 2. ZORU_FAILURE when the feature does
  // not hold it.
  [[nodiscard]] DWORD TakeOption(DWORD featureId, DWORD optionId, OwnedOptionRecord& record, size_t& position);
  // A taken option put back at its position (at the end when the feature now has fewer options);
  // the record is the snapshot's once it is back. Journal mode 1.
  [[nodiscard]] DWORD PutOptionBack(DWORD featureId, DWORD optionId, OwnedOptionRecord& record, size_t position);
  // The options the constraints took out of the feature for as long as they hold, with the
  // positions they had.
  std::vector<CZoruConstraintActions::TakenOption> OptionsTakenByConstraints(DWORD featureId) const {
    return m_constraintActions.TakenOptions(featureId);
  }
  // The options the constraints' actions chose, with what ran them.
  CZoruConstraintChoices& ConstraintChoices() { return m_constraintChoices; }
  const CZoruConstraintChoices& ConstraintChoices() const { return m_constraintChoices; }
  [[nodiscard]] DWORD IsOptionValidForFeature(DWORD featureId, DWORD optionId, DWORD* flag) override;
  [[nodiscard]] DWORD IsOptionPresentInFeature(DWORD featureId, DWORD optionId, DWORD* flag) override;

  // Selections.
  [[nodiscard]] DWORD GetCurrentSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) override;
  [[nodiscard]] DWORD GetPreviousSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) override;
  [[nodiscard]] DWORD GetDefaultOption(DWORD featureId, DWORD* optionId) override;
  DWORD GetUserSelectedOption(DWORD featureId) override;
  [[nodiscard]] DWORD SetDefaultOption(const DWORD* featureId, const DWORD* optionId) override;
  [[nodiscard]] DWORD SetCurrentSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind,
                                               DWORD userSelected, DWORD resetUser, DWORD force,
                                               DWORD allowReentry) override;
  [[nodiscard]] DWORD UpdateSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind,
                                           DWORD userSelected, DWORD resetUser, DWORD force, DWORD allowReentry,
                                           DWORD runConstraints) override;
  [[nodiscard]] DWORD SetCurrentSelectedOptionWithoutConstraints(const DWORD* featureId, const DWORD* optionId,
                                                                 DWORD kind, DWORD userSelected, DWORD resetUser,
                                                                 DWORD force, DWORD allowReentry) override;
  [[nodiscard]] DWORD ExecuteConstraints(DWORD featureId, DWORD argument) override;
  [[nodiscard]] DWORD SetUserSelectedOption(const DWORD* featureId, const DWORD* optionId) override;
  [[nodiscard]] DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) override;
  [[nodiscard]] DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) override;
  [[nodiscard]] DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** data) override;
  [[nodiscard]] DWORD FreeData(DWORD featureId, void** data) override;

  // Journal, constraint actions and pending features.
  [[nodiscard]] DWORD ExecuteConstraintOnFeature(const DWORD* featureId, const DWORD* optionId, const DWORD* actionType,
                                                 const DWORD* force) override;
  ZoruJournal* GetJournal() override;
  void RemoveJournalEntry(DWORD featureId) override;
  [[nodiscard]] DWORD CopyPendingList(std::list<DWORD>* featureIds) override;
  // Records a change of the feature (modes 1-4, 7, 8) and tells the controller.
  [[nodiscard]] DWORD JournalUpdatedFeatureInfo(DWORD featureId, DWORD mode);

  // Conflict list: document features whose current option is marked yellow.
  DWORD ClearConflictList();
  [[nodiscard]] DWORD AddToConflictList(DWORD featureId, DWORD optionId);
  [[nodiscard]] DWORD RemoveFromConflictList(DWORD featureId);
  [[nodiscard]] DWORD UpdateConflictList(DWORD featureId, DWORD optionId);
  const std::list<std::pair<DWORD, DWORD>>& ConflictList() const { return m_conflicts.List(); }

  // Which features' constraints marked a feature yellow.
  DWORD AddConstraintSource(DWORD sourceFeatureId, DWORD targetFeatureId);
  [[nodiscard]] DWORD EnumConstraintSources(DWORD targetFeatureId, DWORD optionId, void* manager,
                                            ConstraintSourceVisitor visitor);

  // Application conditions: 1 when the current selections meet every row of the data file's FDT4318
  // table (mode 5 adds rules of its own, modes 4 and 6 never meet them), else 0.
  [[nodiscard]] DWORD CheckApplicationConditions(DWORD mode);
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
  CZoruConstraintChoices m_constraintChoices;
  CZoruApplicationConditions m_applicationConditions{*this};
  DWORD m_dwExportInProgress = 0;
};
