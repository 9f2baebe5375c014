#include "common/zdf/CZDFPipeline.h"

#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "DriverFixtureTestSupport.h"
#include "FreshSystemRootTest.h"
#include "ZLogTestSupport.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CPrinterServiceZDFAccess.h"
#include "standin/Paths.h"

namespace {

// A data file made from SQL text (its folder is the temporary folder).
void MakeFile(const std::u16string& path, const std::string& sql) {
  CreateDirectoryW(u"C:\\Windows\\Temp", nullptr);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(standin::HostPath(path).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// The rows of PRINTER_SERVICES_LINK as "feature:link" texts; {"<none>"} without the table.
std::vector<std::string> Links(const std::u16string& path) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(standin::HostPath(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT NotifyingFeatureID, WebLink FROM PRINTER_SERVICES_LINK ORDER BY 1", -1, &statement,
                         nullptr) != SQLITE_OK) {
    rows.push_back("<none>");
  } else {
    while (sqlite3_step(statement) == SQLITE_ROW)
      rows.push_back(std::to_string(sqlite3_column_int(statement, 0)) + ":" +
                     reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

std::string Utf8(const std::u16string& path) {
  char utf8[CZDFPipeline::PathBytes] = {};
  WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, utf8, sizeof(utf8), nullptr, nullptr);
  return utf8;
}

const std::string kLinksTable =
    "CREATE TABLE PRINTER_SERVICES_LINK (NotifyingFeatureID INTEGER, WebLink TEXT, LaunchApplication INTEGER);";

class LinksMergeTest : public standin::testing::FreshSystemRootTest {
 protected:
  static void Merge(const std::u16string& dataFile, const std::u16string& linksFile) {
    CZDFPipeline pipeline(Utf8(dataFile).c_str(), u"C:\\none.cab", nullptr);
    pipeline.CopyTablesFromAuxDB(linksFile.c_str(), {"PRINTER_SERVICES_LINK"});
  }

  const std::u16string m_data = u"C:\\Windows\\Temp\\data.zdf";
  const std::string m_table = kLinksTable;
};

TEST_F(LinksMergeTest, TheLinksFilesTableReplacesTheDataFiles) {
  MakeFile(m_data, m_table + "INSERT INTO PRINTER_SERVICES_LINK VALUES (6610, 'old', 1);");
  // A temporary folder whose name holds a quote is a name like any other.
  const std::u16string links = u"C:\\Windows\\Temp\\it's links.zdf";
  MakeFile(links, m_table + "INSERT INTO PRINTER_SERVICES_LINK VALUES (6610, 'new', 1), (6611, 'more', 4);");
  Merge(m_data, links);
  EXPECT_EQ(Links(m_data), (std::vector<std::string>{"6610:new", "6611:more"}));
}

TEST_F(LinksMergeTest, TheDataFileKeepsItsTableWhenTheLinksFileCannotGiveOne) {
  MakeFile(m_data, m_table + "INSERT INTO PRINTER_SERVICES_LINK VALUES (6610, 'old', 1);");
  const std::vector<std::string> kept{"6610:old"};
  // No links file: it is not created either.
  Merge(m_data, u"C:\\Windows\\Temp\\missing.zdf");
  EXPECT_EQ(Links(m_data), kept);
  EXPECT_FALSE(zlogtest::FileExists(u"C:\\Windows\\Temp\\missing.zdf"));
  // A links file without the table.
  MakeFile(u"C:\\Windows\\Temp\\empty.zdf", "CREATE TABLE OTHER (x);");
  Merge(m_data, u"C:\\Windows\\Temp\\empty.zdf");
  EXPECT_EQ(Links(m_data), kept);
  // A file that is no database.
  zlogtest::WriteTextFile(u"C:\\Windows\\Temp\\text.zdf", "not a database at all, not at all, no");
  Merge(m_data, u"C:\\Windows\\Temp\\text.zdf");
  EXPECT_EQ(Links(m_data), kept);
  // The data file itself.
  Merge(m_data, m_data);
  EXPECT_EQ(Links(m_data), kept);
}

TEST_F(LinksMergeTest, OnlyATableTheDataFileHasIsReplacedAndNoDataFileIsMade) {
  const std::u16string links = u"C:\\Windows\\Temp\\links.zdf";
  MakeFile(links, m_table + "INSERT INTO PRINTER_SERVICES_LINK VALUES (6610, 'new', 1);");
  MakeFile(m_data, "CREATE TABLE PRODUCT_DATA (KeyID INTEGER, KeyValue TEXT);");
  Merge(m_data, links);
  EXPECT_EQ(Links(m_data), std::vector<std::string>{"<none>"});

  Merge(u"C:\\Windows\\Temp\\never.zdf", links);
  EXPECT_FALSE(zlogtest::FileExists(u"C:\\Windows\\Temp\\never.zdf"));
}

// A data file whose schema row for the table names it otherwise in tbl_name (damaged, yet it opens
// and reads) keeps its table: replacing it would leave two schema rows of one name, and a data file
// that no longer opens.
TEST_F(LinksMergeTest, ADamagedSchemaEntryKeepsTheDataFileAsItWas) {
  MakeFile(m_data, m_table +
                       "INSERT INTO PRINTER_SERVICES_LINK VALUES (6610, 'old', 1);"
                       "PRAGMA writable_schema = ON;"
                       "UPDATE sqlite_master SET tbl_name = 'PRINTEr_SERVICES_LINK' "
                       "WHERE name = 'PRINTER_SERVICES_LINK';"
                       "PRAGMA writable_schema = OFF;");
  ASSERT_EQ(Links(m_data), std::vector<std::string>{"6610:old"});
  const std::u16string links = u"C:\\Windows\\Temp\\links.zdf";
  MakeFile(links, m_table + "INSERT INTO PRINTER_SERVICES_LINK VALUES (6610, 'new', 1);");
  Merge(m_data, links);
  EXPECT_EQ(Links(m_data), std::vector<std::string>{"6610:old"});
}

class LinksPipelineTest : public driverfixture::FixtureDriverTest {
 protected:
  static std::set<std::string> TempFiles() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(standin::HostPath(u"C:\\Windows\\Temp")))
      names.insert(entry.path().filename().string());
    return names;
  }
};

// Run takes the links member the INI names from the printer's cabinet, merges it into the data
// file and leaves no copy of it behind.
TEST_F(LinksPipelineTest, RunMergesTheCabinetsLinksMemberAndRemovesItsCopy) {
  AddPrinter(u"P1");
  CPrinterService service(u"P1");
  ASSERT_TRUE(service.Initialize());
  WCHAR cabinet[256] = {};
  ASSERT_TRUE(service.getFilePathFromTag(u"ZORU_ZDF_CAB_FILE", cabinet));
  const std::u16string data = u"C:\\Windows\\Temp\\data.zdf";
  MakeFile(data, kLinksTable + "INSERT INTO PRINTER_SERVICES_LINK VALUES (6610, 'old', 1), (7000, 'gone', 1);");
  const std::set<std::string> before = TempFiles();

  CPrinterServiceZDFAccess printer(service);
  CZDFPipeline(Utf8(data).c_str(), cabinet, &printer).Run();
  const std::vector<std::string> links = Links(data);
  // The rows of the tests' links file (common/printer/testdata/fixture_links.sql).
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links.front(), "6610:https://support.example.com/fixture");
  EXPECT_EQ(links.back(), "6615:-calibration");
  EXPECT_EQ(TempFiles(), before);

  // Without a printer service there is no INI to name the links member: nothing happens.
  MakeFile(data, "DELETE FROM PRINTER_SERVICES_LINK;");
  CZDFPipeline(Utf8(data).c_str(), cabinet, nullptr).Run();
  EXPECT_TRUE(Links(data).empty());
}

}  // namespace
