#include "RegistryStore.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>

#include "PathMapper.h"
#include "RegistryName.h"
#include "RegistryTransaction.h"
#include "UserHiveFiles.h"
#include "standin/RootGroup.h"
#include "standin/SystemRoot.h"
#include "winbase.h"
#include "winerror.h"

namespace registry {
namespace {

// The files the database library keeps beside the database while it is open.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};

// Another process may hold the write lock for the length of one call; waiting this long
// covers any call and still ends a true deadlock.
constexpr int kBusyTimeoutMs = 30000;

// A read's work is over however it ends (the handlers roll back with the flag already down).
struct ReadingEnds {
  bool& reading;
  ~ReadingEnds() { reading = false; }
};

// Every process's first read of the database goes through the whole write-ahead log, so the log is
// copied into the database once a commit leaves it this long, and cut to nothing rather than
// written again from its start: a write on a full disk then needs room the disk lacks and fails,
// where writing over the log's old frames would succeed.
constexpr int kLogPagesBeforeCheckpoint = 128;

int CheckpointALongLog(void*, sqlite3* db, const char* schema, int pages) {
  if (pages < kLogPagesBeforeCheckpoint) return SQLITE_OK;
  // Not waiting for other processes' reads: a checkpoint they keep from finishing is tried again
  // after a later commit.
  sqlite3_busy_timeout(db, 0);
  sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return SQLITE_OK;
}

// Prepared once per connection (the statement cache is keyed by the text's address).
constexpr char kBeginRead[] = "BEGIN";
constexpr char kBeginWrite[] = "BEGIN IMMEDIATE";
constexpr char kCommit[] = "COMMIT";
constexpr char kRollback[] = "ROLLBACK";

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " last_write INTEGER NOT NULL,"
    " UNIQUE(parent, folded));"
    "CREATE TABLE IF NOT EXISTS reg_values("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " key INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE(key, folded));";

// Every store of the process, in the order they were made (never destroyed: calls may come from
// exit handlers). A store is looked up under the list's lock, never while a store's own is held.
struct StoreList {
  std::mutex mutex;
  std::vector<RegistryStore*> stores;
};

StoreList& Stores() {
  static StoreList* list = new StoreList();
  return *list;
}

// The number of a database file, the same for the file while the process lives. Asked only with a
// store's lock held, so never while the process forks.
uint64_t GenerationOf(const std::string& path) {
  static std::mutex* mutex = new std::mutex();
  static auto* generations = new std::unordered_map<std::string, uint64_t>();
  std::lock_guard<std::mutex> lock(*mutex);
  return generations->try_emplace(path, generations->size() + 1).first->second;
}

}  // namespace

RegistryStore::RegistryStore(std::u16string sid) : m_sid(std::move(sid)) {}

// The forking thread holds every store across the fork, so that no call is half done in the child,
// and the parent's connections are closed first; both processes open their own afterwards.
void RegistryStore::BeforeFork() {
  StoreList& list = Stores();
  list.mutex.lock();
  for (RegistryStore* store : list.stores) {
    store->m_mutex.lock();
    store->CloseLocked();
  }
}

void RegistryStore::AfterFork() {
  StoreList& list = Stores();
  for (RegistryStore* store : list.stores) store->m_mutex.unlock();
  list.mutex.unlock();
}

RegistryStore& RegistryStore::Instance() {
  static RegistryStore* machine = [] {
    pthread_atfork(&RegistryStore::BeforeFork, &RegistryStore::AfterFork, &RegistryStore::AfterFork);
    StoreList& list = Stores();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.stores.push_back(new RegistryStore(std::u16string()));
    return list.stores.back();
  }();
  return *machine;
}

RegistryStore& RegistryStore::OfUser(std::u16string_view sid) {
  Instance();  // the machine's store first: it registers the fork handlers
  StoreList& list = Stores();
  std::lock_guard<std::mutex> lock(list.mutex);
  for (RegistryStore* store : list.stores) {
    if (!store->IsMachine() && SameName(store->m_sid, sid)) return *store;
  }
  list.stores.push_back(new RegistryStore(std::u16string(sid)));
  return *list.stores.back();
}

void RegistryStore::CloseAll() {
  std::vector<RegistryStore*> stores;
  {
    StoreList& list = Stores();
    std::lock_guard<std::mutex> lock(list.mutex);
    stores = list.stores;
  }
  for (RegistryStore* store : stores) store->Close();
}

std::string RegistryStore::DatabasePath() { return standin::SystemRoot() + "/registry.db"; }

std::string RegistryStore::Path() const { return IsMachine() ? DatabasePath() : UserHiveFiles::Database(m_sid); }

std::string RegistryStore::RefusedFile() const {
  const std::string path = Path();
  if (!IsMachine() && UserHiveFiles::ShutToThisAccount(m_sid)) return path;
  for (const char* suffix : {"", kJournalSuffixes[0], kJournalSuffixes[1]}) {
    const std::string file = path + suffix;
    if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), R_OK | W_OK) != 0 && errno == EACCES) return file;
  }
  return {};
}

