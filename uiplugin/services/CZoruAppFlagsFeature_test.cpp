#include "uiplugin/services/CZoruAppFlagsFeature.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "common/identity/CTarnuAppFlags.h"
#include "standin/Spooler.h"
#include "standin/SystemRoot.h"

namespace {

// The features the application-flags feature writes (4237, 4173) and one feature of FDT4318
// (4115, default 2) in the model; a data file with FDT4318 naming 4115; P1 on FILE:, U1 on USB.
class AppFlagsTest : public hostiotest::HostIoTest {
 protected:
  void SetUp() override {
    HostIoTest::SetUp();
    standin::SpoolerPort port;
    port.name = u"USB001";
    port.monitorName = u"USB Monitor";
    port.description = u"Virtual printer port for USB";
    ASSERT_TRUE(standin::AddSpoolerPort(port));
    AddPrinter(u"U1", u"USB001");
    const std::string path = standin::SystemRoot() + "/appflags.zdf";
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE CAP_FEATURES_INFO (FeatureID INTEGER, ClassID INTEGER);"
                           "INSERT INTO CAP_FEATURES_INFO VALUES (4115, 4115), (4173, 4237);"
                           "CREATE TABLE FDT4318 (FeatureID TEXT, OptionID TEXT, Condition INTEGER);"
                           "INSERT INTO FDT4318 VALUES ('4115', '5', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Database::RemoveAndCloseConnection();
    ASSERT_EQ(Database::GetInstance()->zorudb_open(std::u16string(path.begin(), path.end()).c_str()), 0);
  }
  void TearDown() override {
    worker.reset();
    HostIoTest::TearDown();
  }
  void Build(const std::u16string& printerName) {
    worker.reset();
    OpenService(printerName);
    controller = std::make_unique<workertest::FakeController>();
    controller->printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(controller.get());
    Add(4237, 4237, 1, {1});
    Add(4173, 4237, 1, {1, 2});
    Add(4115, 4115, 2, {1, 2, 3});
    const DWORD feature = 4115;
    const DWORD option = 3;
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4115, &feature, &option), 0u);
  }
  void Add(DWORD featureId, DWORD classId, DWORD defaultOption, const std::vector<DWORD>& options) {
    ASSERT_EQ(controller->snapshot.AddFeature(snapshottest::BasicRecord(featureId, defaultOption, 3, classId)), 0u);
    ASSERT_EQ(controller->snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller->snapshot.AddOption(featureId, option, snapshottest::OptionRecord(featureId, u"o"), 1), 0u);
    }
    controller->owners[featureId] = classId;
  }
  DWORD Current(DWORD featureId) {
    DWORD option = 0;
    EXPECT_EQ(worker->GetCurrentSelectedOption(featureId, &option, nullptr), 0u);
    return option;
  }
  // Whether 4115 was reset to its default and hidden with all its options.
  bool ResetAndHidden() {
    DWORD states = 0;
    for (DWORD option : {1u, 2u, 3u}) {
      DWORD state = 0;
      EXPECT_EQ(controller->snapshot.GetOptionStateFromOptionID(4115, option, &state), 0u);
      states += state == 3 ? 1 : 0;
    }
    const bool hidden = worker->GetAssociatedCurrentControlState(4115) == 0 && states == 3;
    EXPECT_EQ(hidden, Current(4115) == 2);
    return hidden;
  }

  std::unique_ptr<workertest::FakeController> controller;
  std::unique_ptr<CZoruConfigWorker> worker;
};

TEST_F(AppFlagsTest, TheApplicationsFlagsChooseTheOptionAndHideTheListedFeatures) {
  struct Row {
    const char16_t* application;
    const char16_t* printer;
    LONG flags;
    DWORD choice;
    bool hidden;
  };
  const Row rows[] = {
      {u"C:\\Apps\\acad.exe", u"U1", 0x110, 1, false},
      {u"C:\\Apps\\CorelDrw.exe", u"U1", 0x10000, 2, false},
      {u"C:\\Apps\\QuarkXPress Passport.exe", u"U1", 0x20, 1, true},
      {u"C:\\Apps\\Illustra.exe", u"U1", 0x10020, 2, true},
      // An application missing from the table has no flags.
      {u"C:\\Apps\\notepad.exe", u"U1", 0, 1, false},
      // A job to a file hides the listed features whatever the application.
      {u"C:\\Apps\\notepad.exe", u"P1", 0, 1, true},
      {u"C:\\Apps\\acad.exe", u"P1", 0x110, 1, true},
  };
  for (const Row& row : rows) {
    const std::string name(row.application, row.application + std::char_traits<char16_t>::length(row.application));
    CTarnuAppFlags application;
    ASSERT_TRUE(application.BSetAppName(row.application)) << name;
    CZoruAppFlagsFeature flags(application.GetAppFlags());
    EXPECT_EQ(flags.Flags(), row.flags) << name;
    Build(row.printer);
    ASSERT_EQ(flags.FeatureInit(worker.get(), 4237, nullptr), 0u);
    EXPECT_EQ(flags.CreateOptionPost(), 0u);
    _ZORU_OPTION stored{};
    ASSERT_EQ(worker->GetOptionInfo(4237, 1, &stored), 0u);
    EXPECT_EQ(stored.dwCategory, static_cast<DWORD>(row.flags)) << name;
    EXPECT_EQ(Current(4173), row.choice) << name;
    EXPECT_EQ(ResetAndHidden(), row.hidden) << name;
  }
}

TEST_F(AppFlagsTest, TheProcessItselfIsAnApplicationWithoutFlags) {
  // The test program is in no row of the table; a process whose name cannot be read counts the same.
  CZoruAppFlagsFeature process;
  EXPECT_EQ(process.Flags(), 0);
  EXPECT_EQ(process.ClassID(), 0);
}

TEST_F(AppFlagsTest, WithoutTheModelsFeatureOrAClassNothingIsWritten) {
  Build(u"U1");
  CZoruAppFlagsFeature lone(0x10000);
  EXPECT_EQ(lone.CreateOptionPost(), 0u);  // no worker
  ASSERT_EQ(lone.FeatureInit(worker.get(), 0, nullptr), 0u);
  EXPECT_EQ(lone.CreateOptionPost(), 0u);  // no class: the option stays
  EXPECT_EQ(Current(4173), 1u);
}

}  // namespace
