// The registry: keys and values, kept in the system root's database so that they survive the
// process and are shared with every other process of the same root. Their access rights and value
// types are winnt.h's.
#pragma once

#include "windef.h"
#include "winnt.h"

using LSTATUS = LONG;
using REGSAM = DWORD;
// Only a pointer to this type appears below, so the incomplete declaration is enough.
struct _SECURITY_ATTRIBUTES;

// Predefined keys (sign-extended, as handles are on 64-bit builds).
#define OCEL_PREDEFINED_HKEY(value) \
  (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(value)))))
// The cast to LONG comes first because it makes the value negative, and widening to LONG_PTR then
// fills the upper half with ones: 0x80000001 becomes 0xFFFFFFFF80000001 on a 64-bit build. The
// reinterpret_cast keeps these from being constant expressions, so they can't serve as case
// labels.
#define HKEY_CLASSES_ROOT OCEL_PREDEFINED_HKEY(0x80000000u)
#define HKEY_CURRENT_USER OCEL_PREDEFINED_HKEY(0x80000001u)
#define HKEY_LOCAL_MACHINE OCEL_PREDEFINED_HKEY(0x80000002u)
#define HKEY_USERS OCEL_PREDEFINED_HKEY(0x80000003u)

extern "C" {

// Like the other calls here, it returns its error code directly, so callers compare the result
// with ERROR_SUCCESS instead of asking GetLastError. A key opened here is given back with
// RegCloseKey.
LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                               REGSAM samDesired, _SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult,
                               LPDWORD lpdwDisposition);
LSTATUS WINAPI RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult);
LSTATUS WINAPI RegOpenCurrentUser(REGSAM samDesired, PHKEY phkResult);
LSTATUS WINAPI RegCloseKey(HKEY hKey);

// lpcbData goes in as the buffer's size in bytes and comes out as the data's size; with a null
// lpData only the size is asked for.
LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData);
// cbData counts bytes, and for text it includes the terminator: "ab" as REG_SZ is (2 + 1) * 2 = 6.
LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                              DWORD cbData);
LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);

// The name length is in characters, not bytes, unlike the data length of RegEnumValueW.
LSTATUS WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                             LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
LSTATUS WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                             LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
LSTATUS WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                                LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                                LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                PFILETIME lpftLastWriteTime);

LSTATUS WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
LSTATUS WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey);

}  // extern "C"
