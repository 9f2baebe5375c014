// A test's change of a printer's data file (the product data the driver reads), made with one SQL
// statement on the file the printer service names.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <windows.h>

#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "standin/Paths.h"

namespace datafilechange {

inline void ChangeDataFile(HANDLE printer, const std::string& sql) {
  WCHAR dataFile[MAX_PATH] = {};
  CPrinterService service(printer);
  ASSERT_TRUE(service.Initialize());
  ASSERT_EQ(service.DWGetZDFPath(dataFile), ZORU_SUCCESS);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(standin::HostPath(dataFile).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

}  // namespace datafilechange
