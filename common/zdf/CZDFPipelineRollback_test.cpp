// The links merge drops the data file's table before it copies the links file's one: when the copy
// fails, the rollback is what keeps the data file's links.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "FreshSystemRootTest.h"
#include "ZLogTestSupport.h"
#include "common/zdf/CZDFPipeline.h"
#include "standin/Paths.h"

namespace {

// Runs SQL on a file (created when missing) and gives the rows it answered, one "a|b|..." text each.
std::string Sql(const std::u16string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open(standin::HostPath(path).c_str(), &db) == SQLITE_OK) {
    auto collect = [](void* out, int columns, char** values, char**) {
      auto* text = static_cast<std::string*>(out);
      for (int i = 0; i < columns; ++i)
        *text += std::string(values[i] ? values[i] : "NULL") + (i + 1 < columns ? "|" : ";");
      return 0;
    };
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), collect, &rows, &error) != SQLITE_OK) rows = "error: " + std::string(error);
    sqlite3_free(error);
  }
  sqlite3_close(db);
  return rows;
}

using LinksMergeRollbackTest = standin::testing::FreshSystemRootTest;

TEST_F(LinksMergeRollbackTest, AFailingCopyKeepsTheDataFilesLinks) {
  CreateDirectoryW(u"C:\\Windows\\Temp", nullptr);
  const std::u16string data = u"C:\\Windows\\Temp\\data.zdf";
  const std::u16string links = u"C:\\Windows\\Temp\\links.zdf";
  ASSERT_EQ(Sql(data,
                "CREATE TABLE PRINTER_SERVICES_LINK (NotifyingFeatureID INTEGER, WebLink TEXT, LaunchApplication "
                "INTEGER); INSERT INTO PRINTER_SERVICES_LINK VALUES (6610, 'old', 1), (6611, 'kept', 4);"),
            "");
  // The links file names a table of a module this engine does not have: it is listed as a table, so
  // the data file's table is dropped, but reading it fails and the copy is never made.
  ASSERT_EQ(Sql(links,
                "PRAGMA writable_schema = ON; INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES "
                "('table', 'PRINTER_SERVICES_LINK', 'PRINTER_SERVICES_LINK', 0, 'CREATE VIRTUAL TABLE "
                "PRINTER_SERVICES_LINK USING services_links(NotifyingFeatureID, WebLink)');"),
            "");
  char utf8[CZDFPipeline::PathBytes] = {};
  WideCharToMultiByte(CP_UTF8, 0, data.c_str(), -1, utf8, sizeof(utf8), nullptr, nullptr);
  zlogtest::TakeProcessLog();

  CZDFPipeline(utf8, u"C:\\none.cab", nullptr).CopyTablesFromAuxDB(links.c_str(), {"PRINTER_SERVICES_LINK"});

  EXPECT_EQ(Sql(data, "SELECT * FROM PRINTER_SERVICES_LINK ORDER BY 1;"), "6610|old|1;6611|kept|4;");
  // Nothing of the attempt stays behind: no open transaction, no attached file.
  EXPECT_EQ(Sql(data, "SELECT name FROM sqlite_master;"), "PRINTER_SERVICES_LINK;");
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  // The reason is the CREATE's own, not what the rollback left behind.
  EXPECT_EQ(log.back().message.rfind(u"Replacing table PRINTER_SERVICES_LINK failed: no such module", 0), 0u)
      << std::string(log.back().message.begin(), log.back().message.end());
  EXPECT_EQ(log.back().categories, u"SQLQueries/Error");
}

}  // namespace
