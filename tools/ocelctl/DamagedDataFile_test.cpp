// A driver package's data file is judged the same way before it is installed and when a printer
// builds its feature model from it: what the package check refuses, the printer's acquisition
// refuses too, each naming the same fault and what to do.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <winspool.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "common/zdf/CZDFManager.h"
#include "products/driver/DriverPackage.h"
#include "standin/Locale.h"
#include "standin/Paths.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

// The damaged data files, one for each table, in shards: each case installs the driver again.
constexpr int kTableShards = 4;

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunTool;

class DamagedDataFileTest : public standin::testing::FreshSystemRootTest {
 protected:
  void TearDown() override {
    standin::ResetLocale();
    FreshSystemRootTest::TearDown();
  }

  // The package's cabinet made again from its data file changed by the SQL, with the links file
  // unless it is left out.
  static void RemakeCabinet(const std::filesystem::path& package, const std::string& sql, bool withDataFile) {
    const std::filesystem::path work = package / "members";
    std::filesystem::create_directories(work);
    const std::string cabinet = (package / "QXI41LX.CAB").string();
    ASSERT_EQ(
        std::system(("cd '" + work.string() + "' && " OCEL_GCAB " --extract '" + cabinet + "' >/dev/null").c_str()), 0);
    sqlite3* data = nullptr;
    ASSERT_EQ(sqlite3_open((work / "LX44.ZDF").c_str(), &data), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(data, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(data);
    sqlite3_close(data);
    std::filesystem::remove(cabinet);
    const std::string members = (withDataFile ? "LX44.ZDF " : "") + std::string("LX44LINK.ZDF");
    ASSERT_EQ(std::system(
                  ("cd '" + work.string() + "' && " OCEL_GCAB " --create --zip '" + cabinet + "' " + members).c_str()),
              0);
    std::filesystem::remove_all(work);
  }

  // The installed driver's cabinet, as the system names it.
  static std::u16string InstalledCabinet() {
    WCHAR directory[MAX_PATH] = {};
    DWORD needed = 0;
    EXPECT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(directory), sizeof(directory),
                                           &needed));
    return std::u16string(directory) + u"\\3\\QXI41LX.CAB";
  }

  // Two printers on the installed driver, the first with a preference of its own.
  static void AddPrintersWithPreferences() {
    ASSERT_EQ(RunTool({"printer", "add", "P1"}).code, kExitOk);
    ASSERT_EQ(RunTool({"printer", "add", "P2"}).code, kExitOk);
    ASSERT_EQ(RunTool({"options", "P1", "--set", "Copies=3"}).code, kExitOk);
  }

  // A package whose data file the SQL damaged (or whose cabinet lacks it) is refused by the package
  // check, saying so: every printer keeps its driver, read back whole with its preferences. The
  // package's folder is answered.
  std::filesystem::path ExpectPackageRefused(const std::string& sql, bool withDataFile,
                                             const std::string& packageSays) {
    const std::string installedCabinet = standin::HostPath(InstalledCabinet());
    const std::string kept = FileBytes(installedCabinet);
    const std::filesystem::path broken = Root() + "/broken";
    if (!std::filesystem::exists(broken)) {
      std::filesystem::copy(DriverPackage::Folder(), broken, std::filesystem::copy_options::recursive);
    }
    std::filesystem::copy_file(std::filesystem::path(DriverPackage::Folder()) / "QXI41LX.CAB", broken / "QXI41LX.CAB",
                               std::filesystem::copy_options::overwrite_existing);
    RemakeCabinet(broken, sql, withDataFile);
    const Outcome refused = RunTool({"printer", "install-driver", "--from", broken.string()});
    EXPECT_EQ(refused.code, kExitFailure);
    EXPECT_EQ(refused.err, "ocelctl printer install-driver: cannot install the driver from " + broken.string() + ": " +
                               packageSays + "; every printer keeps its driver\n");
    EXPECT_TRUE(FileBytes(installedCabinet) == kept) << "the installed driver's cabinet is the one it was";
    for (const char* printer : {"P1", "P2"}) {
      ForgetDataFiles();
      const Outcome options = RunTool({"options", printer});
      EXPECT_EQ(options.code, kExitOk) << printer << ": " << options.err;
      EXPECT_EQ(Has(options.out, "\nCopies = 3 (1 to 999)"), std::string(printer) == "P1") << printer;
    }
    return broken;
  }

