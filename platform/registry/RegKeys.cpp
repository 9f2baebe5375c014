// The key functions of the registry: open, create, close, enumerate, describe and delete keys.
#include <algorithm>
#include <utility>
#include <vector>

#include "KeyHandles.h"
#include "RegistryName.h"
#include "RegistryStore.h"
#include "ResultBuffers.h"
#include "UserHives.h"
#include "standin/Faults.h"
#include "winerror.h"
#include "winreg.h"

using registry::KeyHandles;
using registry::KeyRef;
using registry::RegistryStore;
using registry::RegistryTransaction;

namespace {

using KeyPath = std::vector<std::u16string_view>;

// Splits a sub-key argument into names and checks each name by itself, so a long path of short
// names passes. The path holds views rather than copies: the text they point into has to outlive
// it.
LONG SplitSubKey(LPCWSTR subKey, KeyPath& path) {
  path = registry::SplitKeyPath(registry::NameArgument(subKey));
  for (std::u16string_view name : path) {
    if (name.size() > registry::kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
  }
  return ERROR_SUCCESS;
}

// A reserved handle given back unless it is kept, also when an exception leaves the scope.
class ScopeClose {
 public:
  explicit ScopeClose(HKEY handle) : m_handle(handle) {}
  ~ScopeClose() {
    // A null handle means it was kept, and nothing is closed.
    if (m_handle) KeyHandles::Instance().Close(m_handle);
  }
  ScopeClose(const ScopeClose&) = delete;
  ScopeClose& operator=(const ScopeClose&) = delete;
  // Hands the handle over and disarms the destructor in one step.
  HKEY Keep() { return std::exchange(m_handle, nullptr); }

 private:
  HKEY m_handle;
};

// Opens, or with `create` creates, the key at `subKey` below `parent` and gives a new handle.
// Creating a key needs KEY_CREATE_SUB_KEY on the parent handle; opening needs nothing of it.
LONG OpenKey(HKEY parent, LPCWSTR subKey, bool create, REGSAM desired, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyPath path;
  // Malformed names are refused before the handle is looked at, so a bad name on a bad handle
  // reports the name.
  if (LONG status = SplitSubKey(subKey, path)) return status;
  KeyRef from;
  REGSAM held = 0;
  // Asks for no rights, since opening needs none; what the handle does hold is remembered for the
  // creation check in the transaction.
  if (LONG status = KeyHandles::Instance().Resolve(parent, 0, from, &held)) return status;
  // Has to come before the store is picked below: Of(from) goes by `from` as it stands after this
  // call.
  if (LONG status = registry::UserHives::Route(from, path)) return status;
  KeyRef key;
  bool created = false;
  // The handle is taken first: a key that was created must not be left behind by a handle that
  // could not be made.
  KeyHandles& handles = KeyHandles::Instance();
  const HKEY handle = handles.Reserve();
  // From here each early return and each exception closes the reserved handle, until Keep is
  // called.
  ScopeClose unused(handle);
  const RegistryStore::Mode mode = create ? RegistryStore::Mode::Write : RegistryStore::Mode::Read;
  const LONG status = RegistryStore::Of(from).Run(mode, [&](RegistryTransaction& store) -> LONG {
    // The key behind the parent handle may have been deleted since it was opened, so it is checked
    // inside the transaction that uses it.
    if (LONG check = store.Check(from)) return check;
    std::optional<int64_t> id = store.FindPath(from.id, path);
    if (!id && !create) return ERROR_FILE_NOT_FOUND;
    if (!id) {
      // The right is asked for only when something has to be made. Creating a key that already
      // exists is an open: it passes without KEY_CREATE_SUB_KEY and leaves `created` false.
      if (!(held & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
      id = store.CreatePath(from.id, path, created);
    }
    key = store.Ref(*id);
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  // The handle gets its key only after the transaction succeeded. Its rights come from `desired`
  // alone; those of the parent handle do not limit them.
  handles.Bind(handle, key, KeyHandles::GrantedAccess(desired));
  *result = unused.Keep();
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// The sub-key at `index` in enumeration order; HKEY_USERS of the machine lists the users' hives too.
std::optional<registry::KeyEntry> ChildAt(RegistryTransaction& store, const KeyRef& key, DWORD index) {
  // Only the users root needs the combined list; other keys are indexed by the store directly.
  if (!registry::UserHives::IsUsersRoot(key)) return store.ChildAt(key.id, index);
  const std::vector<registry::KeyEntry> children = registry::UserHives::UsersRootChildren(store);
  // An index past the end gives nothing, which RegEnumKeyExW turns into ERROR_NO_MORE_ITEMS.
  if (index >= children.size()) return std::nullopt;
  return children[index];
}

// The roots and the users' hives are never deleted.
bool IsHive(RegistryTransaction& store, int64_t key) {
  const std::optional<int64_t> parent = store.ParentOf(key);
  // A root has no parent or parent 0, and a user's hive lies directly below the users root. So
  // S-1-5-21-1 counts as a hive, while S-1-5-21-1\Software does not.
  return !parent || *parent == 0 || *parent == registry::kUsersRootId;
}

}  // namespace

extern "C" {

LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  if (ulOptions & ~static_cast<DWORD>(REG_OPTION_OPEN_LINK)) {
    // The result is cleared on this early refusal too, as OpenKey does, so the caller is not left
    // with an old value in it.
    if (phkResult) *phkResult = nullptr;
    return ERROR_INVALID_PARAMETER;
  }
  return OpenKey(hKey, lpSubKey, false, samDesired, phkResult, nullptr);
}

LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                               REGSAM samDesired, _SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult,
                               LPDWORD lpdwDisposition) {
  // A null sub-key is refused here, though opening accepts it. An empty string goes on and yields
  // a new handle to the key itself.
  if (!lpSubKey) {
    if (phkResult) *phkResult = nullptr;
    return ERROR_INVALID_PARAMETER;
  }
  // Every key is kept in the database; volatile keys and links are not offered.
  if (dwOptions & ~static_cast<DWORD>(REG_OPTION_BACKUP_RESTORE)) {
    if (phkResult) *phkResult = nullptr;
    return ERROR_NOT_SUPPORTED;
  }
  // Asked before the key is looked up, so an armed fault also fails a call that would only have
  // opened an existing key.
  if (standin::FailsNow(standin::FaultKind::kRegistryWrite)) {
    if (phkResult) *phkResult = nullptr;
    return ERROR_CANTWRITE;
  }
  return OpenKey(hKey, lpSubKey, true, samDesired, phkResult, lpdwDisposition);
}

LSTATUS WINAPI RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  if (!lpSubKey || !*lpSubKey) {
    // No sub-key: the caller gets its own handle back.
    KeyRef key;
    // Resolved only to prove the handle valid; the key is dropped. As no new handle is made,
    // closing the result closes the caller's own handle.
    if (LONG status = KeyHandles::Instance().Resolve(hKey, 0, key)) return status;
    *phkResult = hKey;
    return ERROR_SUCCESS;
  }
  // MAXIMUM_ALLOWED becomes KEY_ALL_ACCESS in GrantedAccess, so the new handle can do everything.
  return RegCreateKeyExW(hKey, lpSubKey, 0, nullptr, 0, MAXIMUM_ALLOWED, nullptr, phkResult, nullptr);
}

LSTATUS WINAPI RegOpenCurrentUser(REGSAM samDesired, PHKEY phkResult) {
  // The handle is bound to the user of this moment. It stays with that user's key after a switch,
  // while HKEY_CURRENT_USER is resolved again on each call.
  return OpenKey(HKEY_CURRENT_USER, nullptr, false, samDesired, phkResult, nullptr);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  // Predefined handles are not in the table, so closing one does nothing and succeeds, and it
  // stays usable.
  if (KeyHandles::IsPredefined(hKey)) return ERROR_SUCCESS;
  return KeyHandles::Instance().Close(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                             LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || lpReserved) return ERROR_INVALID_PARAMETER;
  KeyRef key;
  if (LONG status = KeyHandles::Instance().Resolve(hKey, KEY_ENUMERATE_SUB_KEYS, key)) return status;
  return RegistryStore::Of(key).Run(RegistryStore::Mode::Read, [&](RegistryTransaction& store) -> LONG {
    if (LONG check = store.Check(key)) return check;
    const std::optional<registry::KeyEntry> child = ChildAt(store, key, dwIndex);
    if (!child) return ERROR_NO_MORE_ITEMS;
    // A buffer that is too small ends the call here, before the class and the time are written.
    // The length goes in with the terminator and comes out without it: 7 in and 6 out for a name
    // of 6 characters.
    if (LONG status = registry::CopyNameOut(child->name, lpName, lpcchName)) return status;
    // Keys carry no class.
    if (lpClass && lpcchClass && *lpcchClass > 0) *lpClass = u'\0';
    if (lpcchClass) *lpcchClass = 0;
    registry::CopyTimeOut(child->lastWrite, lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                                LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                                LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                PFILETIME lpftLastWriteTime) {
  if (lpReserved) return ERROR_INVALID_PARAMETER;
  KeyRef key;
  if (LONG status = KeyHandles::Instance().Resolve(hKey, KEY_QUERY_VALUE, key)) return status;
  return RegistryStore::Of(key).Run(RegistryStore::Mode::Read, [&](RegistryTransaction& store) -> LONG {
    if (LONG check = store.Check(key)) return check;
    registry::KeyInfo info = store.Info(key.id);
    if (registry::UserHives::IsUsersRoot(key)) {
      const std::vector<registry::KeyEntry> children = registry::UserHives::UsersRootChildren(store);
      // The count is replaced, not added to, and comes from the same list ChildAt indexes. A
      // caller that loops up to this count therefore sees each hive that enumeration would give.
      info.subKeys = static_cast<DWORD>(children.size());
      for (const registry::KeyEntry& child : children) {
        // The longest name is taken over the combined list as well, so a buffer sized by it also
        // fits the names of the users' hives.
        info.maxSubKeyNameLength = std::max(info.maxSubKeyNameLength, static_cast<DWORD>(child.name.size()));
      }
    }
    if (lpClass && lpcchClass && *lpcchClass > 0) *lpClass = u'\0';
    if (lpcchClass) *lpcchClass = 0;
    if (lpcSubKeys) *lpcSubKeys = info.subKeys;
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = info.maxSubKeyNameLength;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = info.values;
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = info.maxValueNameLength;
    if (lpcbMaxValueLen) *lpcbMaxValueLen = info.maxValueSize;
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    registry::CopyTimeOut(info.lastWrite, lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  KeyPath path;
  if (LONG status = SplitSubKey(lpSubKey, path)) return status;
  // Deleting the handle's own key (empty sub-key) needs the right to delete it.
  KeyRef from;
  // Whether the path is empty is judged before Route is given it, so the right asked for depends
  // on what the caller wrote.
  if (LONG status = KeyHandles::Instance().Resolve(hKey, path.empty() ? DELETE : 0, from)) return status;
  if (LONG status = registry::UserHives::Route(from, path)) return status;
  return RegistryStore::Of(from).Run(RegistryStore::Mode::Write, [&](RegistryTransaction& store) -> LONG {
    if (LONG check = store.Check(from)) return check;
    const std::optional<int64_t> key = store.FindPath(from.id, path);
    if (!key) return ERROR_FILE_NOT_FOUND;
    // Only a key without sub-keys goes; a tree is deleted with RegDeleteTreeW.
    if (IsHive(store, *key) || store.HasChildren(*key)) return ERROR_ACCESS_DENIED;
    // True removes the key along with its contents; with no sub-keys left, that is the key and its
    // values.
    store.DeleteTree(*key, true);
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  KeyPath path;
  if (LONG status = SplitSubKey(lpSubKey, path)) return status;
  // Without a sub-key the handle's own key is emptied and stays; it needs the rights to do so.
  KeyRef from;
  REGSAM held = 0;
  const REGSAM needed = lpSubKey ? 0 : DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;
  if (LONG status = KeyHandles::Instance().Resolve(hKey, needed, from, &held)) return status;
  if (LONG status = registry::UserHives::Route(from, path)) return status;
  return RegistryStore::Of(from).Run(RegistryStore::Mode::Write, [&](RegistryTransaction& store) -> LONG {
    if (LONG check = store.Check(from)) return check;
    if (!lpSubKey) {
      // The right to set values is needed only when the key has values to lose. It is tested
      // inside the transaction, so the count is that of the key about to be emptied.
      if (store.Info(from.id).values > 0 && !(held & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
      // False empties the key but leaves it in place, so the caller's handle still stands for a
      // living key.
      store.DeleteTree(from.id, false);
      return ERROR_SUCCESS;
    }
    const std::optional<int64_t> key = store.FindPath(from.id, path);
    if (!key) return ERROR_FILE_NOT_FOUND;
    // Unlike RegDeleteKeyW, sub-keys are no obstacle here; only roots and hives are refused.
    if (IsHive(store, *key)) return ERROR_ACCESS_DENIED;
    store.DeleteTree(*key, true);
    return ERROR_SUCCESS;
  });
}

}  // extern "C"
