// The operations of one registry transaction on keys (by id) and values. Names are compared
// folded; keys keep the case they were created with; values keep their order of creation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace registry {

class RegistryStore;

// Ids of the two stored roots; every other key hangs below one of them.
constexpr int64_t kMachineRootId = 1;
constexpr int64_t kUsersRootId = 2;

// A key as an open handle knows it: its id in the database it was opened in, and the store of
// that database (the machine's, or a user's own hive).
struct KeyRef {
  int64_t id = 0;
  uint64_t generation = 0;
  RegistryStore* store = nullptr;
};

struct KeyEntry {
  int64_t id = 0;
  std::u16string name;
  int64_t lastWrite = 0;  // FILETIME ticks
};

struct ValueEntry {
  std::u16string name;
  DWORD type = 0;
  std::string data;
};

struct KeyInfo {
  DWORD subKeys = 0;
  DWORD maxSubKeyNameLength = 0;  // characters, no terminator
  DWORD values = 0;
  DWORD maxValueNameLength = 0;  // characters, no terminator
  DWORD maxValueSize = 0;        // bytes
  int64_t lastWrite = 0;
};

class RegistryTransaction {
 public:
  RegistryTransaction(RegistryStore& store, uint64_t generation) : m_store(store), m_generation(generation) {}

  uint64_t Generation() const { return m_generation; }
  // A key of this transaction's database as a handle keeps it.
  KeyRef Ref(int64_t id) const { return KeyRef{id, m_generation, &m_store}; }
  RegistryStore& Store() const { return m_store; }

  // ERROR_SUCCESS while the key exists; ERROR_KEY_DELETED once it is gone; ERROR_INVALID_HANDLE
  // for a key of a database that is no longer the open one.
  LONG Check(const KeyRef& key);

  std::optional<int64_t> FindChild(int64_t parent, std::u16string_view name);
  int64_t AddChild(int64_t parent, std::u16string_view name);
  // The key at the end of a path of names below `from`, when every key on the way exists.
  std::optional<int64_t> FindPath(int64_t from, const std::vector<std::u16string_view>& path);
  // The same, creating what is missing; `created` tells whether the last key is new.
  int64_t CreatePath(int64_t from, const std::vector<std::u16string_view>& path, bool& created);
  std::optional<int64_t> ParentOf(int64_t key);
  std::u16string NameOf(int64_t key);
  bool HasChildren(int64_t key);
  // Sub-keys in enumeration order (by upper-cased name).
  std::optional<KeyEntry> ChildAt(int64_t key, DWORD index);
  std::vector<KeyEntry> Children(int64_t key);
  KeyInfo Info(int64_t key);

  std::optional<ValueEntry> Value(int64_t key, std::u16string_view name);
  // Values in enumeration order (order of creation; a rewritten value keeps its place).
  std::optional<ValueEntry> ValueAt(int64_t key, DWORD index);
  std::vector<ValueEntry> Values(int64_t key);
  void SetValue(int64_t key, std::u16string_view name, DWORD type, std::string_view data);
  bool DeleteValue(int64_t key, std::u16string_view name);

  // Removes the key's values and every key below it; with `includeKey` the key itself too.
  void DeleteTree(int64_t key, bool includeKey);

  // Stamps the key's last write time.
  void Touch(int64_t key);

 private:
  RegistryStore& m_store;
  uint64_t m_generation;
};

}  // namespace registry
