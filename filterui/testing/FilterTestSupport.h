// Test support of the filter's tests: the filter and the core library loaded as the spooler loads
// them, and the log lines they wrote.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "PrivateDmTestSupport.h"
#include "ZLogTestSupport.h"
#include "PaperQueryTestSupport.h"
#include "standin/Paths.h"
#include "standin/UnidrvUIJournal.h"

namespace filtertest {

inline std::u16string BuiltModule(const std::string& name) {
  return standin::WindowsPath(std::string(OCEL_BIN_DIR) + "/" + name);
}

inline DEVMODEW* Public(std::vector<BYTE>& bytes) { return reinterpret_cast<DEVMODEW*>(bytes.data()); }

// A devmode of exactly its own size with a private block holding settings: paper 9 of 210 mm width
// (Dword 329 and 321) and the page keys of a portrait letter, the rest at test values.
inline std::vector<BYTE> DevmodeWithSettings(WORD driverExtra) {
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + driverExtra);
  auto* devmode = Public(bytes);
  devmode->dmSize = sizeof(DEVMODEW);
  devmode->dmDriverExtra = driverExtra;
  auto* block = reinterpret_cast<_TPrivateDm*>(bytes.data() + bytes.size() - PRIVATEDM_SIZE);
  InitializeEmptyPrivateDm(block);
  privatedmtest::CManagerWithExporter manager;
  privatedmtest::SetEveryCarriedKey(manager.get(), 3, {16, 724, 284});
  privatedmtest::SetPageKeys(manager.get(), privatedmtest::LETTER_PORTRAIT);
  EXPECT_TRUE(manager->SetDword(329, 9));
  EXPECT_TRUE(manager->SetDword(321, 210000));
  EXPECT_TRUE(manager.ExportTo(block));
  return bytes;
}

// Whether the process log since the last take holds the message under the class and method.
inline bool Logged(const std::vector<zlogtest::LogRecordText>& log, const std::u16string& classAndMethod,
                   const std::u16string& message) {
  return std::any_of(log.begin(), log.end(), [&](const zlogtest::LogRecordText& record) {
    return record.classAndMethod == classAndMethod && record.message == message;
  });
}

// The installed driver with the printer LX44, the filter loaded from the build's library folder
// (beside the core library), the log on the debugger and the core library's journal empty.
class FilterModuleTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    zlogtest::WriteTextFile(zlogtest::kConfigFile, "logs_debug=0,0,16383\nlogs_output_target=0\n");
    AddPrinter(u"LX44");
    filter = LoadLibraryW(BuiltModule("ocelfilter.dll").c_str());
    ASSERT_NE(filter, nullptr);
    standin::ResetUnidrvUIFaults();
    standin::TakeUnidrvUICalls();
    zlogtest::TakeProcessLog();
  }
  void TearDown() override {
    standin::ResetUnidrvUIFaults();
    standin::SetUnidrvUITicketProviderOffered(true);
    if (filter != nullptr) FreeLibrary(filter);
    DriverPackageTest::TearDown();
  }
  template <typename Function>
  Function* Export(const char* name) {
    auto* function = reinterpret_cast<Function*>(GetProcAddress(filter, name));
    EXPECT_NE(function, nullptr) << name;
    return function;
  }

  HMODULE filter = nullptr;
};

}  // namespace filtertest
