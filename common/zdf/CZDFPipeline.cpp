#include "common/zdf/CZDFPipeline.h"

#include <strsafe.h>
#include <winspool.h>

#include <cstring>
#include <string>

#include "common/data/DatabaseConnection.h"
#include "common/diagnostics/ZLog.h"
#include "common/zdf/CZoruCabExtraction.h"
#include "common/zdf/IZDFPrinterAccess.h"

namespace {

// A Windows path given in UTF-8, as UTF-16; empty when it cannot be converted.
std::u16string WideOfUtf8(const char* path) {
  WCHAR wide[MAX_PATH] = {};
  if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, MAX_PATH) == 0) return std::u16string();
  return wide;
}

bool HasTable(DatabaseConnection& db, bool auxiliary, const std::string& table) {
  return db.ReturnsRow(auxiliary ? "SELECT 1 FROM auxDB.sqlite_master WHERE type = 'table' AND name = ?1"
                                 : "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
                       table);
}

// Whether the data file's schema holds the table once and whole. Dropping a table deletes the schema
// rows whose tbl_name is the table's name; a damaged row naming it otherwise would stay behind, and
// the table made anew beside it would leave a data file that no longer opens.
bool HasSoundSchemaEntry(DatabaseConnection& db, const std::string& table) {
  return db.ReturnsRow(
      "SELECT 1 FROM (SELECT count(*) AS rows, sum(name = ?1 AND tbl_name = ?1) AS whole FROM main.sqlite_master "
      "WHERE type = 'table' AND (name = ?1 COLLATE NOCASE OR tbl_name = ?1 COLLATE NOCASE)) "
      "WHERE rows = 1 AND whole = 1",
      table);
}

}  // namespace

CZDFPipeline::CZDFPipeline(const char* dataFilePathUtf8, LPCWSTR cabinetPath, IZDFPrinterAccess* printer)
    : m_pPrinter(printer) {
  if (dataFilePathUtf8) StringCchCopyA(m_szDataFilePath, PathBytes, dataFilePathUtf8);
  if (cabinetPath) StringCchCopyW(m_wcsCabPath, MAX_PATH, cabinetPath);
}

void CZDFPipeline::Run() {
  if (!m_pPrinter) return;
  WCHAR modelText[64] = {};
  DWORD modelId = 0;
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(m_pPrinter->PrinterHandle(), const_cast<LPWSTR>(u"UpdateNowModelId"), &type,
                      reinterpret_cast<BYTE*>(&modelId), sizeof(modelId), &needed) == ERROR_SUCCESS &&
      modelId != 0) {
    StringCchPrintfW(modelText, 64, u"%d", modelId);
  }
  WCHAR linksMember[IZDFPrinterAccess::ComponentChars] = {};
  if (!m_pPrinter->GetComponentFileName(linksMember, u"PRINTER_SERVICES_LINKS_ZDF", modelText) &&
      !m_pPrinter->GetComponentFileName(linksMember, u"PRINTER_SERVICES_LINKS_ZDF", nullptr)) {
    return;
  }
  WCHAR temp[MAX_PATH] = {};
  WCHAR linksPath[MAX_PATH] = {};
  if (GetTempPathW(MAX_PATH, temp) == 0) return;
  m_pPrinter->GetRandomDataFileName(temp, linksPath);
  if (!linksPath[0]) return;
  CZoruCabExtraction extraction;
  // Without the links member the data file goes on without its links table (as when it names none).
  if (extraction.ExtractFile(linksMember, linksPath, m_wcsCabPath)) {
    CopyTablesFromAuxDB(linksPath, {"PRINTER_SERVICES_LINK"});
  }
  DeleteFileW(linksPath);
}

void CZDFPipeline::CopyTablesFromAuxDB(LPCWSTR auxiliaryPath, const std::vector<std::string>& tableNames) {
  constexpr WCHAR kClassAndMethod[] = u"CZDFPipeline::CopyTablesFromAuxDB";
  char auxiliary[PathBytes] = {};
  if (!auxiliaryPath ||
      WideCharToMultiByte(CP_UTF8, 0, auxiliaryPath, -1, auxiliary, PathBytes, nullptr, nullptr) == 0 ||
      std::strcmp(auxiliary, m_szDataFilePath) == 0) {
    return;
  }
  // Attaching a missing file would create an empty one.
  if (GetFileAttributesW(auxiliaryPath) == INVALID_FILE_ATTRIBUTES) return;
  DatabaseConnection db;
  if (!db.Open(WideOfUtf8(m_szDataFilePath).c_str(), DatabaseConnection::Access::ReadWrite)) return;
  if (db.Attach(WideOfUtf8(auxiliary).c_str(), "auxDB")) {
    for (const std::string& table : tableNames) {
      if (!HasTable(db, false, table) || !HasTable(db, true, table)) continue;
      if (!HasSoundSchemaEntry(db, table)) {
        ZLogMessage(LogLevel::Error | LogCategory::SQLQueries, kClassAndMethod, __LINE__,
                    u"Table %S is not replaced: its schema entry in the data file is damaged", table.c_str());
        continue;
      }
      const std::string quoted = DatabaseConnection::QuoteIdentifier(table);
      const bool replaced = db.Execute("BEGIN IMMEDIATE") && db.Execute("DROP TABLE main." + quoted) &&
                            db.Execute("CREATE TABLE main." + quoted + " AS SELECT * FROM auxDB." + quoted) &&
                            db.Execute("COMMIT");
      if (!replaced) {
        // The failure's text is taken before the rollback replaces it.
        const std::string failure = db.ErrorMessage();
        db.Execute("ROLLBACK");
        ZLogMessage(LogLevel::Error | LogCategory::SQLQueries, kClassAndMethod, __LINE__,
                    u"Replacing table %S failed: %S", table.c_str(), failure.c_str());
      }
    }
    db.Execute("DETACH DATABASE auxDB");
  }
}
