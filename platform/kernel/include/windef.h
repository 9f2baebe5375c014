// Base types of the platform's data model: LP64 host, but Windows widths (LLP64).
// DWORD and LONG are 32 bits, WCHAR is UTF-16. Never use C++ long or wchar_t for a platform type.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define STDMETHODCALLTYPE
// Keeps a marked symbol exported from its shared library even when the build hides symbols by
// default.
#define DECLSPEC_EXPORT __attribute__((visibility("default")))

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using ULONG = uint32_t;
using LONG = int32_t;
using INT = int32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using UCHAR = uint8_t;
using CHAR = char;
using WCHAR = char16_t;
using BOOL = int32_t;
using BOOLEAN = uint8_t;
using HRESULT = int32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORD64 = uint64_t;
using DWORDLONG = uint64_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;
using FLOAT = float;
using LANGID = WORD;
using LCID = DWORD;
using GEOID = LONG;
using ATOM = WORD;
using COLORREF = DWORD;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using PBYTE = BYTE*;
using LPBYTE = BYTE*;
using PDWORD = DWORD*;
using LPDWORD = DWORD*;
using PLONG = LONG*;
using PBOOL = BOOL*;
using LPBOOL = BOOL*;
using PINT = INT*;
using LPINT = INT*;
using LPWORD = WORD*;
using LPLONG = LONG*;
using LPCCH = const CHAR*;
using LPCWCH = const WCHAR*;
using PCNZWCH = const WCHAR*;
using LPCH = CHAR*;
using LPWCH = WCHAR*;
using PWORD = WORD*;
using PULONG = ULONG*;
using LPSTR = CHAR*;
using LPCSTR = const CHAR*;
using PSTR = CHAR*;
using PCSTR = const CHAR*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using PWSTR = WCHAR*;
using PCWSTR = const WCHAR*;
using PWCHAR = WCHAR*;

using HANDLE = void*;
using PHANDLE = HANDLE*;
// Gives each handle kind its own struct, so passing an HKEY where an HWND is expected fails to
// compile. All of them still convert to HANDLE, which is void*, but coming back needs a cast. The
// use supplies the closing semicolon.
#define OCEL_DECLARE_HANDLE(name) \
  struct name##__ {               \
    int unused;                   \
  };                              \
  using name = struct name##__*
OCEL_DECLARE_HANDLE(HINSTANCE);
using HMODULE = HINSTANCE;
OCEL_DECLARE_HANDLE(HKEY);
OCEL_DECLARE_HANDLE(HWND);
OCEL_DECLARE_HANDLE(HDC);
OCEL_DECLARE_HANDLE(HRSRC);
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using PHKEY = HKEY*;
using FARPROC = intptr_t (*)();

using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

#ifndef TRUE
// BOOL is a 32-bit integer, so a true result may be any nonzero value; test against FALSE or zero
// rather than comparing with TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260
// All bits set, so a null check does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
// The high word is widened to DWORD before the shift, so its top bit never lands in a signed int's
// sign bit. MAKELONG(1, 0x8000) gives 0x80000001, a negative LONG.
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
// The result is unsigned: a packed high half of -1 reads as 65535 and needs a cast to SHORT to get
// its sign back.
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))

// Carries a 16-bit id in a pointer that must not be dereferenced; IS_INTRESOURCE tells it from a
// real string because the bits above 15 are zero. A null pointer passes that test too.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(r) (((static_cast<ULONG_PTR>(reinterpret_cast<uintptr_t>(r))) >> 16) == 0)

// The primary language takes the low 10 bits and the sublanguage the upper 6: MAKELANGID(0x09,
// 0x01) is 0x0409. A primary value above 0x3ff would run into the sublanguage bits.
#define MAKELANGID(p, s) (static_cast<LANGID>((static_cast<WORD>(s) << 10) | static_cast<WORD>(p)))
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)

// The halves overlay QuadPart with the low one first, which matches a little-endian host. Only
// HighPart carries the sign.
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef union _ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

// Two DWORDs need only 4-byte alignment, so join the halves through ULARGE_INTEGER instead of
// casting the pointer to a 64-bit one.
typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

// The weekday sits between month and day, which matters to positional initializers: 29 February
// 2024, a Thursday, starts {2024, 2, 4, 29}.
typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID;
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
using RECTL = RECT;
using PRECTL = RECT*;
using POINTL = POINT;
using PPOINTL = POINT*;
using SIZEL = SIZE;

static_assert(sizeof(WCHAR) == 2, "WCHAR is UTF-16");
// Fails if one of these aliases is changed to C++ long, which is 8 bytes on an LP64 host.
static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(ULONG) == 4, "Windows 32-bit longs");
static_assert(sizeof(WORD) == 2 && sizeof(BOOL) == 4 && sizeof(HRESULT) == 4, "Windows data model");
static_assert(sizeof(LARGE_INTEGER) == 8 && sizeof(FILETIME) == 8, "64-bit records");
static_assert(sizeof(SYSTEMTIME) == 16 && sizeof(GUID) == 16, "record sizes");
static_assert(sizeof(void*) == 8, "64-bit platform");
