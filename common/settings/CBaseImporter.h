// Shared code of the importers: the supported keys and the key-type dispatch.
#pragma once

#include "common/settings/CSettingsHelper.h"
#include "common/settings/ITarnuSettingsImporter.h"

class CBaseImporter : public ITarnuSettingsImporter {
 public:
  CBaseImporter();
  ~CBaseImporter() override;
  CBaseImporter(const CBaseImporter&) = delete;
  CBaseImporter& operator=(const CBaseImporter&) = delete;

  // Calls the key type's Refresh; true for every valid type (the refresh result is not passed on).
  bool RefreshValue(DWORD key, DWORD type) override;
  bool IsKeySupported(DWORD key, DWORD type) override;
  bool IsBoolSupported(DWORD key) override;
  bool IsDwordSupported(DWORD key) override;
  bool IsEnumSupported(DWORD key) override;
  bool IsStringSupported(DWORD key) override;
  bool IsDataSupported(DWORD key) override;
  CSettingsHelper* GetHelper() override;

 protected:
  CSettingsHelper* m_pHelper;         // supported keys, owned
  ITarnuSettingsManager* m_pManager;  // not owned
};
