// The value functions of the registry: read, write, enumerate and delete values. Data is kept as
// the raw bytes the caller gave, whatever the type (a REG_SZ keeps the terminator it was given).
#include "KeyHandles.h"
#include "RegistryName.h"
#include "RegistryStore.h"
#include "ResultBuffers.h"
#include "standin/Faults.h"
#include "winerror.h"
#include "winreg.h"

using registry::KeyHandles;
using registry::KeyRef;
using registry::RegistryStore;
using registry::RegistryTransaction;

extern "C" {

// The type and bytes of one value come back through optional outputs. The handle must carry
// KEY_QUERY_VALUE, which is settled before the store is entered.
LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  // A null lpData with a size pointer is a size query; a data buffer without one is refused
  // because its length would be unknown.
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  KeyRef key;
  if (LONG status = KeyHandles::Instance().Resolve(hKey, KEY_QUERY_VALUE, key)) return status;
  return RegistryStore::Of(key).Run(RegistryStore::Mode::Read, [&](RegistryTransaction& store) -> LONG {
    // The check comes before the first use of key.id and inside the same transaction as the read
    // it guards.
    if (LONG check = store.Check(key)) return check;
    const std::optional<registry::ValueEntry> value = store.Value(key.id, registry::NameArgument(lpValueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    // The type is written before the data is copied, so a caller whose buffer proves too small
    // still learns it.
    if (lpType) *lpType = value->type;
    return registry::CopyDataOut(value->data, lpData, lpcbData);
  });
}

LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                              DWORD cbData) {
  const std::u16string_view name = registry::NameArgument(lpValueName);
  // Null data is accepted with a count of zero, which stores an empty value.
  if (name.size() > registry::kMaxValueNameLength || (!lpData && cbData > 0)) return ERROR_INVALID_PARAMETER;
  KeyRef key;
  if (LONG status = KeyHandles::Instance().Resolve(hKey, KEY_SET_VALUE, key)) return status;
  // The simulated failure comes after the argument and rights checks, so their errors take
  // precedence, and before the store is entered, so nothing is written.
  if (standin::FailsNow(standin::FaultKind::kRegistryWrite)) return ERROR_CANTWRITE;
  // The explicit length keeps zero bytes inside the data. The view doesn't own the caller's
  // buffer, so it must not outlive this call.
  const std::string_view data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
  return RegistryStore::Of(key).Run(RegistryStore::Mode::Write, [&](RegistryTransaction& store) -> LONG {
    if (LONG check = store.Check(key)) return check;
    store.SetValue(key.id, name, dwType, data);
    return ERROR_SUCCESS;
  });
}

// Deleting needs the same KEY_SET_VALUE right as writing. A name with no value gives
// ERROR_FILE_NOT_FOUND.
LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  KeyRef key;
  if (LONG status = KeyHandles::Instance().Resolve(hKey, KEY_SET_VALUE, key)) return status;
  return RegistryStore::Of(key).Run(RegistryStore::Mode::Write, [&](RegistryTransaction& store) -> LONG {
    if (LONG check = store.Check(key)) return check;
    return store.DeleteValue(key.id, registry::NameArgument(lpValueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LSTATUS WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                             LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  KeyRef key;
  if (LONG status = KeyHandles::Instance().Resolve(hKey, KEY_QUERY_VALUE, key)) return status;
  return RegistryStore::Of(key).Run(RegistryStore::Mode::Read, [&](RegistryTransaction& store) -> LONG {
    if (LONG check = store.Check(key)) return check;
    // An index is a position at the time of the call: after value 1 of three is deleted, the
    // former value 2 answers to index 1.
    const std::optional<registry::ValueEntry> value = store.ValueAt(key.id, dwIndex);
    if (!value) return ERROR_NO_MORE_ITEMS;
    // A name that doesn't fit ends the call here, before the type and data outputs are touched.
    if (LONG status = registry::CopyNameOut(value->name, lpValueName, lpcchValueName)) return status;
    if (lpType) *lpType = value->type;
    return registry::CopyDataOut(value->data, lpData, lpcbData);
  });
}

}  // extern "C"
