// The base settings manager: owns the database and the listed importers and exporters.
// Reading a key that holds no value first asks every importer that supports the key to refresh it.
#pragma once

#include "common/settings/CTarnuSettingsDatabase.h"
#include "common/settings/ITarnuSettingsExporter.h"
#include "common/settings/ITarnuSettingsImporter.h"
#include "common/settings/ITarnuSettingsManager.h"

struct _TOemPdev;

class CTarnuSettingsManager : public ITarnuSettingsManager {
 public:
  CTarnuSettingsManager();
  ~CTarnuSettingsManager() override;
  CTarnuSettingsManager(const CTarnuSettingsManager&) = delete;
  CTarnuSettingsManager& operator=(const CTarnuSettingsManager&) = delete;

  bool Init(ITarnuSettingsManager* pOwner, const TSettingsImporterList* pImporters,
            const TSettingsExporterList* pExporters) override;
  bool Import() override;
  bool Export() override;
  bool GetBool(DWORD key, bool* pfValue, bool fForce = false) override;
  bool GetDword(DWORD key, DWORD* pdwValue, bool fForce = false) override;
  bool GetEnum(DWORD key, LONG* pvValue, bool fForce = false) override;
  bool GetString(DWORD key, std::u16string** ppsValue, bool fForce = false) override;
  bool GetData(DWORD key, void** ppvData, DWORD* pcbData, bool fForce = false) override;
  bool SetBool(DWORD key, bool fValue, bool fRefresh = false) override;
  bool SetDword(DWORD key, DWORD dwValue, bool fRefresh = false) override;
  bool SetEnum(DWORD key, const LONG* pvValue, bool fRefresh = false) override;
  bool SetString(DWORD key, LPCWSTR pwsValue, bool fRefresh = false) override;
  bool SetData(DWORD key, const void* pvData, DWORD cbData, bool fRefresh = false) override;
  void FreeString(std::u16string* psString) override;
  void FreeData(void* pvData) override;
  CTarnuSettingsDatabase* GetDatabase() override;
  bool IsValueImportable(TAnyKey tKey) override;
  // The render plug-in's manager fills its private PDEV here.
  virtual bool ExportPdevInfo(struct _TOemPdev* ptOemPdev);
  virtual void Delete();

 protected:
  // The gate of every getter and setter: range, then the lazy (or forced) refresh.
  bool CheckKeyIsValidAndRefresh(DWORD key, DWORD count, DWORD type, bool fForce);

  std::unique_ptr<CTarnuSettingsDatabase> m_pDatabase;
  TSettingsImporterList m_lstImporters;
  TSettingsExporterList m_lstExporters;
};
