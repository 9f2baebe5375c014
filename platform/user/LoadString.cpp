// LoadStringW over the kernel's resource functions: string uID is entry uID % 16 of string block
// uID / 16 + 1, sixteen counted UTF-16 texts.
#include <cstring>

#include "windows.h"
#include "winuser.h"

extern "C" {

int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (cchBufferMax > 0) lpBuffer[0] = 0;
  HRSRC block = FindResourceW(hInstance, MAKEINTRESOURCEW((uID >> 4) + 1), RT_STRING);
  if (block == nullptr) return 0;
  const DWORD size = SizeofResource(hInstance, block);
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, block)));
  // Skip to entry uID & 15: each entry is a 16-bit length and that many UTF-16 units.
  size_t offset = 0;
  WORD length = 0;
  for (UINT entry = 0; entry <= (uID & 15); ++entry) {
    offset += length * sizeof(WCHAR);
    if (offset + sizeof(WORD) > size) return 0;
    std::memcpy(&length, bytes + offset, sizeof length);
    offset += sizeof(WORD);
  }
  if (offset + length * sizeof(WCHAR) > size || length == 0) return 0;
  const auto* text = reinterpret_cast<const WCHAR*>(bytes + offset);
  if (cchBufferMax == 0) {
    *reinterpret_cast<const WCHAR**>(lpBuffer) = text;
    return length;
  }
  const int copied = length < cchBufferMax ? length : cchBufferMax - 1;
  std::memcpy(lpBuffer, text, copied * sizeof(WCHAR));
  lpBuffer[copied] = 0;
  return copied;
}

}  // extern "C"
