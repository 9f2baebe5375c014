// A connection of its own to one data file, apart from the per-thread read-only connections of
// Database: for checking a file before it is used and for changing a freshly extracted one.
// Nothing here logs; the connection is closed when its holder goes.
#pragma once

#include <windows.h>

#include <string>

struct sqlite3;

class DatabaseConnection {
 public:
  enum class Access { ReadOnly, ReadWrite };

  DatabaseConnection() = default;
  ~DatabaseConnection();
  DatabaseConnection(const DatabaseConnection&) = delete;
  DatabaseConnection& operator=(const DatabaseConnection&) = delete;

  // True when the file (a platform path) is open; a missing file is never created.
  bool Open(LPCWSTR path, Access access);
  // Runs SQL text that returns no rows; true when it succeeded.
  bool Execute(const std::string& sql);
  // Runs a statement whose parameter ?1 is bound to the text; true when it gave a row.
  bool ReturnsRow(const char* sql, const std::string& parameter);
  // The first column of the first row as an integer; fallback when the query fails or gives no row.
  int QueryInt(const char* sql, int fallback);
  // Attaches a second data file (a platform path) under the schema name, its path bound rather than
  // spliced into the SQL text; true when attached. A missing file would be created: check first.
  bool Attach(LPCWSTR path, const std::string& schema);
  // "name" as an SQL identifier, whatever it holds.
  static std::string QuoteIdentifier(const std::string& name);
  // The engine's text for the connection's last failure.
  const char* ErrorMessage() const;

 private:
  sqlite3* m_pDb = nullptr;
};
