/*
 * Drives the configuration worker against a fake controller that holds a working snapshot, a map
 * from feature to owning class and a map from class to feature object. Calls that change a feature
 * mostly name the requesting class first, and the tests compare the returned status with what the
 * snapshot holds afterwards, so a refusal must also leave the data alone. Other tests follow who
 * frees an option record, the order of enumeration, the routing of escapes and the answers given
 * without a snapshot. The last one opens a small SQLite file through the shared Database, which it
 * has to close again.
 */
#include "uiplugin/worker/CZoruConfigWorker.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/features/CZoruFeature.h"
#include "standin/SystemRoot.h"
#include "TemporaryRoot.h"
#include "WorkerTestSupport.h"

namespace {

using workertest::WorkerTest;

// A feature object that records the escapes it receives.
class RecordingFeature : public CZoruFeature {
 public:
  // A null in is recorded as -1. The answer of 7 differs from the plain success value 0, so a test
  // can tell that the worker hands back the object's own result.
  DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override {
    escapes.push_back({requestingFeatureId, escapeId, in != nullptr ? *static_cast<int*>(in) : -1});
    return answer;
  }
  struct Escape {
    DWORD requester;
    DWORD escape;
    int value;
  };
  std::vector<Escape> escapes;
  DWORD answer = 7;
};

// Class ids equal feature ids here: class 4116 owns feature 4116, which starts on option 1, and
// class 4117 owns feature 4117, which starts on option 257.
class OwnerRuleTest : public WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4116, 4116, 1, {1, 2, 3});
    AddFeature(4117, 4117, 257, {257, 258, 400});
  }
};

TEST_F(OwnerRuleTest, AClassChangesOnlyTheFeaturesItOwns) {
  EXPECT_EQ(worker->SetOptionState(4116, 4117, 258, 3), ZORU_FAILURE);
  EXPECT_EQ(State(4117, 258), 2u);
  EXPECT_EQ(worker->SetOptionState(4117, 4117, 258, 3), 0u);
  EXPECT_EQ(State(4117, 258), 3u);
  DWORD feature = 4117;
  DWORD option = 400;
  EXPECT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4116, &feature, &option), ZORU_FAILURE);
  EXPECT_EQ(worker->SetFeatureState(4116, 4117, 0), ZORU_FAILURE);
  EXPECT_EQ(worker->RemoveOption(4116, &feature, &option), ZORU_FAILURE);
  EXPECT_EQ(worker->SetAssociatedControlState(4116, 4117, 2), ZORU_FAILURE);
  EXPECT_EQ(worker->SetCurrentSelectedOption(4116, &feature, &option, 2, 0, 0, 0), ZORU_FAILURE);
  // Still the starting option, so neither refused selection of 400 took effect before its status
  // was returned.
  EXPECT_EQ(Current(4117), 257u);
  EXPECT_EQ(worker->SetCurrentSelectedOption(4117, &feature, &option, 2, 0, 0, 0), 0u);
  EXPECT_EQ(Current(4117), 400u);
  EXPECT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4117, &feature, &option), 0u);
}

TEST_F(OwnerRuleTest, AFeatureTheSnapshotLacksPassesTheLenientGuardOnly) {
  DWORD feature = 4999;
  DWORD option = 1;
  // Feature 4999 has neither a record nor an owner. Selecting an option and setting the control
  // state report success for it, while SetOptionState refuses, so a 0 from the first two does not
  // prove that anything changed.
  EXPECT_EQ(worker->SetCurrentSelectedOption(4116, &feature, &option, 2, 0, 0, 0), 0u);
  EXPECT_EQ(worker->SetAssociatedControlState(4116, 4999, 2), 0u);
  EXPECT_EQ(worker->SetOptionState(4116, 4999, 1, 2), ZORU_FAILURE);
  // Starts at 9, neither of the two answers, so that both calls are seen to write it. A feature
  // without a recorded class counts as owned by class 0 and by no other class tried here.
  DWORD isOwner = 9;
  EXPECT_EQ(worker->IsOwnerOfFeature(0, 4999, &isOwner), 0u);
  EXPECT_EQ(isOwner, 1u);
  EXPECT_EQ(worker->IsOwnerOfFeature(4116, 4999, &isOwner), 0u);
  EXPECT_EQ(isOwner, 0u);
}

TEST_F(OwnerRuleTest, TreeViewOptionsAreRemovedOnlyFromFeaturesOfTheCustomPaperClass) {
  AddFeature(4114, CZoruConfigWorker::CustomPaperSizeClass, 1, {1, 2});
  // Both features get the same kind of record, so the refusal for 4116 below cannot come from a
  // missing one.
  for (DWORD feature : {4114u, 4116u}) {
    auto* record = static_cast<_TREEVIEW_FEATURE_INFO*>(LocalAlloc(LPTR, sizeof(_TREEVIEW_FEATURE_INFO)));
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(feature, 2, record), 0u);
  }
  DWORD option = 2;
  DWORD paper = 4114;
  DWORD media = 4116;
  // The class of the target decides, not the requester. Class 4116 is refused on its own feature,
  // yet may remove the option from 4114, which it does not own.
  EXPECT_EQ(worker->RemoveTreeViewOption(4116, &media, &option), ZORU_FAILURE);
  EXPECT_EQ(controller.snapshot.GetTreeViewOptionCount(4116), 1u);
  EXPECT_EQ(worker->RemoveTreeViewOption(4116, &paper, &option), 0u);
  EXPECT_EQ(controller.snapshot.GetTreeViewOptionCount(4114), 0u);
}

