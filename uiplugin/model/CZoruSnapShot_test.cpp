/*
 * Exercises a feature snapshot through its public calls: records go in, selections and state
 * writes follow, and the results are read back both from the snapshot and from what the owner
 * object recorded (changes, constraint runs, apply list). Features come first, because options, UI
 * records and selections for a feature that is not held are mostly refused. Many checks rest on
 * ownership: added records are read afterwards through the caller's pointer or counted as open
 * local blocks. The owner's lists keep growing within a test, set-up included, so several tests
 * clear them before the part they measure. Option 1 is the usual default, and therefore the
 * starting selection.
 */
#include "uiplugin/model/CZoruSnapShot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "standin/Faults.h"
#include "SnapShotTestSupport.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using snapshottest::BasicRecord;
using snapshottest::OptionRecord;
using snapshottest::SnapShotTest;
using snapshottest::UIRecord;

class SnapShotRecordsTest : public SnapShotTest {};

TEST_F(SnapShotRecordsTest, NewFeaturesGoToTheFrontAndAddingAgainDiscardsTheOldRecord) {
  for (DWORD feature : {4114u, 4115u, 4116u}) ASSERT_EQ(snapshot.AddFeature(BasicRecord(feature, 1)), 0u);
  std::list<DWORD> stored;
  // Every feature stored per user (uiDataStore 1) lists the sequence order.
  for (DWORD feature : {4114u, 4115u, 4116u}) {
    // The pointer handed back leads to the record the snapshot itself holds, not to a copy, so the
    // write to dwUiDataStore below changes what GetStoredFeatureIDs finds.
    _FEATURE_INFO* info = nullptr;
    ASSERT_EQ(snapshot.GetFeatureInfo(&feature, &info), 0u);
    info->pBasicInfo->dwUiDataStore = 1;
  }
  EXPECT_EQ(snapshot.GetStoredFeatureIDs(&stored), 3u);
  EXPECT_EQ(stored, (std::list<DWORD>{4116, 4115, 4114}));

  AddFeature(4114, 1, {1, 2, 3});
  // The three options belong to the old record. Adding 4114 again replaces the whole record, so
  // the count falls from 3 to 0 instead of carrying over.
  EXPECT_EQ(snapshot.GetOptionCount(4114), 3u);
  ASSERT_EQ(snapshot.AddFeature(BasicRecord(4114, 1)), 0u);
  EXPECT_EQ(snapshot.GetOptionCount(4114), 0u);
}

// A record handed to the snapshot is the snapshot's: when an allocation fails before the snapshot
// holds it, the record is freed.
TEST_F(SnapShotRecordsTest, ARecordWhoseAdditionRunsOutOfMemoryIsFreed) {
  // The option case needs a feature to hold its options. Without 4114, AddOption would be refused
  // before reaching the allocations under test.
  AddFeature(4114, 1, {1});
  // Each addition a new id; the record itself is the call's first allocation.
  const struct {
    const char* name;
    std::function<DWORD(DWORD id)> add;
    std::function<bool(DWORD id)> held;
  } cases[] = {
      {"a feature", [this](DWORD id) { return snapshot.AddFeature(BasicRecord(id, 1)); },
       [this](DWORD id) { return snapshot.IsFeaturePresent(id) != 0; }},
      {"an option", [this](DWORD id) { return snapshot.AddOption(4114, id, OptionRecord(4114, u"Option"), 1); },
       [this](DWORD id) {
         DWORD present = 0;
         return snapshot.IsOptionPresentInFeature(4114, id, &present) == ZORU_SUCCESS && present != 0;
       }},
  };
  for (const auto& c : cases) {
    bool fired = true;
    // Walks the failure through every allocation of one addition. The loop ends on the first pass
    // where the armed fault does not fire: if an addition made four allocations, passes 2, 3 and 4
    // would fail and pass 5 would run undisturbed and finish the loop.
    for (DWORD nth = 2; fired; ++nth) {
      SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(nth) + " fails");
      // A fresh id for each pass, 5002 for the first. An earlier pass may have left its record
      // held, and reusing that id would replace a record instead of adding one, which would spoil
      // the block count.
      const DWORD id = 5000 + nth;
      // Counted before the record is built, so the record itself shows up in the difference.
      const standin::OpenCounts before = standin::CountOpen();
      standin::ArmFault(standin::FaultKind::kAllocation, nth);
      bool outOfMemory = false;
      try {
        EXPECT_EQ(c.add(id), 0u);
      } catch (const std::bad_alloc&) {
        outOfMemory = true;
      }
      fired = standin::FaultFired();
      // Disarmed before the checks: on the last pass the fault has not fired yet, and an
      // allocation made while checking could still set it off.
      standin::DisarmFault();
      // Out of memory after the snapshot took the record leaves it held.
      const bool held = c.held(id);
      // A record may be missing afterwards only if the caller was told through bad_alloc; a normal
      // return has to mean that it is held.
      EXPECT_TRUE(held || outOfMemory);
      // A held record accounts for exactly one more local block. Otherwise the difference must be
      // empty, which shows that the failed addition released the record it was given.
      EXPECT_EQ(standin::CountOpen().DifferenceFrom(before), held ? "local blocks +1" : "");
    }
  }
}

