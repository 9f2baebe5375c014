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
  virtual bool Init(ITarnuSettingsManager* pOwner, const TSettingsImporterList* pImporters,
                    const TSettingsExporterList* pExporters) = 0;
  virtual bool Reserved1() { return false; }
  virtual void Reserved2() {}
  virtual bool Import() = 0;
  virtual bool Export() = 0;
  // force: refresh the key from every importer that supports it even when it holds a value.
  virtual bool GetBool(DWORD key, bool* pfValue, bool fForce = false) = 0;
  virtual bool GetDword(DWORD key, DWORD* pdwValue, bool fForce = false) = 0;
  virtual bool GetEnum(DWORD key, LONG* pvValue, bool fForce = false) = 0;
  // The string is a copy owned by the database until FreeString.
  virtual bool GetString(DWORD key, std::u16string** ppsValue, bool fForce = false) = 0;
  // The block is a copy owned by the database until FreeData (null for an empty block).
  virtual bool GetData(DWORD key, void** ppvData, DWORD* pcbData, bool fForce = false) = 0;
  // refresh: let every importer that supports the key replace the value right after the store.
  virtual bool SetBool(DWORD key, bool fValue, bool fRefresh = false) = 0;
  virtual bool SetDword(DWORD key, DWORD dwValue, bool fRefresh = false) = 0;
  virtual bool SetEnum(DWORD key, const LONG* pvValue, bool fRefresh = false) = 0;
  virtual bool SetString(DWORD key, LPCWSTR pwsValue, bool fRefresh = false) = 0;
  virtual bool SetData(DWORD key, const void* pvData, DWORD cbData, bool fRefresh = false) = 0;
  virtual void FreeString(std::u16string* psString) = 0;
  virtual void FreeData(void* pvData) = 0;
  virtual CTarnuSettingsDatabase* GetDatabase() = 0;
  virtual bool IsValueImportable(TAnyKey tKey) = 0;
};
