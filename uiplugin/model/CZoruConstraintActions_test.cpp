/*
 * Drives the constraint actions through the snapshot's public entry point, using the engine's raw
 * action numbers. The tests read results back from the snapshot, because several actions answer
 * ZORU_FAILURE after doing their work. Steps within a test build on each other: the state, current
 * option and user option left by one call are the starting point of the next.
 */
#include "uiplugin/model/CZoruConstraintActions.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "SnapShotTestSupport.h"

namespace {

using snapshottest::JournalledFeatureTest;

constexpr DWORD kMediaFeature = 4116;
constexpr DWORD kThirdOption = 3;

class ConstraintActionTest : public JournalledFeatureTest {
 protected:
  // Takes its arguments by value because the snapshot wants addresses. Feature 4116 and force 1
  // are the defaults, so most calls name just the action and the option.
  DWORD Act(DWORD action, DWORD option, DWORD feature = 4116, DWORD force = 1) {
    return snapshot.ExecuteConstraintOnFeature(&feature, &option, &action, &force);
  }
  DWORD ControlState() { return snapshot.GetAssociatedCurrentControlState(4116); }
};

TEST_F(ConstraintActionTest, StateActionsOnPresentOptions) {
  struct Case {
    DWORD action;
    DWORD expectedState;
  };
  // The cases run in sequence on option 2, so each must replace the state the previous one left:
  // 28 takes the 8 written by 27 back to 2, and 18 takes the 4 written by 5 back to 2.
  for (const Case& c : {Case{2, 3}, Case{8, 2}, Case{9, 5}, Case{27, 8}, Case{28, 2}, Case{5, 4}, Case{18, 2}}) {
    EXPECT_EQ(Act(c.action, 2), 0u) << c.action;
    EXPECT_EQ(State(4116, 2), c.expectedState) << c.action;
    // Option 42 is not in the feature, so the same action must refuse it.
    EXPECT_EQ(Act(c.action, 42), ZORU_FAILURE) << c.action;
  }
  EXPECT_EQ(Option(4116, 2).dwConstraintFlag, 0u);
}

TEST_F(ConstraintActionTest, AYellowActionOnAHiddenOptionComesBackWhenEnabled) {
  ASSERT_EQ(Act(2, 3), 0u);
  // Option 3 is hidden, so the yellow action succeeds without showing: the state stays 3 and the
  // constraint flag remembers the mark. Enabling then yields 4 instead of 2, until action 18
  // clears both.
  EXPECT_EQ(Act(5, 3), 0u);
  EXPECT_EQ(State(4116, 3), 3u);
  EXPECT_EQ(Option(4116, 3).dwConstraintFlag, 1u);
  EXPECT_EQ(Act(8, 3), 0u);
  EXPECT_EQ(State(4116, 3), 4u);
  // Emptied here so that the comparison below sees the change reported by action 18 alone.
  owner.changes.clear();
  EXPECT_EQ(Act(18, 3), 0u);
  EXPECT_EQ(State(4116, 3), 2u);
  EXPECT_EQ(Option(4116, 3).dwConstraintFlag, 0u);
  EXPECT_EQ(owner.changes, (std::vector<std::pair<DWORD, DWORD>>{{4116, 8}}));
  EXPECT_EQ(JournalBits(4116) & 1u, 1u);
}

// A deleted option comes back where it stood, with its record, when a constraint enables it (the
// setting that removed it has changed); one the feature never had or that was not deleted does not.
TEST_F(ConstraintActionTest, EnablingAnOptionADeletionTookGivesItBackWhereItStood) {
  ASSERT_EQ(Act(7, 2), 0u);
  EXPECT_EQ(OptionIds(4116), (std::vector<DWORD>{1, 3}));
  ASSERT_EQ(snapshot.OptionsTakenByConstraints(4116).size(), 1u);
  EXPECT_EQ(snapshot.OptionsTakenByConstraints(4116)[0].optionId, 2u);
  EXPECT_EQ(snapshot.OptionsTakenByConstraints(4116)[0].position, 1u);
  // The deletion may have journalled the feature already; dropping the entry ties the bit checked
  // later to the give-back.
  snapshot.RemoveJournalEntry(4116);
  owner.changes.clear();
  EXPECT_EQ(Act(8, 2), 0u);
  EXPECT_EQ(OptionIds(4116), (std::vector<DWORD>{1, 2, 3}));
  EXPECT_EQ(std::u16string(Option(4116, 2).wchDisplayName), u"Option 2");
  EXPECT_EQ(State(4116, 2), 2u);
  EXPECT_EQ(JournalBits(4116) & 1u, 1u);  // the option list is refilled
  EXPECT_TRUE(snapshot.OptionsTakenByConstraints(4116).empty());
  EXPECT_EQ(Act(8, 42), ZORU_FAILURE);
  // Removed directly through the snapshot, so the actions hold no record of option 3 and enabling
  // it has nothing to restore.
  ASSERT_EQ(snapshot.RemoveOption(&kMediaFeature, &kThirdOption), 0u);
  EXPECT_EQ(Act(8, 3), ZORU_FAILURE);  // removed by its feature, not by a constraint
  EXPECT_EQ(OptionIds(4116), (std::vector<DWORD>{1, 2}));
}

TEST_F(ConstraintActionTest, SelectOptionWaitsWhileTheDocumentSheetsAreBuiltAndAlwaysReportsFailure) {
  owner.buildingSheets = true;
  // Actions 1 and 22 are both held off while the sheets are built, which the unchanged current
  // option proves; the status alone would not, as action 1 fails in either case.
  EXPECT_EQ(Act(1, 2), ZORU_FAILURE);
  EXPECT_EQ(Current(4116), 1u);
  EXPECT_EQ(Act(22, 2), ZORU_FAILURE);
  EXPECT_EQ(Current(4116), 1u);
  EXPECT_EQ(Act(26, 3), 0u);  // selects while the sheets are open
  EXPECT_EQ(Current(4116), 3u);
  owner.buildingSheets = false;
  EXPECT_EQ(Act(1, 2), ZORU_FAILURE);
  EXPECT_EQ(Current(4116), 2u);
  EXPECT_EQ(Act(22, 3), 0u);
  EXPECT_EQ(Current(4116), 3u);
}

TEST_F(ConstraintActionTest, ControlStateActions) {
  // Actions 12 and 13 concern the control, so option 0, which the feature lacks, does no harm.
  EXPECT_EQ(Act(12, 0), 0u);
  EXPECT_EQ(ControlState(), 0u);
  EXPECT_EQ(Act(13, 0), 0u);
  EXPECT_EQ(ControlState(), 1u);
  // Action 10 enables the control and selects option 2; action 11 then disables it and selects
  // option 3.
  EXPECT_EQ(Act(10, 2), 0u);
  EXPECT_EQ(ControlState(), 3u);
  EXPECT_EQ(Current(4116), 2u);
  EXPECT_EQ(Act(11, 3), 0u);
  EXPECT_EQ(ControlState(), 2u);
  EXPECT_EQ(Current(4116), 3u);
  EXPECT_EQ(Act(11, 1), ZORU_FAILURE);  // already disabled: still selects
  EXPECT_EQ(Current(4116), 1u);
}

TEST_F(ConstraintActionTest, UserSelectionActions) {
  EXPECT_EQ(Act(19, 3), 0u);
  EXPECT_EQ(snapshot.GetUserSelectedOption(4116), 3u);
  EXPECT_EQ(Act(20, 2), 0u);
  EXPECT_EQ(Current(4116), 2u);
  // 0 stands for no remembered user option, as action 20 has just reset it.
  EXPECT_EQ(snapshot.GetUserSelectedOption(4116), 0u);
  EXPECT_EQ(Act(19, 42), 0u);  // not present: keeps the current option as the user's
  EXPECT_EQ(snapshot.GetUserSelectedOption(4116), 2u);
  // Restore: the user's option (or the default), as the user's, the user option reset by force.
  Select(4116, 3);
  // Option 3 is current but 2 is remembered as the user's from the step before, so 2 returns.
  // Force 1 then clears the remembered option, which is why the next restore falls back to default
  // option 1.
  EXPECT_EQ(Act(21, 0), 0u);
  EXPECT_EQ(Current(4116), 2u);
  DWORD selected = 0;
  ASSERT_EQ(snapshot.IsSelectedByUser(4116, &selected), 0u);
  EXPECT_EQ(selected, 1u);
  EXPECT_EQ(snapshot.GetUserSelectedOption(4116), 0u);
  EXPECT_EQ(Act(21, 0), 0u);  // no user option: the default
  EXPECT_EQ(Current(4116), 1u);
  EXPECT_EQ(Act(23, 0), ZORU_FAILURE);
}

TEST_F(ConstraintActionTest, DeleteRefreshAndPendingFeatures) {
  EXPECT_EQ(Act(7, 3), 0u);
  EXPECT_EQ(snapshot.GetOptionCount(4116), 2u);
  // The first deletion removed option 3, so a second one finds nothing to take.
  EXPECT_EQ(Act(7, 3), ZORU_FAILURE);
  snapshot.RemoveJournalEntry(4116);
  EXPECT_EQ(Act(25, 0), 0u);
  EXPECT_EQ(JournalBits(4116), 1u);
  AddFeature(4114, 1, {1});
  EXPECT_EQ(Act(29, 0, 4114), ZORU_FAILURE);
  EXPECT_EQ(Act(29, 0, 4114), ZORU_FAILURE);
  EXPECT_EQ(Act(29, 0, 4116), ZORU_FAILURE);
  // Starts with a stray 9 to show that the copy replaces the list's contents instead of adding to
  // them.
  std::list<DWORD> pending{9};
  EXPECT_EQ(snapshot.CopyPendingList(&pending), 0u);
  EXPECT_EQ(pending, (std::list<DWORD>{4114, 4116}));
  EXPECT_EQ(Act(30, 0, 4114), ZORU_FAILURE);
  // The second removal finds 4114 gone and leaves 4116 in place.
  EXPECT_EQ(Act(30, 0, 4114), ZORU_FAILURE);
  ASSERT_EQ(snapshot.CopyPendingList(&pending), 0u);
  EXPECT_EQ(pending, (std::list<DWORD>{4116}));
}

TEST_F(ConstraintActionTest, UnknownActionsAndAbsentFeaturesChangeNothing) {
  for (DWORD action : {0u, 3u, 4u, 6u, 14u, 15u, 16u, 17u, 31u}) EXPECT_EQ(Act(action, 2), ZORU_FAILURE) << action;
  // Action 24 is recognised but does nothing, so it answers success, unlike the unknown numbers
  // above.
  EXPECT_EQ(Act(24, 2), 0u);
  // Action 2 is valid, but feature 4999 does not exist, and that is checked before the action is
  // looked at.
  EXPECT_EQ(Act(2, 2, 4999), ZORU_FAILURE);
  EXPECT_EQ(State(4116, 2), 2u);
  EXPECT_EQ(Current(4116), 1u);
}

}  // namespace
