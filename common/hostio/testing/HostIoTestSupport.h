// Test support of the host-I/O code: the tests' driver installed with the host-I/O library in
// the driver folder, a printer "P1" on "FILE:" whose simulated printer has rolls and a sheet
// loaded, a printer service on it, the driver's strings and a frozen clock.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "DriverFixtureTestSupport.h"
#include "common/data/Database.h"
#include "common/printer/CPrinterService.h"
#include "standin/Clock.h"
#include "standin/HostIo.h"
#include "standin/Resources.h"
#include "common/strings/CStringLocalize.h"

namespace hostiotest {

// The loaded media of the simulated printer: roll 1 (reported with index -1) and the sheet input
// loaded, roll 2 empty, the tray not available.
inline standin::HostIoPrinter LoadedPrinter() {
  standin::HostIoPrinter printer;
  printer.model = u"LX44";
  printer.inputs = {
      {3, -1, 0x02 | 0x20, u"6", u"Gloss from the printer", 914400, 0, 0},
      {1, 1, 0x02, u"1", u"Plain", 210000, 297000, 2},
      {3, 2, 0x00, u"", u"", 0, 0, 0},
      {2, 1, 0x40, u"", u"", 0, 0, 0},
  };
  return printer;
}

inline SYSTEMTIME StartTime() {
  SYSTEMTIME time = {};
  time.wYear = 2026;
  time.wMonth = 3;
  time.wDay = 2;
  time.wHour = 10;
  return time;
}

class HostIoTest : public driverfixture::FixtureDriverTest {
 protected:
  void SetUp() override {
    FixtureDriverTest::SetUp();
    standin::SetFixedSystemTime(StartTime());
    InstallHostIoLibrary("ocellink.dll");
    ASSERT_NE(CStringLocalize::Init(driverfixture::DriverDirectoryFile(driverfixture::StringsLibrary).c_str()),
              nullptr);
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", LoadedPrinter()));
    AddPrinter(u"P1");
    OpenService(u"P1");
  }
  void TearDown() override {
    service.reset();
    if (printer != nullptr) ClosePrinter(printer);
    CStringLocalize::Release();
    Database::RemoveAndCloseConnection();
    standin::ResetClock();
    FixtureDriverTest::TearDown();
  }

  // Puts a build of the host-I/O library into the driver folder as "ocellink.dll".
  static void InstallHostIoLibrary(const char* build) {
    ASSERT_TRUE(CopyFileW(standin::ModuleBesideProgram(build).c_str(),
                          driverfixture::DriverDirectoryFile(u"ocellink.dll").c_str(), FALSE));
  }

  void OpenService(const std::u16string& name) {
    service.reset();
    if (printer != nullptr) ClosePrinter(printer);
    printer = Open(name);
    service = std::make_unique<CPrinterService>(printer);
    ASSERT_TRUE(service->Initialize());
  }

  HANDLE printer = nullptr;
  std::unique_ptr<CPrinterService> service;
};

}  // namespace hostiotest
