// The plug-in of the installed driver package as the spooler calls it: a printer added (initialised),
// its driver replaced by a newer package (upgraded), the printer deleted.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "DriverTestSupport.h"
#include "common/data/Database.h"
#include "standin/DebugOutput.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/forms/UserFormStore.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace printereventsthroughspooler {
namespace {

using controllertest::KeyExists;
using controllertest::MakeKey;

constexpr DWORD kMediaKey = 4116 - 4103;
constexpr DWORD kSourceKey = 4117 - 4103;
constexpr LONG kDialogOk = 1;  // IDOK
constexpr WCHAR kPrinter[] = u"LX44";
constexpr const WCHAR* kGuid = controllertest::UserGuid;
constexpr const WCHAR* kProfileList = controllertest::ProfileListKey;

class PrinterEventsThroughSpoolerTest : public driverfixture::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    // The plug-in's logger, loaded with the driver in this system root, writes every line to the
    // debugger.
    const std::filesystem::path logFolder = standin::HostPath(u"C:\\ZLOG");
    std::filesystem::create_directories(logFolder);
    std::ofstream(logFolder / "DIRORI.cfg") << "logs_debug=0,0,16383\nlogs_output_target=0\n";
    ASSERT_EQ(DriverPackage::Install(OlderPackage()), static_cast<DWORD>(ERROR_SUCCESS));
    standin::ClearDebugOutput();
    std::u16string port;
    ASSERT_EQ(PrinterSetup::EnsurePort(u"FILE:", u"", port), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(PrinterSetup::AddPrinter(kPrinter, port), static_cast<DWORD>(ERROR_SUCCESS));
    printer = Open(kPrinter);
    ASSERT_NE(printer, nullptr);
  }
  void TearDown() override {
    if (printer != nullptr) ClosePrinter(printer);
    Database::RemoveAndCloseConnection();
    PrinterTest::TearDown();
  }

