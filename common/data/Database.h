// The calling thread's read-only connection to the product data file. Each thread that reads the
// file has its own instance, kept in a process-wide map from thread id under one lock; the
// library's entry point closes a thread's connection when the thread detaches and all of them
// when the library is unloaded.
//
// Calling pattern: GetInstance -> zorudb_open(path) (give up unless 0) -> prepareStatement ->
// binds -> Step and column reads per row -> zorudb_finalize_stmt.
//
// The model is built from the same few hundred queries each time a printer's settings are read,
// so a finalized statement is kept, reset and unbound, and handed out again for the same text
// instead of being compiled anew.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/data/DatabaseStatement.h"

class Database {
 public:
  static constexpr size_t PathBytes = 260;
  // Query texts are built in buffers of this size; text beyond it is not read.
  static constexpr size_t MaxQueryBytes = 1024;

  // The calling thread's instance, created on first use; null only when it cannot be created.
  static Database* GetInstance();
  // Closes and deletes the calling thread's instance, if it has one.
  static void RemoveAndCloseConnection();
  // Closes and deletes every thread's instance and shuts SQLite down (library unload only).
  static void CloseAllConnections();
  // The library entry point's part: a detaching thread's connection is closed, and every
  // connection when the library is unloaded (process detach with a null reserved pointer; at
  // process exit nothing is touched). FALSE after an exception, logged under "DllMain".
  [[nodiscard]] static BOOL OnLibraryNotification(DWORD reason, LPVOID reserved);
  // Number of threads that hold an instance.
  static size_t InstanceCount();
  // Finalized statements a connection keeps for reuse, at most.
  static constexpr size_t MaxIdleStatements = 512;
  static constexpr size_t MaxIdleStatementsOfOneText = 8;

  virtual ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Points the connection at that file, read-only; 0 when it is open. Opening the file already
  // open does nothing; a path that cannot be converted gives SQLITE_CANTOPEN.
  int zorudb_open(LPCWSTR path);
  // SQLite result of closing; SQLITE_BUSY while statements are still alive.
  int zorudb_close();

  // Prepares the first MaxQueryBytes of the text and maps each result column's name to its
  // position. A failure leaves no statement, so stepping gives no rows. Returns the SQLite result.
  int prepareStatement(const char* sql, DatabaseStatement& statement);
  // Bind by parameter name as written in the SQL text ("@FeatureID"). Text is not copied: it
  // must stay alive until the statement is finalized.
  int zorudb_bind_text(const char* parameter, const char* text, DatabaseStatement& statement);
  int zorudb_bind_int(const char* parameter, int value, DatabaseStatement& statement);

  // Column reads of the current row by result-column name. Text and blob stay valid until the
  // statement steps again or is finalized. Names compare without case, as SQL names do
  // ("count(FeatureID)" reads "count(featureid)"); a name the statement lacks is logged and reads
  // as null or 0.
  const char* zorudb_column_text(DatabaseStatement& statement, const char* column);
  int zorudb_column_int(DatabaseStatement& statement, const char* column);
  const void* zorudb_column_blob(DatabaseStatement& statement, const char* column);
  int zorudb_column_bytes(DatabaseStatement& statement, const char* column);

  void zorudb_finalize_stmt(DatabaseStatement& statement);

  // Finalized statements kept for reuse.
  size_t IdleStatementCount() const { return m_idleCount; }

  // Starts one read transaction on the open connection when none runs on it; the connection it
  // began on, or null when it began none (see HeldRead).
  sqlite3* BeginHeldRead();
  // Ends the read transaction BeginHeldRead began, if that connection is still open and in it.
  void EndHeldRead(sqlite3* begun);

 private:
  struct IdleStatement {
    sqlite3_stmt* statement = nullptr;
    std::map<std::string, int, ColumnNameLess> columnIndexes;
  };
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  // Hands out a kept statement of exactly that text; false when there is none.
  bool ReuseStatement(std::string_view sql, DatabaseStatement& statement);
  // Keeps a statement of this connection whose last step went well; false when it is not kept.
  bool KeepStatement(DatabaseStatement& statement);
  void FinalizeIdleStatements();

  Database() = default;
  // Position of a named result column, or -1 (logged under the reader's name).
  static int ColumnIndex(DatabaseStatement& statement, const char* column, LPCWSTR reader);
  void ForgetConnection();

  sqlite3* m_pDb = nullptr;
  char m_szPath[PathBytes] = {};
  int m_nOpenResult = SQLITE_OK;
  std::unordered_map<std::string, std::vector<IdleStatement>, TextHash, std::equal_to<>> m_idleStatements;
  size_t m_idleCount = 0;
};
