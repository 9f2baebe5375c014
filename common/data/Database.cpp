#include "common/data/Database.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "common/data/FailedReadWatch.h"
#include "common/diagnostics/CCSWrapper.h"
#include "common/diagnostics/CLock.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/ZLog.h"
#include "standin/Paths.h"

namespace {

constexpr LONG kVerboseSql = LogLevel::Verbose | LogCategory::SQLQueries;
constexpr LONG kErrorSql = LogLevel::Error | LogCategory::SQLQueries;

// The per-thread instances of this library and their lock, built at static initialisation.
CCSWrapper g_databaseLock;
std::map<DWORD, Database*> g_threadDatabases;

}  // namespace

Database* Database::GetInstance() {
  CLock<CCSWrapper> lock(&g_databaseLock);
  const DWORD threadId = GetCurrentThreadId();
  auto found = g_threadDatabases.find(threadId);
  if (found != g_threadDatabases.end()) return found->second;
  return CaughtAs(u"Database::GetInstance", __LINE__, kErrorSql,
                  u"General Exception caught. Creating Database instance failed. returning NULL",
                  static_cast<Database*>(nullptr), [&]() -> Database* {
                    std::unique_ptr<Database> created(new Database());
                    ZLogMessage(kVerboseSql, u"Database::GetInstance", __LINE__,
                                u"Database instance for threadId %d created.", threadId);
                    g_threadDatabases[threadId] = created.get();
                    return created.release();
                  });
}

void Database::RemoveAndCloseConnection() {
  CLock<CCSWrapper> lock(&g_databaseLock);
  const DWORD threadId = GetCurrentThreadId();
  auto found = g_threadDatabases.find(threadId);
  if (found == g_threadDatabases.end()) return;
  found->second->zorudb_close();
  delete found->second;
  ZLogMessage(kVerboseSql, u"Database::RemoveAndCloseConnection", __LINE__,
              u"Database instance for threadId %d deleted.", threadId);
  g_threadDatabases.erase(found);
}

void Database::CloseAllConnections() {
  CLock<CCSWrapper> lock(&g_databaseLock);
  for (auto& entry : g_threadDatabases) {
    entry.second->zorudb_close();
    delete entry.second;
  }
  sqlite3_shutdown();
  g_threadDatabases.clear();
}

BOOL Database::OnLibraryNotification(DWORD reason, LPVOID reserved) {
  // Runs inside the library's DllMain: its entry guard.
  return GuardedEntry(FailureEntry<BOOL>(u"DllMain", __LINE__, FALSE), [&]() -> BOOL {
    if (reason == DLL_THREAD_DETACH) {
      RemoveAndCloseConnection();
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
      CloseAllConnections();
    }
    return TRUE;
  });
}

size_t Database::InstanceCount() {
  CLock<CCSWrapper> lock(&g_databaseLock);
  return g_threadDatabases.size();
}

Database::~Database() = default;

int Database::zorudb_open(LPCWSTR path) {
  char converted[PathBytes] = {};
  if (path == nullptr ||
      WideCharToMultiByte(CP_UTF8, 0, path, -1, converted, static_cast<int>(PathBytes), nullptr, nullptr) == 0) {
    // Opening nothing and answering success would leave every later query silently empty.
    ZLogMessage(kErrorSql, u"Database::zorudb_open", __LINE__,
                u"<- Data file path could not be converted; nothing opened.");
    return SQLITE_CANTOPEN;
  }
  // The same file stays open; a file whose open failed is tried again.
  if (m_pDb != nullptr && m_nOpenResult == SQLITE_OK && std::strcmp(converted, m_szPath) == 0) return SQLITE_OK;

  zorudb_close();
  std::memcpy(m_szPath, converted, PathBytes);
  // SQLite's file system works on host paths; the stand-in maps the platform's drive paths.
  const std::string hostPath = standin::HostPath(path);
  m_nOpenResult = sqlite3_open_v2(hostPath.c_str(), &m_pDb, SQLITE_OPEN_READONLY, nullptr);
  if (m_nOpenResult != SQLITE_OK) {
    ZLogMessage(kErrorSql, u"Database::zorudb_open", __LINE__, u"<- Opening %S failed; error = %d", m_szPath,
                m_nOpenResult);
    // SQLite hands back a connection even for a failed open; it holds nothing worth keeping.
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
  }
  return m_nOpenResult;
}

