// The merge of the printer-services links into an extracted data file: the links data file of
// the same cabinet replaces the data file's PRINTER_SERVICES_LINK table.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class IZDFPrinterAccess;

class CZDFPipeline {
 public:
  static constexpr size_t PathBytes = 260;

  CZDFPipeline(const char* dataFilePathUtf8, LPCWSTR cabinetPath, IZDFPrinterAccess* printer);
  virtual ~CZDFPipeline() = default;

  // Extracts the links file named by the INI key "PRINTER_SERVICES_LINKS_ZDF" (the model's
  // section first, then "ComponentFiles") to the temporary folder, merges it and deletes it.
  void Run();
  // Replaces each listed table of the data file by the auxiliary file's table of that name, each
  // in one transaction: only when both files hold the table, and the data file keeps its own
  // table when the copy fails. The data file is never created here.
  void CopyTablesFromAuxDB(LPCWSTR auxiliaryPath, const std::vector<std::string>& tableNames);

 private:
  char m_szDataFilePath[PathBytes] = {};
  WCHAR m_wcsCabPath[MAX_PATH] = {};
  IZDFPrinterAccess* m_pPrinter;
};
