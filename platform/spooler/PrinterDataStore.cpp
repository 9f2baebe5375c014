/*
 * Reads, writes, lists and deletes registry values in keys below a printer's own key. A call
 * checks its arguments first, then, if it changes something, the caller's rights and that the
 * printer still exists, and only then touches the registry. Reads need no particular right on the
 * handle here. Nothing is cached: a key is opened for each call, so a value written straight into
 * the registry is seen by the next read.
 */
#include "PrinterDataStore.h"

#include <cstring>

#include "AccessPolicy.h"
#include "PrinterStore.h"
#include "RecordPacker.h"
#include "SpoolerKey.h"

namespace spooler {
namespace {

// A key name must name a key below the printer's own: a name of nothing but backslashes would
// address the printer's key, whose values are the spooler's.
bool IsValidKeyName(const WCHAR* keyName) {
  // A null or empty name is refused too. For example, two backslashes find no other character and
  // fail, while a backslash followed by A finds one at index 1 and passes.
  return keyName && std::u16string_view(keyName).find_first_not_of(u'\\') != std::u16string_view::npos;
}

// keyName must not be null. It may hold backslashes itself and then names a key several levels
// down.
std::u16string DataKeyPath(const PrinterHandle& handle, const WCHAR* keyName) {
  return PrinterKey(handle.location) + u"\\" + keyName;
}

DWORD CheckWrite(const PrinterHandle& handle) {
  // The right was granted when the handle was opened, but the restriction is asked about at each
  // write, so a handle with administer access can still be refused.
  if (!handle.Holds(PRINTER_ACCESS_ADMINISTER) || AccessPolicy::CurrentUserIsRestricted()) return ERROR_ACCESS_DENIED;
  // A handle can outlive its printer. Set creates missing keys, so without this check a late write
  // could bring back part of a deleted printer's key.
  if (!PrinterStore::Exists(handle.location)) return ERROR_INVALID_PRINTER_NAME;
  return ERROR_SUCCESS;
}

std::optional<SpoolerKey> OpenDataKey(const PrinterHandle& handle, const WCHAR* keyName, DWORD& status) {
  if (!IsValidKeyName(keyName)) {
    status = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  std::optional<SpoolerKey> key = SpoolerKey::Open(DataKeyPath(handle, keyName));
  // Whatever keeps the key from opening is reported as not found.
  status = key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  return key;
}

}  // namespace

DWORD PrinterDataStore::Get(const PrinterHandle& handle, const WCHAR* keyName, const WCHAR* valueName, DWORD* type,
                            BYTE* data, DWORD size, DWORD* needed) {
  if (!needed) return ERROR_INVALID_PARAMETER;
  DWORD status = ERROR_SUCCESS;
  std::optional<SpoolerKey> key = OpenDataKey(handle, keyName, status);
  if (!key) return status;
  std::optional<RegistryValue> value = key->Read(TextOf(valueName));
  if (!value) return ERROR_FILE_NOT_FOUND;
  *needed = static_cast<DWORD>(value->data.size());
  // Size and type are filled in before the buffer is judged, so a caller can ask with no buffer,
  // allocate and call again. A missing key or value leaves both untouched.
  if (type) *type = value->type;
  // An empty value succeeds even without a buffer, and memcpy is never given a null pointer.
  if (value->data.empty()) return ERROR_SUCCESS;
  if (!data || size < value->data.size()) return ERROR_MORE_DATA;
  std::memcpy(data, value->data.data(), value->data.size());
  return ERROR_SUCCESS;
}

DWORD PrinterDataStore::Set(const PrinterHandle& handle, const WCHAR* keyName, const WCHAR* valueName, DWORD type,
                            const BYTE* data, DWORD size) {
  // Null data is accepted only with size 0, which writes an empty value.
  if (!IsValidKeyName(keyName) || (!data && size > 0)) return ERROR_INVALID_PARAMETER;
  if (DWORD status = CheckWrite(handle)) return status;
  LONG error = ERROR_SUCCESS;
  std::optional<SpoolerKey> key = SpoolerKey::Create(DataKeyPath(handle, keyName), &error);
  if (!key) return static_cast<DWORD>(error);
  return static_cast<DWORD>(key->Write(TextOf(valueName), type, data, size));
}

DWORD PrinterDataStore::Delete(const PrinterHandle& handle, const WCHAR* keyName, const WCHAR* valueName) {
  if (!IsValidKeyName(keyName)) return ERROR_INVALID_PARAMETER;
  if (DWORD status = CheckWrite(handle)) return status;
  DWORD status = ERROR_SUCCESS;
  // Opens and does not create, so deleting from a key that is not there answers
  // ERROR_FILE_NOT_FOUND and leaves no new key behind.
  std::optional<SpoolerKey> key = OpenDataKey(handle, keyName, status);
  if (!key) return status;
  return static_cast<DWORD>(key->DeleteValue(TextOf(valueName)));
}

DWORD PrinterDataStore::EnumValues(const PrinterHandle& handle, const WCHAR* keyName, BYTE* buffer, DWORD size,
                                   DWORD* needed, DWORD* count) {
  if (!needed || !count) return ERROR_INVALID_PARAMETER;
  DWORD status = ERROR_SUCCESS;
  std::optional<SpoolerKey> key = OpenDataKey(handle, keyName, status);
  if (!key) return status;
  const std::vector<RegistryValue> values = key->Values();
  *count = 0;
  status = PackRecords<PRINTER_ENUM_VALUESW>(
      buffer, size, needed, values.size(), [&](size_t i, auto& entry, RecordPacker& pack) {
        const RegistryValue& value = values[i];
        entry.pValueName = pack.String(value.name);
        // Counts bytes with the terminator: "First" gives (5 + 1) * 2 = 12.
        entry.cbValueName = static_cast<DWORD>((value.name.size() + 1) * sizeof(WCHAR));
        entry.dwType = value.type;
        entry.pData = pack.Bytes(value.data.data(), value.data.size(), 8);
        entry.cbData = static_cast<DWORD>(value.data.size());
      });
  // The packer's word for a short buffer is turned into the one the printer data functions use;
  // the count then stays 0.
  if (status == ERROR_INSUFFICIENT_BUFFER) return ERROR_MORE_DATA;
  if (status == ERROR_SUCCESS) *count = static_cast<DWORD>(values.size());
  return status;
}

DWORD PrinterDataStore::EnumKeys(const PrinterHandle& handle, const WCHAR* keyName, WCHAR* buffer, DWORD size,
                                 DWORD* needed) {
  if (!needed || !keyName) return ERROR_INVALID_PARAMETER;
  // An empty name means the printer's own key, which is why IsValidKeyName is not used here.
  const std::u16string path = *keyName ? DataKeyPath(handle, keyName) : PrinterKey(handle.location);
  std::optional<SpoolerKey> key = SpoolerKey::Open(path);
  if (!key) return ERROR_FILE_NOT_FOUND;
  const std::u16string list = JoinMultiString(key->SubKeyNames());
  *needed = static_cast<DWORD>(list.size() * sizeof(WCHAR));
  if (!buffer || size < *needed) return ERROR_MORE_DATA;
  std::memcpy(buffer, list.data(), *needed);
  return ERROR_SUCCESS;
}

DWORD PrinterDataStore::DeleteKey(const PrinterHandle& handle, const WCHAR* keyName) {
  if (!IsValidKeyName(keyName)) return ERROR_INVALID_PARAMETER;
  if (DWORD status = CheckWrite(handle)) return status;
  return static_cast<DWORD>(SpoolerKey::DeleteTree(DataKeyPath(handle, keyName)));
}

}  // namespace spooler
