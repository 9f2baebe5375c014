// A named value of a key that a CRegistryKey holds.
#pragma once

#include <windows.h>

#include "common/ownership/LocalBlock.h"

class CRegistryKey;

class CRegistryValue {
 public:
  static constexpr size_t NameChars = 256;

  // The name is cut to 255 characters; a null name, or one without a terminator within 260
  // characters, gives an empty name. The type starts as REG_SZ.
  CRegistryValue(CRegistryKey* key, LPCWSTR name);
  virtual ~CRegistryValue() = default;

  // 1 when read. Without throughTemporary the value is read straight into buffer and size is
  // updated by the read; with it, the value is read into a temporary block of the given size and
  // copied only on success; with it and no buffer nothing is read.
  [[nodiscard]] virtual BOOL Get(BYTE* buffer, DWORD* size, BOOL throughTemporary);
  // 1 when the value was set with the value's type.
  [[nodiscard]] virtual BOOL Set(const BYTE* data, DWORD size);

  void SetType(DWORD type) { m_dwType = type; }
  DWORD Type() const { return m_dwType; }
  LPCWSTR Name() const { return m_wcsName; }

 protected:
  // Runs a read of up to *size bytes into a buffer by the rules of Get.
  template <class Read>
  [[nodiscard]] static BOOL ReadByRules(BYTE* buffer, DWORD* size, BOOL throughTemporary, Read read);

  WCHAR m_wcsName[NameChars] = {};
  DWORD m_dwType = REG_SZ;
  CRegistryKey* m_pKey = nullptr;
};

template <class Read>
[[nodiscard]] BOOL CRegistryValue::ReadByRules(BYTE* buffer, DWORD* size, BOOL throughTemporary, Read read) {
  if (!size) return FALSE;
  if (!throughTemporary) return read(buffer, size);
  if (!buffer) return FALSE;
  const LocalBlock ownedTemporary(LocalAlloc(LPTR, *size ? *size : 1));
  BYTE* temporary = BlockAs<BYTE>(ownedTemporary);
  if (!temporary) return FALSE;
  DWORD readSize = *size;
  const BOOL result = read(temporary, &readSize);
  if (result) {
    std::memcpy(buffer, temporary, readSize);
    *size = readSize;
  }
  return result;
}