void RegistryStore::Execute(const char* sql) {
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw StoreFailure{};
}

void RegistryStore::Step(const char* sql) {
  sqlite3_stmt* statement = Prepare(sql);
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (rc != SQLITE_DONE) throw StoreFailure{};
}

void RegistryStore::EndHeldRead() {
  if (!m_heldRead) return;
  m_heldRead = false;
  // The commit prepared once: a command ends a held read after most of its calls.
  try {
    Step(kCommit);
  } catch (...) {
    RollBack();
  }
}

void RegistryStore::RollBack() {
  m_heldRead = false;
  ForgetListings();
  if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, kRollback, nullptr, nullptr, nullptr);
}

sqlite3_stmt* RegistryStore::Prepare(const char* sql) {
  auto found = m_statements.find(sql);
  if (found != m_statements.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    throw StoreFailure{};
  }
  try {
    m_statements.emplace(sql, statement);
  } catch (...) {
    sqlite3_finalize(statement);
    throw;
  }
  return statement;
}

void RegistryStore::CreateSchema() {
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA synchronous=NORMAL");
  // What is deleted is overwritten, so that no account's removed data lingers in the file.
  Execute("PRAGMA secure_delete=ON");
  Execute("BEGIN IMMEDIATE");
  try {
    Execute(kSchema);
    sqlite3_stmt* insert =
        Prepare("INSERT OR IGNORE INTO reg_keys(id, parent, name, folded, last_write) VALUES(?1, 0, ?2, ?3, 0)");
    for (auto [id, name] : {std::pair{kMachineRootId, u"HKEY_LOCAL_MACHINE"}, std::pair{kUsersRootId, u"HKEY_USERS"}}) {
      const std::string bytes = NameBytes(name);
      const std::string folded = FoldedName(name);
      sqlite3_bind_int64(insert, 1, id);
      sqlite3_bind_blob(insert, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(insert, 3, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
      const int rc = sqlite3_step(insert);
      sqlite3_reset(insert);
      if (rc != SQLITE_DONE) throw StoreFailure{};
    }
    Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

bool RegistryStore::EnsureOpen() {
  const uint64_t rootGeneration = standin::SystemRootGeneration();
  if (m_db && rootGeneration == m_rootGeneration) return true;
  const std::string path = Path();
  if (m_db && path == m_path) {
    m_rootGeneration = rootGeneration;
    return true;
  }
  CloseLocked();
  m_generation = GenerationOf(path);
  if (!OpenDatabase(path)) {
    CloseLocked();
    return false;
  }
  m_path = path;
  m_rootGeneration = rootGeneration;
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  sqlite3_wal_hook(m_db, &CheckpointALongLog, nullptr);
  // A store not made whole is closed, so that the next call opens it again.
  try {
    CreateSchema();
  } catch (const StoreFailure&) {
    CloseLocked();
    return false;
  } catch (...) {
    CloseLocked();
    throw;
  }
  return true;
}

bool RegistryStore::OpenDatabase(const std::string& path) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (IsMachine()) {
    // Made before any account's hive, by the first command in the root (its administrator's).
    UserHiveFiles::MakeUsersFolder();
    // The database library makes a new database readable by its owner alone to write, whatever the
    // umask; made here first, it is the root's group's too, and its journal files take its rights.
    if (const int made = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666); made >= 0) {
      standin::ShareWithRootGroup(path, made);
      close(made);
    }
    flags |= SQLITE_OPEN_CREATE;
  } else if (UserHiveFiles::IsOwn(m_sid)) {
    // The account's own hive is its alone: its folder and file are made for it and must be its
    // (another account's file there would read what this one writes). Its journal files take its
    // rights. Another account's hive is opened only as it is, as far as this account may.
    if (!UserHiveFiles::MakeOwnFolder(m_sid)) return false;
    const int made = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (made < 0) return false;
    struct stat file {};
    const bool own = fstat(made, &file) == 0 && file.st_uid == geteuid() && (file.st_mode & 077) == 0;
    close(made);
    if (!own) return false;
  }
  if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) return false;
  if (IsMachine()) {
    for (const char* journal : kJournalSuffixes) standin::ShareWithRootGroup(path + journal);
  }
  return true;
}

void RegistryStore::Scrub() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!EnsureOpen()) return;
  EndHeldRead();
  ForgetListings();
  m_listingsVersion = -1;
  // Both may be refused while another process reads; the data removed is overwritten all the same.
  sqlite3_exec(m_db, "VACUUM", nullptr, nullptr, nullptr);
  sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}

