// Test support of the controller and the plug-in: the driver package installed, the sample
// printer LX44 on a file port, and a handle on it.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/data/Database.h"
#include "common/printer/CPrinterService.h"
#include "DriverTestSupport.h"
#include "standin/Locale.h"
#include "standin/Paths.h"
#include "TestPresentationState.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace controllertest {

// A well-formed per-user GUID of a printer, and where the machine lists its user profiles.
constexpr WCHAR UserGuid[] = u"0123abcd-89ab-cdef-0123-456789abcdef";
constexpr WCHAR ProfileListKey[] = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// The printer's global devmode (PRINTER_INFO_8), public and private parts; empty when it has none.
inline std::vector<BYTE> GlobalDevmode(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 8, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  EXPECT_TRUE(GetPrinterW(printer, 8, buffer.data(), needed, &needed));
  const DEVMODEW* devmode = needed > 0 ? reinterpret_cast<PRINTER_INFO_8W*>(buffer.data())->pDevMode : nullptr;
  if (devmode == nullptr) return {};
  const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
  return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
}

// Dword settings key k of a private devmode block, as the printer's settings read it.
inline DWORD StoredDword(HANDLE printer, const _TPrivateDm* block, DWORD key) {
  CZoruSettingsManager manager;
  EXPECT_TRUE(manager.Init(printer));
  EXPECT_TRUE(manager.ImportFromDevmode(block, 0));
  DWORD value = 0;
  EXPECT_TRUE(manager.GetDword(key, &value));
  return value;
}

inline bool KeyExists(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

inline void MakeKey(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegCloseKey(key);
}

class SamplePrinterTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    standin::ResetLocale();
    AddPrinter(u"LX44");
    printer = Open(u"LX44");
    ASSERT_NE(printer, nullptr);
  }
  void TearDown() override {
    if (printer != nullptr) ClosePrinter(printer);
    Database::RemoveAndCloseConnection();
    standin::ResetLocale();
    DriverPackageTest::TearDown();
  }

  // The tests' presentation library in place of the real one in the installed driver, and what
  // it showed (the state of the module the plug-in loads).
  static void InstallTestPresentation() {
    const std::string installed = standin::HostPath(drivertest::DriverDirectoryFile(u"ocelview.dll"));
    std::filesystem::copy_file(OCEL_TEST_PRESENTATION, installed, std::filesystem::copy_options::overwrite_existing);
  }
  static TestPresentationState& Presentation() {
    // Each test's system root installs its own copy: the module of this test's driver.
    HMODULE module = LoadLibraryW(drivertest::DriverDirectoryFile(u"ocelview.dll").c_str());
    auto state = reinterpret_cast<TestPresentationStateProc>(GetProcAddress(module, "GetTestPresentationState"));
    return *state();
  }

  // The option ids of a feature in the snapshot's order.
  static std::vector<DWORD> OptionIds(IZoruSnapShot* snapshot, DWORD featureId) {
    std::vector<DWORD> ids;
    for (DWORD position = 0; position < snapshot->GetOptionCount(featureId); ++position) {
      DWORD id = 0;
      EXPECT_EQ(snapshot->GetOptionInfo(position, featureId, &id, nullptr, nullptr, nullptr, nullptr), 0u);
      ids.push_back(id);
    }
    return ids;
  }
  static DWORD Current(IZoruSnapShot* snapshot, DWORD featureId) {
    DWORD option = 0;
    DWORD userValue = 0;
    EXPECT_EQ(snapshot->GetCurrentSelectedOption(featureId, &option, &userValue), 0u);
    return option;
  }
  static std::u16string DisplayName(IZoruSnapShot* snapshot, DWORD featureId, DWORD optionId) {
    _ZORU_OPTION option{};
    EXPECT_EQ(snapshot->GetOptionInfo(featureId, optionId, &option), 0u);
    return option.wchDisplayName;
  }

  // Dword settings key k of a private devmode block, as the printer's settings read it.
  DWORD StoredDword(const _TPrivateDm* block, DWORD key) { return controllertest::StoredDword(printer, block, key); }

  // Runs statements on the printer's data file, for a model built afterwards.
  void ChangeDataFile(const char* statements) {
    CPrinterService service(printer);
    ASSERT_TRUE(service.Initialize());
    WCHAR dataFile[MAX_PATH] = {};
    ASSERT_EQ(service.DWGetZDFPath(dataFile), 0u);
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(standin::HostPath(dataFile).c_str(), &connection), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(connection, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
    sqlite3_close(connection);
  }

  HANDLE printer = nullptr;
};

}  // namespace controllertest
