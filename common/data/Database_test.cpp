#include "common/data/Database.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ZLogTestSupport.h"
#include "common/data/HeldRead.h"
#include "standin/Faults.h"
#include "standin/SystemRoot.h"

namespace {

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Message and "Class::Method" of each record logged since the last call.
std::vector<std::pair<std::u16string, std::u16string>> Logged() {
  std::vector<std::pair<std::u16string, std::u16string>> lines;
  for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog())
    lines.emplace_back(record.message, record.classAndMethod);
  return lines;
}

// Small data files written with SQLite directly, in the test's system root.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = standin::SystemRoot() + "/data-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Emptied first: a repeated run of the test (--gtest_repeat) starts from the same files.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    m_first = MakeFile("first.zdf", "first");
    m_second = MakeFile("second.zdf", "second");
    m_database = Database::GetInstance();
    ASSERT_NE(m_database, nullptr);
  }
  void TearDown() override { Database::RemoveAndCloseConnection(); }

  std::string MakeFile(const std::string& name, const std::string& label) {
    std::string path = m_folder + "/" + name;
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql =
        "CREATE TABLE LABEL (Name TEXT);"
        "INSERT INTO LABEL VALUES ('" +
        label +
        "');"
        "CREATE TABLE CAP_OPTIONS_INFO (FeatureID INTEGER, OptionID INTEGER, StringID INTEGER, Category TEXT,"
        " Data BLOB);"
        "INSERT INTO CAP_OPTIONS_INFO VALUES (4117, 257, 3001, 'AUTO', x'00010203');"
        "INSERT INTO CAP_OPTIONS_INFO VALUES (4117, 258, 3002, 'SHEET', NULL);"
        "INSERT INTO CAP_OPTIONS_INFO VALUES (4116, 1, 4001, '1', NULL);";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return path;
  }

  // The label of the file the thread's connection has open, or "" when the query fails.
  std::string OpenLabel() {
    DatabaseStatement statement;
    m_database->prepareStatement("SELECT Name FROM LABEL", statement);
    std::string label;
    if (statement.Step() == SQLITE_ROW) label = m_database->zorudb_column_text(statement, "Name");
    m_database->zorudb_finalize_stmt(statement);
    return label;
  }

  std::string m_folder;
  std::string m_first;
  std::string m_second;
  Database* m_database = nullptr;
};

TEST_F(DatabaseTest, OneInstancePerThread) {
  zlogtest::TakeProcessLog();
  EXPECT_EQ(Database::GetInstance(), m_database);
  Database* other = nullptr;
  DWORD otherThread = 0;
  std::thread([&] {
    otherThread = GetCurrentThreadId();
    other = Database::GetInstance();
    Database::RemoveAndCloseConnection();
  }).join();
  EXPECT_NE(other, nullptr);
  EXPECT_NE(other, m_database);
  EXPECT_EQ(Database::InstanceCount(), 1u);
  const std::u16string thread = Wide(std::to_string(otherThread));
  using Line = std::pair<std::u16string, std::u16string>;
  EXPECT_EQ(Logged(),
            (std::vector<Line>{
                {u"Database instance for threadId " + thread + u" created.", u"Database::GetInstance"},
                {u"<- CONNECTION CLOSED.", u"Database::zorudb_close"},
                {u"Database instance for threadId " + thread + u" deleted.", u"Database::RemoveAndCloseConnection"},
            }));
}

TEST_F(DatabaseTest, SamePathStaysOpenAndAnotherPathSwitches) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  EXPECT_EQ(OpenLabel(), "first");
  // The file is gone from its folder; only a connection kept open can still read it.
  std::filesystem::rename(m_first, m_first + ".moved");
  EXPECT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  EXPECT_EQ(OpenLabel(), "first");

  ASSERT_EQ(m_database->zorudb_open(Wide(m_second).c_str()), SQLITE_OK);
  EXPECT_EQ(OpenLabel(), "second");
}

TEST_F(DatabaseTest, FailedOpenIsReportedAndRetried) {
  const std::string later = m_folder + "/later.zdf";
  EXPECT_NE(m_database->zorudb_open(Wide(later).c_str()), SQLITE_OK);
  EXPECT_NE(m_database->zorudb_open(Wide(later).c_str()), SQLITE_OK);
  EXPECT_EQ(OpenLabel(), "");

  std::filesystem::copy_file(m_second, later);
  EXPECT_EQ(m_database->zorudb_open(Wide(later).c_str()), SQLITE_OK);
  EXPECT_EQ(OpenLabel(), "second");
}