void RegistryStore::CloseLocked() {
  if (m_db) EndHeldRead();
  ForgetListings();
  m_listingsVersion = -1;
  for (auto& [sql, statement] : m_statements) sqlite3_finalize(statement);
  m_statements.clear();
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
  m_path.clear();
  m_rootGeneration = 0;
}

void RegistryStore::Close() {
  std::lock_guard<std::mutex> lock(m_mutex);
  CloseLocked();
}

void RegistryStore::HoldReads() {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_readHolds;
}

void RegistryStore::ReleaseReads() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_readHolds > 0 && --m_readHolds == 0 && m_db) EndHeldRead();
}

LONG RegistryStore::Run(Mode mode, const std::function<LONG(RegistryTransaction&)>& work) {
  std::lock_guard<std::mutex> lock(m_mutex);
  try {
    if (!EnsureOpen()) return RefusedFile().empty() ? ERROR_BADDB : ERROR_ACCESS_DENIED;
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (const std::exception&) {  // the system root itself cannot be made
    return ERROR_BADDB;
  }
  const bool write = mode == Mode::Write;
  if (write) EndHeldRead();
  const bool shared = !write && m_readHolds > 0;
  if (!(shared && m_heldRead)) {
    try {
      Step(write ? kBeginWrite : kBeginRead);
    } catch (const StoreFailure&) {
      return write ? ERROR_CANTWRITE : ERROR_CANTREAD;
    } catch (const std::bad_alloc&) {
      return ERROR_NOT_ENOUGH_MEMORY;
    }
    m_heldRead = shared;
    try {
      if (!write) CheckListings();
    } catch (const StoreFailure&) {
      RollBack();
      return ERROR_CANTREAD;
    } catch (const std::bad_alloc&) {
      RollBack();
      return ERROR_NOT_ENOUGH_MEMORY;
    }
  }
  // What this connection writes does not change the data version: its listings go with the write.
  if (write) ForgetListings();
  try {
    RegistryTransaction transaction(*this, m_generation);
    m_reading = !write;
    const ReadingEnds ends{m_reading};
    const LONG result = work(transaction);
    if (!shared) Step(result == ERROR_SUCCESS || !write ? kCommit : kRollback);
    return result;
  } catch (const StoreFailure&) {
    const LONG failure = write ? WriteFailure() : ERROR_CANTREAD;
    RollBack();
    return failure;
  } catch (const std::bad_alloc&) {
    RollBack();
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (const std::exception&) {
    RollBack();
    return write ? ERROR_CANTWRITE : ERROR_CANTREAD;
  }
}

LONG RegistryStore::WriteFailure() const {
  const int code = sqlite3_errcode(m_db);
  if (code != SQLITE_FULL && code != SQLITE_IOERR) return ERROR_CANTWRITE;
  // SQLite keeps no host error of a short write: the database's files and their disk tell what
  // stopped it, the process's file size limit or a full disk.
  const std::string database = Path();
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    for (const char* suffix : {"", "-wal", "-journal"}) {
      struct stat file {};
      if (stat((database + suffix).c_str(), &file) == 0 && static_cast<rlim_t>(file.st_size) >= limit.rlim_cur) {
        return static_cast<LONG>(standin::kernel::kFileTooLargeError);
      }
    }
  }
  struct statvfs disk {};
  if (statvfs(standin::SystemRoot().c_str(), &disk) == 0 && disk.f_bavail == 0) return ERROR_DISK_FULL;
  return ERROR_CANTWRITE;
}

void RegistryStore::ForgetListings() {
  m_listings.clear();
  m_existing.clear();
}

void RegistryStore::CheckListings() {
  // Read inside the transaction, so that it is the version of the state this transaction sees.
  sqlite3_stmt* statement = Prepare("PRAGMA data_version");
  const int rc = sqlite3_step(statement);
  const int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_reset(statement);
  if (rc != SQLITE_ROW) throw StoreFailure{};
  if (version != m_listingsVersion) {
    ForgetListings();
    m_listingsVersion = version;
  }
}

}  // namespace registry
