// Test support, included only by test programs: a fresh system root with the tests' own driver
// installed through the spooler (common/printer/testdata, assembled at build time) and printers on
// it. The driver's INI file names its data cabinet, whose data file and links file come from the
// SQL fixtures there, and its strings library.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>

#include "FreshSystemRootTest.h"
#include "SpoolerTestSupport.h"
#include "standin/Paths.h"

namespace driverfixture {

constexpr WCHAR DriverName[] = u"Fixture Driver";
constexpr WCHAR IniFile[] = u"QXI40FX.INI";
constexpr WCHAR HelpCabinet[] = u"QXIHLFX.CAB";
constexpr WCHAR DataCabinet[] = u"QXI40FX.CAB";
constexpr WCHAR StringsLibrary[] = u"FXSTRINGS.DLL";
// The core driver's file names the spooler's test support gives every driver it adds.
constexpr WCHAR CoreDriver[] = u"UNIDRV.DLL";
constexpr WCHAR DataFile[] = u"QXDATA.GPD";
constexpr WCHAR ConfigFile[] = u"UNIDRVUI.DLL";

// The host folder of the tests' driver files.
inline std::string Folder() { return OCEL_FIXTURE_DRIVER_FOLDER; }

// The Windows path of a file of the tests' driver files.
inline std::u16string FolderFile(const std::u16string& name) {
  return standin::WindowsPath(Folder() + "/" + std::string(name.begin(), name.end()));
}

inline std::u16string DriverDirectoryFile(const std::u16string& name) {
  WCHAR directory[MAX_PATH] = {};
  DWORD needed = 0;
  GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(directory), sizeof(directory), &needed);
  return std::u16string(directory) + u"\\3\\" + name;
}

// Installs the tests' driver; the spooler copies its files into the driver directory.
inline BOOL InstallDriver() {
  return spooler_test::AddDriver(DriverName, FolderFile(CoreDriver),
                                 {IniFile, HelpCabinet, DataCabinet, StringsLibrary});
}

// A fresh system root and the spooler's helpers of a test on printers of an installed driver.
class PrinterTest : public standin::testing::FreshSystemRootTest {
 protected:
  // A handle with full access; the caller closes it.
  static HANDLE Open(const std::u16string& name) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &printer, &defaults));
    return printer;
  }

  static void SetPrinterDword(const std::u16string& printer, LPCWSTR value, DWORD data) {
    HANDLE handle = Open(printer);
    EXPECT_EQ(SetPrinterDataW(handle, const_cast<LPWSTR>(value), REG_DWORD, reinterpret_cast<BYTE*>(&data), 4),
              static_cast<DWORD>(ERROR_SUCCESS));
    ClosePrinter(handle);
  }

  // A printer-data text value; empty when missing.
  static std::u16string PrinterText(HANDLE printer, LPCWSTR value) {
    WCHAR text[MAX_PATH + 1] = {};
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(value), &type, reinterpret_cast<BYTE*>(text), MAX_PATH * 2,
                        &needed) != ERROR_SUCCESS) {
      return u"";
    }
    return text;
  }
};

class FixtureDriverTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    ASSERT_TRUE(InstallDriver()) << GetLastError();
  }

  // Adds a queued printer of the tests' driver on an existing port of this machine or of a print
  // server.
  static void AddPrinter(const std::u16string& name, const std::u16string& port = u"FILE:",
                         const std::u16string& server = u"") {
    const HANDLE printer = spooler_test::AddPrinter(name, DriverName, port, server);
    ASSERT_NE(printer, nullptr) << GetLastError();
    ClosePrinter(printer);
  }
};

}  // namespace driverfixture
