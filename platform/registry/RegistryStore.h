// The registry database of the current system root: opened on first use, reopened when the system
// root changes, closed before the process forks (a connection must not cross a fork), and shared
// safely with other processes (WAL journal, busy timeout, one transaction per call). Nothing is
// cached across calls, so another process's writes are seen at once, except while reads are held
// (HoldReads): then the reads share one transaction and one view of the database.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "RegistryTransaction.h"
#include "windef.h"

namespace registry {

// Thrown by the database layer when SQLite fails; a call maps it to its registry error.
struct StoreFailure {};

class RegistryStore {
 public:
  enum class Mode { Read, Write };

  static RegistryStore& Instance();

  // Runs `work` as one transaction on the database of the current system root. A write whose
  // work fails is rolled back. A database that cannot be opened answers ERROR_BADDB, a failed
  // read ERROR_CANTREAD and a failed write ERROR_CANTWRITE (ERROR_DISK_FULL or the file-too-large
  // error when the host refused the database's growth).
  LONG Run(Mode mode, const std::function<LONG(RegistryTransaction&)>& work);

  // Closes the database; the next call opens it again.
  void Close();

  // While at least one hold lasts, the reads share one read transaction: a call that reads many
  // values sees them as one consistent state, and each read costs no transaction of its own.
  // Another process's writes are seen from the first read after the last hold ends. A write of
  // this process ends the shared view first; the next read takes a new one.
  void HoldReads();
  void ReleaseReads();

  // The database file of the current system root.
  static std::string DatabasePath();
  // Whether the database or its journal files are there but shut to this account (a root whose
  // files another account made without the group's rights).
  static bool RefusedToThisAccount();

  // A prepared statement of the open database, kept for reuse until the database closes.
  sqlite3_stmt* Prepare(const char* sql);

  // The values of `key` as listed by `list`, kept from one read transaction to the next while the
  // database is unchanged (no other connection committed and this one wrote nothing); null outside
  // a read transaction. Enumerating by index then walks the key once, not once an index, and the
  // keys read again and again (a printer's, its driver's) are listed once while nothing changes.
  // Keys found to exist in a read transaction, kept like the listings: a handle's key is checked
  // before every call on it.
  bool KnownToExist(int64_t key) const { return m_reading && m_existing.count(key) != 0; }
  void NoteExists(int64_t key) {
    if (m_reading) m_existing.insert(key);
  }

  template <typename List>
  const std::vector<ValueEntry>* ListedValues(int64_t key, List&& list) {
    if (!m_reading) return nullptr;
    auto found = m_listings.find(key);
    if (found == m_listings.end()) found = m_listings.emplace(key, list()).first;
    return &found->second;
  }

 private:
  RegistryStore();
  static void BeforeFork();
  static void AfterFork();
  bool EnsureOpen();
  void CloseLocked();
  void CreateSchema();
  void Execute(const char* sql);
  // Runs a prepared statement that returns no rows (BEGIN, COMMIT).
  void Step(const char* sql);
  // Ends a held read transaction, if one is open.
  void EndHeldRead();
  // Rolls back whatever transaction is open.
  void RollBack();
  // The error of a write that failed: ERROR_CANTWRITE, or ERROR_DISK_FULL or the file-too-large
  // error when the host refused the database's growth.
  LONG WriteFailure() const;

  std::mutex m_mutex;
  sqlite3* m_db = nullptr;
  std::string m_path;
  // The system root's generation the open database was found for.
  uint64_t m_rootGeneration = 0;
  // A number for each database file opened by this process; a handle carries the one its key
  // belongs to, so that it fails on another database and works again on its own.
  uint64_t m_generation = 0;
  std::unordered_map<std::string, uint64_t> m_generations;
  std::unordered_map<const char*, sqlite3_stmt*> m_statements;
  int m_readHolds = 0;
  // A read transaction is open and shared by the reads of the holds.
  bool m_heldRead = false;
  // A read's work is running.
  bool m_reading = false;
  // Listings of keys, and the database's data version they were read at.
  std::unordered_map<int64_t, std::vector<ValueEntry>> m_listings;
  std::unordered_set<int64_t> m_existing;
  int64_t m_listingsVersion = -1;
  // Forgets the listings when another connection has committed since they were read.
  void CheckListings();
  void ForgetListings();
};

}  // namespace registry
