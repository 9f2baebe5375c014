/*
 * Checks DatabaseConnection against small data files that MakeFile builds with plain SQLite, so
 * the class under test never prepares its own input. The tests cover opening a missing file,
 * reading through a read-only connection, and copying rows from an attached file. QueryInt's
 * second argument is its fallback; passing -1, which no row holds, tells a failed or empty query
 * from a real value.
 */
#include "common/data/DatabaseConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "standin/Paths.h"

namespace {

constexpr WCHAR kData[] = u"C:\\Windows\\Temp\\data.zdf";

bool Exists(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// A data file made from SQL text with SQLite directly.
void MakeFile(LPCWSTR path, const std::string& sql) {
  CreateDirectoryW(u"C:\\Windows", nullptr);
  CreateDirectoryW(u"C:\\Windows\\Temp", nullptr);
  // A file left by an earlier test or run would make CREATE TABLE fail, because the table would
  // already exist.
  DeleteFileW(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(standin::HostPath(path).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(DatabaseConnectionTest, AMissingFileIsNeitherOpenedNorCreated) {
  for (auto access : {DatabaseConnection::Access::ReadOnly, DatabaseConnection::Access::ReadWrite}) {
    DatabaseConnection db;
    EXPECT_FALSE(db.Open(u"C:\\Windows\\Temp\\missing.zdf", access));
    EXPECT_FALSE(db.Execute("CREATE TABLE T (x)"));
    EXPECT_EQ(db.QueryInt("SELECT 1", -1), -1);
  }
  // Checked after both access modes, since SQLite's own default open would create the file.
  EXPECT_FALSE(Exists(u"C:\\Windows\\Temp\\missing.zdf"));
}

TEST(DatabaseConnectionTest, AReadOnlyConnectionReadsButDoesNotWrite) {
  MakeFile(kData, "CREATE TABLE T (x INTEGER); INSERT INTO T VALUES (7), (8);");
  DatabaseConnection db;
  ASSERT_TRUE(db.Open(kData, DatabaseConnection::Access::ReadOnly));
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM T", -1), 2);
  // No row matches here and the next query does not compile; both give the fallback.
  EXPECT_EQ(db.QueryInt("SELECT x FROM T WHERE x > 100", -1), -1);
  EXPECT_EQ(db.QueryInt("SELECT nonsense", -1), -1);
  // The value is bound as text, but the INTEGER column's affinity converts "7" to 7 before
  // comparing.
  EXPECT_TRUE(db.ReturnsRow("SELECT 1 FROM T WHERE x = ?1", "7"));
  EXPECT_FALSE(db.ReturnsRow("SELECT 1 FROM T WHERE x = ?1", "9"));
  EXPECT_FALSE(db.Execute("INSERT INTO T VALUES (9)"));
  // "not an error" is SQLite's text for SQLITE_OK, so the refused insert must have left a real
  // message.
  EXPECT_NE(std::string(db.ErrorMessage()), "not an error");
}

// The attached file's name is bound: a quote in it is part of the name, not of the SQL.
TEST(DatabaseConnectionTest, AttachBindsThePathAndQuotesNamesAsIdentifiers) {
  MakeFile(kData, "CREATE TABLE T (x);");
  const WCHAR other[] = u"C:\\Windows\\Temp\\it's other.zdf";
  MakeFile(other, "CREATE TABLE \"odd \"\"name\" (y); INSERT INTO \"odd \"\"name\" VALUES (5);");
  EXPECT_EQ(DatabaseConnection::QuoteIdentifier("odd \"name"), "\"odd \"\"name\"");
  DatabaseConnection db;
  ASSERT_TRUE(db.Open(kData, DatabaseConnection::Access::ReadWrite));
  ASSERT_TRUE(db.Attach(other, "aux"));
  EXPECT_EQ(db.QueryInt("SELECT y FROM aux.\"odd \"\"name\"", -1), 5);
  // The row with 5 crosses from the attached file into main, which needs write access.
  EXPECT_TRUE(db.Execute("INSERT INTO main.T SELECT y FROM aux." + DatabaseConnection::QuoteIdentifier("odd \"name")));
  EXPECT_EQ(db.QueryInt("SELECT x FROM main.T", -1), 5);
}

}  // namespace
