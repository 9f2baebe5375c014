// The sample model's constraints, notifications, conflicts and pending changes through the
// controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/Screen.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/controller/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using controllertest::SamplePrinterTest;

// One expectation after a change: the feature's current option, an option's state or presence,
// the feature's control state, or the pending features.
struct Expect {
  // Current, ControlStateOf and SelectedByUser compare value exactly and ignore option.
  // OptionStateOf needs option as well, Absent needs option but ignores value, and the two pending
  // kinds look at feature alone. Journalled treats value as a bit mask.
  enum Kind { Current, OptionStateOf, Absent, ControlStateOf, Pending, NotPending, Journalled, SelectedByUser };
  Kind kind;
  DWORD feature;
  DWORD option;
  // A 0 here is a real expectation only for the kinds that compare it: {ControlStateOf, 4314, 0,
  // 0} demands state 0, while the 0 of {Absent, 4117, 259, 0} is a filler.
  DWORD value;
};

// One scenario: the setup selections, then the single change, then the checks. Only the change is
// under test, so whatever the setup selections trigger is taken as the starting state.
struct Row {
  const char* name;
  std::vector<std::pair<DWORD, DWORD>> setup;  // selections before the change
  std::pair<DWORD, DWORD> change;
  std::vector<Expect> expected;
  // Left out in most rows and then false. When true, the controller is told of a devmode import
  // between the setup and the change.
  bool devmodeImported = false;
};

// Gives each test a controller of its own over the sample printer, with nothing pending and the
// recorded frames and message boxes emptied.
class ControllerConstraintsTest : public SamplePrinterTest {
 protected:
  // The base class goes first because NewModel needs the printer. The recorded frames and the
  // screen are emptied before the model is built, so the counts in the tests start from zero.
  // Answer 1 keeps a conflicting change, and a test that wants the undo sets 2 itself.
  void SetUp() override {
    SamplePrinterTest::SetUp();
    InstallTestPresentation();
    Presentation().frames.clear();
    Presentation().conflictAnswer = 1;
    standin::ClearScreen();
    NewModel();
  }
  // The controller was initialised with the printer, so it has to go before the base class takes
  // its own set-up down.
  void TearDown() override {
    controller.reset();
    SamplePrinterTest::TearDown();
  }
  // The order matters: the constraints need the initialised model, and the applied selections are
  // recorded last, so that whatever the first two steps chose does not count as a pending change.
  // A failed ASSERT leaves only this helper, and the calling test carries on.
  void NewModel() {
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    ASSERT_EQ(controller->CreateConstraints(CZoruConstraintManager::ModeInteractive), 0u);
    ASSERT_EQ(controller->RecordAppliedSelections(), 0u);
  }
  // Asked of the controller on each use and not kept, because NewModel replaces the controller and
  // with it the snapshot.
  IZoruSnapShot* Snapshot() { return controller->GetSnapShot(); }
  // A selection as the user's, with the constraints it triggers.
  void Select(DWORD featureId, DWORD optionId) {
    // The ids are passed by address, but they are this function's own copies, so a write through
    // them cannot reach the caller. The call's result is dropped: a selection that was refused
    // shows up only in the checks that follow.
    Snapshot()->SetCurrentSelectedOption(&featureId, &optionId, 2, 1, 0, 1, 1);
  }
  DWORD StateOf(DWORD featureId, DWORD optionId) {
    DWORD state = 0;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(Snapshot()->GetOptionStateFromOptionID(featureId, optionId, &state), 0u);
    return state;
  }
  // Works on a copy, so the list can be searched while the snapshot's own list stays as it is.
  std::list<DWORD> PendingFeatures() {
    std::list<DWORD> pending;
    Snapshot()->CopyPendingList(&pending);
    return pending;
  }
  void Check(const Expect& e, const char* row) {
    // All rows share the same assertions below, so without this trace a failure would not tell
    // which row and feature it belongs to.
    SCOPED_TRACE(std::string(row) + " feature " + std::to_string(e.feature));
    switch (e.kind) {
      case Expect::Current:
        EXPECT_EQ(Current(Snapshot(), e.feature), e.value);
        break;
      case Expect::OptionStateOf:
        EXPECT_EQ(StateOf(e.feature, e.option), e.value);
        break;
      case Expect::Absent: {
        // Starts at 1, the opposite of what is expected, so a call that leaves it alone fails the
        // check.
        DWORD present = 1;
        Snapshot()->IsOptionPresentInFeature(e.feature, e.option, &present);
        EXPECT_EQ(present, 0u);
        break;
      }
      case Expect::ControlStateOf:
        EXPECT_EQ(Snapshot()->GetAssociatedCurrentControlState(e.feature), e.value);
        break;
      case Expect::Pending: {
        const std::list<DWORD> pending = PendingFeatures();
        // Exactly one entry is wanted: a feature queued twice fails here just as a missing one
        // does.
        EXPECT_EQ(std::count(pending.begin(), pending.end(), e.feature), 1);
        break;
      }
      case Expect::NotPending: {
        const std::list<DWORD> pending = PendingFeatures();
        EXPECT_EQ(std::count(pending.begin(), pending.end(), e.feature), 0);
        break;
      }
      case Expect::Journalled: {
        auto entry = Snapshot()->GetJournal()->find(e.feature);
        // Must come before the entry is read, as the end iterator may not be dereferenced. It
        // leaves Check, not the test, so the remaining expectations of the row are still tried.
        ASSERT_NE(entry, Snapshot()->GetJournal()->end());
        // Only the bits in value have to be set. With value 1, an entry of 3 passes and an entry
        // of 2 fails.
        EXPECT_EQ(entry->second & e.value, e.value);
        break;
      }
      case Expect::SelectedByUser: {
        DWORD flag = 0;
        Snapshot()->IsSelectedByUser(e.feature, &flag);
        EXPECT_EQ(flag, e.value);
        break;
      }
    }
  }

