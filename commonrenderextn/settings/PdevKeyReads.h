// One settings key read for the private PDEV record: the manager's value when it answers exactly
// true, the key's fixed default otherwise. A key without a value is usual here (the default is for
// it), so it is asked for only when it holds one.
#pragma once

#include <windows.h>

#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/ITarnuSettingsManager.h"

[[nodiscard]] inline BOOL ReadBoolOr(ITarnuSettingsManager* pManager, DWORD key, BOOL fallback) {
  bool value = false;
  const bool read = KeyHoldsValue(pManager, key, EKeyType_Bool) && pManager->GetBool(key, &value);
  return read ? (value ? TRUE : FALSE) : fallback;
}

inline DWORD ReadDwordOr(ITarnuSettingsManager* pManager, DWORD key, DWORD fallback) {
  DWORD value = 0;
  const bool read = KeyHoldsValue(pManager, key, EKeyType_Dword) && pManager->GetDword(key, &value);
  return read ? value : fallback;
}

inline LONG ReadEnumOr(ITarnuSettingsManager* pManager, DWORD key, LONG fallback) {
  LONG value = 0;
  const bool read = KeyHoldsValue(pManager, key, EKeyType_Enum) && pManager->GetEnum(key, &value);
  return read ? value : fallback;
}
