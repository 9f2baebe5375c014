// Extraction of one member of a cabinet file.
#pragma once

#include <windows.h>

class CZoruCabExtraction {
 public:
  virtual ~CZoruCabExtraction() = default;
  // Extracts the member whose name matches, ignoring case, to the destination; the platform's
  // cabinet-walk result (non-zero when the cabinet was walked, whether or not the member was in it),
  // but zero when the member was found and could not be written, the write's error then the
  // thread's last error.
  [[nodiscard]] BOOL ExtractFile(LPCWSTR memberName, LPCWSTR destinationPath, LPCWSTR cabinetPath);
};