  std::unique_ptr<CZoruConfigController> controller;
};

// Every action type of the sample model's constraints, one row each.
TEST_F(ControllerConstraintsTest, EachActionTypeOfTheSampleConstraints) {
  using E = Expect;
  // Read a row as name, setup, change, expectations. In the first, 4119 is set to option 2, then
  // 4116 to option 1; afterwards option 2 of 4119 must be in state 5 and 4119 must be back at
  // option 1, although the user had chosen 2.
  const std::vector<Row> rows = {
      {"9 disable, 22 select over the user's",
       {{4119, 2}},
       {4116, 1},
       {{E::OptionStateOf, 4119, 2, 5}, {E::Current, 4119, 0, 1}}},
      {"2 hide", {}, {4116, 8}, {{E::OptionStateOf, 4115, 5, 3}}},
      {"8 enable", {{4116, 8}}, {4116, 6}, {{E::OptionStateOf, 4115, 5, 2}}},
      {"5 yellow",
       {},
       {4314, 2},
       {{E::OptionStateOf, 4114, 6, 4}, {E::OptionStateOf, 4114, 7, 4}, {E::OptionStateOf, 4114, 5, 2}}},
      {"18 remove yellow", {{4314, 2}}, {4314, 8}, {{E::OptionStateOf, 4114, 6, 2}, {E::OptionStateOf, 4114, 7, 2}}},
      {"7 delete", {}, {4116, 11}, {{E::Absent, 4117, 259, 0}}},
      {"12 control state 0", {}, {4117, 258}, {{E::ControlStateOf, 4314, 0, 0}}},
      {"13 control state 1", {}, {4117, 259}, {{E::ControlStateOf, 4314, 0, 1}}},
      {"10 enable control and select",
       {{4117, 258}, {4314, 2}},
       {4117, 400},
       {{E::ControlStateOf, 4314, 0, 3}, {E::Current, 4314, 0, 8}}},
      {"11 select and disable control",
       {{4117, 400}},
       {4117, 257},
       {{E::ControlStateOf, 4314, 0, 2}, {E::Current, 4314, 0, 1}}},
      {"19 select or keep, as the user's",
       {{4226, 2}},
       {4236, 2},
       {{E::Current, 4226, 0, 1}, {E::SelectedByUser, 4226, 0, 1}}},
      {"20 reset the user's selection", {{4236, 2}}, {4236, 1}, {{E::Current, 4226, 0, 2}}},
      {"21 restore the user's selection", {{4229, 2}}, {4218, 2}, {{E::Current, 4229, 0, 2}}},
      {"23 select the default", {{4218, 2}, {4229, 2}}, {4218, 1}, {{E::Current, 4229, 0, 1}}},
      {"26 select while the sheets are built", {}, {4115, 1}, {{E::Current, 4205, 0, 1}}},
      {"29 add a pending feature", {}, {4136, 3}, {{E::Pending, 4139, 0, 0}}},
      {"30 remove a pending feature", {{4136, 3}}, {4136, 1}, {{E::NotPending, 4139, 0, 0}}},
      {"25 refresh, with 24, 6 and 16 doing nothing",
       {},
       {4118, 2},
       {{E::Journalled, 4211, 0, 1}, {E::Current, 4120, 0, 1}}},
      {"27 yellow only", {}, {4116, 9}, {{E::OptionStateOf, 4115, 3, 8}}},
      {"28 remove yellow only", {{4116, 9}}, {4116, 10}, {{E::OptionStateOf, 4115, 3, 2}}},
      {"17 feature callback", {}, {4120, 2}, {{E::Current, 4121, 0, 1}}},
      {"1 select", {}, {4115, 3}, {{E::Current, 4205, 0, 4}}},
      {"22 gated: no devmode imported", {}, {4136, 4}, {{E::Current, 4138, 0, 1}}},
      {"22 gated: after a devmode import", {}, {4136, 4}, {{E::Current, 4138, 0, 3}}, true},
  };
  for (const Row& row : rows) {
    // A fresh model for every row keeps the selections and option states of one row from deciding
    // the next, so rows can be added or moved freely.
    NewModel();
    for (const auto& [feature, option] : row.setup) Select(feature, option);
    // Emptied after the setup, so that a Journalled expectation can be met only by an entry the
    // change itself made.
    Snapshot()->GetJournal()->clear();
    // The last two rows differ in this call alone. Both select option 4 of 4136, and 4138 ends at
    // option 1 without the import and at option 3 with it.
    if (row.devmodeImported) controller->OnDevmodeImported();
    Select(row.change.first, row.change.second);
    for (const Expect& e : row.expected) Check(e, row.name);
  }
}

