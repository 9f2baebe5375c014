/*
 * Keeps one printer's settings in two places: the spooler's printer data, and a key under
 * HKEY_CURRENT_USER whose path contains a GUID that is itself kept in printer data. Reads try the
 * user key first and turn to printer data when that key cannot be opened; writes go where the
 * caller says. Opening the user key, even for a read, creates a missing GUID, whereas a user-key
 * write fails without one, so the GUID has to be there before such a write. The methods are static
 * and share no state beyond the registry and the spooler.
 */
#include "common/printer/CRegistry.h"

#include <objbase.h>
#include <strsafe.h>
#include <winspool.h>

#include <cwctype>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CPrinterHandle.h"

namespace {

// A zero-initialised block for a value of size bytes with room for a terminating character after
// it, whatever the size (odd or tiny).
BYTE* AllocateValueBlock(DWORD size, LPCWSTR classAndMethod) {
  // Rounds size up to whole characters and adds one more: 5 bytes give 6 + 2 = 8, 1 byte gives 2 +
  // 2 = 4. Widening before the + 1 keeps the largest DWORD from wrapping to 0.
  const SIZE_T bytes = (static_cast<SIZE_T>(size) + 1) / 2 * 2 + sizeof(WCHAR);
  BYTE* block = static_cast<BYTE*>(LocalAlloc(LPTR, bytes));
  if (!block) ThrowVOZException(classAndMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  return block;
}

// A text read into such a block ends there even without its own terminator; half a character at
// its end is no character.
void TerminateText(BYTE* block, DWORD size, DWORD type) {
  // With 5 bytes the fifth is half a character and is cleared, leaving two characters and the
  // block's zeroed tail as terminator. An even size needs nothing, since that tail already follows
  // the text.
  if (type == REG_SZ && size % 2 != 0) block[size - 1] = 0;
}

}  // namespace

bool CRegistry::IsWellFormedUserGuid(LPCWSTR text) {
  constexpr size_t kGuidChars = 36;
  if (text == nullptr) return false;
  for (size_t at = 0; at < kGuidChars; ++at) {
    const bool dash = at == 8 || at == 13 || at == 18 || at == 23;
    // The terminator is neither a dash nor a hexadecimal digit, so a text that is too short fails
    // here before the loop can read past its end.
    if (dash ? text[at] != u'-' : !std::iswxdigit(static_cast<wint_t>(text[at]))) return false;
  }
  return text[kGuidChars] == 0;
}

bool CRegistry::ReadUserGuid(HANDLE hPrinter, WCHAR (&guid)[MAX_PATH + 1]) {
  std::memset(guid, 0, sizeof(guid));
  DWORD type = 0;
  DWORD needed = 0;
  // 520 bytes into a buffer one character longer, so the text always ends in a terminator.
  const DWORD status = GetPrinterDataExW(hPrinter, GuidKey, GuidValue, &type, reinterpret_cast<BYTE*>(guid),
                                         MAX_PATH * sizeof(WCHAR), &needed);
  // An empty stored value counts as no GUID. So does one over 520 bytes, for which the spooler
  // returns ERROR_MORE_DATA.
  return status == ERROR_SUCCESS && guid[0] != 0;
}

void CRegistry::ErrorText(LSTATUS status, WCHAR (&text)[160]) {
  text[0] = 0;
  // System messages may hold inserts such as %1; no arguments are passed, so they must be left
  // unexpanded. If no message is found, text stays empty from the line above.
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(status), 0,
                 text, 160, nullptr);
}