  // The package's cabinet put in place of the installed one, as a copy by hand would, then the
  // good package installed again, which brings the printers back with their preferences.
  void WithCabinetInPlace(const std::filesystem::path& package, const std::function<void()>& meanwhile) {
    std::filesystem::copy_file(package / "QXI41LX.CAB", standin::HostPath(InstalledCabinet()),
                               std::filesystem::copy_options::overwrite_existing);
    ForgetDataFiles();
    meanwhile();
    const Outcome reinstalled = RunTool({"printer", "install-driver"});
    ASSERT_EQ(reinstalled.code, kExitOk) << reinstalled.err;
    EXPECT_TRUE(Has(RunTool({"options", "P1"}).out, "Copies = 3 (1 to 999)"));
  }

  // A damaged package is refused by the package check, and its cabinet in place of the installed
  // one by the printers' acquisition, with the same fault and the remedy.
  void ExpectRefusedByBoth(const std::string& sql, bool withDataFile, const std::string& packageSays,
                           const std::string& printerSays) {
    const std::filesystem::path broken = ExpectPackageRefused(sql, withDataFile, packageSays);
    WithCabinetInPlace(broken, [&] {
      const Outcome options = RunTool({"options", "P1"});
      EXPECT_EQ(options.code, kExitFailure);
      EXPECT_EQ(options.err,
                "ocelctl options: the driver's feature model cannot be built: " + printerSays + kReinstall + "\n");
      const Outcome shown = RunTool({"printer", "show", "P2"});
      EXPECT_EQ(shown.code, kExitFailure);
      EXPECT_FALSE(Has(shown.out, "data file:")) << shown.out;
      EXPECT_EQ(shown.err, "ocelctl printer show: the driver's data file of printer \"P2\" cannot be made: " +
                               printerSays + kReinstall + "\n");
      EXPECT_TRUE(std::filesystem::is_empty(standin::HostPath(u"C:\\Windows\\Temp"))) << "nothing is left behind";
    });
  }

  static constexpr char kReinstall[] = "; reinstall the driver (ocelctl printer install-driver)";

  static std::string FileBytes(const std::string& path) { return jobinputtest::ReadFile(path); }

  // Every data file taken out so far is gone: the next command takes its own out of the cabinet.
  static void ForgetDataFiles() {
    for (const auto& entry : std::filesystem::directory_iterator(standin::HostPath(u"C:\\Windows\\Temp"))) {
      if (entry.path().extension() == ".zdf") std::filesystem::remove(entry.path());
    }
  }
};