TEST_F(OwnerRuleTest, ARefusedOptionRecordIsFreedAndLeavesTheStoredCustomData) {
  EXPECT_EQ(worker->AddOption(4117, 4116, 9, snapshottest::OptionRecord(4116, u"Refused"), 0), ZORU_FAILURE);
  _ZORU_OPTION* stored = snapshottest::OptionRecord(4116, u"Stored");
  stored->pCustomData = AllocateOptionCustomData(16);
  // Ten bytes are four characters of two bytes each plus the two-byte terminator, which fits the
  // 16 allocated.
  std::memcpy(stored->pCustomData, u"kept", 10);
  ASSERT_EQ(worker->AddOption(4116, 4116, 7, stored, 1), 0u);
  // Allocated with LocalAlloc and not on the stack, because AddOption takes over the record and
  // frees it when it refuses.
  auto* copy = static_cast<_ZORU_OPTION*>(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
  ASSERT_EQ(worker->GetOptionInfo(4116, 7, copy), 0u);
  EXPECT_EQ(worker->AddOption(4117, 4116, 7, copy, 0), ZORU_FAILURE);
  // This record is never handed to the worker, so it can live on the stack. Reading the text
  // through it shows that freeing the refused copy left the stored option's custom data intact.
  _ZORU_OPTION again{};
  ASSERT_EQ(worker->GetOptionInfo(4116, 7, &again), 0u);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(again.pCustomData)), u"kept");
}

// The pairs in calls depend on the callback: RecordOption stores index and option id,
// KeepEvenOptions stores option id and feature id.
struct Enumerated {
  std::vector<std::pair<DWORD, DWORD>> calls;
  std::vector<std::u16string> names;
};

DWORD RecordOption(DWORD index, DWORD optionId, LPCWSTR name, void* context) {
  static_cast<Enumerated*>(context)->calls.emplace_back(index, optionId);
  static_cast<Enumerated*>(context)->names.emplace_back(name);
  return 0;
}

// Returning 0 means the callback has taken the record and must free it, so the feature id is read
// before LocalFree.
DWORD KeepEvenOptions(DWORD optionId, _ZORU_OPTION* record, void* context) {
  if (optionId % 2 != 0) return ZORU_FAILURE;  // the worker frees the copy
  static_cast<Enumerated*>(context)->calls.emplace_back(optionId, record->dwFeatureID);
  LocalFree(record);
  return 0;
}

TEST_F(OwnerRuleTest, OptionsAreEnumeratedFromTheLastPositionToTheFirst) {
  Enumerated seen;
  EXPECT_EQ(worker->EnumOptionsofFeature(4116, RecordOption, &seen), 0u);
  // The index counts calls, not positions: option 3 sits at position 2 but arrives with index 0.
  EXPECT_EQ(seen.calls, (std::vector<std::pair<DWORD, DWORD>>{{0, 3}, {1, 2}, {2, 1}}));
  EXPECT_EQ(seen.names.front(), u"Option 3");
  Enumerated copies;
  // Refusing an odd option does not end the enumeration, as option 2 is still reached after a
  // refusal, but the overall status is a failure.
  EXPECT_EQ(worker->EnumOptionInfoOfFeature(4116, KeepEvenOptions, &copies), ZORU_FAILURE);
  EXPECT_EQ(copies.calls, (std::vector<std::pair<DWORD, DWORD>>{{2, 4116}}));
  EXPECT_EQ(worker->EnumOptionsofFeature(4116, nullptr, nullptr), 0u);  // the read's status
}

TEST_F(OwnerRuleTest, EscapesGoToTheObjectOfTheTargetFeaturesClass) {
  RecordingFeature mediaType;
  RecordingFeature classless;
  controller.objects[4116] = &mediaType;
  controller.objects[0] = &classless;
  int value = 42;
  EXPECT_EQ(worker->FeatureEscape(4117, 4116, 43, &value, nullptr), 7u);
  // Feature 6079 has no recorded class, so its escape goes to the object registered for class 0.
  EXPECT_EQ(worker->FeatureEscape(4117, 6079, 19, &value, nullptr), 7u);
  ASSERT_EQ(mediaType.escapes.size(), 1u);
  EXPECT_EQ(mediaType.escapes[0].requester, 4117u);
  EXPECT_EQ(mediaType.escapes[0].escape, 43u);
  EXPECT_EQ(mediaType.escapes[0].value, 42);
  ASSERT_EQ(classless.escapes.size(), 1u);
  // Class 4117 is recorded but has no object. The controller still answers 0 and leaves the
  // pointer unwritten, so the worker has to judge by the pointer.
  EXPECT_EQ(worker->FeatureEscape(4116, 4117, 43, &value, nullptr), ZORU_FAILURE);
}

