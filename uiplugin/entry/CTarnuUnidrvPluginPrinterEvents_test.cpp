/*
 * Checks what the plug-in leaves behind after a driver upgrade, a printer's initialisation and its
 * deletion. Each test puts printer data, registry keys, files or a global devmode in place, runs
 * the plug-in, and reads the same stores back through the fixture's helpers. Upgrades and events
 * go through UpgradePrinter and PrinterEvent by printer name, while the checks use the fixture's
 * own handle. The last test instead calls the deletion's two steps directly with that handle. The
 * data file connection belongs to the thread, so the upgrade test closes and reopens it in a fixed
 * order.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <winreg.h>

#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/data/Database.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/printer/CPrinterService.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "standin/Paths.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/printerkeys/CRegistryKeysCreationOnInstallation.h"

namespace {

using controllertest::KeyExists;
using controllertest::MakeKey;

// The settings keys are the numbers less 4103, so 4116 gives 13 and 4117 gives 14.
// OpenDataFileOfVersion writes the full 4116 as its row's FeatureID.
constexpr DWORD kMediaKey = 4116 - 4103;
constexpr DWORD kSourceKey = 4117 - 4103;
constexpr DWORD kCoreDriverPart = 100;  // the core driver's own bytes before the plug-in's block
constexpr const WCHAR* kGuid = controllertest::UserGuid;
constexpr const WCHAR* kProfileList = controllertest::ProfileListKey;

class PrinterUpkeepTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    plugin = new CTarnuUnidrvPlugin();
  }
  // The plug-in is reference counted, so it is released and not deleted, and it goes before the
  // base class takes the sample printer down.
  void TearDown() override {
    plugin->Release();
    SamplePrinterTest::TearDown();
  }

  DWORD Number(LPCWSTR value) {
    // A value that cannot be read leaves this number standing. Zero would not do, because an
    // upgrade with no data file open records version 0.
    DWORD number = 0xFFFFFFFF;
    DWORD type = 0;
    DWORD needed = 0;
    GetPrinterDataW(printer, const_cast<LPWSTR>(value), &type, reinterpret_cast<BYTE*>(&number), sizeof(number),
                    &needed);
    return number;
  }
  // The size is in bytes and counts the closing null: "stale" is stored as (5 + 1) * 2 = 12 bytes.
  void SetText(LPCWSTR value, const std::u16string& text) {
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(value), REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  // The printer's data file, extracted.
  std::u16string DataFile() {
    CPrinterService service(printer);
    EXPECT_TRUE(service.Initialize());
    WCHAR path[MAX_PATH] = {};
    EXPECT_EQ(service.DWGetZDFPath(path), 0u);
    return path;
  }
  std::vector<BYTE> GlobalDevmode() { return controllertest::GlobalDevmode(printer); }
  void SetGlobalDevmode(std::vector<BYTE>& devmode) {
    // The structure holds only a pointer into the caller's vector, which has to stay alive and
    // unmoved until SetPrinterW returns.
    PRINTER_INFO_8W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
    ASSERT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<BYTE*>(&info), 0)) << GetLastError();
  }
  // A global devmode whose block holds media 12 and paper source 260 (of the sample's first driver).
  static std::vector<BYTE> DevmodeOfAnOlderDriver() {
    // The buffer is laid out as the public DEVMODEW, then 100 bytes of the core driver's, then the
    // plug-in's block. dmDriverExtra has to count both private parts, and the block is written at
    // the offset that follows from the same sum.
    std::vector<BYTE> bytes(sizeof(DEVMODEW) + kCoreDriverPart + PRIVATEDM_SIZE, 0);
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    devmode->dmSize = sizeof(DEVMODEW);
    devmode->dmDriverExtra = kCoreDriverPart + PRIVATEDM_SIZE;
    CTarnuSettingsManager settings;
    EXPECT_TRUE(settings.Init(&settings, nullptr, nullptr));
    EXPECT_TRUE(settings.SetDword(kMediaKey, 12));
    EXPECT_TRUE(settings.SetDword(kSourceKey, 260));
    auto* block = reinterpret_cast<_TPrivateDm*>(bytes.data() + sizeof(DEVMODEW) + kCoreDriverPart);
    CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(&settings, block);
    return bytes;
  }
  DWORD Key(std::vector<BYTE>& devmode, DWORD key) {
    // A devmode without a block is recorded as a failed expectation and answered with 0, so the
    // test carries on without reading through a null pointer.
    _TPrivateDm* block = nullptr;
    EXPECT_TRUE(FindPrivateDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()), &block));
    return block != nullptr ? StoredDword(block, key) : 0;
  }
  // A data file of the given version open on this thread, as the replaced driver's is.
  static void OpenDataFileOfVersion(int version) {
    CreateDirectoryW(u"C:\\old-driver", nullptr);
    // The version becomes a single character, so it has to lie between 0 and 9: version 2 gives
    // v2.zdf.
    const std::string path = standin::HostPath(u"C:\\old-driver\\v" + std::u16string(1, u'0' + version) + u".zdf");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The version goes into NewVersion, the column whose maximum getDriverVersion records. A file
    // left from an earlier run gains a second equal row, which does not change that maximum.
    const std::string sql =
        "CREATE TABLE IF NOT EXISTS UPGRADE_OPTION_INFO (FeatureID INTEGER, OldVersion INTEGER, "
        "OldOptionID INTEGER, NewVersion INTEGER, NewOptionID INTEGER);"
        "INSERT INTO UPGRADE_OPTION_INFO VALUES (4116, 0, 1, " +
        std::to_string(version) + ", 1);";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // The writing connection is closed before the thread's Database opens the same file for the
    // plug-in to read.
    sqlite3_close(db);
    ASSERT_EQ(Database::GetInstance()->zorudb_open(std::u16string(path.begin(), path.end()).c_str()), 0);
  }
  HRESULT Upgrade() {
    std::u16string name = u"LX44";
    // The structure matches level 1 of UpgradePrinter. Its name pointer is not const, hence the
    // local string that outlives the call.
    DRIVER_UPGRADE_INFO_1W upgrade{name.data(), nullptr};
    return plugin->UpgradePrinter(1, reinterpret_cast<PBYTE>(&upgrade));
  }
  HRESULT Event(int event) {
    std::u16string name = u"LX44";
    return plugin->PrinterEvent(name.data(), event, 0, 0);
  }
  static bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
  static void MakeFile(const std::u16string& path) {
    // The file is opened with no sharing, so the handle must be closed before the plug-in can
    // delete the file by name.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << std::string(path.begin(), path.end());
    CloseHandle(file);
  }

  CTarnuUnidrvPlugin* plugin = nullptr;
};

TEST_F(PrinterUpkeepTest, AnUpgradeRecordsTheOldVersionDropsTheDataFileAndMapsTheGlobalDevmode) {
  struct Case {
    int threadVersion;  // 0: no data file open on the thread
    DWORD expectedMedia;
    DWORD expectedSource;
  };
  // The sample's rows: media 12 became 4 in version 2, source 260 became 401 in version 3.
  for (const Case& c : {Case{0, 4, 401}, Case{2, 12, 401}}) {
    SCOPED_TRACE(c.threadVersion);
    const std::u16string oldDataFile = DataFile();
    std::vector<BYTE> devmode = DevmodeOfAnOlderDriver();
    SetGlobalDevmode(devmode);
    // Extracting the data file and building the devmode may leave a connection on this thread. It
    // is closed so that case 0 finds no version to read, and case 2 reads the file opened next.
    Database::RemoveAndCloseConnection();
    if (c.threadVersion != 0) OpenDataFileOfVersion(c.threadVersion);

    EXPECT_EQ(Upgrade(), S_OK);
    EXPECT_EQ(Number(u"PreviousDriverVersion"), static_cast<DWORD>(c.threadVersion));
    EXPECT_NE(PrinterText(printer, u"ZDFFile"), oldDataFile);  // extracted anew from the new driver
    EXPECT_FALSE(Exists(oldDataFile));                         // and the superseded one is gone
    std::vector<BYTE> upgraded = GlobalDevmode();
    ASSERT_EQ(upgraded.size(), devmode.size());
    // Only changes newer than the recorded version apply. From version 0 both rows do, giving 4
    // and 401. From version 2 the media row counts as already applied and 12 stays, while the
    // version 3 row still turns 260 into 401.
    EXPECT_EQ(Key(upgraded, kMediaKey), c.expectedMedia);
    EXPECT_EQ(Key(upgraded, kSourceKey), c.expectedSource);
    Database::RemoveAndCloseConnection();
  }
}

TEST_F(PrinterUpkeepTest, AGlobalDevmodeWithoutTheBlockIsLeftAlone) {
  // Every byte is filled with 0x11 so that a change anywhere in the devmode shows in the final
  // comparison. The private part ends where the plug-in's block would start.
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + kCoreDriverPart, 0x11);
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  publicPart->dmSize = sizeof(DEVMODEW);
  publicPart->dmDriverExtra = kCoreDriverPart;
  SetGlobalDevmode(devmode);
  EXPECT_EQ(Upgrade(), S_OK);
  EXPECT_EQ(GlobalDevmode(), devmode);
}

TEST_F(PrinterUpkeepTest, InitialisingStampsTheInstallDate) {
  // The old text proves that the value is overwritten and not merely created; its 5 characters
  // could not pass the length check of 19.
  SetText(u"InstallDate", u"stale");
  EXPECT_EQ(Event(PRINTER_EVENT_INITIALIZE), S_OK);
  const std::u16string date = PrinterText(printer, u"InstallDate");
  // "MM/DD/YYYY:hh:mm:ss"
  ASSERT_EQ(date.size(), 19u) << std::string(date.begin(), date.end());
  for (size_t at : {2u, 5u}) EXPECT_EQ(date[at], u'/');
  for (size_t at : {10u, 13u, 16u}) EXPECT_EQ(date[at], u':');
}

// The printer's installation grants every user the managing of forms (the driver's custom papers
// are forms), as the print system's setting says.
TEST_F(PrinterUpkeepTest, InitialisingLetsEveryUserManageForms) {
  // Answers 0 both for a key that cannot be opened and for a missing value, so the granted setting
  // has to differ from 0 to be told apart.
  const auto manageForms = [] {
    HKEY print = nullptr;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, CRegistryKeysCreationOnInstallation::PrintKey, 0, KEY_READ, &print) !=
        ERROR_SUCCESS) {
      return DWORD{0};
    }
    if (RegQueryValueExW(print, CRegistryKeysCreationOnInstallation::ManageFormsValue, nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS) {
      data = 0;
    }
    RegCloseKey(print);
    return data;
  };
  HKEY print = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, CRegistryKeysCreationOnInstallation::PrintKey, 0, KEY_ALL_ACCESS, &print),
            ERROR_SUCCESS);
  // The result is ignored because the value may not be there yet; the assertion below confirms the
  // starting state.
  RegDeleteValueW(print, CRegistryKeysCreationOnInstallation::ManageFormsValue);
  RegCloseKey(print);
  ASSERT_EQ(manageForms(), 0u);
  EXPECT_EQ(Event(PRINTER_EVENT_INITIALIZE), S_OK);
  EXPECT_EQ(manageForms(), CRegistryKeysCreationOnInstallation::ManageFormsData);
}

TEST_F(PrinterUpkeepTest, DeletingAPrinterDeletesItsPerUserKeysAndItsDataFile) {
  const std::u16string dataFile = DataFile();
  ASSERT_TRUE(Exists(dataFile));
  WCHAR temp[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  // This file passes the same folder and extension checks as the printer's own. It survives only
  // because the printer's value does not name it.
  const std::u16string otherDataFile = std::u16string(temp) + u"12345.zdf";  // another printer's
  MakeFile(otherDataFile);
  // The size is taken from the array, since kGuid is a pointer and its size would be that of the
  // pointer.
  ASSERT_EQ(SetPrinterDataExW(printer, u"QXPresetRoot", u"QXRestrictedUserGuid", REG_SZ,
                              reinterpret_cast<const BYTE*>(kGuid), sizeof(controllertest::UserGuid)),
            static_cast<DWORD>(ERROR_SUCCESS));
  const std::u16string corvane = u"\\Software\\Corvane\\";
  for (const char16_t* sid : {u"S-1-5-21-1", u"S-1-5-21-2", u"S-1-5-21-3"}) {
    MakeKey(HKEY_LOCAL_MACHINE, std::u16string(kProfileList) + u"\\" + sid);
  }
  // The first user's key has a subkey, so the whole tree must go. The second user also has a key
  // of another GUID, which must stay. The third has a profile but no key, a failed deletion that
  // must not fail the event.
  MakeKey(HKEY_USERS, u"S-1-5-21-1" + corvane + kGuid + u"\\RegFeatureDataStore");
  MakeKey(HKEY_USERS, u"S-1-5-21-2" + corvane + kGuid);
  MakeKey(HKEY_USERS, u"S-1-5-21-2" + corvane + u"ffffffff-89ab-cdef-0123-456789abcdef");

  EXPECT_EQ(Event(PRINTER_EVENT_DELETE), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_USERS, u"S-1-5-21-1" + corvane + kGuid));
  EXPECT_FALSE(KeyExists(HKEY_USERS, u"S-1-5-21-2" + corvane + kGuid));
  EXPECT_TRUE(KeyExists(HKEY_USERS, u"S-1-5-21-2" + corvane + u"ffffffff-89ab-cdef-0123-456789abcdef"));
  EXPECT_FALSE(Exists(dataFile));
  EXPECT_TRUE(Exists(otherDataFile));
}

TEST_F(PrinterUpkeepTest, DeletingAPrinterKeepsWhatItsPrinterDataCannotSafelyName) {
  WCHAR temp[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  CreateDirectoryW(u"C:\\keep", nullptr);
  const std::u16string corvane = u"S-1-5-21-1\\Software\\Corvane\\";
  MakeKey(HKEY_LOCAL_MACHINE, std::u16string(kProfileList) + u"\\S-1-5-21-1");
  MakeKey(HKEY_USERS, corvane + kGuid);
  struct Case {
    const char* name;
    std::u16string guid;
    std::u16string dataFile;
    // The two outcomes are separate because the GUID and the data file are checked independently:
    // a refused GUID does not keep a sound file, nor the other way round.
    bool keyDeleted;
    bool fileDeleted;
  };
  const std::u16string folder = temp;
  // The climbing path starts with the temporary folder but is refused for the backslashes in what
  // follows it. The short GUID has 35 characters instead of 36.
  const Case cases[] = {
      {"a sound GUID and data file", kGuid, folder + u"4.zdf", true, true},
      {"a data file outside the driver's folders", kGuid, u"C:\\keep\\other.zdf", true, false},
      {"a way out of the temporary folder", kGuid, folder + u"..\\..\\keep\\climb.zdf", true, false},
      {"no data file", kGuid, folder + u"notes.txt", true, false},
      {"an empty GUID", u"", folder + u"1.zdf", false, true},
      {"a GUID that is a path", u"..\\..", folder + u"2.zdf", false, true},
      {"a GUID one character short", u"0123abcd-89ab-cdef-0123-456789abcde", folder + u"3.zdf", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SetPrinterDataExW(printer, u"QXPresetRoot", u"QXRestrictedUserGuid", REG_SZ,
                                reinterpret_cast<const BYTE*>(c.guid.c_str()),
                                static_cast<DWORD>((c.guid.size() + 1) * sizeof(WCHAR))),
              static_cast<DWORD>(ERROR_SUCCESS));
    MakeFile(c.dataFile);
    SetText(u"ZDFFile", c.dataFile);
    // A sound GUID deletes this key, so each round makes it again.
    MakeKey(HKEY_USERS, corvane + kGuid);
    // This sibling shows that the deletion stays below the GUID. An empty GUID put into the path
    // would leave it ending at the parent, and the tree deletion would take every key there.
    MakeKey(HKEY_USERS, corvane + u"other");

    // The deletion's two steps on what the printer data names (the event itself would first
    // extract a sound data file in place of the one named here).
    CTarnuUnidrvPlugin::DWRegistrykeyDeletion(printer);
    CTarnuUnidrvPlugin::deleteZDFFromTempFolder(printer);
    EXPECT_EQ(!Exists(c.dataFile), c.fileDeleted);
    EXPECT_EQ(!KeyExists(HKEY_USERS, corvane + kGuid), c.keyDeleted);
    EXPECT_TRUE(KeyExists(HKEY_USERS, corvane + u"other"));
  }
}

}  // namespace
