// A registry database of the current system root: the machine's (registry.db, everything the
// accounts of the root share), or one account's own hive (users/<SID>/user.db, that account's
// branch of HKEY_USERS, kept with the same roots and keys). Opened on first use, reopened when the
// system root changes, closed before the process forks (a connection must not cross a fork), and
// shared safely with other processes (WAL journal, busy timeout, one transaction per call). Nothing
// is cached across calls, so another process's writes are seen at once, except while reads are
// held (HoldReads): then the reads share one transaction and one view of the database.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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

  // The machine's store.
  static RegistryStore& Instance();
  // The store of the hive of the user with this SID (a name UserHiveFiles::IsSidName takes).
  static RegistryStore& OfUser(std::u16string_view sid);
  // The store a key belongs to.
  static RegistryStore& Of(const KeyRef& key) { return key.store ? *key.store : Instance(); }
  // Closes every store of this process.
  static void CloseAll();

  bool IsMachine() const { return m_sid.empty(); }
  // The SID of the user whose hive this store is; empty for the machine's.
  const std::u16string& Sid() const { return m_sid; }

  // Runs `work` as one transaction on the database of the current system root. A write whose
  // work fails is rolled back. A database that cannot be opened answers ERROR_BADDB, a failed
  // read ERROR_CANTREAD and a failed write ERROR_CANTWRITE (ERROR_DISK_FULL or the file-too-large
  // error when the host refused the database's growth).
  LONG Run(Mode mode, const std::function<LONG(RegistryTransaction&)>& work);

  // Closes the database; the next call opens it again.
  void Close();

  // Leaves no copy of removed data in the database's files: the free pages are dropped and the
  // journal is emptied into the database (each as far as other processes' reads let it).
  void Scrub();

  // While at least one hold lasts, the reads share one read transaction: a call that reads many
  // values sees them as one consistent state, and each read costs no transaction of its own.
  // Another process's writes are seen from the first read after the last hold ends. A write of
  // this process ends the shared view first; the next read takes a new one.
  void HoldReads();
  void ReleaseReads();

  // The machine's database file of the current system root.
  static std::string DatabasePath();
  // This store's database file of the current system root.
  std::string Path() const;
  // The database or journal file that is there but shut to this account (a root whose files
  // another account made without the group's rights, another account's hive); the database when
  // the hive's folder is shut to it. Empty when none is.
  std::string RefusedFile() const;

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
  explicit RegistryStore(std::u16string sid);
  static void BeforeFork();
  static void AfterFork();
  bool EnsureOpen();
  // Opens the database file at `path`, made first when this account may make it.
  bool OpenDatabase(const std::string& path);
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

  const std::u16string m_sid;
  std::mutex m_mutex;
  sqlite3* m_db = nullptr;
  std::string m_path;
  // The system root's generation the open database was found for.
  uint64_t m_rootGeneration = 0;
  // A number for each database file opened by this process (unique across its stores); a handle
  // carries the one its key belongs to, so that it fails on another database and works again on
  // its own.
  uint64_t m_generation = 0;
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