TEST_F(ControllerConstraintsTest, PopupActionsShowTheirMessageAndContainer) {
  // This selection is answered with a plain message box, the one further down with a frame of the
  // presentation library, so the two are looked up in different records.
  Select(4119, 2);
  const auto boxes = standin::ShownMessageBoxes();
  // Fatal, because the lines below index the first box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Borderless printing");
  EXPECT_EQ(boxes[0].text, u"Borderless printing enlarges the image slightly: its edges are trimmed.");
  Select(4116, 81);
  ASSERT_EQ(Presentation().frames.size(), 1u);
  EXPECT_EQ(Presentation().frames[0].container, u"InfoMessage");
  EXPECT_EQ(Presentation().frames[0].dialogId, 216u);
  EXPECT_EQ(Presentation().frames[0].frameKind, 2u);
  EXPECT_EQ(Presentation().frames[0].mode, 2u);
  EXPECT_EQ(Presentation().frames[0].windows, (std::vector<LONG>{217}));
  EXPECT_EQ(Presentation().liveObjects, 0);  // the pop-up's object went when it closed
}

TEST_F(ControllerConstraintsTest, ConstraintRunsAreBoundedAfterOneNotification) {
  // Media type 1 (plain paper) hides maximum detail (4115 option 5); 4226 names no constraint.
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  EXPECT_EQ(StateOf(4115, 5), 3u);
  while (controller->ConstraintCounter() < 297) controller->ExecuteConstraints(4226, 0);
  // Puts the option back to 2 so that the next run can be seen: if the constraints run, they hide
  // it again and the state returns to 3.
  Snapshot()->SetOptionState(4115, 5, 2, 0);  // itself a constraint call of the print quality
  // The loop stops at 297 and the state change adds one. The exact value is asserted because the
  // next call has to be number 299, the last one still meant to run here.
  ASSERT_EQ(controller->ConstraintCounter(), 298u);
  controller->ExecuteConstraints(TARNU_FEATURE_MEDIATYPE, 0);  // the 299th runs
  EXPECT_EQ(StateOf(4115, 5), 3u);
  // Sets the option back to 2 once more and moves the count to the bound. A run that is skipped
  // then leaves 2 behind, where one that took place would leave 3.
  Snapshot()->SetOptionState(4115, 5, 2, 0);
  const DWORD counter = controller->ConstraintCounter();
  ASSERT_GE(counter, 300u);
  controller->ExecuteConstraints(TARNU_FEATURE_PENDING_CHANGES, 0);  // not counted
  EXPECT_EQ(controller->ConstraintCounter(), counter);
  controller->ExecuteConstraints(TARNU_FEATURE_MEDIATYPE, 0);  // beyond the bound: no run
  EXPECT_EQ(StateOf(4115, 5), 2u);
  // The next notification starts afresh.
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  // Had the count gone on from the earlier calls it would be over 300, so a single-digit value
  // proves the restart.
  EXPECT_LT(controller->ConstraintCounter(), 10u);
  EXPECT_EQ(StateOf(4115, 5), 3u);
}