TEST_F(OwnerRuleTest, LimitsAreStoredInTheBasicRecord) {
  const LONG upper = 3600;
  const LONG lower = 10;
  EXPECT_EQ(worker->SetFeatureUpperLimit(4116, &upper), 0u);
  EXPECT_EQ(worker->SetFeatureLowerLimit(4116, &lower), 0u);
  LONG value = 0;
  // Read straight from the snapshot, so the check does not depend on the worker's own reading.
  EXPECT_EQ(controller.snapshot.GetFeatureUpperLimit(4116, &value), 0u);
  EXPECT_EQ(value, 3600);
  EXPECT_EQ(controller.snapshot.GetFeatureLowerLimit(4116, &value), 0u);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(worker->SetFeatureUpperLimit(4999, &upper), ZORU_FAILURE);
}

TEST_F(OwnerRuleTest, WithoutSnapshotReadsAnswerZeroAndChangesAreRefused) {
  // The owner map stays in place and class 4116 owns the feature, so the refusals below come from
  // the missing snapshot and not from the owner rule.
  controller.hasSnapshot = false;
  DWORD option = 5;
  EXPECT_EQ(worker->GetCurrentSelectedOption(4116, &option, nullptr), 0u);
  EXPECT_EQ(option, 5u);
  EXPECT_EQ(worker->GetOptionCount(4116), 0u);
  EXPECT_EQ(worker->IsFeaturePresent(4116), 0u);
  DWORD flag = 0;
  EXPECT_EQ(worker->IsOptionValidForFeature(4116, 1, &flag), ZORU_FAILURE);
  EXPECT_EQ(worker->IsOptionPresentInFeature(4116, 1, &flag), ZORU_FAILURE);
  EXPECT_EQ(worker->AddOption(4116, 4116, 9, snapshottest::OptionRecord(4116, u"Lost"), 0), ZORU_FAILURE);
  EXPECT_EQ(worker->SetOptionState(4116, 4116, 1, 3), ZORU_FAILURE);
  DWORD feature = 4116;
  // Selecting an option is the exception among the changes: it reports success although there is
  // nothing to change.
  EXPECT_EQ(worker->SetCurrentSelectedOption(4116, &feature, &option, 2, 0, 0, 0), 0u);
  EXPECT_EQ(worker->RemoveOptions(4116), ZORU_FAILURE);
  HANDLE printer = nullptr;
  EXPECT_EQ(worker->GetPrinterHandle(&printer), ZORU_FAILURE);
  LPWSTR name = nullptr;
  EXPECT_EQ(worker->GetPrinterName(&name), ZORU_FAILURE);
  ASSERT_NE(name, nullptr);  // the buffer is made even so; the caller frees it
  LocalFree(name);
}

TEST_F(OwnerRuleTest, RawModeSettingsAreTheApplicationConditionsOfTheModel) {
  // Must come before SystemRoot is asked for the path, so that the data file is created under the
  // temporary root.
  standin::testing::UseTemporaryRootForProcess();
  const std::string path = standin::SystemRoot() + "/raw-mode.zdf";
  // A file left by an earlier run would already hold the table and make CREATE TABLE fail.
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE FDT4318 (FeatureID TEXT, OptionID TEXT, Condition INTEGER);"
                         "INSERT INTO FDT4318 VALUES ('4116', '2', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(Database::GetInstance()->zorudb_open(std::u16string(path.begin(), path.end()).c_str()), 0);

  // The row (condition 1) holds while option 2 of 4116 is not the current one.
  EXPECT_EQ(worker->GetRawModeSettings(1), 1u);
  DWORD feature = 4116;
  DWORD option = 2;
  ASSERT_EQ(worker->SetCurrentSelectedOption(4116, &feature, &option, 2, 0, 0, 0), 0u);
  EXPECT_EQ(worker->GetRawModeSettings(1), 0u);
  EXPECT_EQ(worker->GetRawModeSettings(4), 0u);

  // Without a model the conditions count as held, and the thread is told why.
  controller.hasSnapshot = false;
  // Cleared first so that the error code read afterwards must come from this call. The argument 4
  // gave 0 with a model and gives 1 without one.
  SetLastError(0);
  EXPECT_EQ(worker->GetRawModeSettings(4), 1u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // A worker with no controller at all must answer the same as one whose controller lacks a
  // snapshot.
  CZoruConfigWorker alone(nullptr);
  SetLastError(0);
  EXPECT_EQ(alone.GetRawModeSettings(4), 1u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // The connection belongs to the process-wide instance, so it would otherwise stay open for later
  // tests.
  Database::RemoveAndCloseConnection();
}

}  // namespace
