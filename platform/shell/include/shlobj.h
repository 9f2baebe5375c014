// Known folders of the shell: the path of a folder named by its KNOWNFOLDERID or, the older way,
// by its CSIDL.
#pragma once

#include "windef.h"
#include "winerror.h"

typedef GUID KNOWNFOLDERID;
typedef const KNOWNFOLDERID& REFKNOWNFOLDERID;

// Application data shared by all users, C:\ProgramData ({62AB5D82-FDC1-4DC3-A9DD-070D1D495D97}).
inline constexpr KNOWNFOLDERID FOLDERID_ProgramData = {
    0x62AB5D82, 0xFDC1, 0x4DC3, {0xA9, 0xDD, 0x07, 0x0D, 0x1D, 0x49, 0x5D, 0x97}};

// SHGetKnownFolderPath flags.
#define KF_FLAG_DEFAULT 0x00000000
#define KF_FLAG_DONT_VERIFY 0x00004000
#define KF_FLAG_CREATE 0x00008000

// SHGetFolderPathW: the folder's CSIDL, optionally with CSIDL_FLAG_CREATE; the kind of path.
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

extern "C" {

// The folder's path without a trailing backslash, in memory of CoTaskMemAlloc that the caller
// frees (null on failure). The folder must exist unless KF_FLAG_DONT_VERIFY is given;
// KF_FLAG_CREATE creates it. E_INVALIDARG for a folder the system does not have.
HRESULT WINAPI SHGetKnownFolderPath(REFKNOWNFOLDERID rfid, DWORD dwFlags, HANDLE hToken, PWSTR* ppszPath);
// The same path into a buffer of MAX_PATH characters (empty on failure).
HRESULT WINAPI SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);

}  // extern "C"
