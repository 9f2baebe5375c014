// Test support, included only by test programs: a fresh system root with the tests' driver package
// installed and printers on it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>

#include "products/driver/DriverPackage.h"
#include "DriverFixtureTestSupport.h"
#include "products/driver/PrinterSetup.h"
#include "standin/Paths.h"

namespace drivertest {

// The host folder of the tests' driver package.
inline std::string PackageFolder() { return OCEL_TEST_DRIVER_PACKAGE; }

using driverfixture::DriverDirectoryFile;

class DriverPackageTest : public driverfixture::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    ASSERT_EQ(DriverPackage::Install(PackageFolder()), static_cast<DWORD>(ERROR_SUCCESS));
  }

  // Adds a printer on a port (made when missing) of this machine or of a print server.
  void AddPrinter(const std::u16string& name, const std::u16string& port = u"FILE:", const std::u16string& server = u"",
                  const std::u16string& wsdAddress = u"") {
    std::u16string portName;
    ASSERT_EQ(PrinterSetup::EnsurePort(port, wsdAddress, portName, server), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(PrinterSetup::AddPrinter(name, portName, server), static_cast<DWORD>(ERROR_SUCCESS));
  }
};

}  // namespace drivertest