TEST_F(DatabaseTest, PathBeyondTheBufferIsAFailure) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  const std::u16string tooLong = Wide(m_folder + "/" + std::string(300, 'x') + ".zdf");
  EXPECT_EQ(m_database->zorudb_open(tooLong.c_str()), SQLITE_CANTOPEN);
  EXPECT_EQ(m_database->zorudb_open(nullptr), SQLITE_CANTOPEN);
}

TEST_F(DatabaseTest, ColumnsAreReadByName) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  DatabaseStatement statement;
  ASSERT_EQ(m_database->prepareStatement(
                "select CAP_OPTIONS_INFO.StringID, Category, OptionID + 0 AS Id, Data from CAP_OPTIONS_INFO "
                "where CAP_OPTIONS_INFO.FeatureID =\"4117\" ORDER BY OptionID",
                statement),
            SQLITE_OK);
  ASSERT_EQ(statement.Step(), SQLITE_ROW);
  EXPECT_EQ(m_database->zorudb_column_int(statement, "StringID"), 3001);
  EXPECT_STREQ(m_database->zorudb_column_text(statement, "Category"), "AUTO");
  EXPECT_EQ(m_database->zorudb_column_int(statement, "Id"), 257);
  const auto* blob = static_cast<const unsigned char*>(m_database->zorudb_column_blob(statement, "Data"));
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(m_database->zorudb_column_bytes(statement, "Data"), 4);
  EXPECT_EQ(blob[3], 3);
  // Names compare without case; a misspelt one must not hand out the first column's value.
  EXPECT_EQ(m_database->zorudb_column_int(statement, "stringid"), 3001);
  zlogtest::TakeProcessLog();
  EXPECT_EQ(m_database->zorudb_column_int(statement, "StringNo"), 0);
  EXPECT_EQ(m_database->zorudb_column_text(statement, "Categroy"), nullptr);
  EXPECT_EQ(m_database->zorudb_column_blob(statement, "Blob"), nullptr);
  EXPECT_EQ(m_database->zorudb_column_bytes(statement, "Blob"), 0);
  using Line = std::pair<std::u16string, std::u16string>;
  EXPECT_EQ(Logged(), (std::vector<Line>{
                          {u"<- Column StringNo is not in the query", u"Database::zorudb_column_int"},
                          {u"<- Column Categroy is not in the query", u"Database::zorudb_column_text"},
                          {u"<- Column Blob is not in the query", u"Database::zorudb_column_blob"},
                          {u"<- Column Blob is not in the query", u"Database::zorudb_column_bytes"},
                      }));

  ASSERT_EQ(statement.Step(), SQLITE_ROW);
  EXPECT_EQ(m_database->zorudb_column_int(statement, "StringID"), 3002);
  EXPECT_EQ(m_database->zorudb_column_blob(statement, "Data"), nullptr);
  EXPECT_NE(statement.Step(), SQLITE_ROW);
  m_database->zorudb_finalize_stmt(statement);
  EXPECT_EQ(statement.m_pStmt, nullptr);
}

TEST_F(DatabaseTest, ParametersAreBoundByName) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  DatabaseStatement statement;
  ASSERT_EQ(m_database->prepareStatement(
                "SELECT StringID FROM CAP_OPTIONS_INFO WHERE FeatureID=@FeatureID AND OptionID=@OptionID", statement),
            SQLITE_OK);
  // Text compares as a number against an INTEGER column.
  EXPECT_EQ(m_database->zorudb_bind_text("@FeatureID", "4117", statement), SQLITE_OK);
  EXPECT_EQ(m_database->zorudb_bind_int("@OptionID", 258, statement), SQLITE_OK);
  EXPECT_EQ(m_database->zorudb_bind_int("@Missing", 1, statement), SQLITE_RANGE);
  EXPECT_EQ(m_database->zorudb_bind_text("FeatureID", "1", statement), SQLITE_RANGE);
  ASSERT_EQ(statement.Step(), SQLITE_ROW);
  EXPECT_EQ(m_database->zorudb_column_int(statement, "StringID"), 3002);
  m_database->zorudb_finalize_stmt(statement);
}