int Database::zorudb_close() {
  ZLogMessage(kVerboseSql, u"Database::zorudb_close", __LINE__, u"<- CONNECTION CLOSED.");
  FinalizeIdleStatements();
  const int result = sqlite3_close(m_pDb);
  ForgetConnection();
  if (result == SQLITE_BUSY) {
    ZLogMessage(kErrorSql, u"Database::zorudb_close", __LINE__,
                u"<- Error while closing. Connection has still outstanding Prepared Statements or BLOB handles.");
  }
  return result;
}

void Database::ForgetConnection() {
  m_pDb = nullptr;
  std::memset(m_szPath, 0, PathBytes);
  m_nOpenResult = SQLITE_OK;
}

int Database::prepareStatement(const char* sql, DatabaseStatement& statement) {
  if (sql == nullptr) {
    ZLogMessage(kErrorSql, u"Database::prepareStatement", __LINE__, u"<- query is NULL");
    return SQLITE_MISUSE;
  }
  ZLogMessage(kVerboseSql, u"Database::prepareStatement", __LINE__, u"<- preparing query = %S", sql);
  // The exception line names the query.
  TEntryGuard<int> guard = FailureEntry(u"Database::prepareStatement", __LINE__, static_cast<int>(SQLITE_ERROR));
  guard.exceptionFlags = kErrorSql;
  guard.exceptionText = u"General Exception caught while preparing query = %S";
  guard.exceptionDetail = sql;
  return GuardedEntry(guard, [&]() -> int {
    // Only the first MaxQueryBytes of the text are read; the length handed over stops at the
    // terminator, since SQLite would otherwise copy that many bytes from behind a shorter text.
    const int length = static_cast<int>(strnlen(sql, MaxQueryBytes));
    if (ReuseStatement(std::string_view(sql, static_cast<size_t>(length)), statement)) {
      statement.m_unprepared = false;
      return SQLITE_OK;
    }
    // Unprepared until its columns are all known; a query naming what the file lacks (SQLITE_ERROR)
    // has no rows, any other failure is a read that failed.
    statement.m_unprepared = true;
    const int result = sqlite3_prepare_v2(m_pDb, sql, length, &statement.m_pStmt, nullptr);
    if (result != SQLITE_OK) {
      statement.m_unprepared = result != SQLITE_ERROR;
      // Counted as a failed read at once: a caller may give up on the query without stepping it.
      if (statement.m_unprepared) DatabaseStatement::NoteFailedRead();
      if (result == SQLITE_ERROR) FailedReadWatch::NoteQueryNamingWhatTheFileLacks();
      ZLogMessage(kErrorSql, u"Database::prepareStatement", __LINE__,
                  u"<- preparing query failed; error = %d query = %S", result, sql);
      return result;
    }
    const int columns = sqlite3_column_count(statement.m_pStmt);
    try {
      for (int i = 0; i < columns; ++i) {
        if (const char* name = sqlite3_column_name(statement.m_pStmt, i)) statement.m_columnIndexes[name] = i;
      }
    } catch (...) {
      DatabaseStatement::NoteFailedRead();
      throw;
    }
    statement.m_unprepared = false;
    return result;
  });
}

int Database::zorudb_bind_text(const char* parameter, const char* text, DatabaseStatement& statement) {
  const int index = sqlite3_bind_parameter_index(statement.m_pStmt, parameter);
  const int result = sqlite3_bind_text(statement.m_pStmt, index, text, -1, SQLITE_STATIC);
  if (result != SQLITE_OK) {
    ZLogMessage(kErrorSql, u"Database::zorudb_bind_text", __LINE__, u"<- Binding Failed ;error=%d", result);
  }
  return result;
}

int Database::zorudb_bind_int(const char* parameter, int value, DatabaseStatement& statement) {
  const int index = sqlite3_bind_parameter_index(statement.m_pStmt, parameter);
  const int result = sqlite3_bind_int(statement.m_pStmt, index, value);
  if (result != SQLITE_OK) {
    ZLogMessage(kErrorSql, u"Database::zorudb_bind_int", __LINE__, u"<- Binding Failed ;error=%d", result);
  }
  return result;
}

int Database::ColumnIndex(DatabaseStatement& statement, const char* column, LPCWSTR reader) {
  if (column != nullptr) {
    auto found = statement.m_columnIndexes.find(column);
    if (found != statement.m_columnIndexes.end()) return found->second;
  }
  // Reading another column in its place would hand out wrong data without a trace.
  ZLogMessage(kErrorSql, reader, __LINE__, u"<- Column %S is not in the query", column);
  return -1;
}

