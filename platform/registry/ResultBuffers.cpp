/*
 * Copies names, value data and times into memory the caller supplies, checking the room before any
 * name or data is copied.
 */
#include "ResultBuffers.h"

#include <cstring>

#include "winerror.h"

namespace registry {

LONG CopyNameOut(const std::u16string& name, LPWSTR buffer, LPDWORD length) {
  // A name of 4 characters needs *length to be at least 5; on refusal *length stays unchanged.
  if (name.size() + 1 > *length) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *length = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG CopyDataOut(const std::string& data, LPBYTE buffer, LPDWORD size) {
  if (!size) return ERROR_SUCCESS;
  const DWORD available = *size;
  *size = static_cast<DWORD>(data.size());
  if (!buffer) return ERROR_SUCCESS;
  // *size already holds the full size, so the caller learns how much to allocate.
  if (data.size() > available) return ERROR_MORE_DATA;
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  return ERROR_SUCCESS;
}

void CopyTimeOut(int64_t ticks, PFILETIME time) {
  if (!time) return;
  time->dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFu);
  time->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
}

}  // namespace registry