// An expression's column is reported under its text as written; readers spell it in other case.
TEST_F(DatabaseTest, ExpressionColumnReadUnderAnotherName) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  DatabaseStatement statement;
  ASSERT_EQ(m_database->prepareStatement("select count(featureid) from CAP_OPTIONS_INFO", statement), SQLITE_OK);
  ASSERT_EQ(statement.Step(), SQLITE_ROW);
  EXPECT_EQ(m_database->zorudb_column_int(statement, "count(FeatureID)"), 3);
  m_database->zorudb_finalize_stmt(statement);
}

TEST_F(DatabaseTest, StatementIsCutAtOneKilobyte) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  std::string sql = "SELECT Name FROM LABEL";
  sql.resize(Database::MaxQueryBytes, ' ');
  // Beyond the limit: a condition that no row meets, never read.
  sql += "WHERE Name = 'nothing'";
  DatabaseStatement statement;
  ASSERT_EQ(m_database->prepareStatement(sql.c_str(), statement), SQLITE_OK);
  ASSERT_EQ(statement.Step(), SQLITE_ROW);
  EXPECT_STREQ(m_database->zorudb_column_text(statement, "Name"), "first");
  m_database->zorudb_finalize_stmt(statement);

  // A shorter text ends at its terminator.
  ASSERT_EQ(m_database->prepareStatement("SELECT Name FROM LABEL WHERE Name = 'nothing'", statement), SQLITE_OK);
  EXPECT_EQ(statement.Step(), SQLITE_DONE);
  m_database->zorudb_finalize_stmt(statement);
}

TEST_F(DatabaseTest, FailedPrepareLeavesNoRows) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  DatabaseStatement statement;
  EXPECT_NE(m_database->prepareStatement("SELECT Nothing FROM NOWHERE", statement), SQLITE_OK);
  EXPECT_EQ(statement.m_pStmt, nullptr);
  EXPECT_NE(statement.Step(), SQLITE_ROW);
  EXPECT_EQ(m_database->zorudb_column_text(statement, "Nothing"), nullptr);
  m_database->zorudb_finalize_stmt(statement);
  EXPECT_EQ(m_database->prepareStatement(nullptr, statement), SQLITE_MISUSE);
}

// Memory running out while a query is prepared is a read that failed, never a table without rows:
// each allocation of the preparation failed in turn, the statement either reads its row by name or
// fails its read, and is not kept half-known for the next query of its text.
TEST_F(DatabaseTest, AQueryPreparedShortOfMemoryFailsItsRead) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  for (uint64_t nth = 1;; ++nth) {
    // A text of its own each time: a finalized statement is kept and its text prepared again from it.
    const std::string query = "SELECT Name FROM LABEL WHERE " + std::to_string(nth) + " > 0";
    DatabaseStatement statement;
    const uint64_t failedBefore = DatabaseStatement::FailedReads();
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    const int prepared = m_database->prepareStatement(query.c_str(), statement);
    const bool fired = standin::FaultFired();
    standin::DisarmFault();
    // Counted at once, for a caller that gives up on the query without stepping it.
    if (prepared != SQLITE_OK) {
      EXPECT_GT(DatabaseStatement::FailedReads(), failedBefore) << nth;
    }
    const int stepped = statement.Step();
    if (stepped == SQLITE_ROW) {
      EXPECT_EQ(prepared, SQLITE_OK) << nth;
      EXPECT_STREQ(m_database->zorudb_column_text(statement, "Name"), "first") << nth;
    } else {
      EXPECT_TRUE(fired) << nth;
      EXPECT_TRUE(statement.ReadFailed(stepped)) << nth << ": stepped " << stepped;
    }
    m_database->zorudb_finalize_stmt(statement);
    // The same text prepared again whole reads its row by name, whatever its first preparing left.
    DatabaseStatement again;
    ASSERT_EQ(m_database->prepareStatement(query.c_str(), again), SQLITE_OK) << nth;
    ASSERT_EQ(again.Step(), SQLITE_ROW) << nth;
    EXPECT_STREQ(m_database->zorudb_column_text(again, "Name"), "first") << nth;
    m_database->zorudb_finalize_stmt(again);
    if (!fired) break;
  }
}

