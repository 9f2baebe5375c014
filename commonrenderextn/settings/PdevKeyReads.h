// One settings key read for the private PDEV record: the manager's value when it answers exactly
// true, the key's fixed default otherwise.
#pragma once

#include <windows.h>

#include "common/settings/ITarnuSettingsManager.h"

[[nodiscard]] inline BOOL ReadBoolOr(ITarnuSettingsManager* pManager, DWORD key, BOOL fallback) {
  bool value = false;
  return pManager->GetBool(key, &value) ? (value ? TRUE : FALSE) : fallback;
}

inline DWORD ReadDwordOr(ITarnuSettingsManager* pManager, DWORD key, DWORD fallback) {
  DWORD value = 0;
  return pManager->GetDword(key, &value) ? value : fallback;
}

inline LONG ReadEnumOr(ITarnuSettingsManager* pManager, DWORD key, LONG fallback) {
  LONG value = 0;
  return pManager->GetEnum(key, &value) ? value : fallback;
}
