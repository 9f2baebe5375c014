// Test support, included only by test programs: the driver package installed with the host-I/O
// library, a printer "P1" whose simulated printer has the rolls a test gives, and the settings of
// a job on it as the block exporter writes them into a devmode.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "common/data/Database.h"
#include "OutputTestSupport.h"
#include "RenderSettingsTestSupport.h"
#include "DriverTestSupport.h"
#include "standin/HostIo.h"
#include "standin/Paths.h"
#include "standin/Resources.h"

namespace jobtest {

// A roll loaded in indexed input 1 to 6 of the simulated printer (media type 6, not protected).
inline standin::HostIoInput LoadedRoll(LONG index, DWORD width) {
  return {3, index, 0x02, u"6", u"Matte", width, 0, 0};
}

// The raw command list of the settings: job start, two document commands, the page's language
// entry and the end of job.
inline std::vector<BYTE> CommandList() {
  const LONG entries[][2] = {{1, 0}, {73, 1}, {74, 1}, {28, 2}, {32, 5}};
  std::vector<BYTE> block(12 + 8 * std::size(entries), 0);
  const DWORD count = static_cast<DWORD>(std::size(entries));
  std::memcpy(block.data(), &count, 4);
  for (size_t i = 0; i < std::size(entries); ++i) std::memcpy(block.data() + 4 + 8 * i, entries[i], 8);
  return block;
}

// A job of the sample model: letter portrait at 300 dpi in object mode, the model's auto-rotate
// settings (roll widths, 44-inch widest paper, automatic source, any media).
inline rendertest::Settings JobSettings() {
  rendertest::Settings settings = rendertest::LetterPage();
  settings.dwords.insert({{1, 1},
                          {329, 1},
                          {332, 300},
                          {3, 257},
                          {354, 2540},
                          {355, 0},
                          {356, 44},
                          {357, 257},
                          {358, 1},
                          {361, 1},
                          {318, 1117600}});
  settings.bools[29] = true;
  settings.strings[7] = u"1";
  settings.strings[16] = u"431800;457200;609600;762000;914400;1066800;1117600;841000;594000";
  settings.data[0] = CommandList();
  return settings;
}

class PrinterWithRollsTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    ASSERT_TRUE(CopyFileW(standin::ModuleBesideProgram("ocellink.dll").c_str(),
                          drivertest::DriverDirectoryFile(u"ocellink.dll").c_str(), FALSE));
    LoadRolls({LoadedRoll(1, 609600), LoadedRoll(2, 762000)});
    AddPrinter(u"P1");
    printer = Open(u"P1");
  }
  void TearDown() override {
    if (printer) ClosePrinter(printer);
    Database::RemoveAndCloseConnection();
    DriverPackageTest::TearDown();
  }

  void LoadRolls(const std::vector<standin::HostIoInput>& rolls, DWORD failingCalls = 0) {
    standin::HostIoPrinter simulated;
    simulated.model = u"LX44";
    simulated.inputs = rolls;
    simulated.failingCalls = failingCalls;
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", simulated));
  }

  HANDLE printer = nullptr;
};

}  // namespace jobtest
