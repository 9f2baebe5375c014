// A registry key held open for reading, closed when the holder goes unless it was detached.
#pragma once

#include <windows.h>

class CRegistryKey {
 public:
  CRegistryKey() = default;
  ~CRegistryKey();
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;

  // 1 when the key was opened for reading; 0 when one is open already or it cannot be opened.
  [[nodiscard]] BOOL Open(HKEY root, LPCWSTR subKey);
  // 1 when closed (or nothing was open); 0 when closing failed, the key then stays held.
  [[nodiscard]] BOOL Close();
  // 1 with found 1 and the sub-key's name (name may be null), or found 0 past the last sub-key;
  // 0 on any other error.
  [[nodiscard]] BOOL EnumKey(DWORD index, LPWSTR name, DWORD nameLength, BOOL* found);
  // Leaves the key open when the holder goes.
  void Detach() { m_bDetached = TRUE; }
  HKEY Key() const { return m_hKey; }

 private:
  HKEY m_hKey = nullptr;
  BOOL m_bDetached = FALSE;
};
