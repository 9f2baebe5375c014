// The filter's read-only typed settings store over a devmode's private block; lives for one
// document-property call.
#pragma once

#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/settings/CTarnuSettingsManager.h"

class CFilterUISettingsManager : public CTarnuSettingsManager {
 public:
  CFilterUISettingsManager();
  ~CFilterUISettingsManager() override;

  using CTarnuSettingsManager::Init;
  // Drops any earlier state and attaches the block: afterwards the getters answer from it.
  bool Init(const _TPrivateDm* pZoruDevmode);
  void Delete() override;

 private:
  CZoruPrivateDevmodeSettingsImporter* m_pPrivateDevmodeImporter;  // owned by the importer list
};