  // The package with the data cabinet of the driver of data-file version 2.
  static std::string OlderPackage() {
    const std::string folder = standin::HostPath(u"C:\\packages\\older");
    std::filesystem::create_directories(folder);
    for (const auto& file : std::filesystem::directory_iterator(drivertest::PackageFolder())) {
      std::filesystem::copy_file(file.path(), folder / file.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::copy_file(OCEL_TEST_OLDER_DATA_CABINET, folder + "/QXI41LX.CAB",
                               std::filesystem::copy_options::overwrite_existing);
    return folder;
  }

  // The messages the plug-in object logged since the last call (its devmode work left out). A
  // record ends in the quoted message, class and method, and source line.
  static std::vector<std::u16string> PluginLines() {
    const std::u16string separator = u"\",\"";
    std::vector<std::u16string> lines;
    for (const std::u16string& record : standin::TakeDebugOutput()) {
      const size_t line = record.rfind(separator);
      const size_t method = line == std::u16string::npos || line == 0 ? line : record.rfind(separator, line - 1);
      if (method == std::u16string::npos) continue;
      const std::u16string classAndMethod = record.substr(method + 3, line - method - 3);
      if (classAndMethod.rfind(u"CTarnuUnidrvPlugin::", 0) != 0 || classAndMethod == u"CTarnuUnidrvPlugin::DevMode") {
        continue;
      }
      // The module and the categories come before the message.
      const size_t categories = record.find(separator, record.find(u'"'));
      const size_t message = record.find(separator, categories + 3);
      if (message < method) lines.push_back(record.substr(message + 3, method - message - 3));
    }
    return lines;
  }
  // Whether the lines hold the expected ones in this order (others between them).
  static bool HoldsInOrder(const std::vector<std::u16string>& lines, const std::vector<std::u16string>& expected) {
    auto at = lines.begin();
    for (const std::u16string& line : expected) {
      at = std::find(at, lines.end(), line);
      if (at == lines.end()) return false;
      ++at;
    }
    return true;
  }
  static std::string Text(const std::vector<std::u16string>& lines) {
    std::string text;
    for (const std::u16string& line : lines) text += std::string(line.begin(), line.end()) + "\n";
    return text;
  }

  DWORD Number(LPCWSTR value) const {
    DWORD number = 0xFFFFFFFF;
    DWORD type = 0;
    DWORD needed = 0;
    GetPrinterDataW(printer, const_cast<LPWSTR>(value), &type, reinterpret_cast<BYTE*>(&number), sizeof(number),
                    &needed);
    return number;
  }
  // The highest data-file version a data file's upgrade rows name.
  static int DataFileVersion(const std::u16string& path) {
    sqlite3* connection = nullptr;
    int version = -1;
    if (sqlite3_open_v2(standin::HostPath(path).c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(connection, "SELECT MAX(NewVersion) FROM UPGRADE_OPTION_INFO", -1, &statement, nullptr) ==
              SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        version = sqlite3_column_int(statement, 0);
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return version;
  }

  // The printer's default devmode as its driver makes it.
  std::vector<BYTE> DriverDevmode() const {
    std::u16string name = kPrinter;
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    EXPECT_GT(size, 0);
    std::vector<BYTE> devmode(size > 0 ? static_cast<size_t>(size) : 0);
    if (size > 0) {
      EXPECT_EQ(DocumentPropertiesW(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr,
                                    DM_OUT_BUFFER),
                kDialogOk);
    }
    return devmode;
  }
  // Dword settings keys of a devmode's private block: read, or written through the printer's
  // settings (as the driver keeps them).
  DWORD Stored(std::vector<BYTE>& devmode, DWORD key) const {
    _TPrivateDm* block = nullptr;
    if (!FindPrivateDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()), &block)) return 0;
    return controllertest::StoredDword(printer, block, key);
  }
  void Store(std::vector<BYTE>& devmode, DWORD key, DWORD value) const {
    _TPrivateDm* block = nullptr;
    ASSERT_TRUE(FindPrivateDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()), &block));
    CZoruSettingsManager manager;
    ASSERT_TRUE(manager.Init(printer));
    ASSERT_TRUE(manager.ImportFromDevmode(block, 0));
    ASSERT_TRUE(manager.SetDword(key, value));
    ASSERT_TRUE(manager.ExportToDevmode(block));
  }
  // The printer's paper names as applications see them.
  static std::vector<std::u16string> PaperNames() {
    constexpr size_t kNameChars = 64;
    const int count = DeviceCapabilitiesW(kPrinter, nullptr, DC_PAPERNAMES, nullptr, nullptr);
    std::vector<std::u16string> names;
    if (count <= 0) return names;
    std::vector<WCHAR> buffer(static_cast<size_t>(count) * kNameChars);
    EXPECT_EQ(DeviceCapabilitiesW(kPrinter, nullptr, DC_PAPERNAMES, buffer.data(), nullptr), count);
    for (int index = 0; index < count; ++index) {
      const WCHAR* name = buffer.data() + index * kNameChars;
      names.emplace_back(name, std::find(name, name + kNameChars, u'\0'));
    }
    return names;
  }

  HANDLE printer = nullptr;
};

TEST_F(PrinterEventsThroughSpoolerTest, TheEventsOfAPrintersLifeReachThePluginInOrder) {
  // Adding the printer initialised it.
  EXPECT_TRUE(HoldsInOrder(PluginLines(), {u"Entering; printerName = LX44 & driverEvent = 3 & flags = 0"}));
  EXPECT_EQ(PrinterText(printer, u"InstallDate").size(), 19u);

  ASSERT_EQ(DriverPackage::Install(drivertest::PackageFolder()), static_cast<DWORD>(ERROR_SUCCESS));
  const std::vector<std::u16string> upgrade = PluginLines();
  EXPECT_TRUE(HoldsInOrder(
      upgrade, {u"Entering; level = 2", u"Entering UpgradePrinter->deleteZDFEntryFromRegistry()",
                u"Entering UpgradePrinter->getDriverVersion()", u"Entering UpgradePrinter->updateGlobalDevMode()"}))
      << Text(upgrade);

  ClosePrinter(printer);
  printer = nullptr;
  ASSERT_EQ(PrinterSetup::RemovePrinter(kPrinter), static_cast<DWORD>(ERROR_SUCCESS));
  const std::vector<std::u16string> deletion = PluginLines();
  EXPECT_TRUE(HoldsInOrder(
      deletion, {u"Entering; printerName = LX44 & driverEvent = 4 & flags = 0", u"Entering VRegistrykeyDeletion"}))
      << Text(deletion);
  HANDLE gone = nullptr;
  EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &gone, nullptr));
}

