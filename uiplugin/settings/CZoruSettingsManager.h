// The UI plug-in's typed settings store for its printer: the shared store with the readers and
// writers of the private devmode block.
#pragma once

#include <windows.h>

#include <memory>

#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/settings/CTarnuSettingsManager.h"

class CZoruSettingsManager : public CTarnuSettingsManager {
 public:
  CZoruSettingsManager();
  ~CZoruSettingsManager() override;

  // A fresh store for the printer (all keys inactive) with its block reader and writer; false for
  // a null or invalid handle or when the store cannot be made.
  virtual bool Init(HANDLE hPrinter);
  void Delete() override;

  HANDLE Printer() const { return m_hPrinter; }
  CZoruPrivateDevmodeSettingsImporter* PrivateDevmodeImporter() const { return m_pPrivateDevmodeImporter.get(); }
  CZoruPrivateDevmodeSettingsExporter* PrivateDevmodeExporter() const { return m_pPrivateDevmodeExporter.get(); }

 private:
  using CTarnuSettingsManager::Init;

  std::unique_ptr<CZoruPrivateDevmodeSettingsImporter> m_pPrivateDevmodeImporter;
  std::unique_ptr<CZoruPrivateDevmodeSettingsExporter> m_pPrivateDevmodeExporter;
  HANDLE m_hPrinter = nullptr;
};