TEST_F(ControllerConstraintsTest, QueuedNotificationsShareTheOutermostBound) {
  // Sent twice, with the count read after the second time, so that the baseline comes from a model
  // that has already taken this notification, as in the run compared with it.
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  const DWORD alone = controller->ConstraintCounter();
  // 4226 has no constraints: its queued notification adds one call to the same count.
  ASSERT_EQ(controller->AddNotification(4226, 2, 1, 1), 0u);
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  // If the queued notification had reset the counter, the total would not be the baseline plus
  // one.
  EXPECT_EQ(controller->ConstraintCounter(), alone + 1);
  EXPECT_EQ(Current(Snapshot(), 4226), 2u);
  EXPECT_TRUE(controller->NotificationList().empty());
}

TEST_F(ControllerConstraintsTest, NotificationsOfOtherReasonsStayQueued) {
  // The third argument is the reason and the fourth the kind. The value 3 is refused for either,
  // while 1 and 2 are accepted in the calls below.
  EXPECT_EQ(controller->AddNotification(4226, 2, 3, 1), ZORU_FAILURE);
  EXPECT_EQ(controller->AddNotification(4226, 2, 1, 3), ZORU_FAILURE);
  ASSERT_EQ(controller->AddNotification(4226, 2, 2, 1), 0u);
  ASSERT_EQ(controller->AddNotification(4226, 1, 1, 1), 0u);  // the feature has its entry already
  // Reports success although an entry stays behind: the one of reason 2 is left in the list, and
  // its option 2 is not selected.
  ASSERT_EQ(controller->ProcessNotificationList(), 0u);
  ASSERT_EQ(controller->NotificationList().size(), 1u);
  EXPECT_EQ(controller->NotificationList().front().reason, 2u);
  EXPECT_EQ(Current(Snapshot(), 4226), 1u);
  // Kind 2 takes the previous option.
  Select(4229, 2);
  // The option argument is 0, yet the entry must hold 1, the option 4229 had before the selection
  // of 2 just above.
  ASSERT_EQ(controller->AddNotification(4229, 0, 1, 2), 0u);
  EXPECT_EQ(controller->NotificationList().front().optionId, 1u);
}

// Adds only the steps of a conflicting choice. The tests differ in the answer given to the dialog,
// which must be set before the choice, since the dialog comes up within it.
class ConflictTest : public ControllerConstraintsTest {
 protected:
  // The user chooses ANSI D on a 17-inch roll, as the presentation library reports it.
  DWORD ChooseNarrowRollPaper() {
    // The roll is chosen before the checkpoint is set, so the paper size is the change under test.
    Select(4314, 2);
    DWORD paper = TARNU_FEATURE_PAPERSIZE;
    DWORD ansiD = 6;
    // The checkpoint has to precede the selection, because undoing the change returns to what it
    // recorded.
    EXPECT_EQ(controller->SetCheckPoint(paper, 1), 0u);
    Snapshot()->SetUserSelectedOption(&paper, &ansiD);
    EXPECT_EQ(controller->OnNotify(paper, 1), 0u);
    // 7 is neither of the answers the tests expect, so a 0 or 1 afterwards shows that OnNotifyPost
    // really wrote it.
    DWORD refresh = 7;
    EXPECT_EQ(controller->OnNotifyPost(paper, &refresh, 1, 0), 0u);
    return refresh;
  }
};

TEST_F(ConflictTest, TheDialogListsTheConflictAndKeepingTheChangeKeepsIt) {
  const DWORD before = Current(Snapshot(), TARNU_FEATURE_PAPERSIZE);
  // Without this the test would prove nothing: if ANSI D were already selected, keeping the change
  // could not be told from ignoring it.
  ASSERT_NE(before, 6u);
  EXPECT_EQ(ChooseNarrowRollPaper(), 1u);
  ASSERT_EQ(Presentation().frames.size(), 1u);
  const TestPresentationFrame& dialog = Presentation().frames[0];
  EXPECT_EQ(dialog.container, u"Feature unavailable");
  EXPECT_EQ(dialog.dialogId, 216u);
  EXPECT_EQ(dialog.windows, (std::vector<LONG>{216}));
  ASSERT_EQ(dialog.conflictLines.size(), 2u);
  EXPECT_EQ(dialog.conflictLines[0], u"Paper size : ANSI D");
  EXPECT_EQ(dialog.conflictLines[1], u" : 17 in");  // the roll width has no name of its own
  EXPECT_EQ(DisplayName(Snapshot(), 6531, 1), u"These settings cannot be used together:");
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PAPERSIZE), 6u);
  // Keeping the change leaves the checkpoint's entries in place, whereas the undo and the case
  // without conflict both empty it.
  EXPECT_TRUE(controller->CheckPoint().Entries().empty() == false);
  EXPECT_TRUE(Snapshot()->GetJournal() != nullptr);
}