TEST_F(DamagedDataFileTest, ThePackageCheckAndThePrintersAcquisitionAgree) {
  AddPrintersWithPreferences();
  const std::string cabinetName = WideToUtf8(InstalledCabinet());
  struct Case {
    std::string sql;
    bool withDataFile;
    std::string packageSays;
    std::string printerSays;
  } cases[] = {
      {"DROP TABLE PRODUCT_DATA; VACUUM", true,
       "its data file LX44.ZDF in QXI41LX.CAB is damaged: it has no table PRODUCT_DATA the driver reads",
       "its data file LX44.ZDF in " + cabinetName + " is damaged: it has no table PRODUCT_DATA the driver reads"},
      {"DELETE FROM CAP_OPTIONS_INFO", true,
       "its data file LX44.ZDF in QXI41LX.CAB is damaged: its table CAP_OPTIONS_INFO the driver reads is empty",
       "its data file LX44.ZDF in " + cabinetName +
           " is damaged: its table CAP_OPTIONS_INFO the driver reads is empty"},
      {"DROP TABLE FDT4115", true,
       "its data file LX44.ZDF in QXI41LX.CAB is damaged: it has no table FDT4115 the driver reads",
       "its data file LX44.ZDF in " + cabinetName + " is damaged: it has no table FDT4115 the driver reads"},
      {"", false, "its file QXI41LX.CAB holds no LX44.ZDF", "the driver's file " + cabinetName + " holds no LX44.ZDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packageSays);
    ExpectRefusedByBoth(c.sql, c.withDataFile, c.packageSays, c.printerSays);
  }
}

// Every table of the product data file is one the driver reads (its feature model, the model's
// constraints and upgrades, the settings' defaults, the sheets, the QuickSets, the services links,
// the job's commands): a package whose data file lacks any one is refused, naming the table, and so
// is its cabinet put in place of the installed one. A table the product data gains that the driver
// does not read has no place in the data file.
class DamagedDataFileTablesTest : public DamagedDataFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(DamagedDataFileTablesTest, ADataFileLackingATableTheDriverReadsIsRefusedByBoth) {
  std::vector<std::string> tables;
  {
    sqlite3* data = nullptr;
    ASSERT_EQ(sqlite3_open_v2(OCEL_PRODUCT_ZDF, &data, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* names = nullptr;
    sqlite3_prepare_v2(data,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                       -1, &names, nullptr);
    while (sqlite3_step(names) == SQLITE_ROW)
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
    sqlite3_finalize(names);
    sqlite3_close(data);
  }
  std::vector<std::string> checked = CZDFManager::TablesTheDriverReads();
  std::sort(checked.begin(), checked.end());
  ASSERT_EQ(tables, checked) << "the tables of the product data file are the tables the check looks for";
  AddPrintersWithPreferences();
  const std::string cabinetName = WideToUtf8(InstalledCabinet());
  for (const std::string& table : verbtest::Shard(tables, GetParam(), kTableShards)) {
    SCOPED_TRACE(table);
    const std::string fault = " is damaged: it has no table " + table + " the driver reads";
    ExpectRefusedByBoth("DROP TABLE " + table + "; VACUUM", true, "its data file LX44.ZDF in QXI41LX.CAB" + fault,
                        "its data file LX44.ZDF in " + cabinetName + fault);
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, DamagedDataFileTablesTest, ::testing::Range(0, kTableShards));

// A data file that has every table the driver reads but not a column it reads builds no feature
// model, or no constraints: the package check tries the model and its constraints out before
// anything changes and refuses the package. A printer whose installed data file builds no model
// says which file is at fault and to reinstall the driver.
TEST_F(DamagedDataFileTest, APackageWhoseModelCannotBeBuiltIsRefused) {
  AddPrintersWithPreferences();
  const std::string refused =
      "its data file LX44.ZDF in QXI41LX.CAB is damaged: the driver's feature model cannot be built from it";
  ExpectPackageRefused("ALTER TABLE CONSTRAINT_ACTION RENAME COLUMN ActionType TO Renamed", true, refused);
  const std::filesystem::path broken =
      ExpectPackageRefused("ALTER TABLE PC_OPTION RENAME COLUMN OptionPCName TO Renamed", true, refused);
  WithCabinetInPlace(broken, [&] {
    const std::string why = "the driver's feature model cannot be built: not from its data file LX44.ZDF in " +
                            WideToUtf8(InstalledCabinet()) + kReinstall + "\n";
    const Outcome options = RunTool({"options", "P1"});
    EXPECT_EQ(options.code, kExitFailure);
    EXPECT_EQ(options.err, "ocelctl options: " + why);
    const Outcome sets = RunTool({"quickset", "list", "P2"});
    EXPECT_EQ(sets.code, kExitFailure);
    EXPECT_EQ(sets.err, "ocelctl quickset list: " + why);
  });
}

// A cabinet that cannot be walked is the driver's to mend, not the temporary folder's.
TEST_F(DamagedDataFileTest, AMissingOrCutCabinetIsNamedAsTheDriversFile) {
  ASSERT_EQ(RunTool({"printer", "add", "P1"}).code, kExitOk);
  const std::string installedCabinet = standin::HostPath(InstalledCabinet());
  const std::string named = "ocelctl options: the driver's feature model cannot be built: the driver's file " +
                            WideToUtf8(InstalledCabinet()) + " cannot be read (error ";
  ForgetDataFiles();
  std::filesystem::resize_file(installedCabinet, 5000);
  Outcome options = RunTool({"options", "P1"});
  EXPECT_EQ(options.code, kExitFailure);
  EXPECT_TRUE(Has(options.err, named + "13: ")) << options.err;
  EXPECT_TRUE(Has(options.err, "; reinstall the driver (ocelctl printer install-driver)\n")) << options.err;
  std::filesystem::remove(installedCabinet);
  options = RunTool({"options", "P1"});
  EXPECT_TRUE(Has(options.err, named + "2: ")) << options.err;
  ASSERT_EQ(RunTool({"printer", "install-driver"}).code, kExitOk);
  EXPECT_EQ(RunTool({"options", "P1"}).code, kExitOk);
}

// Under the German UI, why the data file cannot be made is German, in "options" and "printer show",
// down to what damages the data file.
TEST_F(DamagedDataFileTest, UnderGermanWhyTheDataFileCannotBeMadeIsGerman) {
  ASSERT_EQ(RunTool({"printer", "add", "P1"}).code, kExitOk);
  standin::SetUserDefaultUILanguage(1031);
  const std::string installedCabinet = standin::HostPath(InstalledCabinet());
  const std::string cabinetName = WideToUtf8(InstalledCabinet());
  const std::filesystem::path broken = Root() + "/broken";
  std::filesystem::copy(DriverPackage::Folder(), broken, std::filesystem::copy_options::recursive);
  RemakeCabinet(broken, "", false);
  const std::filesystem::path damaged = Root() + "/damaged";
  std::filesystem::copy(DriverPackage::Folder(), damaged, std::filesystem::copy_options::recursive);
  RemakeCabinet(damaged, "DROP TABLE PRODUCT_DATA; VACUUM", true);
  const std::string hint = " (ocelctl printer install-driver)";
  const std::string reinstall = "; installieren Sie den Treiber neu" + hint + "\n";
  // Words of the English sentences these lines once held.
  const std::regex english(R"(\b(it|its|has|no|table|the|driver|reads|is|empty|damaged|cannot|file|holds)\b)",
                           std::regex::icase);
  const struct {
    std::string cabinet;  // put in place of the installed one; empty: the installed one cut short
    std::string why;
  } rows[] = {
      {"", ": die Datei " + cabinetName + " des Treibers kann nicht gelesen werden (Fehler 13: "},
      {(broken / "QXI41LX.CAB").string(), ": die Datei " + cabinetName + " des Treibers enthält kein LX44.ZDF"},
      {(damaged / "QXI41LX.CAB").string(), ": seine Datendatei LX44.ZDF in " + cabinetName +
                                               " ist beschädigt: ihr fehlt die Tabelle PRODUCT_DATA, die der "
                                               "Treiber liest" +
                                               reinstall},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    if (row.cabinet.empty()) {
      std::filesystem::resize_file(installedCabinet, 5000);
    } else {
      std::filesystem::copy_file(row.cabinet, installedCabinet, std::filesystem::copy_options::overwrite_existing);
    }
    ForgetDataFiles();
    const Outcome options = RunTool({"options", "P1"});
    EXPECT_EQ(options.code, kExitFailure);
    EXPECT_EQ(
        options.err.rfind("ocelctl options: das Funktionsmodell des Treibers kann nicht aufgebaut werden" + row.why, 0),
        0u)
        << options.err;
    EXPECT_TRUE(Has(options.err, reinstall)) << options.err;
    const Outcome shown = RunTool({"printer", "show", "P1"});
    EXPECT_EQ(shown.code, kExitFailure);
    EXPECT_EQ(shown.err.rfind("ocelctl printer show: die Datendatei des Treibers von Drucker \"P1\" kann nicht "
                              "erstellt werden" +
                                  row.why,
                              0),
              0u)
        << shown.err;
    EXPECT_TRUE(Has(shown.err, reinstall)) << shown.err;
    for (std::string line : {options.err, shown.err}) {
      // The cabinet's path and the command to type are names, not words; the system's message
      // after an error's number is the platform's, in the system's language.
      for (const std::string& name : {cabinetName, hint}) line.erase(line.find(name), name.size());
      line = std::regex_replace(line, std::regex(R"(\(Fehler \d+: [^)]*\))"), "");
      std::smatch word;
      EXPECT_FALSE(std::regex_search(line, word, english)) << word.str() << " in: " << line;
    }
  }
}

}  // namespace