BOOL CRegistry::GetGUIDKeyForRestrictedUser(HANDLE hPrinter, LPCWSTR subKeyName, HKEY* key, int create) {
  constexpr WCHAR kClassAndMethod[] = u"CRegistry::GetGUIDKeyForRestrictedUser";
  if (!hPrinter) {
    Refuse(kClassAndMethod, __LINE__, ERROR_INVALID_DATA, u"hPrinter is NULL");
    return FALSE;
  }
  if (!subKeyName) {
    Refuse(kClassAndMethod, __LINE__, ERROR_INVALID_DATA, u"wcsSubKeyName is NULL");
    return FALSE;
  }
  if (!key) return FALSE;
  WCHAR guid[MAX_PATH + 1];
  // This runs for create 0 as well, so merely trying to open a key can store a new GUID in printer
  // data. Without full access the caller's own handle is tried for the write.
  if (!ReadUserGuid(hPrinter, guid)) {
    // Written through a handle of full access when the printer can be opened so.
    HANDLE own = CPrinterHandle::OpenWithFullAccess(hPrinter);
    CPrinterHandle writer(own ? own : hPrinter, own != nullptr);
    // The GUID is read back instead of being passed along, so the path is built from what the
    // printer really stores.
    if (CreateUserGuid(writer.Handle()) != 0 || !ReadUserGuid(hPrinter, guid)) return FALSE;
  }
  // A leading backslash in the sub-key names the same key.
  while (*subKeyName == u'\\') ++subKeyName;
  // Room for 259 characters and a terminator. The root (17), a 36-character GUID and the separator
  // take 54, which leaves 205 for the sub-key.
  WCHAR path[MAX_PATH] = {};
  // A cut path would name some other key.
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s%s\\%s", UserRoot, guid, subKeyName))) return FALSE;
  LSTATUS status;
  // Only exactly 1 creates; other values open. Creating also succeeds on a key that exists
  // already, but the handle then carries fewer rights than the full access of the open branch.
  if (create == 1) {
    status = RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, nullptr, key, nullptr);
    if (status != ERROR_SUCCESS) {
      WCHAR text[160];
      ErrorText(status, text);
      ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Could not create %s key in registry. %s", path, text);
      return FALSE;
    }
  } else {
    status = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, key);
    if (status != ERROR_SUCCESS) {
      WCHAR text[160];
      ErrorText(status, text);
      // A key not there yet is the user's nothing stored; the caller is told which it was.
      ZLogMessage(status == ERROR_FILE_NOT_FOUND ? LogLevel::General : LogLevel::Warning, kClassAndMethod, __LINE__,
                  u"Could not open %s key in registry. %s.", path, text);
      // Set after the log call, so that nothing done while logging can replace the code the caller
      // will look at.
      SetLastError(static_cast<DWORD>(status));
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CRegistry::GetDataFromRegistry(HANDLE hPrinter, LPCWSTR keyName, LPCWSTR valueName, BYTE** data, DWORD* size) {
  constexpr WCHAR kClassAndMethod[] = u"CRegistry::GetDataFromRegistry";
  if (!hPrinter || !keyName) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"hPrinter or wcsKeyName are NULL");
    return FALSE;
  }
  if (!data || !size) return FALSE;
  *data = nullptr;
  BOOL result = FALSE;
  RegistryKey userKey;
  // Whether the key opens decides the source for good: a value missing from an opened key is
  // reported as missing, not looked up in printer data.
  if (GetGUIDKeyForRestrictedUser(hPrinter, keyName, userKey.put(), 0)) {
    DWORD type = 0;
    DWORD valueSize = 0;
    // With no buffer this call only reports the size. A value of zero bytes is treated like a
    // missing one.
    if (RegQueryValueExW(userKey.get(), valueName, nullptr, &type, nullptr, &valueSize) == ERROR_SUCCESS &&
        valueSize != 0) {
      LocalBlock block(AllocateValueBlock(valueSize, kClassAndMethod));
      // valueSize goes in as the capacity and comes back as the bytes read. The spare room is not
      // offered to the read, so the terminator stays intact; a value that grew since the size
      // query fails with ERROR_MORE_DATA, and LocalBlock frees the block.
      if (RegQueryValueExW(userKey.get(), valueName, nullptr, &type, BlockAs<BYTE>(block), &valueSize) ==
          ERROR_SUCCESS) {
        TerminateText(BlockAs<BYTE>(block), valueSize, type);
        *data = static_cast<BYTE*>(block.release());
        *size = valueSize;
        result = TRUE;
      }
    }
    return result;
  }
  DWORD type = 0;
  DWORD needed = 0;
  // ERROR_MORE_DATA is the wanted answer here: given no buffer, the spooler uses it to say that
  // data exists and how much. keyName plays no part in this lookup.
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), &type, nullptr, 0, &needed) != ERROR_MORE_DATA ||
      needed == 0) {
    return FALSE;
  }
  LocalBlock block(AllocateValueBlock(needed, kClassAndMethod));
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), &type, BlockAs<BYTE>(block), needed, &needed) !=
      ERROR_SUCCESS) {
    return FALSE;
  }
  TerminateText(BlockAs<BYTE>(block), needed, type);
  *data = static_cast<BYTE*>(block.release());
  *size = needed;
  return TRUE;
}

