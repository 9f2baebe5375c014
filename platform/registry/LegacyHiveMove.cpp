/*
 * Moves one user's branch from the machine's store to the user's own hive in three transactions:
 * read the branch whole, merge the copy into the hive, then delete the branch. The hive is written
 * before anything is deleted, so a failure in between leaves the branch where it was. Because the
 * steps are separate transactions, the branch is read again before its deletion and compared with
 * the copy; a difference starts the round anew.
 */
#include "LegacyHiveMove.h"

#include <optional>
#include <string>
#include <vector>

#include "RegistryStore.h"
#include "RegistryTransaction.h"
#include "winerror.h"

namespace registry {
namespace {

// A key with its values and sub-keys, as read in one transaction.
struct KeyCopy {
  std::u16string name;
  std::vector<ValueEntry> values;
  std::vector<KeyCopy> children;
};

// Compares position by position, so both lists must come from the same ordered read.
bool SameValues(const std::vector<ValueEntry>& a, const std::vector<ValueEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].data != b[i].data) return false;
  }
  return true;
}

// Names are compared exactly, so a change of case alone counts as a change.
bool SameKeys(const KeyCopy& a, const KeyCopy& b) {
  if (a.name != b.name || !SameValues(a.values, b.values) || a.children.size() != b.children.size()) return false;
  for (size_t i = 0; i < a.children.size(); ++i) {
    if (!SameKeys(a.children[i], b.children[i])) return false;
  }
  return true;
}

KeyCopy Read(RegistryTransaction& store, int64_t key, std::u16string name) {
  KeyCopy copy{std::move(name), store.Values(key), {}};
  for (const KeyEntry& child : store.Children(key)) copy.children.push_back(Read(store, child.id, child.name));
  return copy;
}

// Adds what the hive's key lacks of the copy; what the hive holds wins (it was written later).
void Merge(RegistryTransaction& hive, int64_t key, const KeyCopy& copy) {
  for (const ValueEntry& value : copy.values) {
    if (!hive.Value(key, value.name)) hive.SetValue(key, value.name, value.type, value.data);
  }
  for (const KeyCopy& child : copy.children) {
    const std::optional<int64_t> found = hive.FindChild(key, child.name);
    // A missing sub-key is added even when the copy holds nothing in it, so empty keys move too.
    Merge(hive, found ? *found : hive.AddChild(key, child.name), child);
  }
}

// The user's branch in the machine's store, read whole; nothing when there is none.
LONG ReadBranch(std::u16string_view sid, std::optional<KeyCopy>& branch) {
  return RegistryStore::Instance().Run(RegistryStore::Mode::Read, [&](RegistryTransaction& machine) -> LONG {
    const std::optional<int64_t> key = machine.FindChild(kUsersRootId, sid);
    // A missing branch is no error: the status is success either way, and the caller tells the
    // cases apart by the empty optional.
    if (key) branch = Read(machine, *key, machine.NameOf(*key));
    return ERROR_SUCCESS;
  });
}

// Tries again when the branch changed between its copy and its removal.
constexpr int kAttempts = 3;

}  // namespace

LONG LegacyHiveMove::Run(std::u16string_view sid) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::optional<KeyCopy> branch;
    if (LONG status = ReadBranch(sid, branch)) return status;
    if (!branch) return ERROR_SUCCESS;
    const LONG copied =
        RegistryStore::OfUser(sid).Run(RegistryStore::Mode::Write, [&](RegistryTransaction& hive) -> LONG {
          bool created = false;
          Merge(hive, hive.CreatePath(kUsersRootId, {sid}, created), *branch);
          return ERROR_SUCCESS;
        });
    if (copied != ERROR_SUCCESS) return copied;
    bool changed = false;
    const LONG removed =
        RegistryStore::Instance().Run(RegistryStore::Mode::Write, [&](RegistryTransaction& machine) -> LONG {
          const std::optional<int64_t> key = machine.FindChild(kUsersRootId, sid);
          // The branch is already gone: `changed` stays false and the move counts as done.
          if (!key) return ERROR_SUCCESS;
          // Comparison and deletion share one write transaction, so what is deleted is what was
          // compared.
          changed = !SameKeys(Read(machine, *key, machine.NameOf(*key)), *branch);
          if (!changed) machine.DeleteTree(*key, true);
          return ERROR_SUCCESS;
        });
    if (removed != ERROR_SUCCESS) return removed;
    if (changed) continue;
    // Comes after the transaction that deleted the branch, because its traces are what the store's
    // files must lose.
    RegistryStore::Instance().Scrub();
    return ERROR_SUCCESS;
  }
  // The branch differed from its copy in all three rounds. It is still in the machine's store, so
  // a later run can move it.
  return ERROR_CANTWRITE;
}

}  // namespace registry
