#include "common/data/DatabaseConnection.h"

#include <sqlite3.h>

#include "common/data/DatabaseStatement.h"
#include "standin/Faults.h"
#include "standin/Paths.h"

namespace {

// A statement with its parameter ?1 bound to the text, finalized when it goes.
class BoundStatement {
 public:
  BoundStatement(sqlite3* db, const char* sql, const std::string* parameter) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_pStmt, nullptr) != SQLITE_OK) return;
    if (parameter) sqlite3_bind_text(m_pStmt, 1, parameter->c_str(), -1, SQLITE_TRANSIENT);
  }
  ~BoundStatement() { sqlite3_finalize(m_pStmt); }
  BoundStatement(const BoundStatement&) = delete;
  BoundStatement& operator=(const BoundStatement&) = delete;

  // SQLITE_ROW, SQLITE_DONE or the failure; a statement that failed to prepare gives SQLITE_ERROR.
  int Step() {
    if (!m_pStmt) return SQLITE_ERROR;
    const int stepped = standin::FailsNow(standin::FaultKind::kDataStep) ? SQLITE_IOERR : sqlite3_step(m_pStmt);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) DatabaseStatement::NoteFailedRead();
    return stepped;
  }
  int ColumnInt(int column) { return sqlite3_column_int(m_pStmt, column); }

 private:
  sqlite3_stmt* m_pStmt = nullptr;
};

}  // namespace

DatabaseConnection::~DatabaseConnection() { sqlite3_close(m_pDb); }

bool DatabaseConnection::Open(LPCWSTR path, Access access) {
  if (m_pDb || !path) return false;
  const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  // SQLite's file system works on host paths; the stand-in maps the platform's drive paths.
  if (sqlite3_open_v2(standin::HostPath(path).c_str(), &m_pDb, flags, nullptr) == SQLITE_OK) return true;
  // SQLite hands back a connection even for a failed open; it holds nothing worth keeping.
  sqlite3_close(m_pDb);
  m_pDb = nullptr;
  return false;
}

bool DatabaseConnection::Execute(const std::string& sql) {
  return m_pDb && sqlite3_exec(m_pDb, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool DatabaseConnection::ReturnsRow(const char* sql, const std::string& parameter) {
  if (!m_pDb) return false;
  BoundStatement statement(m_pDb, sql, &parameter);
  return statement.Step() == SQLITE_ROW;
}

int DatabaseConnection::QueryInt(const char* sql, int fallback) {
  if (!m_pDb) return fallback;
  BoundStatement statement(m_pDb, sql, nullptr);
  return statement.Step() == SQLITE_ROW ? statement.ColumnInt(0) : fallback;
}

bool DatabaseConnection::Attach(LPCWSTR path, const std::string& schema) {
  if (!m_pDb || !path) return false;
  const std::string sql = "ATTACH DATABASE ?1 AS " + QuoteIdentifier(schema);
  const std::string hostPath = standin::HostPath(path);
  BoundStatement statement(m_pDb, sql.c_str(), &hostPath);
  return statement.Step() == SQLITE_DONE;
}

std::string DatabaseConnection::QuoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

const char* DatabaseConnection::ErrorMessage() const { return sqlite3_errmsg(m_pDb); }
