// The presentation library's helper on the driver's files: where a component file of the driver
// lies. Holds no state.
#pragma once

#include <windows.h>

class CQXCommon {
 public:
  // The full path of a file in the folder of the printer's driver file (DRIVER_INFO_3 pDriverPath):
  // that folder with its backslash, then the component file name, in a LocalAlloc block the caller
  // frees with LocalFree. FALSE when the driver information cannot be read or its path has no
  // folder; running out of memory is thrown.
  [[nodiscard]] static BOOL BGetPath(HANDLE hPrinter, LPWSTR* path, LPCWSTR componentFile);
  // The same path from the driver file's path.
  [[nodiscard]] static BOOL BGetPathBeside(LPCWSTR driverPath, LPWSTR* path, LPCWSTR componentFile);
};
