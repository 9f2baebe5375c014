// The settings manager's interface: typed keys held in a database, filled by importers (also lazily,
// when a key without a value is read) and written out by exporters.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/settings/TAnyKey.h"

class CTarnuSettingsDatabase;
class ITarnuSettingsImporter;
class ITarnuSettingsExporter;

using TSettingsImporterList = std::vector<ITarnuSettingsImporter*>;
using TSettingsExporterList = std::vector<ITarnuSettingsExporter*>;

class ITarnuSettingsManager {
 public:
  virtual ~ITarnuSettingsManager() = default;
  // owner: the manager that importers and exporters call back. The manager takes ownership of each
  // listed importer and exporter whose Init succeeded.
  [[nodiscard]] virtual bool Init(ITarnuSettingsManager* pOwner, const TSettingsImporterList* pImporters,
                                  const TSettingsExporterList* pExporters) = 0;
  virtual bool Reserved1() { return false; }
  virtual void Reserved2() {}
  [[nodiscard]] virtual bool Import() = 0;
  [[nodiscard]] virtual bool Export() = 0;
  // force: refresh the key from every importer that supports it even when it holds a value.
  [[nodiscard]] virtual bool GetBool(DWORD key, bool* pfValue, bool fForce = false) = 0;
  [[nodiscard]] virtual bool GetDword(DWORD key, DWORD* pdwValue, bool fForce = false) = 0;
  [[nodiscard]] virtual bool GetEnum(DWORD key, LONG* pvValue, bool fForce = false) = 0;
  // The string is a copy owned by the database until FreeString.
  [[nodiscard]] virtual bool GetString(DWORD key, std::u16string** ppsValue, bool fForce = false) = 0;
  // The block is a copy owned by the database until FreeData (null for an empty block).
  [[nodiscard]] virtual bool GetData(DWORD key, void** ppvData, DWORD* pcbData, bool fForce = false) = 0;
  // refresh: let every importer that supports the key replace the value right after the store.
  [[nodiscard]] virtual bool SetBool(DWORD key, bool fValue, bool fRefresh = false) = 0;
  [[nodiscard]] virtual bool SetDword(DWORD key, DWORD dwValue, bool fRefresh = false) = 0;
  [[nodiscard]] virtual bool SetEnum(DWORD key, const LONG* pvValue, bool fRefresh = false) = 0;
  [[nodiscard]] virtual bool SetString(DWORD key, LPCWSTR pwsValue, bool fRefresh = false) = 0;
  [[nodiscard]] virtual bool SetData(DWORD key, const void* pvData, DWORD cbData, bool fRefresh = false) = 0;
  virtual void FreeString(std::u16string* psString) = 0;
  virtual void FreeData(void* pvData) = 0;
  virtual CTarnuSettingsDatabase* GetDatabase() = 0;
  [[nodiscard]] virtual bool IsValueImportable(TAnyKey tKey) = 0;
};