TEST_F(PrinterEventsThroughSpoolerTest, DeletingThePrinterTakesItsPerUserKeysAndItsDataFile) {
  const std::u16string dataFile = PrinterText(printer, u"ZDFFile");
  ASSERT_FALSE(dataFile.empty());
  ASSERT_NE(GetFileAttributesW(dataFile.c_str()), INVALID_FILE_ATTRIBUTES);
  ASSERT_EQ(SetPrinterDataExW(printer, u"QXPresetRoot", u"QXRestrictedUserGuid", REG_SZ,
                              reinterpret_cast<const BYTE*>(kGuid), sizeof(controllertest::UserGuid)),
            static_cast<DWORD>(ERROR_SUCCESS));
  const std::u16string corvane = u"\\Software\\Corvane\\";
  for (const char16_t* sid : {u"S-1-5-21-1", u"S-1-5-21-2"}) {
    MakeKey(HKEY_LOCAL_MACHINE, std::u16string(kProfileList) + u"\\" + sid);
    MakeKey(HKEY_USERS, sid + corvane + kGuid + u"\\RegFeatureDataStore");
  }
  MakeKey(HKEY_USERS, u"S-1-5-21-2" + corvane + u"ffffffff-89ab-cdef-0123-456789abcdef");
  ClosePrinter(printer);
  printer = nullptr;
  Database::RemoveAndCloseConnection();

  ASSERT_EQ(PrinterSetup::RemovePrinter(kPrinter), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(KeyExists(HKEY_USERS, u"S-1-5-21-1" + corvane + kGuid));
  EXPECT_FALSE(KeyExists(HKEY_USERS, u"S-1-5-21-2" + corvane + kGuid));
  EXPECT_TRUE(KeyExists(HKEY_USERS, u"S-1-5-21-2" + corvane + u"ffffffff-89ab-cdef-0123-456789abcdef"));
  EXPECT_EQ(GetFileAttributesW(dataFile.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PrinterEventsThroughSpoolerTest, PreferencesAndCustomFormsOfAnOlderDriverSurviveItsUpgrade) {
  // What the driver of data-file version 2 kept: the second roll (its source 260) and the old film
  // (its media 14) in the printer's global devmode, and a custom form of the user.
  const std::u16string oldDataFile = PrinterText(printer, u"ZDFFile");
  ASSERT_EQ(DataFileVersion(oldDataFile), 2);
  std::vector<BYTE> devmode = DriverDevmode();
  ASSERT_FALSE(devmode.empty());
  Store(devmode, kSourceKey, 260);
  Store(devmode, kMediaKey, 14);
  PRINTER_INFO_8W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
  ASSERT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<BYTE*>(&info), 0)) << GetLastError();
  // The form store checks the size against the limits of the printer's data file.
  ASSERT_EQ(Database::GetInstance()->zorudb_open(oldDataFile.c_str()), 0);
  ASSERT_EQ(UserFormStore(printer).Add(u"Banner", 1000000, 3000000, false), UserFormStore::Result::Added);
  const std::vector<std::u16string> oldPapers = PaperNames();
  ASSERT_NE(std::find(oldPapers.begin(), oldPapers.end(), u"Banner"), oldPapers.end());
  Database::RemoveAndCloseConnection();

  // The newer package installed over it.
  ASSERT_EQ(DriverPackage::Install(drivertest::PackageFolder()), static_cast<DWORD>(ERROR_SUCCESS));

  EXPECT_EQ(Number(u"PreviousDriverVersion"), 2u);
  const std::u16string newDataFile = PrinterText(printer, u"ZDFFile");
  EXPECT_NE(newDataFile, oldDataFile);
  EXPECT_EQ(DataFileVersion(newDataFile), 3);
  std::vector<BYTE> upgraded = controllertest::GlobalDevmode(printer);
  ASSERT_EQ(upgraded.size(), devmode.size());
  EXPECT_EQ(Stored(upgraded, kSourceKey), 401u);
  EXPECT_EQ(Stored(upgraded, kMediaKey), 8u);
  const std::vector<std::u16string> papers = PaperNames();
  EXPECT_NE(std::find(papers.begin(), papers.end(), u"Banner"), papers.end());
  // The old driver's files were kept aside only while the printers were upgraded.
  EXPECT_EQ(GetFileAttributesW(drivertest::DriverDirectoryFile(u"Old").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace printereventsthroughspooler
