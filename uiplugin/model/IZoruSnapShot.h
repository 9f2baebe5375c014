// The feature snapshot: the in-memory model of every feature while the driver UI is open. The
// presentation library calls it through its virtual table, so the order of the operations below
// is fixed and shared by both libraries. Status results are 0 on success.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>

#include "uiplugin/model/FeatureInfo.h"

// Feature id -> change bits (1 options or their states, 2 display or control state, 4 current
// option), iterated in ascending feature id.
using ZoruJournal = std::map<DWORD, DWORD>;

// Features are addressed by id, and their options either by option id or by position in the
// feature's sequence. A feature is added first; its UI and PrintSchema records, options and
// tree-view entries hang off it afterwards. Selections can be stored with or without a constraint
// run, and the journal gives the changed features to whoever refreshes from it. The library on the
// other side calls by table slot, so inserting, removing or reordering a virtual function here
// shifts the later slots and makes it call the wrong operation.
class IZoruSnapShot {
 public:
  virtual ~IZoruSnapShot() = default;

  [[nodiscard]] virtual DWORD SetFeatureDisplayState(DWORD featureId, DWORD value) = 0;
  [[nodiscard]] virtual DWORD SetOptionBaseState(DWORD featureId, DWORD optionId, DWORD value) = 0;
  // With no output pointer, the result is the answer itself and not a status, so 0 here does not
  // mean success. The same holds for GetFeatureState, while QueryFeatureState returns a status and
  // writes the state through its pointer.
  virtual DWORD GetAssociatedCurrentControlState(DWORD featureId) = 0;
  virtual DWORD GetFeatureState(DWORD featureId) = 0;
  [[nodiscard]] virtual DWORD GetHelpID(DWORD featureId, DWORD* helpId) = 0;
  [[nodiscard]] virtual DWORD SetAssociatedControlState(DWORD featureId, DWORD state) = 0;
  [[nodiscard]] virtual DWORD SetFeatureState(DWORD featureId, DWORD state) = 0;
  [[nodiscard]] virtual DWORD QueryFeatureState(const DWORD* featureId, DWORD* state) = 0;
  // Gives access to the feature record itself, whose pPrintTicketInfo and pUIInfo stay null until
  // attached. Check both before reading through them.
  [[nodiscard]] virtual DWORD GetFeatureInfo(const DWORD* featureId, _FEATURE_INFO** info) = 0;
  virtual DWORD IsFeatureUserInput(const DWORD* featureId) = 0;
  virtual DWORD GetOptionCount(DWORD featureId) = 0;
  virtual DWORD GetTreeViewOptionCount(DWORD featureId) = 0;
  [[nodiscard]] virtual DWORD GetCurrentSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) = 0;
  [[nodiscard]] virtual DWORD GetPreviousSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) = 0;
  [[nodiscard]] virtual DWORD GetDefaultOption(DWORD featureId, DWORD* optionId) = 0;
  virtual DWORD GetUserSelectedOption(DWORD featureId) = 0;
  [[nodiscard]] virtual DWORD SetDefaultOption(const DWORD* featureId, const DWORD* optionId) = 0;
  [[nodiscard]] virtual DWORD SetCurrentSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind,
                                                       DWORD userSelected, DWORD resetUser, DWORD force,
                                                       DWORD allowReentry) = 0;
  // Takes the arguments of SetCurrentSelectedOption plus runConstraints, which lets the caller
  // choose per call whether the constraints run. The flags are plain DWORDs in a row, so two
  // swapped ones still compile.
  [[nodiscard]] virtual DWORD UpdateSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind,
                                                   DWORD userSelected, DWORD resetUser, DWORD force, DWORD allowReentry,
                                                   DWORD runConstraints) = 0;
  [[nodiscard]] virtual DWORD SetCurrentSelectedOptionWithoutConstraints(const DWORD* featureId, const DWORD* optionId,
                                                                         DWORD kind, DWORD userSelected,
                                                                         DWORD resetUser, DWORD force,
                                                                         DWORD allowReentry) = 0;
  // The constraints themselves are run by the owner: IZoruSnapShotOwner has a matching operation
  // through which the snapshot asks for them.
  [[nodiscard]] virtual DWORD ExecuteConstraints(DWORD featureId, DWORD argument) = 0;
  [[nodiscard]] virtual DWORD SetUserSelectedOption(const DWORD* featureId, const DWORD* optionId) = 0;
  [[nodiscard]] virtual DWORD ExecuteConstraintOnFeature(const DWORD* featureId, const DWORD* optionId,
                                                         const DWORD* actionType, const DWORD* force) = 0;
  [[nodiscard]] virtual DWORD AddFeature(_FEATURE_BASIC_INFO* basicInfo) = 0;
  // The record's type picks the overload. This one also needs an option id because a feature holds
  // a sequence of tree-view entries, but just one UI and one PrintSchema record. Passing a bare
  // nullptr to the two-argument forms is ambiguous and does not compile.
  [[nodiscard]] virtual DWORD AddInfoToFeature(DWORD featureId, DWORD optionId,
                                               _TREEVIEW_FEATURE_INFO* treeViewInfo) = 0;
  [[nodiscard]] virtual DWORD AddInfoToFeature(DWORD featureId, _FEATURE_UI_INFO* uiInfo) = 0;
  [[nodiscard]] virtual DWORD AddInfoToFeature(DWORD featureId, _FEATURE_PTPC_INFO* ptInfo) = 0;
  [[nodiscard]] virtual DWORD SetOptionState(DWORD featureId, DWORD optionId, DWORD state, DWORD clearFlag) = 0;
  [[nodiscard]] virtual DWORD SetOptionString(const DWORD* featureId, const DWORD* optionId, LPCWSTR text,
                                              DWORD size) = 0;
  // Here the position comes first and the feature id second, while the overload below starts with
  // the feature id. Both are DWORDs, so swapping them compiles silently. No length is passed for
  // name, so the caller must supply a buffer large enough for the longest option name.
  [[nodiscard]] virtual DWORD GetOptionInfo(DWORD position, DWORD featureId, DWORD* optionId, LPWSTR name,
                                            DWORD* bitmapId, DWORD* iconId, DWORD* optionState) = 0;
  [[nodiscard]] virtual DWORD GetOptionInfo(DWORD featureId, DWORD optionId, _ZORU_OPTION* record) = 0;
  // Both overloads take two DWORDs and a pointer, so the pointer type alone decides whether the
  // first number is read as a position or as a feature id.
  [[nodiscard]] virtual DWORD GetTreeViewOptionInfo(DWORD position, DWORD featureId, DWORD* optionId) = 0;
  [[nodiscard]] virtual DWORD GetTreeViewOptionInfo(DWORD featureId, DWORD optionId,
                                                    _TREEVIEW_FEATURE_INFO* record) = 0;
  [[nodiscard]] virtual DWORD GetFeatureStringID(DWORD featureId, DWORD* stringId) = 0;
  [[nodiscard]] virtual DWORD GetOptionIDForOptionName(DWORD featureId, LPCWSTR name, DWORD* optionId) = 0;
  [[nodiscard]] virtual DWORD GetOptionStateFromOptionID(DWORD featureId, DWORD optionId, DWORD* state) = 0;
  [[nodiscard]] virtual DWORD GetStringIDFromOptionID(DWORD featureId, DWORD optionId, DWORD* stringId) = 0;
  [[nodiscard]] virtual DWORD GetOptionNameFromOptionID(DWORD featureId, DWORD optionId, LPWSTR name) = 0;
  [[nodiscard]] virtual DWORD GetOptionCategoryForOptionID(DWORD featureId, DWORD optionId, DWORD* category) = 0;
  [[nodiscard]] virtual DWORD SetOptionInfo(DWORD featureId, DWORD optionId, const _ZORU_OPTION* record) = 0;
  // Adding or removing options can move others to new positions. With ids 10, 20, 30 at positions
  // 0, 1, 2, removing 20 leaves 30 at position 1, so keep option ids, not positions, across such
  // calls.
  [[nodiscard]] virtual DWORD AddOption(DWORD featureId, DWORD optionId, _ZORU_OPTION* record, DWORD atEnd) = 0;
  [[nodiscard]] virtual DWORD RemoveOption(const DWORD* featureId, const DWORD* optionId) = 0;
  [[nodiscard]] virtual DWORD RemoveTreeViewOption(const DWORD* featureId, const DWORD* optionId) = 0;
  [[nodiscard]] virtual DWORD RemoveOptions(DWORD featureId) = 0;
  // The bits combine: a value of 5 means the options or their states (1) and the current option
  // (4) both changed. When walking this map and calling RemoveJournalEntry, step past an entry
  // before removing it, since erasing a map element invalidates the iterator to it.
  virtual ZoruJournal* GetJournal() = 0;
  virtual void RemoveJournalEntry(DWORD featureId) = 0;
  // The answer goes to flag and the result is a status, so a 0 result means the query worked, not
  // that the answer is no. Testing the result as a boolean reads it backwards.
  [[nodiscard]] virtual DWORD IsDocumentFeatureID(DWORD featureId, DWORD* flag) = 0;
  [[nodiscard]] virtual DWORD IsSelectedByUser(DWORD featureId, DWORD* flag) = 0;
  // Limits are signed and come back through the pointer, apart from the status, so a zero or
  // negative limit cannot be mistaken for an error code.
  [[nodiscard]] virtual DWORD GetFeatureRangeMax(DWORD featureId, LONG* value) = 0;
  [[nodiscard]] virtual DWORD GetFeatureRangeMin(DWORD featureId, LONG* value) = 0;
  [[nodiscard]] virtual DWORD GetFeatureUpperLimit(DWORD featureId, LONG* value) = 0;
  [[nodiscard]] virtual DWORD GetFeatureLowerLimit(DWORD featureId, LONG* value) = 0;
  [[nodiscard]] virtual DWORD IsOptionValidForFeature(DWORD featureId, DWORD optionId, DWORD* flag) = 0;
  // Unlike the neighbouring queries with a flag pointer, this one returns its answer directly.
  virtual DWORD IsFeaturePresent(DWORD featureId) = 0;
  [[nodiscard]] virtual DWORD IsOptionPresentInFeature(DWORD featureId, DWORD optionId, DWORD* flag) = 0;
  // The ids go into a list the caller owns, so the caller can change the snapshot while walking
  // it.
  [[nodiscard]] virtual DWORD GetStoredFeatureIDs(std::list<DWORD>* featureIds) = 0;
  [[nodiscard]] virtual DWORD GetFeatureSelectionDetails(DWORD featureId, DWORD* optionId, DWORD* optionState,
                                                         DWORD* controlState, DWORD* selectedByUser) = 0;
  [[nodiscard]] virtual DWORD SetExportInProgress(DWORD value) = 0;
  [[nodiscard]] virtual DWORD GetExportInProgress(DWORD* value) = 0;
  // This and the reverse lookup are forwarded through the owner, since only the feature objects
  // know which platform number belongs to an option id.
  [[nodiscard]] virtual DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) = 0;
  [[nodiscard]] virtual DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) = 0;
  [[nodiscard]] virtual DWORD IsSupportOption(DWORD featureId, DWORD optionId, DWORD* flag) = 0;
  // Pair with FreeData under the same feature id: the feature object that supplied the data is the
  // one that knows how to release it.
  [[nodiscard]] virtual DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** data) = 0;
  [[nodiscard]] virtual DWORD FreeData(DWORD featureId, void** data) = 0;
  [[nodiscard]] virtual DWORD CopyPendingList(std::list<DWORD>* featureIds) = 0;

  // Tells this snapshot from every other one the process has built, even one built where a freed
  // snapshot stood: features that keep state per snapshot compare this, never the address.
  [[nodiscard]] std::uint64_t Identity() const { return m_identity; }

 private:
  // Being inline, the counter needs no separate source file for its definition. Being atomic, it
  // gives two snapshots built at once on different threads different numbers.
  inline static std::atomic<std::uint64_t> s_lastIdentity{0};
  // The increment comes before the read, so the first snapshot gets 1 and the next 2. Zero is not
  // handed out, which leaves it free to mean that no snapshot has been seen yet.
  std::uint64_t m_identity = ++s_lastIdentity;
};
