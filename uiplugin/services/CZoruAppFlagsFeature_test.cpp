#include "uiplugin/services/CZoruAppFlagsFeature.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "common/identity/CTarnuAppFlags.h"
#include "standin/Spooler.h"
#include "standin/SystemRoot.h"

namespace {

// The features the application-flags feature writes (4237, 4173), two features the data file's
// FDT4318 lists (auto-rotate, 4197, default 1; print quality, 4115, default 2,
// listed with Condition 0, which the application conditions skip) and media type (4116, default
// 1), which it does not list; each starts on a choice of its own. Printers: P1 on FILE:, U1 on
// USB001, and PD and UD on the same ports printing directly, without spooling.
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
    AddDirectPrinter(u"UD", u"USB001");
    AddDirectPrinter(u"PD", u"FILE:");
    const std::string path = standin::SystemRoot() + "/appflags.zdf";
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE CAP_FEATURES_INFO (FeatureID INTEGER PRIMARY KEY, ClassID INTEGER);"
                     "INSERT INTO CAP_FEATURES_INFO VALUES (4115, 4115), (4116, 4116), (4173, 4237), (4197, 4270);"
                     "CREATE TABLE FDT4318 (FeatureID TEXT, OptionID TEXT, Condition INTEGER);"
                     "INSERT INTO FDT4318 VALUES ('4197', '2', 1), ('4115', '3', 0);",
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
  static void AddDirectPrinter(const std::u16string& name, const std::u16string& portName) {
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = const_cast<LPWSTR>(name.c_str());
    printer.pPortName = const_cast<LPWSTR>(portName.c_str());
    printer.pDriverName = const_cast<LPWSTR>(driverfixture::DriverName);
    printer.pPrintProcessor = const_cast<LPWSTR>(u"winprint");
    printer.Attributes = PRINTER_ATTRIBUTE_DIRECT;
    const HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    ASSERT_NE(added, nullptr) << GetLastError();
    ClosePrinter(added);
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
    Add(4116, 4116, 1, {1, 2});
    Add(4197, 4270, 1, {1, 2});
    for (const auto& [feature, option] : {std::pair<DWORD, DWORD>{4115, 3}, {4116, 2}, {4197, 2}}) {
      ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(controller->owners[feature], &feature, &option), 0u);
    }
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
  // Whether the feature went back to its default and was hidden with all its options; a feature
  // left alone keeps the choice it had and shows every option.
  bool ResetAndHidden(DWORD featureId, DWORD defaultOption, const std::vector<DWORD>& options) {
    size_t hiddenOptions = 0;
    for (DWORD option : options) {
      DWORD state = 0;
      EXPECT_EQ(controller->snapshot.GetOptionStateFromOptionID(featureId, option, &state), 0u);
      hiddenOptions += state == 3 ? 1 : 0;
    }
    const bool hidden = worker->GetAssociatedCurrentControlState(featureId) == 0 && hiddenOptions == options.size();
    EXPECT_TRUE(hidden || hiddenOptions == 0) << featureId;
    EXPECT_EQ(hidden, Current(featureId) == defaultOption) << featureId;
    return hidden;
  }

  std::unique_ptr<workertest::FakeController> controller;
  std::unique_ptr<CZoruConfigWorker> worker;
};

// Application x port kind x direct printing: the application's row of the flags table is stored and
// chooses 4173's option; the features FDT4318 lists (whatever its option and condition columns
// say) are reset and hidden for a job to a file port, for a printer that prints directly and for
// an application with flag 0x20, and only then. Media type, which the table does not list, stays.
TEST_F(AppFlagsTest, ListedFeaturesAreResetAndHiddenForAFilePortDirectPrintingOrFlag0x20) {
  struct Printer {
    const char16_t* name;
    const char* kind;
  };
  const Printer printers[] = {
      {u"U1", "USB, spooled"}, {u"UD", "USB, direct"}, {u"P1", "FILE:, spooled"}, {u"PD", "FILE:, direct"}};
  struct Row {
    const char16_t* application;
    LONG flags;
    DWORD choice;    // 4173's option
    bool hidden[4];  // on U1, UD, P1, PD
  };
  const Row rows[] = {
      // An application missing from the table has no flags.
      {u"C:\\Apps\\notepad.exe", 0, 1, {false, true, true, true}},
      {u"C:\\Apps\\acad.exe", 0x110, 1, {false, true, true, true}},
      {u"C:\\Apps\\CorelDrw.exe", 0x10000, 2, {false, true, true, true}},
      {u"C:\\Apps\\QuarkXPress Passport.exe", 0x20, 1, {true, true, true, true}},
      {u"C:\\Apps\\Illustra.exe", 0x10020, 2, {true, true, true, true}},
  };
  for (const Row& row : rows) {
    const std::string name(row.application, row.application + std::char_traits<char16_t>::length(row.application));
    CTarnuAppFlags application;
    ASSERT_TRUE(application.BSetAppName(row.application)) << name;
    CZoruAppFlagsFeature flags(application.GetAppFlags());
    EXPECT_EQ(flags.Flags(), row.flags) << name;
    for (size_t at = 0; at < std::size(printers); ++at) {
      const std::string where = name + " on " + printers[at].kind;
      Build(printers[at].name);
      ASSERT_EQ(flags.FeatureInit(worker.get(), 4237, nullptr), 0u);
      EXPECT_EQ(flags.CreateOptionPost(), 0u);
      _ZORU_OPTION stored{};
      ASSERT_EQ(worker->GetOptionInfo(4237, 1, &stored), 0u);
      EXPECT_EQ(stored.dwCategory, static_cast<DWORD>(row.flags)) << where;
      EXPECT_EQ(Current(4173), row.choice) << where;
      EXPECT_EQ(ResetAndHidden(4197, 1, {1, 2}), row.hidden[at]) << where;
      EXPECT_EQ(ResetAndHidden(4115, 2, {1, 2, 3}), row.hidden[at]) << where;
      EXPECT_FALSE(ResetAndHidden(4116, 1, {1, 2})) << where;
      EXPECT_EQ(Current(4116), 2u) << where;
    }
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
