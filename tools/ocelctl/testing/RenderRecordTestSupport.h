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

inline _TOemPdev RenderRecordOf(const std::u16string& printerName, std::vector<BYTE> devmode) {
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  HANDLE printer = nullptr;
  EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &printer, nullptr));
  DEVOBJ pdev{};
  pdev.dwSize = sizeof(pdev);
  pdev.hPrinter = printer;
  pdev.pPublicDM = publicPart;
  pdev.pOEMDM = const_cast<_TPrivateDm*>(PrivateDmOfDevmode(publicPart));
  _TOemPdev record{};
  CCrZoruSettingsManager settings;
  EXPECT_TRUE(settings.Init(&pdev));
  EXPECT_TRUE(settings.ExportPdevInfo(&record));
  ClosePrinter(printer);
  return record;
}

}  // namespace rendertest
