// A driver package's data file is judged the same way before it is installed and when a printer
// builds its feature model from it: what the package check refuses, the printer's acquisition
// refuses too, each naming the same fault and what to do.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <winspool.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "FreshSystemRootTest.h"
#include "products/driver/DriverPackage.h"
#include "standin/Locale.h"
#include "standin/Paths.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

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

  // Every data file taken out so far is gone: the next command takes its own out of the cabinet.
  static void ForgetDataFiles() {
    for (const auto& entry : std::filesystem::directory_iterator(standin::HostPath(u"C:\\Windows\\Temp"))) {
      if (entry.path().extension() == ".zdf") std::filesystem::remove(entry.path());
    }
  }
};

TEST_F(DamagedDataFileTest, ThePackageCheckAndThePrintersAcquisitionAgree) {
  ASSERT_EQ(RunTool({"printer", "add", "P1"}).code, kExitOk);
  ASSERT_EQ(RunTool({"options", "P1", "--set", "Copies=3"}).code, kExitOk);
  const std::string installedCabinet = standin::HostPath(InstalledCabinet());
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
  const std::string reinstall = "; reinstall the driver (ocelctl printer install-driver)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packageSays);
    const std::filesystem::path broken = Root() + "/broken";
    std::filesystem::remove_all(broken);
    std::filesystem::copy(DriverPackage::Folder(), broken, std::filesystem::copy_options::recursive);
    RemakeCabinet(broken, c.sql, c.withDataFile);

    const Outcome refused = RunTool({"printer", "install-driver", "--from", broken.string()});
    EXPECT_EQ(refused.code, kExitFailure);
    EXPECT_EQ(refused.err, "ocelctl printer install-driver: cannot install the driver from " + broken.string() + ": " +
                               c.packageSays + "; every printer keeps its driver\n");

    // The same cabinet put in place of the installed one, as a copy by hand would.
    std::filesystem::copy_file(broken / "QXI41LX.CAB", installedCabinet,
                               std::filesystem::copy_options::overwrite_existing);
    ForgetDataFiles();
    const Outcome options = RunTool({"options", "P1"});
    EXPECT_EQ(options.code, kExitFailure);
    EXPECT_EQ(options.err,
              "ocelctl options: the driver's feature model cannot be built: " + c.printerSays + reinstall + "\n");
    const Outcome shown = RunTool({"printer", "show", "P1"});
    EXPECT_EQ(shown.code, kExitFailure);
    EXPECT_FALSE(Has(shown.out, "data file:")) << shown.out;
    EXPECT_EQ(shown.err, "ocelctl printer show: the driver's data file of printer \"P1\" cannot be made: " +
                             c.printerSays + reinstall + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(standin::HostPath(u"C:\\Windows\\Temp"))) << "nothing is left behind";

    // Installed again, the good package brings the printer back with its preferences.
    const Outcome reinstalled = RunTool({"printer", "install-driver"});
    ASSERT_EQ(reinstalled.code, kExitOk) << reinstalled.err;
    EXPECT_TRUE(Has(RunTool({"options", "P1"}).out, "Copies = 3 (1 to 999)"));
  }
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
