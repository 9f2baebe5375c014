#include "uiplugin/constraints/CZoruConstraintManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataFileTestSupport.h"
#include "SnapShotTestSupport.h"
#include "TemporaryRoot.h"
#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/constraints/IZoruConstraintHost.h"
#include "uiplugin/worker/CZoruConfigWorker.h"
#include "uiplugin/worker/IZoruWorkerHost.h"

namespace {

// The tables of the constraints, with one constraint per test row.
constexpr char kTables[] = R"(
CREATE TABLE CONSTRAINT_PRECONDITION (PreConditionID INTEGER, FeatureID INTEGER, OptionID INTEGER,
  ConditionType INTEGER);
CREATE TABLE CONSTRAINT_PRECONDITION_RELATIONSHIP (ConstraintID INTEGER, PreconditionID INTEGER);
CREATE TABLE CONSTRAINT_ACTION (ActionID INTEGER, FeatureID INTEGER, ActionType INTEGER, OptionID INTEGER,
  ActionData1 TEXT, ActionData2 TEXT, ActionData3 TEXT);
CREATE TABLE CONSTRAINT_ACTION_RELATIONSHIP (ConstraintID INTEGER, ActionId INTEGER, ActionExecutionSeq INTEGER);
)";

// The controller as the engine sees it: the current snapshot, the pop-ups it was asked for.
class FakeHost : public IZoruConstraintHost, public IZoruWorkerHost {
 public:
  CZoruSnapShot* ConstraintSnapShot() override { return snapshot; }
  IZoruFeature* ConstraintFeatureObject(DWORD) override { return nullptr; }
  DWORD WindowsDialogPopups(DWORD caption, DWORD text) override {
    messageBoxes.emplace_back(caption, text);
    return 0;
  }
  DWORD ShowConstraintPopup(DWORD dialogId, LPCWSTR container, const ZoruConflictList& choices) override {
    popups.emplace_back(dialogId, std::u16string(container));
    popupChoices.push_back(choices);
    if (onPopup) onPopup(dialogId);
    return 0;
  }
  bool ConstraintGateOpen() const override { return gateOpen; }
  bool PopupsAllowed() const override { return true; }
  IZoruSnapShot* GetSnapShot() override { return snapshot; }
  DWORD GetClassID(DWORD featureId, DWORD* classId) override {
    *classId = featureId;
    return 0;
  }
  DWORD GetFeatureClass(DWORD, IZoruFeature**) override { return 0; }
  CPrinterService* GetPrinterService() override { return nullptr; }

  CZoruSnapShot* snapshot = nullptr;
  bool gateOpen = false;
  std::vector<std::pair<DWORD, DWORD>> messageBoxes;
  std::vector<std::pair<DWORD, std::u16string>> popups;
  std::vector<ZoruConflictList> popupChoices;
  // What the person does in a pop-up, by its dialog id.
  std::function<void(DWORD)> onPopup;
};

class ConstraintManagerTest : public snapshottest::SnapShotTest {
 protected:
  void SetUp() override {
    SnapShotTest::SetUp();
    standin::testing::UseTemporaryRootForProcess();
    host.snapshot = &snapshot;
    AddFeature(4114, 1, {1, 6, 7});
    AddFeature(4116, 1, {1, 6, 8});
    AddFeature(4119, 1, {1, 2});
    AddFeature(4314, 8, {2, 8});
  }
  void TearDown() override { Database::RemoveAndCloseConnection(); }

  // The manager over a data file of the tables and the rows.
  void Load(const std::string& rows) {
    const std::u16string path = datafiletest::MakeDataFile(
        ::testing::UnitTest::GetInstance()->current_test_info()->name(), std::string(kTables) + rows);
    manager = std::make_unique<CZoruConstraintManager>(&host);
    manager->SetWorker(&worker);
    manager->SetTicketManager(std::make_unique<CDBZoruConstraintTicketManager>());
    ASSERT_EQ(manager->TicketManager()->SetTicket(path.c_str()), 0u);
    manager->SetMode(CZoruConstraintManager::ModeInteractive);
    ASSERT_EQ(manager->TicketManager()->EnumConstraints(manager.get()), 0u);
  }
  void Select(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(snapshot.SetCurrentSelectedOptionWithoutConstraints(&featureId, &optionId, 2, 1, 0, 1, 0), 0u);
  }
  DWORD Run(DWORD featureId) { return manager->ExecuteConstraintsForFeature(&featureId); }

  FakeHost host;
  CZoruConfigWorker worker{&host};
  std::unique_ptr<CZoruConstraintManager> manager;
};

