// Test support, included only by test programs: private devmode blocks made by the block exporter
// from given settings, a devmode around them and the PDEV object the core driver would pass.
#pragma once

#include <gtest/gtest.h>
#include <printoem.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "SettingsTestSupport.h"

namespace rendertest {

// Settings by type and key.
struct Settings {
  std::map<DWORD, bool> bools;
  std::map<DWORD, DWORD> dwords;
  std::map<DWORD, LONG> enums;
  std::map<DWORD, std::u16string> strings;
  std::map<DWORD, std::vector<BYTE>> data;
};

// A page every block carries unless a test says otherwise: letter portrait, 5 mm margins, 300 dpi,
// QX-GL/2 in object mode.
inline Settings LetterPage() {
  Settings settings;
  settings.enums = {{EKeyEnum_UiOrientation, 1}, {EKeyEnum_SdPdlType, 5}, {EKeyEnum_LfSendJobAsBitmap, 1}};
  settings.dwords = {{EKeyDword_PmPaperWidthMicrons, 215900},
                     {EKeyDword_PmPaperHeightMicrons, 279400},
                     {EKeyDword_PmPaperLeftMarginMicrons, 5000},
                     {EKeyDword_PmPaperTopMarginMicrons, 5000},
                     {EKeyDword_PmPaperRightMarginMicrons, 5000},
                     {EKeyDword_PmPaperBottomMarginMicrons, 5000},
                     {EKeyDword_UiResolution, 300}};
  return settings;
}

// A devmode of 220 public bytes with a private block at the end of its driver-extra area.
class TestDevmode {
 public:
  static constexpr WORD DriverExtra = PRIVATEDM_SIZE + 16;

  TestDevmode() : m_bytes(PUBLIC_DEVMODE_SIZE + DriverExtra, 0) {
    DEVMODEW* devmode = Public();
    devmode->dmSize = PUBLIC_DEVMODE_SIZE;
    devmode->dmDriverExtra = DriverExtra;
    devmode->dmOrientation = DMORIENT_PORTRAIT;
    devmode->dmPaperSize = 1;
    devmode->dmPaperWidth = 2159;
    devmode->dmPaperLength = 2794;
    InitializeEmptyPrivateDm(Block());
  }

  // Writes the block for the settings with the block exporter.
  void Write(const Settings& settings) {
    CTarnuSettingsManager manager;
    ASSERT_TRUE(manager.Init(&manager, nullptr, nullptr));
    for (const auto& [key, value] : settings.bools) ASSERT_TRUE(manager.SetBool(key, value));
    for (const auto& [key, value] : settings.dwords) ASSERT_TRUE(manager.SetDword(key, value));
    for (const auto& [key, value] : settings.enums) ASSERT_TRUE(manager.SetEnum(key, &value));
    for (const auto& [key, value] : settings.strings) ASSERT_TRUE(manager.SetString(key, value.c_str()));
    for (const auto& [key, value] : settings.data) {
      ASSERT_TRUE(manager.SetData(key, value.data(), static_cast<DWORD>(value.size())));
    }
    CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(&manager, Block());
    ASSERT_TRUE(IsPrivateDevmodeValid(Public()));
    settingstest::TakeLogMessages();
  }

  // The application the block names (its header; the checksum covers only the payload).
  void SetApplicationPath(const char* path) {
    std::memset(Block()->szApplicationPath, 0, sizeof(Block()->szApplicationPath));
    std::memcpy(Block()->szApplicationPath, path, std::strlen(path));
  }

  DEVMODEW* Public() { return reinterpret_cast<DEVMODEW*>(m_bytes.data()); }
  _TPrivateDm* Block() { return PrivateDmOfDevmode(Public()); }

 private:
  std::vector<BYTE> m_bytes;
};

// The PDEV object of a devmode, on a printer (null when none).
inline DEVOBJ PdevOf(TestDevmode& devmode, HANDLE printer = nullptr) {
  DEVOBJ pdev;
  std::memset(&pdev, 0, sizeof(pdev));
  pdev.dwSize = sizeof(DEVOBJ);
  pdev.hPrinter = printer;
  pdev.pPublicDM = devmode.Public();
  pdev.pOEMDM = devmode.Block();
  return pdev;
}

inline std::u16string Text(const WCHAR* text) { return std::u16string(text); }

}  // namespace rendertest
