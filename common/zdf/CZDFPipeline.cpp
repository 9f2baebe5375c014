#include "common/zdf/CZDFPipeline.h"

#include <sqlite3.h>
#include <strsafe.h>
#include <winspool.h>

#include "common/diagnostics/ZLog.h"
#include "common/printer/CPrinterService.h"
#include "standin/Paths.h"
#include "common/zdf/CZoruCabExtraction.h"

namespace {

// The host file of a Windows path given in UTF-8.
std::string HostPathOfUtf8(const char* path) {
  WCHAR wide[MAX_PATH] = {};
  if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, MAX_PATH) == 0) return std::string();
  return standin::HostPath(wide);
}

// "name" as an SQL identifier, whatever it holds.
std::string QuoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

bool Execute(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs a statement with one bound text; true when it ran to completion and, when rowWanted, gave a row.
bool StepBound(sqlite3* db, const char* sql, const std::string& text, bool rowWanted) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
  const int result = sqlite3_step(statement);
  sqlite3_finalize(statement);
  return rowWanted ? result == SQLITE_ROW : result == SQLITE_DONE;
}

bool HasTable(sqlite3* db, bool auxiliary, const std::string& table) {
  return StepBound(db,
                   auxiliary ? "SELECT 1 FROM auxDB.sqlite_master WHERE type = 'table' AND name = ?1"
                             : "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
                   table, true);
}

}  // namespace

CZDFPipeline::CZDFPipeline(const char* dataFilePathUtf8, LPCWSTR cabinetPath, CPrinterService* printerService)
    : m_pPrinterService(printerService) {
  if (dataFilePathUtf8) StringCchCopyA(m_szDataFilePath, PathBytes, dataFilePathUtf8);
  if (cabinetPath) StringCchCopyW(m_wcsCabPath, MAX_PATH, cabinetPath);
}

void CZDFPipeline::Run() {
  if (!m_pPrinterService) return;
  WCHAR modelText[64] = {};
  DWORD modelId = 0;
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(m_pPrinterService->PrinterHandle(), const_cast<LPWSTR>(u"UpdateNowModelId"), &type,
                      reinterpret_cast<BYTE*>(&modelId), sizeof(modelId), &needed) == ERROR_SUCCESS &&
      modelId != 0) {
    StringCchPrintfW(modelText, 64, u"%d", modelId);
  }
  WCHAR linksMember[CPrinterService::ComponentChars] = {};
  if (!m_pPrinterService->GetComponentFileName(linksMember, u"PRINTER_SERVICES_LINKS_ZDF", modelText) &&
      !m_pPrinterService->GetComponentFileName(linksMember, u"PRINTER_SERVICES_LINKS_ZDF", nullptr)) {
    return;
  }
  WCHAR temp[MAX_PATH] = {};
  WCHAR linksPath[MAX_PATH] = {};
  if (GetTempPathW(MAX_PATH, temp) == 0) return;
  m_pPrinterService->getRandomFileName(temp, linksPath, CPrinterService::RandomDataFile);
  if (!linksPath[0]) return;
  CZoruCabExtraction extraction;
  extraction.ExtractFile(linksMember, linksPath, m_wcsCabPath);
  CopyTablesFromAuxDB(linksPath, {"PRINTER_SERVICES_LINK"});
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
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(HostPathOfUtf8(m_szDataFilePath).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  // The file name is bound, never spliced into the SQL text.
  if (StepBound(db, "ATTACH DATABASE ?1 AS auxDB", HostPathOfUtf8(auxiliary), false)) {
    for (const std::string& table : tableNames) {
      if (!HasTable(db, false, table) || !HasTable(db, true, table)) continue;
      const std::string quoted = QuoteIdentifier(table);
      const bool replaced = Execute(db, "BEGIN IMMEDIATE") && Execute(db, "DROP TABLE main." + quoted) &&
                            Execute(db, "CREATE TABLE main." + quoted + " AS SELECT * FROM auxDB." + quoted) &&
                            Execute(db, "COMMIT");
      if (!replaced) {
        Execute(db, "ROLLBACK");
        ZLogMessage(LogLevel::Error | LogCategory::SQLQueries, kClassAndMethod, __LINE__,
                    u"Replacing table %S failed: %S", table.c_str(), sqlite3_errmsg(db));
      }
    }
    Execute(db, "DETACH DATABASE auxDB");
  }
  sqlite3_close(db);
}
