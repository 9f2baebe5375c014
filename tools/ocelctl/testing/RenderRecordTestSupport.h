// Test support, included only by the tool's tests: the record the rendering plug-in builds from a
// job devmode at the PDEV's set-up, read through its own settings manager.
#pragma once

#include <gtest/gtest.h>
#include <printoem.h>
#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "common/devmode/PrivateDmBlock.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "commonrenderextn/settings/TOemPdev.h"

namespace rendertest {

// The rendering plug-in's settings manager as it reads a job devmode at the PDEV's set-up, handed
// to use.
template <typename Use>
void WithRenderSettings(const std::u16string& printerName, std::vector<BYTE>& devmode, Use&& use) {
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  HANDLE printer = nullptr;
  EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &printer, nullptr));
  DEVOBJ pdev{};
  pdev.dwSize = sizeof(pdev);
  pdev.hPrinter = printer;
  pdev.pPublicDM = publicPart;
  pdev.pOEMDM = const_cast<_TPrivateDm*>(PrivateDmOfDevmode(publicPart));
  CCrZoruSettingsManager settings;
  EXPECT_TRUE(settings.Init(&pdev));
  use(settings);
  ClosePrinter(printer);
}

inline _TOemPdev RenderRecordOf(const std::u16string& printerName, std::vector<BYTE> devmode) {
  _TOemPdev record{};
  WithRenderSettings(printerName, devmode,
                     [&record](CCrZoruSettingsManager& settings) { EXPECT_TRUE(settings.ExportPdevInfo(&record)); });
  return record;
}

// A Bool key of the settings a job devmode carries; false when the key is not set.
inline bool RenderBoolOf(const std::u16string& printerName, std::vector<BYTE> devmode, DWORD key) {
  bool value = false;
  WithRenderSettings(printerName, devmode, [&](CCrZoruSettingsManager& settings) {
    if (!settings.GetBool(key, &value)) value = false;
  });
  return value;
}

}  // namespace rendertest