const char* Database::zorudb_column_text(DatabaseStatement& statement, const char* column) {
  const int index = ColumnIndex(statement, column, u"Database::zorudb_column_text");
  return index < 0 ? nullptr : reinterpret_cast<const char*>(sqlite3_column_text(statement.m_pStmt, index));
}

int Database::zorudb_column_int(DatabaseStatement& statement, const char* column) {
  const int index = ColumnIndex(statement, column, u"Database::zorudb_column_int");
  return index < 0 ? 0 : sqlite3_column_int(statement.m_pStmt, index);
}

const void* Database::zorudb_column_blob(DatabaseStatement& statement, const char* column) {
  const int index = ColumnIndex(statement, column, u"Database::zorudb_column_blob");
  return index < 0 ? nullptr : sqlite3_column_blob(statement.m_pStmt, index);
}

int Database::zorudb_column_bytes(DatabaseStatement& statement, const char* column) {
  const int index = ColumnIndex(statement, column, u"Database::zorudb_column_bytes");
  return index < 0 ? 0 : sqlite3_column_bytes(statement.m_pStmt, index);
}

sqlite3* Database::BeginHeldRead() {
  if (m_pDb == nullptr || m_nOpenResult != SQLITE_OK || sqlite3_get_autocommit(m_pDb) == 0) return nullptr;
  // A failed begin leaves each query to lock the file on its own, as without the hold.
  return sqlite3_exec(m_pDb, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK ? m_pDb : nullptr;
}

void Database::EndHeldRead(sqlite3* begun) {
  // The connection may have been closed or pointed at another file meanwhile: closing ended it.
  if (begun == nullptr || begun != m_pDb || sqlite3_get_autocommit(m_pDb) != 0) return;
  // Nothing was written: ending the read only lets go of the file's lock.
  if (sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    ZLogMessage(kErrorSql, u"Database::EndHeldRead", __LINE__, u"<- Ending the read failed: %S", sqlite3_errmsg(m_pDb));
    sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool Database::ReuseStatement(std::string_view sql, DatabaseStatement& statement) {
  auto found = m_idleStatements.find(sql);
  if (found == m_idleStatements.end() || found->second.empty()) return false;
  IdleStatement& idle = found->second.back();
  statement.m_pStmt = idle.statement;
  statement.m_columnIndexes = std::move(idle.columnIndexes);
  found->second.pop_back();
  --m_idleCount;
  return true;
}

bool Database::KeepStatement(DatabaseStatement& statement) {
  sqlite3_stmt* const kept = statement.m_pStmt;
  // A statement of a connection let go (closed while it was alive) is not this connection's.
  if (kept == nullptr || m_pDb == nullptr || sqlite3_db_handle(kept) != m_pDb || m_idleCount >= MaxIdleStatements) {
    return false;
  }
  // One whose columns are not all known would hand them out as missing to whoever takes it next.
  if (statement.m_unprepared) return false;
  // Reset answers the last step's failure, as finalizing would: such a statement is not kept.
  if (sqlite3_reset(kept) != SQLITE_OK) return false;
  try {
    // Kept under the text SQLite holds, which is the text asked for unless it had more after its
    // first statement; a few of one text are enough for the queries that nest.
    std::vector<IdleStatement>& same = m_idleStatements[sqlite3_sql(kept)];
    if (same.size() >= MaxIdleStatementsOfOneText) return false;
    sqlite3_clear_bindings(kept);
    same.push_back({kept, std::move(statement.m_columnIndexes)});
  } catch (const std::bad_alloc&) {
    // Keeping it only saves work; without memory for it the statement is finalized.
    return false;
  }
  ++m_idleCount;
  statement.m_pStmt = nullptr;
  statement.m_columnIndexes.clear();
  return true;
}

void Database::FinalizeIdleStatements() {
  for (auto& entry : m_idleStatements) {
    for (const IdleStatement& idle : entry.second) sqlite3_finalize(idle.statement);
  }
  m_idleStatements.clear();
  m_idleCount = 0;
}

void Database::zorudb_finalize_stmt(DatabaseStatement& statement) {
  if (KeepStatement(statement)) return;
  const int result = sqlite3_finalize(statement.m_pStmt);
  statement.m_pStmt = nullptr;
  if (result != SQLITE_OK) {
    ZLogMessage(kErrorSql, u"Database::zorudb_finalize_stmt", __LINE__, u"<- Finalizing statement failed ;error=%d",
                result);
  }
}
