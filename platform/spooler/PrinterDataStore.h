// Printer data: values under the printer's registry key, in named keys ("PrinterDriverData" for
// the flat functions), so that code reading the registry path directly sees the same values.
#pragma once

#include <string>

#include "PrinterHandles.h"

namespace spooler {

class PrinterDataStore {
 public:
  // Each answers a platform error code. Reads give ERROR_MORE_DATA with the size needed when the
  // buffer is too small; writes need administer access and a user who is not restricted.
  [[nodiscard]] static DWORD Get(const PrinterHandle& handle, const WCHAR* keyName, const WCHAR* valueName, DWORD* type,
                                 BYTE* data, DWORD size, DWORD* needed);
  [[nodiscard]] static DWORD Set(const PrinterHandle& handle, const WCHAR* keyName, const WCHAR* valueName, DWORD type,
                                 const BYTE* data, DWORD size);
  [[nodiscard]] static DWORD Delete(const PrinterHandle& handle, const WCHAR* keyName, const WCHAR* valueName);
  [[nodiscard]] static DWORD EnumValues(const PrinterHandle& handle, const WCHAR* keyName, BYTE* buffer, DWORD size,
                                        DWORD* needed, DWORD* count);
  [[nodiscard]] static DWORD EnumKeys(const PrinterHandle& handle, const WCHAR* keyName, WCHAR* buffer, DWORD size,
                                      DWORD* needed);
  [[nodiscard]] static DWORD DeleteKey(const PrinterHandle& handle, const WCHAR* keyName);
};

}  // namespace spooler