// A row reader that throws carries its statement past the finalize: the statement goes with it, and
// the connection still closes.
TEST_F(DatabaseTest, AStatementAFailureCarriesOffLetsItsConnectionClose) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  try {
    DatabaseStatement statement;
    ASSERT_EQ(m_database->prepareStatement("SELECT Name FROM LABEL", statement), SQLITE_OK);
    ASSERT_EQ(statement.Step(), SQLITE_ROW);
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  EXPECT_EQ(m_database->zorudb_close(), SQLITE_OK);
}

TEST_F(DatabaseTest, ClosingWithALiveStatementIsBusy) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  DatabaseStatement statement;
  ASSERT_EQ(m_database->prepareStatement("SELECT Name FROM LABEL", statement), SQLITE_OK);
  sqlite3* connection = sqlite3_db_handle(statement.m_pStmt);
  zlogtest::TakeProcessLog();
  EXPECT_EQ(m_database->zorudb_close(), SQLITE_BUSY);
  using Line = std::pair<std::u16string, std::u16string>;
  EXPECT_EQ(Logged(), (std::vector<Line>{
                          {u"<- CONNECTION CLOSED.", u"Database::zorudb_close"},
                          {u"<- Error while closing. Connection has still outstanding Prepared Statements or BLOB "
                           u"handles.",
                           u"Database::zorudb_close"},
                      }));
  m_database->zorudb_finalize_stmt(statement);
  // The connection was let go by the instance; the test closes what SQLite kept open.
  EXPECT_EQ(sqlite3_close(connection), SQLITE_OK);
  EXPECT_EQ(OpenLabel(), "");
}

TEST_F(DatabaseTest, AFinalizedStatementIsUsedAgainFromItsFirstRowWithoutItsBindings) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  const char* const query = "SELECT OptionID FROM CAP_OPTIONS_INFO WHERE FeatureID = @FeatureID ORDER BY OptionID";
  DatabaseStatement first;
  ASSERT_EQ(m_database->prepareStatement(query, first), SQLITE_OK);
  ASSERT_EQ(m_database->zorudb_bind_int("@FeatureID", 4117, first), SQLITE_OK);
  ASSERT_EQ(first.Step(), SQLITE_ROW);
  const sqlite3_stmt* const compiled = first.m_pStmt;
  m_database->zorudb_finalize_stmt(first);
  EXPECT_EQ(first.m_pStmt, nullptr);
  EXPECT_EQ(m_database->IdleStatementCount(), 1u);

  // Two at once of one text: the kept one and a new one.
  DatabaseStatement again, beside;
  ASSERT_EQ(m_database->prepareStatement(query, again), SQLITE_OK);
  ASSERT_EQ(m_database->prepareStatement(query, beside), SQLITE_OK);
  EXPECT_EQ(again.m_pStmt, compiled);
  EXPECT_NE(beside.m_pStmt, compiled);
  EXPECT_EQ(m_database->IdleStatementCount(), 0u);
  // The old binding is gone (no feature is null), and a new one reads from the first row by name.
  EXPECT_EQ(again.Step(), SQLITE_DONE);
  ASSERT_EQ(sqlite3_reset(again.m_pStmt), SQLITE_OK);
  ASSERT_EQ(m_database->zorudb_bind_int("@FeatureID", 4117, again), SQLITE_OK);
  ASSERT_EQ(again.Step(), SQLITE_ROW);
  EXPECT_EQ(m_database->zorudb_column_int(again, "OptionID"), 257);
  m_database->zorudb_finalize_stmt(again);
  m_database->zorudb_finalize_stmt(beside);
  EXPECT_EQ(m_database->IdleStatementCount(), 2u);

  // Another text is compiled anew; closing finalizes what is kept, so nothing keeps it busy.
  EXPECT_EQ(OpenLabel(), "first");
  EXPECT_EQ(m_database->IdleStatementCount(), 3u);
  EXPECT_EQ(m_database->zorudb_close(), SQLITE_OK);
  EXPECT_EQ(m_database->IdleStatementCount(), 0u);
}

// Whether another connection can change the file now: a held read keeps its lock on the file, so a
// writer cannot commit while it lasts.
bool Writable(const std::string& path, const std::string& label) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string sql = "UPDATE LABEL SET Name = '" + label + "'";
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_TRUE(result == SQLITE_OK || result == SQLITE_BUSY) << result;
  return result == SQLITE_OK;
}

