// Test support of the controller and the plug-in: the driver package installed, the sample
// printer LX44 on a file port, and a handle on it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "common/data/Database.h"
#include "DriverTestSupport.h"
#include "standin/Locale.h"
#include "uiplugin/model/IZoruSnapShot.h"

namespace controllertest {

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

  HANDLE printer = nullptr;
};

}  // namespace controllertest