TEST_F(ConflictTest, UndoingTheChangeRollsEverySelectionBack) {
  Presentation().conflictAnswer = 2;
  const DWORD before = Current(Snapshot(), TARNU_FEATURE_PAPERSIZE);
  // The refresh answer is 1 here too: a rolled-back choice changes the selections just as a kept
  // one does.
  EXPECT_EQ(ChooseNarrowRollPaper(), 1u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PAPERSIZE), before);
  EXPECT_EQ(Current(Snapshot(), 6552), 1u);  // the answer is reset by the roll-back
  EXPECT_TRUE(controller->CheckPoint().Entries().empty());
}

TEST_F(ConflictTest, AChangeWithoutConflictShowsNoDialogAndDropsTheCheckPoint) {
  DWORD quality = TARNU_FEATURE_PRINTQUALITY;
  DWORD best = 3;
  ASSERT_EQ(controller->SetCheckPoint(quality, 1), 0u);
  EXPECT_FALSE(controller->CheckPoint().Entries().empty());
  Snapshot()->SetUserSelectedOption(&quality, &best);
  ASSERT_EQ(controller->OnNotify(quality, 1), 0u);
  DWORD refresh = 7;
  ASSERT_EQ(controller->OnNotifyPost(quality, &refresh, 1, 0), 0u);
  EXPECT_EQ(refresh, 0u);
  EXPECT_TRUE(Presentation().frames.empty());
  EXPECT_TRUE(controller->CheckPoint().Entries().empty());
  // A checkpoint is refused for feature 6552, and for a feature accepted above when the second
  // argument is 0.
  EXPECT_EQ(controller->SetCheckPoint(6552, 1), ZORU_FAILURE);
  EXPECT_EQ(controller->SetCheckPoint(quality, 0), ZORU_FAILURE);
}

TEST_F(ControllerConstraintsTest, TheConflictDialogHoldsSixSettings) {
  ZoruConflictList conflicts;
  // Seven settings, one more than the dialog takes. The last line checked below is option 6, so it
  // is the seventh that gets dropped.
  for (DWORD option : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) conflicts.emplace_back(TARNU_FEATURE_PAPERSIZE, option);
  ASSERT_EQ(controller->DisplayConflictDialog(conflicts, 216, u"Feature unavailable"), 0u);
  ASSERT_EQ(Presentation().frames.size(), 1u);
  // Refers into the recorded frame, so its checks are finished before the second dialog adds
  // another frame.
  const std::vector<std::u16string>& lines = Presentation().frames[0].conflictLines;
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines.front(), u"Paper size : Letter");
  EXPECT_EQ(lines.back(), u"Paper size : ANSI D");
  // Each dialog starts from empty lines.
  conflicts.resize(2);
  ASSERT_EQ(controller->DisplayConflictDialog(conflicts, 216, u"Feature unavailable"), 0u);
  EXPECT_EQ(Presentation().frames[1].conflictLines.size(), 2u);
}

TEST_F(ControllerConstraintsTest, PendingChangesFollowTheAppliedSelections) {
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 1u);
  Select(4226, 2);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 2u);
  // The list names just the feature that differs from its applied option, and it empties again
  // once that option is reselected.
  EXPECT_EQ(controller->ChangedFeatures(), (std::list<DWORD>{4226}));
  Select(4226, 1);  // back to the applied option
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 1u);
  EXPECT_TRUE(controller->ChangedFeatures().empty());
  Select(4226, 2);
  controller->ApplySettings();
  // Moves the baseline: 4226 stays at option 2, but 2 is now the applied option, so nothing is
  // pending.
  ASSERT_EQ(controller->UICallbacks()->RefreshAppliedSelections(), 0u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 1u);
  Select(4226, 1);  // now a change from the applied option 2
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 2u);
}

}  // namespace
