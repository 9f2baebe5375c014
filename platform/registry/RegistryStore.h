// The registry database of the current system root: opened on first use, reopened when the system
// root changes, closed before the process forks (a connection must not cross a fork), and shared
// safely with other processes (WAL journal, busy timeout, one transaction per call). Nothing is
// cached across calls, so another process's writes are seen at once.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "windef.h"

namespace registry {

class RegistryTransaction;

// Thrown by the database layer when SQLite fails; a call maps it to its registry error.
struct StoreFailure {};

class RegistryStore {
 public:
  enum class Mode { Read, Write };

  static RegistryStore& Instance();

  // Runs `work` as one transaction on the database of the current system root. A write whose
  // work fails is rolled back. A database that cannot be opened answers ERROR_BADDB, a failed
  // read ERROR_CANTREAD and a failed write ERROR_CANTWRITE.
  LONG Run(Mode mode, const std::function<LONG(RegistryTransaction&)>& work);

  // Closes the database; the next call opens it again.
  void Close();

  // The database file of the current system root.
  static std::string DatabasePath();

  // A prepared statement of the open database, kept for reuse until the database closes.
  sqlite3_stmt* Prepare(const char* sql);

 private:
  RegistryStore();
  static void BeforeFork();
  static void AfterFork();
  bool EnsureOpen();
  void CloseLocked();
  void CreateSchema();
  void Execute(const char* sql);

  std::mutex m_mutex;
  sqlite3* m_db = nullptr;
  std::string m_path;
  // A number for each database file opened by this process; a handle carries the one its key
  // belongs to, so that it fails on another database and works again on its own.
  uint64_t m_generation = 0;
  std::unordered_map<std::string, uint64_t> m_generations;
  std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};

}  // namespace registry