// An option added again under its id takes the held one's place. Out of memory on the way holds
// one of the two records (the option present) or, when the new one could not be placed after the
// old one went, neither: never both, never the new one lost while the old stays.
TEST_F(SnapShotRecordsTest, AnOptionReplacedWhileMemoryRunsOutHoldsOneRecordAtMost) {
  AddFeature(4114, 1, {1});
  bool fired = true;
  // Starts at 1, unlike the test above, because the new record is built before the fault is armed,
  // so the first counted allocation already belongs to AddOption.
  for (DWORD nth = 1; fired; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth) + " fails");
    const DWORD id = 6000;
    // Restores the starting point on each pass, since the previous pass may have left the option
    // missing or holding the new record.
    ASSERT_EQ(snapshot.AddOption(4114, id, OptionRecord(4114, u"Old"), 1), 0u);
    // Taken while the old record is held and before the new one exists. If one of the two
    // survives, one block was added and one freed, so the difference is empty; if neither does,
    // both are freed and the count is one below this point.
    const standin::OpenCounts before = standin::CountOpen();
    _ZORU_OPTION* record = OptionRecord(4114, u"New");
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    try {
      static_cast<void>(snapshot.AddOption(4114, id, record, 1));  // what is held is what counts
    } catch (const std::bad_alloc&) {
    }
    fired = standin::FaultFired();
    standin::DisarmFault();
    DWORD present = 0;
    EXPECT_EQ(snapshot.IsOptionPresentInFeature(4114, id, &present), ZORU_SUCCESS);
    EXPECT_EQ(standin::CountOpen().DifferenceFrom(before), present != 0 ? "" : "local blocks -1");
  }
}

