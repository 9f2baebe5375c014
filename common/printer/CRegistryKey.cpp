/*
 * Holds one registry key handle: Open fills it, EnumKey walks its sub-keys by index, and Close
 * empties it so that Open can be used again.
 */
#include "common/printer/CRegistryKey.h"

#include <winreg.h>

CRegistryKey::~CRegistryKey() {
  // A destructor has no one to tell of a key the registry would not close.
  if (!m_bDetached) static_cast<void>(Close());
}

BOOL CRegistryKey::Open(HKEY root, LPCWSTR subKey) {
  if (m_hKey) return FALSE;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  m_hKey = key;
  return TRUE;
}

BOOL CRegistryKey::Close() {
  if (!m_hKey) return TRUE;
  if (RegCloseKey(m_hKey) != ERROR_SUCCESS) return FALSE;
  m_hKey = nullptr;
  return TRUE;
}

BOOL CRegistryKey::EnumKey(DWORD index, LPWSTR name, DWORD nameLength, BOOL* found) {
  if (!found) return FALSE;
  *found = FALSE;
  WCHAR scratch[256];
  // A caller that only asks whether a sub-key exists passes no name; the scratch buffer takes it,
  // as key names have at most 255 characters.
  if (!name) {
    name = scratch;
    nameLength = 256;
  }
  DWORD length = nameLength;
  const LSTATUS status = RegEnumKeyExW(m_hKey, index, name, &length, nullptr, nullptr, nullptr, nullptr);
  if (status == ERROR_NO_MORE_ITEMS) return TRUE;
  if (status != ERROR_SUCCESS) return FALSE;
  *found = TRUE;
  return TRUE;
}
