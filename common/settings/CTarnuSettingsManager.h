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

  [[nodiscard]] bool Init(ITarnuSettingsManager* pOwner, const TSettingsImporterList* pImporters,
                          const TSettingsExporterList* pExporters) override;
  [[nodiscard]] bool Import() override;
  [[nodiscard]] bool Export() override;
  [[nodiscard]] bool GetBool(DWORD key, bool* pfValue, bool fForce = false) override;
  [[nodiscard]] bool GetDword(DWORD key, DWORD* pdwValue, bool fForce = false) override;
  [[nodiscard]] bool GetEnum(DWORD key, LONG* pvValue, bool fForce = false) override;
  [[nodiscard]] bool GetString(DWORD key, std::u16string** ppsValue, bool fForce = false) override;
  [[nodiscard]] bool GetData(DWORD key, void** ppvData, DWORD* pcbData, bool fForce = false) override;
  [[nodiscard]] bool SetBool(DWORD key, bool fValue, bool fRefresh = false) override;
  [[nodiscard]] bool SetDword(DWORD key, DWORD dwValue, bool fRefresh = false) override;
  [[nodiscard]] bool SetEnum(DWORD key, const LONG* pvValue, bool fRefresh = false) override;
  [[nodiscard]] bool SetString(DWORD key, LPCWSTR pwsValue, bool fRefresh = false) override;
  [[nodiscard]] bool SetData(DWORD key, const void* pvData, DWORD cbData, bool fRefresh = false) override;
  void FreeString(std::u16string* psString) override;
  void FreeData(void* pvData) override;
  CTarnuSettingsDatabase* GetDatabase() override;
  [[nodiscard]] bool IsValueImportable(TAnyKey tKey) override;
  // Whether the key's getter would give a value (after the importers' lazy refresh), without the
  // getter's warning when it would not: for readers of keys a model or a block may not carry.
  [[nodiscard]] bool HoldsValue(DWORD key, DWORD type);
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

// HoldsValue of a manager met through its interface; a manager of another kind answers through its getter.
[[nodiscard]] bool KeyHoldsValue(ITarnuSettingsManager* pManager, DWORD key, DWORD type);
