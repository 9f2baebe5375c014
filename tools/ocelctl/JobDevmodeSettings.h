// The driver's settings a job's devmode carries, read from its private block by key as the
// rendering plug-in reads them; none when the devmode carries no valid block of this driver.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/devmode/PrivateDmBlock.h"
#include "common/settings/CTarnuSettingsManager.h"

class JobDevmodeSettings {
 public:
  explicit JobDevmodeSettings(const std::vector<BYTE>& devmode);
  JobDevmodeSettings(const JobDevmodeSettings&) = delete;
  JobDevmodeSettings& operator=(const JobDevmodeSettings&) = delete;

  // The key's value; false when the devmode carries no settings or the key no value.
  bool GetDword(DWORD key, DWORD* value);
  bool GetString(DWORD key, std::u16string* value);

 private:
  // The importer reads a copy of the block, which outlives the settings read from it.
  std::unique_ptr<_TPrivateDm> m_block;
  CTarnuSettingsManager m_settings;
  bool m_imported = false;
};