TEST_F(SnapShotRecordsTest, AddingAFeatureMakesTheCurrentOptionPreviousAndTheDefaultCurrent) {
  _FEATURE_BASIC_INFO* basic = BasicRecord(4115, 3);
  // A current option of 7 in the incoming record moves to previous, and the default 3 becomes
  // current. The caller's pointer shows both changes because the snapshot keeps this very record.
  basic->dwCurrentOption = 7;
  ASSERT_EQ(snapshot.AddFeature(basic), 0u);
  EXPECT_EQ(basic->dwPreviousOption, 7u);
  EXPECT_EQ(basic->dwCurrentOption, 3u);
  EXPECT_EQ(snapshot.AddFeature(nullptr), ZORU_FAILURE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

// Ownership after a refusal depends on the overload. A caller must not free the record after the
// two-argument form fails, which would free it twice, but must free it after the form that also
// takes an option id, or it leaks.
TEST_F(SnapShotRecordsTest, RecordsOfAFeatureNotHeldAreRefused) {
  // The UI and PrintSchema records are freed (a leak checker sees it), the tree-view record stays
  // the caller's.
  EXPECT_EQ(snapshot.AddInfoToFeature(4114, UIRecord(4114)), ZORU_FAILURE);
  auto* names = static_cast<_FEATURE_PTPC_INFO*>(LocalAlloc(LPTR, sizeof(_FEATURE_PTPC_INFO)));
  EXPECT_EQ(snapshot.AddInfoToFeature(4114, names), ZORU_FAILURE);
  auto* treeView = static_cast<_TREEVIEW_FEATURE_INFO*>(LocalAlloc(LPTR, sizeof(_TREEVIEW_FEATURE_INFO)));
  EXPECT_EQ(snapshot.AddInfoToFeature(4114, 5, treeView), ZORU_FAILURE);
  LocalFree(treeView);
}

TEST_F(SnapShotRecordsTest, TreeViewOptionsAreHeldInTheReverseOfTheirAdding) {
  AddFeature(4116, 1, {1, 2});
  for (DWORD option : {10u, 11u, 12u}) {
    auto* record = static_cast<_TREEVIEW_FEATURE_INFO*>(LocalAlloc(LPTR, sizeof(_TREEVIEW_FEATURE_INFO)));
    record->dwOptionID = option;
    ASSERT_EQ(snapshot.AddInfoToFeature(4116, option, record), 0u);
  }
  std::vector<DWORD> order;
  for (DWORD position = 0; position < snapshot.GetTreeViewOptionCount(4116); ++position) {
    DWORD id = 0;
    // Two overloads differ in argument order: this one takes the position first and the feature
    // second, while the one filling a record takes the feature first and the option id second. All
    // of these are DWORDs, so only the type of the last argument tells the calls apart.
    ASSERT_EQ(snapshot.GetTreeViewOptionInfo(position, 4116, &id), 0u);
    order.push_back(id);
  }
  EXPECT_EQ(order, (std::vector<DWORD>{12, 11, 10}));
  DWORD id = 0;
  // Positions count from zero, so with three options held, 3 is the first one past the end.
  EXPECT_EQ(snapshot.GetTreeViewOptionInfo(3, 4116, &id), ZORU_FAILURE);
  _TREEVIEW_FEATURE_INFO record{};
  EXPECT_EQ(snapshot.GetTreeViewOptionInfo(4116, 11, &record), 0u);
  EXPECT_EQ(record.dwOptionID, 11u);
}

// The same call answers differently at three stages. For a feature not held, two setters return 0
// without doing anything and the display state fails; once held without a UI record, the control
// and display setters report ZORU_FEATURE_NOT_FOUND; with a UI record the control state is stored
// and reads back.
TEST_F(SnapShotRecordsTest, StateSettersOfAnAbsentFeatureAreQuietAndOfAFeatureWithoutUiRecordFail) {
  EXPECT_EQ(snapshot.SetAssociatedControlState(4118, 2), 0u);
  EXPECT_EQ(snapshot.SetFeatureState(4118, 2), 0u);
  EXPECT_EQ(snapshot.SetFeatureDisplayState(4118, 2), ZORU_FAILURE);
  DWORD feature = 4118;
  DWORD state = 0;
  EXPECT_EQ(snapshot.QueryFeatureState(&feature, &state), ZORU_FEATURE_NOT_FOUND);

  ASSERT_EQ(snapshot.AddFeature(BasicRecord(4118, 1)), 0u);
  EXPECT_EQ(snapshot.SetAssociatedControlState(4118, 2), ZORU_FEATURE_NOT_FOUND);
  EXPECT_EQ(snapshot.SetFeatureDisplayState(4118, 2), ZORU_FEATURE_NOT_FOUND);
  EXPECT_EQ(snapshot.GetAssociatedCurrentControlState(4118), 0u);
  ASSERT_EQ(snapshot.AddInfoToFeature(4118, UIRecord(4118)), 0u);
  EXPECT_EQ(snapshot.SetAssociatedControlState(4118, 2), 0u);
  EXPECT_EQ(snapshot.GetAssociatedCurrentControlState(4118), 2u);
  EXPECT_EQ(snapshot.SetFeatureState(4118, 0), 0u);
  EXPECT_EQ(snapshot.QueryFeatureState(&feature, &state), 0u);
  EXPECT_EQ(state, 0u);
}

TEST_F(SnapShotRecordsTest, DocumentFeatureAndSupportOptionTables) {
  struct Case {
    DWORD feature;
    DWORD option;
    DWORD document;
    DWORD support;
  };
  // The cases sit on the edges of the document ids: 4112 is out and 4113 in, 4372 in and 4373 out,
  // 5950 in and 5951 out. The support option depends on the feature as well: 99999 counts for 4114
  // but not for 4116, and 254 the other way round.
  for (const Case& c : {Case{4112, 1, 0, 0}, Case{4113, 1, 1, 0}, Case{4372, 1, 1, 0}, Case{4373, 1, 0, 0},
                        Case{5940, 1, 1, 0}, Case{5950, 1, 1, 0}, Case{5951, 1, 0, 0}, Case{4114, 99999, 1, 1},
                        Case{4116, 254, 1, 1}, Case{4116, 99999, 1, 0}, Case{4114, 254, 1, 0}}) {
    // Neither answer is ever 7, so a call that returns 0 without writing the flag is noticed.
    DWORD flag = 7;
    EXPECT_EQ(snapshot.IsDocumentFeatureID(c.feature, &flag), 0u);
    EXPECT_EQ(flag, c.document) << c.feature;
    EXPECT_EQ(snapshot.IsSupportOption(c.feature, c.option, &flag), 0u);
    EXPECT_EQ(flag, c.support) << c.feature << "/" << c.option;
  }
}

class ConflictListTest : public SnapShotTest {};

TEST_F(ConflictListTest, OneEntryPerDocumentFeature) {
  EXPECT_EQ(snapshot.AddToConflictList(4114, 5), 0u);
  // A second entry for the same feature is accepted with 0 but changes nothing: the list keeps
  // option 5, not 9.
  EXPECT_EQ(snapshot.AddToConflictList(4114, 9), 0u);
  ASSERT_EQ(snapshot.ConflictList().size(), 1u);
  EXPECT_EQ(snapshot.ConflictList().front(), std::make_pair(4114u, 5u));
  // 6079 is not a document feature id, so adding and removing it are both refused. This differs
  // from removing a document feature that has no entry, which reports ZORU_ENTRY_NOT_FOUND.
  EXPECT_EQ(snapshot.AddToConflictList(6079, 1), ZORU_FAILURE);
  EXPECT_EQ(snapshot.RemoveFromConflictList(4114), 0u);
  EXPECT_EQ(snapshot.RemoveFromConflictList(4114), ZORU_ENTRY_NOT_FOUND);
  EXPECT_EQ(snapshot.RemoveFromConflictList(6079), ZORU_FAILURE);
  EXPECT_EQ(snapshot.AddToConflictList(4115, 1), 0u);
  // The list is empty afterwards although the call answers ZORU_FAILURE, so a caller has to look
  // at the list and not at the return value.
  EXPECT_EQ(snapshot.ClearConflictList(), ZORU_FAILURE);
  EXPECT_TRUE(snapshot.ConflictList().empty());
}

TEST_F(ConflictListTest, ASelectedYellowOptionEntersTheListAndLeavesItWhenEnabled) {
  AddFeature(4116, 1, {1, 2});
  // Option 1 is the current one, which is why marking it with state 4 creates an entry. Option 2
  // is not selected, so the update for it below is refused.
  ASSERT_EQ(snapshot.SetOptionState(4116, 1, 4, 0), 0u);
  ASSERT_EQ(snapshot.ConflictList().size(), 1u);
  EXPECT_EQ(snapshot.UpdateConflictList(4116, 2), ZORU_FAILURE);  // 2 is not current
  // Going straight from 4 to 2 removes the entry even with the clear flag at 0. After a spell in
  // state 3 or 5 the same write behaves differently, as the option state test below shows.
  ASSERT_EQ(snapshot.SetOptionState(4116, 1, 2, 0), 0u);
  EXPECT_TRUE(snapshot.ConflictList().empty());
}

// One call of the enumeration callback, with its arguments in the order they arrive.
struct SourceVisit {
  DWORD target;
  DWORD option;
  DWORD source;
};

// The manager pointer is the third argument of EnumConstraintSources passed through unchanged, so
// the caller must hand in the address of a vector of SourceVisit; the cast cannot check this.
DWORD RecordSource(void* manager, DWORD target, DWORD option, DWORD source) {
  static_cast<std::vector<SourceVisit>*>(manager)->push_back({target, option, source});
  return 0;
}

TEST_F(ConflictListTest, ConstraintSourcesAreVisitedInOrderForAYellowOptionOnly) {
  AddFeature(4116, 1, {1, 2});
  // The source comes first and the target second. The three additions leave two sources, since the
  // repeated 4115 counts once, and they are visited by ascending id: 4114 before 4115, although it
  // was added last.
  snapshot.AddConstraintSource(4115, 4116);
  snapshot.AddConstraintSource(4115, 4116);
  snapshot.AddConstraintSource(4114, 4116);
  std::vector<SourceVisit> visits;
  // An option that is not yellow yields 0 and no visits, so a return of 0 does not tell the caller
  // that a source was found.
  EXPECT_EQ(snapshot.EnumConstraintSources(4116, 2, &visits, RecordSource), 0u);
  EXPECT_TRUE(visits.empty());
  ASSERT_EQ(snapshot.SetOptionState(4116, 2, 4, 0), 0u);
  EXPECT_EQ(snapshot.EnumConstraintSources(4116, 2, &visits, RecordSource), 0u);
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[0].source, 4114u);
  EXPECT_EQ(visits[1].source, 4115u);
  EXPECT_EQ(snapshot.EnumConstraintSources(4117, 2, &visits, RecordSource), ZORU_ENTRY_NOT_FOUND);
}

class SelectionTest : public SnapShotTest {
 protected:
  void SetUp() override {
    SnapShotTest::SetUp();
    AddFeature(4115, 1, {1, 2, 3});
  }
  // Gives access to the held record itself, so tests can read fields the snapshot has just changed
  // and also write them. The feature must be held: a failed lookup is only reported by EXPECT_EQ,
  // and info would still be null when it is dereferenced.
  _FEATURE_BASIC_INFO* Basic(DWORD feature) {
    _FEATURE_INFO* info = nullptr;
    EXPECT_EQ(snapshot.GetFeatureInfo(&feature, &info), 0u);
    return info->pBasicInfo;
  }
};

TEST_F(SelectionTest, AnOptionThatIsNotValidSelectsTheDefault) {
  ASSERT_EQ(Select(4115, 2), 0u);
  // The error does not mean that nothing happened: the selection moves from 2 to the default 1,
  // and 2 becomes the previous option.
  EXPECT_EQ(Select(4115, 9), ZORU_OPTION_NOT_VALID);
  EXPECT_EQ(Current(4115), 1u);
  EXPECT_EQ(Basic(4115)->dwPreviousOption, 2u);
}

TEST_F(SelectionTest, KindsHiddenAndDisabledSelectNothing) {
  // With these two kinds a valid option returns 0 yet neither becomes current nor changes state,
  // while an invalid one is still reported. Validity is therefore checked for these kinds too.
  for (DWORD kind : {3u, 5u}) {
    EXPECT_EQ(Select(4115, 2, kind), 0u);
    EXPECT_EQ(Select(4115, 9, kind), ZORU_OPTION_NOT_VALID);
    EXPECT_EQ(Current(4115), 1u);
    EXPECT_EQ(State(4115, 2), 2u);
  }
  for (const auto& change : owner.changes) EXPECT_NE(change.second, 7u);
}

TEST_F(SelectionTest, WithoutForceOnlyAHiddenOrDisabledCurrentOptionIsReplaced) {
  EXPECT_EQ(Select(4115, 2, 2, 0), 0u);
  EXPECT_EQ(Current(4115), 1u);
  for (DWORD unavailable : {3u, 5u}) {
    ASSERT_EQ(snapshot.SetOptionState(4115, Current(4115), unavailable, 0), 0u);
    const DWORD before = Current(4115);
    // Picks an option that is neither current nor made unavailable by an earlier pass. The first
    // pass hides option 1 and moves to 2; the second disables 2 and moves to 3, because 1 is still
    // hidden.
    const DWORD next = before == 2 ? 3 : 2;
    EXPECT_EQ(Select(4115, next, 2, 0), 0u);
    EXPECT_EQ(Current(4115), next);
    EXPECT_EQ(Basic(4115)->dwPreviousOption, before);
  }
}

TEST_F(SelectionTest, TheFirstSelectionOfADocumentFeatureRunsConstraintsLaterOnlyAChangeDoes) {
  ASSERT_EQ(Select(4115, 1), 0u);  // same option, first change
  ASSERT_EQ(Select(4115, 1), 0u);  // same option again
  ASSERT_EQ(Select(4115, 2), 0u);  // a change
  // Two runs for three selections: the first because the feature had not been selected before,
  // although option 1 was already current, and the third because 1 changed to 2. The repeated 1 in
  // between runs nothing.
  EXPECT_EQ(owner.constraintRuns, (std::vector<DWORD>{4115, 4115}));
  // The option passed is the record's own default, 1, while 2 is current. This is a real change
  // that would run constraints through the ordinary call, so the unchanged run count comes from
  // the method and not from a repeated option.
  ASSERT_EQ(snapshot.SetCurrentSelectedOptionWithoutConstraints(&Basic(4115)->dwFeatureID,
                                                                &Basic(4115)->dwDefaultOption, 2, 0, 0, 1, 0),
            0u);
  EXPECT_EQ(owner.constraintRuns.size(), 2u);
  // Four entries for four selections: the apply list also takes the repeated option and the
  // selection made without constraints.
  EXPECT_EQ(owner.applyList.size(), 4u);
}

TEST_F(SelectionTest, TheNotifyingFeatureIsNotSelectedAgainExceptUpdateNowAndQuickSet) {
  owner.notifying = 4115;
  // Skipping the selection is not an error: the call returns 0 while option 1 stays current, so
  // callers that need the change have to read the current option.
  EXPECT_EQ(Select(4115, 2), 0u);
  EXPECT_EQ(Current(4115), 1u);
  EXPECT_EQ(Select(4115, 2, 2, 1, 1), 0u);  // re-entry allowed
  EXPECT_EQ(Current(4115), 2u);

  for (DWORD feature : {4185u, 4328u}) {
    AddFeature(feature, 1, {1, 2});
    owner.notifying = feature;
    // Selecting 4185 leaves a constraint run behind, which would break the check for 4328, where
    // the list has to be empty.
    owner.constraintRuns.clear();
    EXPECT_EQ(Select(feature, 2), 0u);
    EXPECT_EQ(Current(feature), 2u);
    // While the QuickSet feature notifies, selections run no constraints.
    EXPECT_EQ(owner.constraintRuns.empty(), feature == 4328u);
  }
}

TEST_F(SelectionTest, TheSupportOptionIsNeverPreviousAndNeverEntersTheApplyList) {
  AddFeature(4114, 1, {1, 2, 99999});
  ASSERT_EQ(Select(4114, 2), 0u);
  owner.applyList.clear();
  // Previous goes from 1 to 2 as the support option becomes current. Leaving it for option 1 would
  // normally make 99999 previous, but 2 is kept, so returning to the previous option never lands
  // on the support option.
  ASSERT_EQ(Select(4114, 99999), 0u);
  EXPECT_TRUE(owner.applyList.empty());
  EXPECT_EQ(Basic(4114)->dwPreviousOption, 2u);
  ASSERT_EQ(Select(4114, 1), 0u);
  EXPECT_EQ(Basic(4114)->dwPreviousOption, 2u);
  EXPECT_EQ(owner.applyList, (std::vector<std::pair<DWORD, DWORD>>{{4114, 1}}));
}

TEST_F(SelectionTest, UserSelectionNeedsAChangeOrTheReselectFlag) {
  DWORD feature = 4115;
  DWORD option = 1;
  // Option 1 is already current and its record carries no re-select flag, so there is nothing to
  // store and the call fails.
  EXPECT_EQ(snapshot.SetUserSelectedOption(&feature, &option), ZORU_FAILURE);
  option = 3;
  EXPECT_EQ(snapshot.SetUserSelectedOption(&feature, &option), 0u);
  EXPECT_EQ(Current(4115), 3u);
  EXPECT_EQ(Basic(4115)->dwSelectedByUser, 1u);
  EXPECT_EQ(snapshot.GetUserSelectedOption(4115), 3u);
  EXPECT_TRUE(owner.constraintRuns.empty());
  // The re-select flag lets the current option be stored again.
  _ZORU_OPTION record = Option(4115, 3);
  // The record is a copy, so the flag takes effect only once SetOptionInfo has written it back.
  record.dwReselect = 1;
  ASSERT_EQ(snapshot.SetOptionInfo(4115, 3, &record), 0u);
  EXPECT_EQ(snapshot.SetUserSelectedOption(&feature, &option), 0u);
  DWORD selected = 0;
  EXPECT_EQ(snapshot.IsSelectedByUser(0, &selected), 0u);
  EXPECT_EQ(selected, 1u);
}

TEST_F(SelectionTest, UserSelectedOptionIsKeptAndReset) {
  DWORD feature = 4115;
  DWORD option = 2;
  // The fourth argument, 1 here, stores the option as the user's. In the second call the fifth
  // argument is 1 instead, which clears the stored option to 0, meaning none, and the
  // selected-by-user mark with it.
  ASSERT_EQ(snapshot.SetCurrentSelectedOption(&feature, &option, 2, 1, 0, 1, 0), 0u);
  EXPECT_EQ(snapshot.GetUserSelectedOption(4115), 2u);
  option = 3;
  ASSERT_EQ(snapshot.SetCurrentSelectedOption(&feature, &option, 2, 0, 1, 1, 0), 0u);
  EXPECT_EQ(snapshot.GetUserSelectedOption(4115), 0u);
  EXPECT_EQ(Basic(4115)->dwSelectedByUser, 0u);
}

TEST_F(SelectionTest, AUserInputValueIsCurrentAndGetsAnEmptyOptionEntry) {
  AddFeature(4131, 100, {100}, 1);
  // 250 is not among the options, yet it is accepted instead of falling back to the default 100 as
  // an unknown option does for 4115.
  ASSERT_EQ(Select(4131, 250), 0u);
  EXPECT_EQ(Current(4131), 250u);
  EXPECT_EQ(snapshot.GetOptionCount(4131), 2u);
  DWORD id = 0;
  // Position 1 lies within the count of 2, but the entry for the typed value has no record, so
  // reading it fails. Code that walks positions up to the count must expect this.
  EXPECT_EQ(snapshot.GetOptionInfo(1, 4131, &id, nullptr, nullptr, nullptr, nullptr), ZORU_FAILURE);
}

TEST_F(SelectionTest, AFeatureThatTakesNoPartIgnoresSelections) {
  Basic(4115)->dwFeatureState = 0;
  EXPECT_EQ(Select(4115, 2), 0u);
  EXPECT_EQ(Current(4115), 1u);
}

TEST_F(SelectionTest, DefaultOptionMustBeValid) {
  DWORD feature = 4115;
  DWORD option = 3;
  EXPECT_EQ(snapshot.SetDefaultOption(&feature, &option), 0u);
  DWORD defaultOption = 0;
  EXPECT_EQ(snapshot.GetDefaultOption(4115, &defaultOption), 0u);
  EXPECT_EQ(defaultOption, 3u);
  option = 8;
  EXPECT_EQ(snapshot.SetDefaultOption(&feature, &option), ZORU_OPTION_NOT_VALID);
  feature = 4999;
  // An unknown option and an unknown feature give different errors: ZORU_OPTION_NOT_VALID needs a
  // held feature, while 4999 is not held and gets the plain failure.
  EXPECT_EQ(snapshot.SetDefaultOption(&feature, &option), ZORU_FAILURE);
}

TEST_F(SelectionTest, PreviousOptionNeedsItsRecord) {
  DWORD previous = 0;
  DWORD userValue = 0;
  EXPECT_EQ(snapshot.GetPreviousSelectedOption(4115, &previous, &userValue), ZORU_FAILURE);
  ASSERT_EQ(Select(4115, 2), 0u);
  EXPECT_EQ(snapshot.GetPreviousSelectedOption(4115, &previous, &userValue), 0u);
  EXPECT_EQ(previous, 1u);
  // A feature that is not held also returns 0, so success alone does not show that a previous
  // option was found.
  EXPECT_EQ(snapshot.GetPreviousSelectedOption(4999, &previous, &userValue), 0u);
}

class OptionStateTest : public SnapShotTest {
 protected:
  void SetUp() override {
    SnapShotTest::SetUp();
    AddFeature(4116, 1, {1, 2});
  }
  DWORD Flag(DWORD option) { return Option(4116, option).dwConstraintFlag; }
};

TEST_F(OptionStateTest, AYellowMarkingWaitsWhileTheOptionIsHiddenOrDisabled) {
  struct Step {
    DWORD state;
    DWORD clearFlag;
    DWORD expectedState;
    DWORD expectedFlag;
  };
  // From state 4: hidden keeps the flag, enabled brings the marking back, clearing ends it.
  for (const Step& step : {Step{4, 0, 4, 1}, Step{3, 0, 3, 1}, Step{2, 0, 4, 1}, Step{5, 0, 5, 1}, Step{2, 1, 2, 0},
                           Step{3, 0, 3, 0}, Step{4, 0, 3, 1}, Step{8, 0, 4, 1}}) {
    ASSERT_EQ(snapshot.SetOptionState(4116, 2, step.state, step.clearFlag), 0u);
    EXPECT_EQ(State(4116, 2), step.expectedState) << step.state;
    EXPECT_EQ(Flag(2), step.expectedFlag) << step.state;
  }
}

TEST_F(OptionStateTest, StateWritesAreJournalledAndCertainPairsRerunConstraints) {
  ASSERT_EQ(snapshot.SetOptionState(4116, 2, 5, 0), 0u);
  ASSERT_EQ(snapshot.SetOptionState(4116, 2, 2, 0), 0u);
  // The first two entries were left by SetUp when it added the feature and its options; the two
  // state writes add 4 for state 5 and 8 for state 2. Neither runs constraints for 4116, whereas
  // hiding option 5 of 4115 does.
  EXPECT_EQ(owner.changes, (std::vector<std::pair<DWORD, DWORD>>{{4116, 1}, {4116, 1}, {4116, 4}, {4116, 8}}));
  EXPECT_TRUE(owner.constraintRuns.empty());
  AddFeature(4115, 1, {1, 5});
  ASSERT_EQ(snapshot.SetOptionState(4115, 5, 3, 0), 0u);
  EXPECT_EQ(owner.constraintRuns, (std::vector<DWORD>{4115}));
  ASSERT_EQ(snapshot.SetOptionState(4115, 5, 3, 0), 0u);  // no change: no run
  EXPECT_EQ(owner.constraintRuns.size(), 1u);
  // An option that does not exist is passed over with 0; only a feature that is not held makes the
  // call fail.
  EXPECT_EQ(snapshot.SetOptionState(4116, 77, 3, 0), 0u);
  EXPECT_EQ(snapshot.SetOptionState(4999, 1, 3, 0), ZORU_FAILURE);
}

class OptionRecordsTest : public SnapShotTest {};

TEST_F(OptionRecordsTest, AddingAnOptionIdAgainReplacesItAtTheFrontOrTheEnd) {
  AddFeature(4114, 1, {1, 2, 3});
  EXPECT_EQ(OptionIds(4114), (std::vector<DWORD>{1, 2, 3}));
  // The last argument chooses the end of the list, 0 for the front and 1 for the back. The
  // replaced option does not keep its old place: 2 moves ahead of 1, and later 1 moves behind 3.
  ASSERT_EQ(snapshot.AddOption(4114, 2, OptionRecord(4114, u"Two again"), 0), 0u);
  EXPECT_EQ(OptionIds(4114), (std::vector<DWORD>{2, 1, 3}));
  ASSERT_EQ(snapshot.AddOption(4114, 1, OptionRecord(4114, u"One again"), 1), 0u);
  EXPECT_EQ(OptionIds(4114), (std::vector<DWORD>{2, 3, 1}));
  WCHAR name[MAX_PATH] = {};
  ASSERT_EQ(snapshot.GetOptionNameFromOptionID(4114, 1, name), 0u);
  EXPECT_EQ(std::u16string(name), u"One again");
  EXPECT_EQ(snapshot.AddOption(4999, 1, OptionRecord(4999, u"Lost"), 0), ZORU_FAILURE);
}

TEST_F(OptionRecordsTest, AnOptionWithoutRecordReadsAsTheDefaultOption) {
  AddFeature(4114, 2, {1, 2});
  EXPECT_EQ(std::u16string(Option(4114, 7).wchDisplayName), u"Option 2");
  DWORD feature = 4114;
  DWORD option = 2;
  // With the default option 2 gone there is no record left to stand in for option 7. Option 1 is
  // still held but is not used instead.
  ASSERT_EQ(snapshot.RemoveOption(&feature, &option), 0u);
  _ZORU_OPTION record{};
  EXPECT_EQ(snapshot.GetOptionInfo(4114, 7, &record), ZORU_FAILURE);
  EXPECT_EQ(snapshot.GetOptionInfo(4114, 7, nullptr), ZORU_FAILURE);
}

TEST_F(OptionRecordsTest, APositionPastTheEndIsAFailureNotAnException) {
  AddFeature(4114, 1, {1});
  DWORD id = 0;
  WCHAR name[MAX_PATH] = {};
  EXPECT_EQ(snapshot.GetOptionInfo(1, 4114, &id, name, nullptr, nullptr, nullptr), ZORU_FAILURE);
  EXPECT_EQ(snapshot.GetOptionInfo(0xFFFFFFFF, 4114, &id, name, nullptr, nullptr, nullptr), ZORU_FAILURE);
  // Outputs the caller does not need may be null.
  EXPECT_EQ(snapshot.GetOptionInfo(0, 4114, &id, name, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(std::u16string(name), u"Option 1");
}

TEST_F(OptionRecordsTest, OptionStringIsBoundedByTheDisplayName) {
  AddFeature(4114, 1, {1});
  const std::u16string longText(400, u'x');
  DWORD feature = 4114;
  DWORD option = 1;
  // The stated length of 1000 exceeds both the text and the field. The field has room for
  // MAX_PATH, 260 characters, so 259 are kept plus the terminator, and wchOptionName right behind
  // it keeps its text.
  ASSERT_EQ(snapshot.SetOptionString(&feature, &option, longText.c_str(), 1000), 0u);
  _ZORU_OPTION record = Option(4114, 1);
  EXPECT_EQ(std::u16string(record.wchDisplayName), std::u16string(259, u'x'));
  EXPECT_EQ(record.wchOptionName[0], u'O');  // the next field is untouched
  // The length includes the terminator: 6 leaves room for five characters, "Plott".
  ASSERT_EQ(snapshot.SetOptionString(&feature, &option, u"Plotter paper", 6), 0u);
  EXPECT_EQ(std::u16string(Option(4114, 1).wchDisplayName), u"Plott");
  EXPECT_EQ(snapshot.SetOptionString(&feature, &option, nullptr, 6), ZORU_FAILURE);
  EXPECT_EQ(snapshot.SetOptionString(&feature, &option, u"x", 0), ZORU_FAILURE);
  option = 9;
  EXPECT_EQ(snapshot.SetOptionString(&feature, &option, u"x", 2), ZORU_FAILURE);
}

TEST_F(OptionRecordsTest, CopiesOfARecordShareItsCustomDataWithoutFreeingItTwice) {
  AddFeature(4132, 1, {});
  _ZORU_OPTION* record = OptionRecord(4132, u"Message");
  record->pCustomData = AllocateOptionCustomData(64);
  // Fourteen characters and the terminator, two bytes each, make 30 bytes.
  std::memcpy(record->pCustomData, u"A long message", 30);
  ASSERT_EQ(snapshot.AddOption(4132, 1, record, 0), 0u);
  // A copy added again under its own id (as the recently-used list moves options).
  for (int round = 0; round < 2; ++round) {
    auto* copy = static_cast<_ZORU_OPTION*>(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
    // The copy points to the same custom data block as the held record. Adding it replaces that
    // record, whose release must leave the block alone because the copy still uses it. The second
    // round repeats this with a held record that was itself such a copy.
    ASSERT_EQ(snapshot.GetOptionInfo(4132, 1, copy), 0u);
    ASSERT_EQ(snapshot.AddOption(4132, 1, copy, 1), 0u);
  }
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(Option(4132, 1).pCustomData)), u"A long message");
  // A record with a block of its own replaces the stored block.
  _ZORU_OPTION replacement = Option(4132, 1);
  replacement.pCustomData = AllocateOptionCustomData(8);
  ASSERT_EQ(snapshot.SetOptionInfo(4132, 1, &replacement), 0u);
  // The same block is handed in again, now already held. Replacing it with itself must not free
  // it, or the record would point to released memory.
  ASSERT_EQ(snapshot.SetOptionInfo(4132, 1, &replacement), 0u);
}

TEST_F(OptionRecordsTest, NamesAreFoundWithoutCaseAndStatesCategoriesAndStringIdsByOption) {
  // The default 257 gets no option record, so no default stands behind the failing lookups of
  // unknown names and ids below.
  AddFeature(4117, 257, {});
  _ZORU_OPTION* roll = OptionRecord(4117, u"Roll 1");
  roll->dwCategory = 3;
  roll->dwStringID = 9400;
  ASSERT_EQ(snapshot.AddOption(4117, 400, roll, 1), 0u);
  DWORD value = 0;
  EXPECT_EQ(snapshot.GetOptionIDForOptionName(4117, u"ROLL 1", &value), 0u);
  EXPECT_EQ(value, 400u);
  EXPECT_EQ(snapshot.GetOptionIDForOptionName(4117, u"Roll 2", &value), ZORU_FAILURE);
  EXPECT_EQ(snapshot.GetOptionCategoryForOptionID(4117, 400, &value), 0u);
  EXPECT_EQ(value, 3u);
  EXPECT_EQ(snapshot.GetStringIDFromOptionID(4117, 400, &value), 0u);
  EXPECT_EQ(value, 9400u);
  EXPECT_EQ(snapshot.GetOptionCategoryForOptionID(4117, 401, &value), ZORU_FAILURE);
  EXPECT_EQ(snapshot.GetOptionCategoryForOptionID(4999, 400, &value), ZORU_FAILURE);
}

TEST_F(OptionRecordsTest, RemovingOptionsJournalsAndFreesTheirRecords) {
  AddFeature(4114, 1, {1, 2, 3});
  owner.changes.clear();
  DWORD feature = 4114;
  DWORD option = 8;
  EXPECT_EQ(snapshot.RemoveOption(&feature, &option), 0u);  // journalled whether or not it existed
  EXPECT_EQ(snapshot.RemoveOptions(4114), 0u);
  EXPECT_EQ(snapshot.GetOptionCount(4114), 0u);
  // One entry per call, not per option: removing the absent option 8 and removing all three
  // options at once each add a single entry of 2.
  EXPECT_EQ(owner.changes, (std::vector<std::pair<DWORD, DWORD>>{{4114, 2}, {4114, 2}}));
  EXPECT_EQ(snapshot.RemoveOptions(4999), ZORU_FAILURE);
  feature = 4999;
  EXPECT_EQ(snapshot.RemoveOption(&feature, &option), ZORU_FAILURE);
  EXPECT_EQ(snapshot.RemoveTreeViewOption(&feature, &option), ZORU_FAILURE);
}

}  // namespace