TEST_F(DatabaseTest, AHeldReadLocksTheFileUntilTheOutermostHoldEnds) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  zlogtest::TakeProcessLog();
  {
    const HeldRead outer;
    EXPECT_EQ(OpenLabel(), "first");
    EXPECT_FALSE(Writable(m_first, "changed"));
    { const HeldRead inner; }
    EXPECT_FALSE(Writable(m_first, "changed"));
    EXPECT_EQ(OpenLabel(), "first");
  }
  EXPECT_TRUE(Writable(m_first, "changed"));
  EXPECT_EQ(OpenLabel(), "changed");
  for (const auto& [message, where] : Logged()) EXPECT_TRUE(where != u"Database::EndHeldRead");
}

TEST_F(DatabaseTest, AHoldEndsWithItsConnectionAndLeavesTheNextFileUnheld) {
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  zlogtest::TakeProcessLog();
  {
    const HeldRead held;
    EXPECT_EQ(OpenLabel(), "first");
    ASSERT_EQ(m_database->zorudb_open(Wide(m_second).c_str()), SQLITE_OK);
    EXPECT_TRUE(Writable(m_first, "first again"));
    EXPECT_EQ(OpenLabel(), "second");
    EXPECT_TRUE(Writable(m_second, "second again"));
  }
  EXPECT_EQ(OpenLabel(), "second again");
  // With no file open there is nothing to hold; a file opened afterwards reads as usual.
  EXPECT_EQ(m_database->zorudb_close(), SQLITE_OK);
  { const HeldRead nothingOpen; }
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  EXPECT_EQ(OpenLabel(), "first again");
  for (const auto& [message, where] : Logged()) EXPECT_TRUE(where != u"Database::EndHeldRead");
}

TEST_F(DatabaseTest, ThreadEndAndUnloadHooksCloseConnections) {
  std::thread([] {
    Database::GetInstance();
    EXPECT_EQ(Database::InstanceCount(), 2u);
    EXPECT_TRUE(Database::OnLibraryNotification(DLL_THREAD_DETACH, nullptr));
  }).join();
  EXPECT_EQ(Database::InstanceCount(), 1u);

  // Process exit (reserved pointer set) leaves everything as it is.
  EXPECT_TRUE(Database::OnLibraryNotification(DLL_PROCESS_DETACH, reinterpret_cast<LPVOID>(1)));
  EXPECT_EQ(Database::InstanceCount(), 1u);
  ASSERT_EQ(m_database->zorudb_open(Wide(m_first).c_str()), SQLITE_OK);
  std::thread([] { Database::GetInstance(); }).join();
  EXPECT_TRUE(Database::OnLibraryNotification(DLL_PROCESS_DETACH, nullptr));
  EXPECT_EQ(Database::InstanceCount(), 0u);
}

// The module's own copy of the connection map is driven only by the kernel's notifications.
TEST_F(DatabaseTest, LoadedModuleClosesConnectionsOfEndingThreads) {
  HMODULE module = LoadLibraryW(Wide(OCEL_DATA_HOOKS_MODULE).c_str());
  ASSERT_NE(module, nullptr);
  using OpenFn = int (*)(LPCWSTR);
  using CountFn = size_t (*)();
  auto open = reinterpret_cast<OpenFn>(GetProcAddress(module, "HooksOpenDataFile"));
  auto count = reinterpret_cast<CountFn>(GetProcAddress(module, "HooksInstanceCount"));
  ASSERT_NE(open, nullptr);
  ASSERT_NE(count, nullptr);

  struct Job {
    OpenFn open;
    std::u16string path;
    int result;
  } job{open, Wide(m_first), -1};
  auto worker = [](LPVOID parameter) -> DWORD {
    auto* work = static_cast<Job*>(parameter);
    work->result = work->open(work->path.c_str());
    return 0;
  };
  HANDLE thread = CreateThread(nullptr, 0, worker, &job, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_EQ(job.result, SQLITE_OK);
  EXPECT_EQ(count(), 0u);

  EXPECT_EQ(open(Wide(m_second).c_str()), SQLITE_OK);
  EXPECT_EQ(count(), 1u);
  // This program's own map is another copy and never saw the module's instances.
  EXPECT_EQ(Database::InstanceCount(), 1u);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
