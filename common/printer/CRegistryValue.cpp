/*
 * Reads and writes one named value through a key that a CRegistryKey holds; the key is borrowed,
 * so it must outlive the value and be open at each call.
 */
#include "common/printer/CRegistryValue.h"

#include <strsafe.h>
#include <winreg.h>

#include "common/printer/CRegistryKey.h"

CRegistryValue::CRegistryValue(CRegistryKey* key, LPCWSTR name) : m_pKey(key) {
  // A 259-character name passes the check and is cut to 255; one of 300 leaves the name empty.
  if (name && wcsnlen(name, MAX_PATH) < MAX_PATH) StringCchCopyNW(m_wcsName, NameChars, name, NameChars - 1);
}

BOOL CRegistryValue::Get(BYTE* buffer, DWORD* size, BOOL throughTemporary) {
  if (!m_pKey || !m_pKey->Key()) return FALSE;
  HKEY key = m_pKey->Key();
  return ReadByRules(buffer, size, throughTemporary, [&](BYTE* target, DWORD* targetSize) {
    return RegQueryValueExW(key, m_wcsName, nullptr, nullptr, target, targetSize) == ERROR_SUCCESS;
  });
}

BOOL CRegistryValue::Set(const BYTE* data, DWORD size) {
  if (!m_pKey || !m_pKey->Key()) return FALSE;
  return RegSetValueExW(m_pKey->Key(), m_wcsName, 0, m_dwType, data, size) == ERROR_SUCCESS;
}