TEST_F(ConstraintManagerTest, FeatureListsHoldEachConstraintOnceNewestRowFirst) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4116, 1, 1), (2, 4116, 6, 2), (3, 4314, 2, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (10, 1), (20, 2), (20, 3);)");
  EXPECT_EQ(manager->FeatureConstraints().at(4116), (std::list<DWORD>{20, 10}));
  ASSERT_EQ(manager->TicketManager()->EnumConstraints(manager.get()), 0u);
  EXPECT_EQ(manager->FeatureConstraints().at(4116), (std::list<DWORD>{20, 10}));
  EXPECT_EQ(manager->FeatureConstraints().at(4314), (std::list<DWORD>{20}));
  EXPECT_TRUE(manager->Constraints().empty());  // details are read on first use
}

TEST_F(ConstraintManagerTest, ActionsOnTheChangedFeatureEndTheConstraintUnlessTheyMarkOrDisable) {
  // Both constraints name 4116 in a precondition and then act on 4116 itself before 4119.
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4116, 1, 1), (2, 4116, 1, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1), (2, 2);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4116, 2, 8, NULL, NULL, NULL), (12, 4119, 2, 2, NULL, NULL, NULL),
                                               (21, 4116, 9, 6, NULL, NULL, NULL), (22, 4114, 2, 7, NULL, NULL, NULL);
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1), (1, 12, 2), (2, 21, 1), (2, 22, 2);)");
  ASSERT_EQ(Run(4116), 0u);
  EXPECT_EQ(State(4116, 8), 2u);  // hide on the changed feature: the constraint stops
  EXPECT_EQ(State(4119, 2), 2u);
  EXPECT_EQ(State(4116, 6), 5u);  // disable acts on it and the constraint goes on
  EXPECT_EQ(State(4114, 7), 3u);
  // The same hide caused by another feature's change acts.
  EXPECT_EQ(Run(4119), ZORU_FAILURE);  // 4119 names no constraint
}

// A constraint that selects an option (or the person's back) as a setting it reads changes makes a
// choice then, which a later choice replaces; one that hides, disables or marks forbids.
TEST_F(ConstraintManagerTest, TheFeaturesSelectedOnAChangeAreThoseOfTheSelectingActions) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4116, 1, 1), (2, 4314, 2, 1), (3, 4116, 6, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1), (2, 2), (3, 3);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4119, 19, 2, NULL, NULL, NULL), (12, 4114, 2, 7, NULL, NULL, NULL),
                                               (21, 4114, 20, 6, NULL, NULL, NULL), (22, 4119, 19, 1, NULL, NULL, NULL),
                                               (31, 4116, 9, 8, NULL, NULL, NULL), (32, 4314, 1, 8, NULL, NULL, NULL);
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1), (1, 12, 2), (2, 21, 1), (2, 22, 2),
                                                            (3, 31, 1), (3, 32, 2);)");
  EXPECT_EQ(manager->FeaturesSelectedOnChange(), (std::vector<DWORD>{4119, 4114}));
}

// A selection a constraint made is recorded with the change that ran it and the settings that
// held it; an action that changes no option leaves no record.
TEST_F(ConstraintManagerTest, AConstraintsSelectionIsRecordedWithWhatHeldIt) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4116, 6, 1), (2, 4314, 8, 2);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1), (1, 2);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4119, 22, 2, NULL, NULL, NULL), (12, 4114, 9, 7, NULL, NULL, NULL);
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1), (1, 12, 2);)");
  const size_t mark = snapshot.ConstraintChoices().Mark();
  Select(4116, 6);
  Select(4314, 2);
  ASSERT_EQ(Run(4116), 0u);
  const CZoruConstraintChoices::Choice* choice = snapshot.ConstraintChoices().LatestOf(4119, mark);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->optionId, 2u);
  EXPECT_EQ(choice->previousOptionId, 1u);
  EXPECT_EQ(choice->sourceFeatureId, 4116u);
  EXPECT_EQ(choice->heldBy, (std::vector<std::pair<DWORD, DWORD>>{{4116, 6}, {4314, 2}}));
  EXPECT_EQ(snapshot.ConstraintChoices().LatestOf(4114, mark), nullptr);  // disabled, not chosen
  // Run again with the option already held: nothing new is recorded.
  const size_t second = snapshot.ConstraintChoices().Mark();
  ASSERT_EQ(Run(4116), 0u);
  EXPECT_EQ(snapshot.ConstraintChoices().LatestOf(4119, second), nullptr);
}