BOOL CRegistry::WriteIntoRegistry(HANDLE hPrinter, int toUserKey, LPCWSTR keyName, LPCWSTR valueName, const BYTE* data,
                                  DWORD size, DWORD type) {
  constexpr WCHAR kClassAndMethod[] = u"CRegistry::WriteIntoRegistry";
  if (!hPrinter) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"hPrinter is NULL");
    return FALSE;
  }
  BYTE* bytes = const_cast<BYTE*>(data);
  if (toUserKey == 0) {
    if (!keyName) return SetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), type, bytes, size) == ERROR_SUCCESS;
    const DWORD status = SetPrinterDataExW(hPrinter, keyName, valueName, type, bytes, size);
    if (status == ERROR_SUCCESS) {
      ZLogMessage(LogLevel::General, kClassAndMethod, __LINE__, u"SetPrinterDataEx Passed");
      return TRUE;
    }
    // SetPrinterDataExW returns its error instead of setting the last error, so it is put there
    // for the GetLastError in the log call below.
    SetLastError(status);
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"SetPrinterDataEx failed ;error=%d", GetLastError());
    return FALSE;
  }
  WCHAR guid[MAX_PATH + 1];
  if (!ReadUserGuid(hPrinter, guid)) return FALSE;
  WCHAR path[MAX_PATH] = {};
  // A cut path would name a key of some other printer, or the root itself: stop instead.
  if (FAILED(QXStr::QXWcsCpy(path, MAX_PATH, UserRoot))) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"QXWcsCpy failed");
    return FALSE;
  }
  // The root takes 17 of the 259 usable characters, so a GUID of up to 242 fits.
  if (FAILED(QXStr::QXWcsCat(path, MAX_PATH, guid))) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"QXWcsCat failed");
    return FALSE;
  }
  RegistryKey userKey;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      userKey.put(), nullptr) != ERROR_SUCCESS) {
    return FALSE;
  }
  RegistryKey subKey;
  // Without keyName no sub-key is made, subKey stays empty and the value lands directly in the
  // printer's own key.
  if (keyName && RegCreateKeyExW(userKey.get(), keyName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                 subKey.put(), nullptr) != ERROR_SUCCESS) {
    return FALSE;
  }
  const HKEY target = subKey ? subKey.get() : userKey.get();
  return RegSetValueExW(target, valueName, 0, type, data, size) == ERROR_SUCCESS;
}

// Success is 0 here, the reverse of the BOOL methods. A GUID already stored is overwritten, and
// user keys under the old one are then no longer found, so callers check for one first.
DWORD CRegistry::CreateUserGuid(HANDLE hPrinter) {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::CreateGUID";
  if (!hPrinter) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"m_hPrinter is NULL");
    return ZORU_FAILURE;
  }
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid))) return ZORU_FAILURE;
  WCHAR text[64] = {};
  const HRESULT formatted = StringCchPrintfW(text, 64, u"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1,
                                             guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2],
                                             guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  if (FAILED(formatted)) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"StringCchPrintfW Failure %d", formatted);
    return ZORU_FAILURE;
  }
  // The size is in bytes and includes the terminator: (36 + 1) * 2 = 74.
  if (SetPrinterDataExW(hPrinter, GuidKey, GuidValue, REG_SZ, reinterpret_cast<BYTE*>(text),
                        static_cast<DWORD>((wcslen(text) + 1) * sizeof(WCHAR))) != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"SetPrinterDataEx Failure");
    return ZORU_FAILURE;
  }
  return ZORU_SUCCESS;
}

void CRegistry::PutRegInt(BYTE** cursor, DWORD value) {
  constexpr WCHAR kClassAndMethod[] = u"CRegistry::PutRegInt";
  if (!cursor || !*cursor) {
    Refuse(kClassAndMethod, __LINE__, ERROR_INVALID_DATA,
           cursor ? u"*ppbyRegData is invalid" : u"ppbyRegData is invalid");
    return;
  }
  // Lowest byte first: 0x11223344 is written as 44 33 22 11. The caller must have 4 bytes free at
  // the cursor, as no length is known here.
  for (int shift = 0; shift < 32; shift += 8) *(*cursor)++ = static_cast<BYTE>(value >> shift);
}

DWORD CRegistry::GetRegInt(BYTE** cursor) {
  constexpr WCHAR kClassAndMethod[] = u"CRegistry::GetRegInt";
  if (!cursor || !*cursor) {
    Refuse(kClassAndMethod, __LINE__, ERROR_INVALID_DATA,
           cursor ? u"*ppbyRegData is invalid" : u"ppbyRegData is invalid");
    return 0;
  }
  DWORD value = 0;
  // The cast comes before the shift because a BYTE would be promoted to int, and 0x80 or more
  // shifted by 24 would reach its sign bit.
  for (int shift = 0; shift < 32; shift += 8) value |= static_cast<DWORD>(*(*cursor)++) << shift;
  return value;
}
