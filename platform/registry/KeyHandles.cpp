/*
 * Maps HKEY values to store keys and the rights they were opened with. Predefined handles never
 * enter the table: they are resolved afresh through the store or the user's hive. Other handles
 * are added under the mutex, either complete or reserved first and bound later, and stay until
 * they are closed. Resolve is where a handle turns into a key, and where its rights are checked.
 */
#include "KeyHandles.h"

#include <string>
#include <vector>

#include "RegistryName.h"
#include "RegistryStore.h"
#include "UserHives.h"
#include "standin/Faults.h"
#include "winerror.h"

namespace registry {
namespace {

// HKEY_CLASSES_ROOT shows the machine's classes.
constexpr std::u16string_view kClassesPath = u"SOFTWARE\\Classes";

uintptr_t HandleValue(HKEY handle) { return reinterpret_cast<uintptr_t>(handle); }

// Call this with a predefined handle only: whatever is not one of the three named here falls
// through to the users root.
LONG ResolvePredefined(HKEY handle, KeyRef& key) {
  if (handle == HKEY_CURRENT_USER) return UserHives::CurrentUserKey(key);
  if (handle == HKEY_CLASSES_ROOT) {
    return KeyHandles::MadeKey(RegistryStore::Instance(), kMachineRootId, SplitKeyPath(kClassesPath), key);
  }
  const int64_t root = handle == HKEY_LOCAL_MACHINE ? kMachineRootId : kUsersRootId;
  return RegistryStore::Instance().Run(RegistryStore::Mode::Read, [&](RegistryTransaction& store) -> LONG {
    key = store.Ref(root);
    return ERROR_SUCCESS;
  });
}

}  // namespace

// Looks with a read transaction first, so the write transaction is needed only when the key is
// missing.
LONG KeyHandles::MadeKey(RegistryStore& store, int64_t root, const std::vector<std::u16string_view>& path,
                         KeyRef& key) {
  const LONG found = store.Run(RegistryStore::Mode::Read, [&](RegistryTransaction& read) -> LONG {
    const std::optional<int64_t> id = read.FindPath(root, path);
    if (!id) return ERROR_FILE_NOT_FOUND;
    key = read.Ref(*id);
    return ERROR_SUCCESS;
  });
  if (found != ERROR_FILE_NOT_FOUND) return found;
  return store.Run(RegistryStore::Mode::Write, [&](RegistryTransaction& write) -> LONG {
    bool created = false;
    key = write.Ref(write.CreatePath(root, path, created));
    return ERROR_SUCCESS;
  });
}

KeyHandles& KeyHandles::Instance() {
  static KeyHandles* handles = new KeyHandles();  // never destroyed: handles may be closed at exit
  return *handles;
}

bool KeyHandles::IsPredefined(HKEY handle) {
  return handle == HKEY_CLASSES_ROOT || handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE ||
         handle == HKEY_USERS;
}

REGSAM KeyHandles::GrantedAccess(REGSAM desired) {
  // The generic and view bits are cleared before the key rights are added. GENERIC_WRITE with a
  // view flag, for example, ends as KEY_WRITE alone, 0x20006.
  REGSAM access = desired & ~static_cast<REGSAM>(KEY_WOW64_RES | GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE |
                                                 GENERIC_ALL | MAXIMUM_ALLOWED);
  if (desired & (GENERIC_READ | GENERIC_EXECUTE)) access |= KEY_READ;
  if (desired & GENERIC_WRITE) access |= KEY_WRITE;
  if (desired & (GENERIC_ALL | MAXIMUM_ALLOWED)) access |= KEY_ALL_ACCESS;
  return access;
}

HKEY KeyHandles::Add(const KeyRef& key, REGSAM access) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Values start at 0x1000 and go up by 4, and a closed one is not handed out again, so a stale
  // handle does not come to mean another key.
  const uintptr_t value = m_next;
  m_next += 4;
  // The entry goes in before the count, so an insertion that throws leaves the count of open keys
  // right.
  m_open.emplace(value, OpenKey{key, access});
  standin::CountOpened(standin::OpenKind::kRegistryKey);
  return reinterpret_cast<HKEY>(value);
}

HKEY KeyHandles::Reserve() { return Add(KeyRef{}, 0); }

void KeyHandles::Bind(HKEY handle, const KeyRef& key, REGSAM access) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_open.find(HandleValue(handle));
  if (found != m_open.end()) found->second = OpenKey{key, access};
}

bool KeyHandles::Close(HKEY handle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Only a close that removed an entry is counted; a second close of the same handle leaves the
  // count alone.
  if (m_open.erase(HandleValue(handle)) != 1) return false;
  standin::CountClosed(standin::OpenKind::kRegistryKey);
  return true;
}

LONG KeyHandles::Resolve(HKEY handle, REGSAM needed, KeyRef& key, REGSAM* held) {
  // Predefined handles hold all rights, so `needed` is not compared. They return before the lock,
  // which keeps store work out of the mutex.
  if (IsPredefined(handle)) {
    if (held) *held = KEY_ALL_ACCESS;
    return ResolvePredefined(handle, key);
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_open.find(HandleValue(handle));
  if (found == m_open.end()) return ERROR_INVALID_HANDLE;
  // Every bit of `needed` must be held. With `needed` 0 any open handle passes, even a reserved
  // one without rights.
  if ((found->second.access & needed) != needed) return ERROR_ACCESS_DENIED;
  key = found->second.key;
  if (held) *held = found->second.access;
  return ERROR_SUCCESS;
}

}  // namespace registry