TEST_F(ConstraintManagerTest, PreconditionsOnAbsentFeaturesHoldAndTheGateEndsMarkedActions) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4999, 5, 1), (2, 4114, 1, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1), (1, 2);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4119, 2, 2, NULL, NULL, '1'), (12, 4114, 0, 6, NULL, NULL, NULL),
                                               (13, 4114, 2, 6, NULL, NULL, NULL);
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1), (1, 12, 2), (1, 13, 3);)");
  CZoruConstraint* constraint = manager->LoadConstraint(1);
  ASSERT_NE(constraint, nullptr);
  EXPECT_EQ(constraint->ValidateConstraint(CZoruConstraint::CheckOnly), 1u);
  // Gate closed: the first action ends the list.
  EXPECT_EQ(constraint->ExecuteActions(4114, CZoruConstraintManager::ModeInteractive), 1u);
  EXPECT_EQ(State(4119, 2), 2u);
  EXPECT_EQ(State(4114, 6), 2u);
  // Gate open: an unknown type between two known ones leaves both carried out, the result 0.
  host.gateOpen = true;
  EXPECT_EQ(constraint->ExecuteActions(4116, CZoruConstraintManager::ModeInteractive), 0u);
  EXPECT_EQ(State(4119, 2), 3u);
  EXPECT_EQ(State(4114, 6), 3u);
}

TEST_F(ConstraintManagerTest, PopupsOnlyForTheChangedFeatureInTheInteractiveMode) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4119, 2, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4119, 3, 0, '9760', '9761', NULL),
                                               (12, 4119, 4, 0, ' +216x', '0', 'InfoMessage'),
                                               (13, 4116, 3, 0, '9760', '', NULL);
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1), (1, 12, 2), (1, 13, 3);)");
  Select(4119, 2);
  ASSERT_EQ(Run(4119), 0u);
  EXPECT_EQ(host.messageBoxes, (std::vector<std::pair<DWORD, DWORD>>{{9760, 9761}}));
  ASSERT_EQ(host.popups.size(), 1u);
  EXPECT_EQ(host.popups[0].first, 216u);
  EXPECT_EQ(host.popups[0].second, u"InfoMessage");
  manager->SetMode(CZoruConstraintManager::ModeBackground);
  ASSERT_EQ(Run(4119), 0u);
  EXPECT_EQ(host.messageBoxes.size(), 1u);
  EXPECT_EQ(host.popups.size(), 1u);
}

// A pop-up is told the settings whose combination opened it, each with its current option, so that
// the conflict window can name them.
TEST_F(ConstraintManagerTest, APopupIsToldTheSettingsItsConstraintHoldsOn) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4116, 8, 1), (2, 4114, 6, 2);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1), (1, 2);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4116, 4, 0, '216', '0', 'Feature unavailable');
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1);)");
  Select(4114, 7);
  Select(4116, 8);
  ASSERT_EQ(Run(4116), 0u);
  ASSERT_EQ(host.popupChoices.size(), 1u);
  EXPECT_EQ(host.popupChoices[0], (ZoruConflictList{{4116, 8}, {4114, 7}}));
}

// One change of a feature runs its constraints once for the option it ends with: a pop-up that
// changes the feature again (a tree that picks the medium) runs them for the new option itself, and
// the walk that opened it does not meet the new option's pop-ups a second time.
TEST_F(ConstraintManagerTest, APopupThatChangesTheFeatureAgainEndsTheWalkThatOpenedIt) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4116, 6, 1), (2, 4116, 8, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (2, 2), (1, 1);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4116, 4, 0, '243', '0', 'PaperTypeTreeView'),
                                               (21, 4116, 4, 0, '216', '0', 'Feature unavailable');
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1), (2, 21, 1);)");
  // The tree (243) picks option 8, whose constraint opens 216.
  host.onPopup = [this](DWORD dialogId) {
    if (dialogId != 243) return;
    Select(4116, 8);
    Run(4116);
  };
  Select(4116, 6);
  ASSERT_EQ(Run(4116), 0u);
  std::vector<DWORD> opened;
  for (const auto& popup : host.popups) opened.push_back(popup.first);
  EXPECT_EQ(opened, (std::vector<DWORD>{243, 216}));
}

