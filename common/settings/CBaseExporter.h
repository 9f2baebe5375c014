// Shared code of the exporters: the supported keys.
#pragma once

#include "common/settings/CSettingsHelper.h"
#include "common/settings/ITarnuSettingsExporter.h"

class CBaseExporter : public ITarnuSettingsExporter {
 public:
  CBaseExporter();
  ~CBaseExporter() override;
  CBaseExporter(const CBaseExporter&) = delete;
  CBaseExporter& operator=(const CBaseExporter&) = delete;

  bool IsBoolSupported(DWORD key) override;
  bool IsDwordSupported(DWORD key) override;
  bool IsEnumSupported(DWORD key) override;
  bool IsStringSupported(DWORD key) override;
  bool IsDataSupported(DWORD key) override;
  CSettingsHelper* GetHelper() override;
  // Calls the key type's Refresh and answers its result; another type is refused.
  bool RefreshValue(DWORD key, DWORD type);

 protected:
  // Keeps the manager and makes an all-clear supported-keys helper; false (logged under where) when
  // the helper cannot be made.
  bool CreateHelperFor(ITarnuSettingsManager* pManager, LPCWSTR where);

  CSettingsHelper* m_pHelper;         // supported keys, owned
  ITarnuSettingsManager* m_pManager;  // not owned
};
