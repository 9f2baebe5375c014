/*
 * Turns operations on registry keys and values into SQL over two tables, reg_keys and reg_values.
 * Methods wrap a cached statement in a Statement, bind and step it, and let the destructor reset
 * it; a failed bind or step leaves as a StoreFailure exception. Lookups go by folded name, while
 * the name column keeps its case. Reads of values first ask the store for a list of the key's
 * values and query the table when it gives none. Changes to a key's sub-keys or values finish by
 * stamping its last write time through Touch.
 */
#include "RegistryTransaction.h"

#include <algorithm>

#include "RegistryName.h"
#include "RegistryStore.h"
#include "winbase.h"
#include "winerror.h"

namespace registry {
namespace {

// One use of a cached statement: binds, steps and reads columns, and resets the statement when
// done so that it holds no read lock past the call.
class Statement {
 public:
  Statement(RegistryStore& store, const char* sql) : m_statement(store.Prepare(sql)) {}
  // Resetting alone would keep the bindings, so they are cleared too. The statement is not
  // finalized here, since the store hands it out again.
  ~Statement() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(m_statement, index, value));
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as FoldedName(name) may end
  // while the statement still has it bound.
  Statement& Bind(int index, std::string_view bytes) {
    // A zero-length blob, not NULL: empty values and names are stored as such.
    Check(sqlite3_bind_blob(m_statement, index, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  // True while a row is there; false when the statement is done.
  bool Step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreFailure{};
  }
  // For statements that yield no rows: one step must finish them, and a row counts as a failure.
  void Run() {
    if (Step()) throw StoreFailure{};
  }
  // Rows changed and the row id made by the statement's last run.
  int Changes() { return sqlite3_changes(sqlite3_db_handle(m_statement)); }
  int64_t LastInsertId() { return sqlite3_last_insert_rowid(sqlite3_db_handle(m_statement)); }
  int64_t Int(int column) { return sqlite3_column_int64(m_statement, column); }
  // SQLite returns a null pointer for a zero-length blob, so empty data reads back as an empty
  // string. The bytes are copied because the column's memory lasts only until the next step or
  // reset.
  std::string Bytes(int column) {
    const void* data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? std::string(static_cast<const char*>(data), size) : std::string();
  }
  std::u16string Name(int column) {
    const std::string bytes = Bytes(column);
    return NameFromBytes(bytes.data(), bytes.size());
  }

 private:
  static void Check(int rc) {
    if (rc != SQLITE_OK) throw StoreFailure{};
  }
  sqlite3_stmt* m_statement;
};

// Now as FILETIME ticks, on the stand-in's clock.
int64_t Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
  return static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

// Relies on the column order name, type, data, which a SELECT read through here must keep.
ValueEntry ReadValue(Statement& row) { return ValueEntry{row.Name(0), static_cast<DWORD>(row.Int(1)), row.Bytes(2)}; }

}  // namespace

LONG RegistryTransaction::Check(const KeyRef& key) {
  // Ids have meaning only within their own database: the same number in another could be an
  // unrelated key, so the generation is compared before the id is looked up.
  if (key.generation != m_generation) return ERROR_INVALID_HANDLE;
  if (m_store.KnownToExist(key.id)) return ERROR_SUCCESS;
  Statement exists(m_store, "SELECT 1 FROM reg_keys WHERE id = ?1");
  if (!exists.Bind(1, key.id).Step()) return ERROR_KEY_DELETED;
  // Only existence is noted; a missing key is reported without recording anything.
  m_store.NoteExists(key.id);
  return ERROR_SUCCESS;
}

std::optional<int64_t> RegistryTransaction::FindChild(int64_t parent, std::u16string_view name) {
  Statement find(m_store, "SELECT id FROM reg_keys WHERE parent = ?1 AND folded = ?2");
  if (!find.Bind(1, parent).Bind(2, FoldedName(name)).Step()) return std::nullopt;
  return find.Int(0);
}

// Does not look for an existing child of that name; CreatePath calls FindChild first. The parent
// is stamped because its set of sub-keys has changed.
int64_t RegistryTransaction::AddChild(int64_t parent, std::u16string_view name) {
  Statement add(m_store, "INSERT INTO reg_keys(parent, name, folded, last_write) VALUES(?1, ?2, ?3, ?4)");
  add.Bind(1, parent).Bind(2, NameBytes(name)).Bind(3, FoldedName(name)).Bind(4, Now()).Run();
  const int64_t id = add.LastInsertId();
  Touch(parent);
  return id;
}

// Stops at the first missing name: for A\B\C without B, C is not looked up. An empty path gives
// back `from` without checking that it exists.
std::optional<int64_t> RegistryTransaction::FindPath(int64_t from, const std::vector<std::u16string_view>& path) {
  std::optional<int64_t> key = from;
  for (size_t i = 0; key && i < path.size(); ++i) key = FindChild(*key, path[i]);
  return key;
}

int64_t RegistryTransaction::CreatePath(int64_t from, const std::vector<std::u16string_view>& path, bool& created) {
  int64_t key = from;
  created = false;
  for (std::u16string_view name : path) {
    const std::optional<int64_t> child = FindChild(key, name);
    // Overwritten on each round, so the last name decides: with A present and B missing, A\B ends
    // as true. An empty path leaves it false.
    created = !child;
    key = child ? *child : AddChild(key, name);
  }
  return key;
}

// Nothing means that the key's own row is missing; a NULL parent column would read as 0.
std::optional<int64_t> RegistryTransaction::ParentOf(int64_t key) {
  Statement parent(m_store, "SELECT parent FROM reg_keys WHERE id = ?1");
  if (!parent.Bind(1, key).Step()) return std::nullopt;
  return parent.Int(0);
}

std::u16string RegistryTransaction::NameOf(int64_t key) {
  Statement name(m_store, "SELECT name FROM reg_keys WHERE id = ?1");
  return name.Bind(1, key).Step() ? name.Name(0) : std::u16string();
}

bool RegistryTransaction::HasChildren(int64_t key) {
  Statement child(m_store, "SELECT 1 FROM reg_keys WHERE parent = ?1 LIMIT 1");
  return child.Bind(1, key).Step();
}

// The offset is counted afresh on each call, so changes between calls shift the indexes: with A, B
// and C, index 1 is B, but after A is deleted it is C.
std::optional<KeyEntry> RegistryTransaction::ChildAt(int64_t key, DWORD index) {
  Statement child(m_store,
                  "SELECT id, name, last_write FROM reg_keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2");
  if (!child.Bind(1, key).Bind(2, static_cast<int64_t>(index)).Step()) return std::nullopt;
  return KeyEntry{child.Int(0), child.Name(1), child.Int(2)};
}

std::vector<KeyEntry> RegistryTransaction::Children(int64_t key) {
  Statement children(m_store, "SELECT id, name, last_write FROM reg_keys WHERE parent = ?1 ORDER BY folded");
  children.Bind(1, key);
  std::vector<KeyEntry> entries;
  while (children.Step()) entries.push_back(KeyEntry{children.Int(0), children.Name(1), children.Int(2)});
  return entries;
}

KeyInfo RegistryTransaction::Info(int64_t key) {
  KeyInfo info;
  Statement keys(m_store, "SELECT count(*), coalesce(max(length(name)), 0) FROM reg_keys WHERE parent = ?1");
  // An aggregate without GROUP BY yields exactly one row, even for no sub-keys, so the result of
  // the step needs no test.
  keys.Bind(1, key).Step();
  info.subKeys = static_cast<DWORD>(keys.Int(0));
  // The length of a blob is in bytes and a name takes two per character, so 10 bytes become 5
  // characters.
  info.maxSubKeyNameLength = static_cast<DWORD>(keys.Int(1) / 2);
  // The store gets a loader that reads the rows through Values. When it returns null, the figures
  // come from SQL aggregates, without fetching the data itself.
  if (const std::vector<ValueEntry>* listed = m_store.ListedValues(key, [&] { return Values(key); })) {
    info.values = static_cast<DWORD>(listed->size());
    for (const ValueEntry& value : *listed) {
      info.maxValueNameLength = std::max(info.maxValueNameLength, static_cast<DWORD>(value.name.size()));
      info.maxValueSize = std::max(info.maxValueSize, static_cast<DWORD>(value.data.size()));
    }
  } else {
    Statement values(m_store,
                     "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0)"
                     " FROM reg_values WHERE key = ?1");
    values.Bind(1, key).Step();
    info.values = static_cast<DWORD>(values.Int(0));
    info.maxValueNameLength = static_cast<DWORD>(values.Int(1) / 2);
    info.maxValueSize = static_cast<DWORD>(values.Int(2));
  }
  Statement stamp(m_store, "SELECT last_write FROM reg_keys WHERE id = ?1");
  // A key without a row keeps the default time of 0.
  if (stamp.Bind(1, key).Step()) info.lastWrite = stamp.Int(0);
  return info;
}

std::optional<ValueEntry> RegistryTransaction::Value(int64_t key, std::u16string_view name) {
  if (const std::vector<ValueEntry>* listed = m_store.ListedValues(key, [&] { return Values(key); })) {
    for (const ValueEntry& entry : *listed) {
      // Comparing with SameName does here what the folded column does in the query below.
      if (SameName(entry.name, name)) return entry;
    }
    return std::nullopt;
  }
  Statement value(m_store, "SELECT name, type, data FROM reg_values WHERE key = ?1 AND folded = ?2");
  if (!value.Bind(1, key).Bind(2, FoldedName(name)).Step()) return std::nullopt;
  return ReadValue(value);
}

std::optional<ValueEntry> RegistryTransaction::ValueAt(int64_t key, DWORD index) {
  if (const std::vector<ValueEntry>* listed = m_store.ListedValues(key, [&] { return Values(key); })) {
    // Matches the query below, where an offset past the last row yields nothing. Both branches
    // count in the order of Values, by row id.
    if (index >= listed->size()) return std::nullopt;
    return (*listed)[index];
  }
  Statement value(m_store, "SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2");
  if (!value.Bind(1, key).Bind(2, static_cast<int64_t>(index)).Step()) return std::nullopt;
  return ReadValue(value);
}

std::vector<ValueEntry> RegistryTransaction::Values(int64_t key) {
  Statement values(m_store, "SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY id");
  values.Bind(1, key);
  std::vector<ValueEntry> entries;
  while (values.Step()) entries.push_back(ReadValue(values));
  return entries;
}

void RegistryTransaction::SetValue(int64_t key, std::u16string_view name, DWORD type, std::string_view data) {
  // An existing value is rewritten in place (keeping its name's case and its position).
  Statement update(m_store, "UPDATE reg_values SET type = ?3, data = ?4 WHERE key = ?1 AND folded = ?2");
  update.Bind(1, key).Bind(2, FoldedName(name)).Bind(3, static_cast<int64_t>(type)).Bind(4, data).Run();
  // SQLite counts matched rows even when the new data equals the old, so 0 means that there is no
  // such value yet.
  if (update.Changes() == 0) {
    Statement insert(m_store, "INSERT INTO reg_values(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, key)
        .Bind(2, NameBytes(name))
        .Bind(3, FoldedName(name))
        .Bind(4, static_cast<int64_t>(type))
        .Bind(5, data)
        .Run();
  }
  Touch(key);
}

bool RegistryTransaction::DeleteValue(int64_t key, std::u16string_view name) {
  Statement remove(m_store, "DELETE FROM reg_values WHERE key = ?1 AND folded = ?2");
  remove.Bind(1, key).Bind(2, FoldedName(name)).Run();
  // Deleting a value that is not there leaves the key's last write time alone.
  if (remove.Changes() == 0) return false;
  Touch(key);
  return true;
}

// Values go first, because the recursive query finds the keys of the tree through reg_keys; with
// those rows gone, the values of deeper keys could no longer be found. For A with A\B and A\B\C,
// the first statement covers the values of all three, while the second starts at A's children and
// so removes B and C but not A.
void RegistryTransaction::DeleteTree(int64_t key, bool includeKey) {
  Statement values(
      m_store,
      "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM reg_keys k JOIN tree ON k.parent = tree.id)"
      " DELETE FROM reg_values WHERE key IN (SELECT id FROM tree)");
  values.Bind(1, key).Run();
  Statement keys(m_store,
                 "WITH RECURSIVE tree(id) AS (SELECT id FROM reg_keys WHERE parent = ?1"
                 " UNION ALL SELECT k.id FROM reg_keys k JOIN tree ON k.parent = tree.id)"
                 " DELETE FROM reg_keys WHERE id IN (SELECT id FROM tree)");
  keys.Bind(1, key).Run();
  // Read while the key's row still exists; after the delete below, its parent could not be looked
  // up.
  const std::optional<int64_t> parent = ParentOf(key);
  if (includeKey) {
    Statement self(m_store, "DELETE FROM reg_keys WHERE id = ?1");
    self.Bind(1, key).Run();
    if (parent) Touch(*parent);
  } else {
    Touch(key);
  }
}

// An id without a row updates nothing and raises no error.
void RegistryTransaction::Touch(int64_t key) {
  Statement touch(m_store, "UPDATE reg_keys SET last_write = ?2 WHERE id = ?1");
  touch.Bind(1, key).Bind(2, Now()).Run();
}

}  // namespace registry