// A notice answers a person's choice: a selection the sheets opened with (a stored devmode's) tells
// nothing.
TEST_F(ConstraintManagerTest, ANoticeAnswersOnlyAPersonsChoice) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4119, 2, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4119, 3, 0, '9760', '9761', NULL);
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1);)");
  const DWORD borderless = 4119, on = 2;
  ASSERT_EQ(snapshot.SetCurrentSelectedOptionWithoutConstraints(&borderless, &on, 2, 0, 0, 1, 0), 0u);
  ASSERT_EQ(Run(4119), 0u);
  EXPECT_TRUE(host.messageBoxes.empty());
  Select(4119, 2);
  ASSERT_EQ(Run(4119), 0u);
  EXPECT_EQ(host.messageBoxes.size(), 1u);
}

TEST_F(ConstraintManagerTest, YellowMarksNameTheirSourcesAndReachTheConflictList) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4314, 2, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4114, 5, 6, '9801', NULL, NULL);
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1);)");
  Select(4314, 2);
  ASSERT_EQ(Run(4314), 0u);
  EXPECT_EQ(State(4114, 6), 4u);
  _ZORU_OPTION option{};
  ASSERT_EQ(snapshot.GetOptionInfo(4114, 6, &option), 0u);
  EXPECT_EQ(option.dwIconID, 9801u);
  snapshot.ClearConflictList();
  ASSERT_EQ(snapshot.EnumConstraintSources(4114, 6, manager.get(), &CZoruConstraintManager::InvalidCombinationCallback),
            0u);
  EXPECT_EQ(snapshot.ConflictList(), (std::list<std::pair<DWORD, DWORD>>{{4314, 2}}));
  EXPECT_EQ(manager->InvalidCombinationDetails(4114, 6, 4119), ZORU_FAILURE);
  EXPECT_EQ(CZoruConstraintManager::InvalidCombinationCallback(nullptr, 4114, 6, 4314), ZORU_FAILURE);
}

TEST_F(ConstraintManagerTest, DisablingKeepsTheYellowMarkForWhenTheOptionComesBack) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4314, 2, 1), (2, 4314, 8, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1), (2, 2);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4114, 5, 6, '9801', NULL, NULL), (12, 4114, 9, 6, NULL, NULL, NULL),
                                               (21, 4114, 8, 6, NULL, NULL, NULL);
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1), (1, 12, 2), (2, 21, 1);)");
  Select(4314, 2);
  ASSERT_EQ(Run(4314), 0u);
  EXPECT_EQ(State(4114, 6), 5u);
  Select(4314, 8);
  ASSERT_EQ(Run(4314), 0u);
  EXPECT_EQ(State(4114, 6), 4u);
}

TEST_F(ConstraintManagerTest, ConstraintsReadTheSnapshotOfTheCurrentSession) {
  Load(R"(INSERT INTO CONSTRAINT_PRECONDITION VALUES (1, 4116, 1, 1);
          INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (1, 1);
          INSERT INTO CONSTRAINT_ACTION VALUES (11, 4119, 2, 2, NULL, NULL, NULL);
          INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (1, 11, 1);)");
  ASSERT_EQ(Run(4116), 0u);
  ASSERT_NE(manager->LoadConstraint(1), nullptr);
  // The session ends: its snapshot goes; the kept constraint must not reach it.
  host.snapshot = nullptr;
  EXPECT_EQ(manager->LoadConstraint(1)->ValidateConstraint(CZoruConstraint::CheckOnly), 0u);
  // A new session's snapshot is the one the kept constraint acts on.
  CZoruSnapShot next;
  for (DWORD feature : {4116u, 4119u}) {
    EXPECT_EQ(next.AddFeature(snapshottest::BasicRecord(feature, 1)), 0u);
    EXPECT_EQ(next.AddInfoToFeature(feature, snapshottest::UIRecord(feature)), 0u);
    EXPECT_EQ(next.AddOption(feature, 1, snapshottest::OptionRecord(feature, u"First"), 1), 0u);
  }
  EXPECT_EQ(next.AddOption(4119, 2, snapshottest::OptionRecord(4119, u"On"), 1), 0u);
  host.snapshot = &next;
  ASSERT_EQ(Run(4116), 0u);
  DWORD state = 0;
  ASSERT_EQ(next.GetOptionStateFromOptionID(4119, 2, &state), 0u);
  EXPECT_EQ(state, 3u);
}

TEST(ActionNumberTest, SignedDecimalPrefixOrZero) {
  const std::vector<std::pair<const char*, LONG>> cases = {
      {"216", 216}, {"  -7x", -7}, {"+12", 12}, {"abc", 0}, {"", 0}, {nullptr, 0}, {"99999999999", 2147483647}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ActionNumber(text), value) << (text ? text : "null");
}

}  // namespace
