// An importer fills settings keys of a manager from one source.
#pragma once

#include <windows.h>

// Contract by which a manager pulls settings from one source. The support queries tell which keys
// may be asked for, and a refresh stores the value through the manager given to Init rather than
// returning it; the bool reports only success.
class CSettingsHelper;
class ITarnuSettingsManager;

class ITarnuSettingsImporter {
 public:
  virtual ~ITarnuSettingsImporter() = default;
  // Must come before any refresh, which needs this manager to write to.
  virtual bool Init(ITarnuSettingsManager* pManager) = 0;
  virtual bool Reserved1() { return false; }
  virtual void Reserved2() {}
  virtual bool RefreshAll() = 0;
  virtual bool RefreshBool(DWORD key) = 0;
  virtual bool RefreshDword(DWORD key) = 0;
  virtual bool RefreshEnum(DWORD key) = 0;
  virtual bool RefreshString(DWORD key) = 0;
  virtual bool RefreshData(DWORD key) = 0;
  virtual bool RefreshValue(DWORD key, DWORD type) = 0;
  virtual bool IsKeySupported(DWORD key, DWORD type) = 0;
  virtual bool IsBoolSupported(DWORD key) = 0;
  virtual bool IsDwordSupported(DWORD key) = 0;
  virtual bool IsEnumSupported(DWORD key) = 0;
  virtual bool IsStringSupported(DWORD key) = 0;
  virtual bool IsDataSupported(DWORD key) = 0;
  virtual CSettingsHelper* GetHelper() = 0;
};
