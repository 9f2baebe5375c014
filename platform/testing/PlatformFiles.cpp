/*
 * Creates or truncates a file and writes the buffer to it in a single WriteFile call.
 */
#include "PlatformFiles.h"

#include "windows.h"

namespace standin::testing {

bool WritePlatformFile(const std::u16string& path, const void* data, size_t size) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // An empty file skips the write; written stays 0, which equals size.
  const BOOL wrote = size == 0 || WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
  return wrote && written == size;
}

}  // namespace standin::testing
