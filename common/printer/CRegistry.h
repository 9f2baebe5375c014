// Per-printer data values and the printer's per-user registry keys: HKEY_CURRENT_USER
// "Software\Corvane\" followed by the printer's user GUID (printer data "QXPresetRoot" value
// "QXRestrictedUserGuid").
#pragma once

#include <windows.h>
#include <winreg.h>

class CRegistry {
 public:
  // 1 with the per-user sub-key opened (create 0, full access) or created (create 1) in key; the
  // caller closes it. Creates the printer's user GUID when it has none.
  [[nodiscard]] static BOOL GetGUIDKeyForRestrictedUser(HANDLE hPrinter, LPCWSTR subKeyName, HKEY* key, int create);
  // 1 when the value was read from the per-user key keyName, or, when that key cannot be opened,
  // from the printer-data value of that name. data is a zero-initialised local-heap block the
  // caller frees with LocalFree; a REG_SZ value always ends in a terminating character; size is
  // the value's size in bytes.
  [[nodiscard]] static BOOL GetDataFromRegistry(HANDLE hPrinter, LPCWSTR keyName, LPCWSTR valueName, BYTE** data,
                                                DWORD* size);
  // 1 when the value was written to printer data (toUserKey 0; under keyName when it is given) or
  // to the per-user key (toUserKey 1; under its sub-key keyName when given).
  [[nodiscard]] static BOOL WriteIntoRegistry(HANDLE hPrinter, int toUserKey, LPCWSTR keyName, LPCWSTR valueName,
                                              const BYTE* data, DWORD size, DWORD type);
  // Creates the printer's user GUID and stores it in printer data; 0 when it was stored,
  // ZORU_FAILURE otherwise. Logged under the printer service's CreateGUID, the name by which the
  // log knows this step whichever caller asks for it.
  [[nodiscard]] static DWORD CreateUserGuid(HANDLE hPrinter);
  // A 32-bit little-endian value at the cursor; the cursor moves on by 4.
  static void PutRegInt(BYTE** cursor, DWORD value);
  static DWORD GetRegInt(BYTE** cursor);

  // Whether a text is a user GUID as the driver writes it ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx",
  // hexadecimal digits). Anything else (an empty value above all) would make the per-user path name
  // the key of every printer.
  static bool IsWellFormedUserGuid(LPCWSTR text);

  static constexpr WCHAR UserRoot[] = u"Software\\Corvane\\";
  static constexpr WCHAR GuidKey[] = u"QXPresetRoot";
  static constexpr WCHAR GuidValue[] = u"QXRestrictedUserGuid";

 private:
  // The printer's user GUID (a value of at most 520 bytes, always terminated); false when the
  // printer has none.
  static bool ReadUserGuid(HANDLE hPrinter, WCHAR (&guid)[MAX_PATH + 1]);
  // The system's text for an error code, at most 160 characters.
  static void ErrorText(LSTATUS status, WCHAR (&text)[160]);
};
