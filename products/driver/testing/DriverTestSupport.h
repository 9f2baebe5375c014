// Test support, included only by test programs: a fresh system root with the tests' driver package
// installed and printers on it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <filesystem>
#include <string>

#include "products/driver/DriverPackage.h"
#include "FreshSystemRootTest.h"
#include "products/driver/PrinterSetup.h"
#include "standin/Paths.h"

namespace drivertest {

// The host folder of the tests' driver package.
inline std::string PackageFolder() { return OCEL_TEST_DRIVER_PACKAGE; }

inline std::u16string DriverDirectoryFile(const std::u16string& name) {
  WCHAR directory[MAX_PATH] = {};
  DWORD needed = 0;
  GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(directory), sizeof(directory), &needed);
  return std::u16string(directory) + u"\\3\\" + name;
}

class DriverPackageTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(DriverPackage::Install(PackageFolder()), static_cast<DWORD>(ERROR_SUCCESS));
  }

  // Adds a printer on a port (made when missing) of this machine or of a print server.
  void AddPrinter(const std::u16string& name, const std::u16string& port = u"FILE:", const std::u16string& server = u"",
                  const std::u16string& wsdAddress = u"") {
    std::u16string portName;
    ASSERT_EQ(PrinterSetup::EnsurePort(port, wsdAddress, portName, server), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(PrinterSetup::AddPrinter(name, portName, server), static_cast<DWORD>(ERROR_SUCCESS));
  }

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

}  // namespace drivertest
