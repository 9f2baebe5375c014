// Makes the product data file of a printer available: reuses the extracted file whose path was
// remembered, or extracts it from the driver's cabinet, merges the services links into it and
// remembers its path (printer data "ZDFFile" for a local printer; the per-user key "QXZDFInfo",
// values "ZDFFile" and "UpdateNowModelId", for any other).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/zdf/DataFileDefect.h"

class IZDFPrinterAccess;

class CZDFManager {
 public:
  static constexpr size_t MemberChars = 50;

  CZDFManager(IZDFPrinterAccess* printer, DWORD modelId, LPCWSTR cabinetPath, LPCWSTR memberName);
  virtual ~CZDFManager() = default;

  // Fills out (260 characters) with the local path of the data file and returns 0. A file that
  // could not be extracted is answered but not remembered. When a data file could not be read to
  // tell whether it is sound, it is not answered (nor the stored one replaced): out is emptied, and
  // the answer is 1.
  [[nodiscard]] DWORD get(LPWSTR out);

  // True when the path names a product data file that may be used: an absolute path (a relative
  // name would be looked up wherever the process happens to be) whose file DataFileFault passes.
  static bool IsUsableDataFile(LPCWSTR path);
  // What keeps the file at the path from being the driver's data file ("it has no table
  // PRODUCT_DATA the driver reads"); none when it opens for reading as a database whose pages check
  // out and that has every table the driver reads, those the model cannot do without holding rows.
  // The driver package's check asks the same of the file its cabinet holds.
  static DataFileDefect DataFileFault(LPCWSTR path);
  // The names of the tables DataFileFault looks for.
  static std::vector<std::string> TablesTheDriverReads();

 private:
  bool ReadStoredPath(WCHAR (&path)[MAX_PATH], bool local);
  void StorePath(LPCWSTR path, bool local);

  WCHAR m_wcsCabPath[MAX_PATH] = {};
  WCHAR m_wcsMemberName[MemberChars] = {};
  IZDFPrinterAccess* m_pPrinter;
  DWORD m_dwModelId;
};
