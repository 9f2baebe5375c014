// The CRT's wide-string functions over WCHAR (UTF-16) and the MSVC names of the narrow ones.
// The host library's wide functions work on wchar_t (32 bits); these overloads take WCHAR.
// Formatting follows the platform's conventions: in a wide format %s is a WCHAR string and %S a
// narrow one (the reverse in a narrow format), %ls/%hs force wide/narrow, %l is 32 bits,
// %I64/%ll 64 bits, %I/%z pointer-sized, %p 16 upper-case hex digits.
// Secure forms (_s) never call an abort handler: they return the platform's error code and
// leave the destination empty (terminated) where the platform documents that.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "windef.h"

#ifndef _ERRNO_T_DEFINED
#define _ERRNO_T_DEFINED
typedef int errno_t;
#endif
#ifndef _TRUNCATE
#define _TRUNCATE (static_cast<size_t>(-1))
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif
#ifndef _countof
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// ---------------------------------------------------------------------------------------------
// Length, compare, search
size_t wcslen(const WCHAR* s);
size_t wcsnlen(const WCHAR* s, size_t maxCount);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find);
WCHAR* wcsstr(WCHAR* s, const WCHAR* find);
size_t wcsspn(const WCHAR* s, const WCHAR* accept);
size_t wcscspn(const WCHAR* s, const WCHAR* reject);

// ---------------------------------------------------------------------------------------------
// Bounded copies. Results: 0; EINVAL (null pointer, size 0, destination not terminated);
// ERANGE (too small: destination emptied); STRUNCATE (count _TRUNCATE and the text was cut).
errno_t wcscpy_s(WCHAR* dest, size_t destSize, const WCHAR* src);
errno_t wcsncpy_s(WCHAR* dest, size_t destSize, const WCHAR* src, size_t count);
errno_t wcscat_s(WCHAR* dest, size_t destSize, const WCHAR* src);
errno_t wcsncat_s(WCHAR* dest, size_t destSize, const WCHAR* src, size_t count);
errno_t _wcsupr_s(WCHAR* str, size_t size);
errno_t _wcslwr_s(WCHAR* str, size_t size);
template <size_t N>
errno_t wcscpy_s(WCHAR (&dest)[N], const WCHAR* src) { return wcscpy_s(dest, N, src); }
template <size_t N>
errno_t wcsncpy_s(WCHAR (&dest)[N], const WCHAR* src, size_t count) { return wcsncpy_s(dest, N, src, count); }
template <size_t N>
errno_t wcscat_s(WCHAR (&dest)[N], const WCHAR* src) { return wcscat_s(dest, N, src); }
template <size_t N>
errno_t _wcsupr_s(WCHAR (&str)[N]) { return _wcsupr_s(str, N); }
template <size_t N>
errno_t _wcslwr_s(WCHAR (&str)[N]) { return _wcslwr_s(str, N); }

// ---------------------------------------------------------------------------------------------
// Character case (Unicode simple case mapping)
WCHAR towupper(WCHAR c);
WCHAR towlower(WCHAR c);
int iswspace(WCHAR c);
int iswdigit(WCHAR c);
int iswalpha(WCHAR c);
int iswalnum(WCHAR c);
int iswxdigit(WCHAR c);

// ---------------------------------------------------------------------------------------------
// Numbers. LONG/ULONG are 32 bits, as the platform's long.
int _wtoi(const WCHAR* s);
LONG _wtol(const WCHAR* s);
LONGLONG _wtoi64(const WCHAR* s);
double _wtof(const WCHAR* s);
LONG wcstol(const WCHAR* s, WCHAR** end, int base);
ULONG wcstoul(const WCHAR* s, WCHAR** end, int base);
LONGLONG _wcstoi64(const WCHAR* s, WCHAR** end, int base);
ULONGLONG _wcstoui64(const WCHAR* s, WCHAR** end, int base);
double wcstod(const WCHAR* s, WCHAR** end);
// Integer to text (radix 2..36); EINVAL for bad arguments, ERANGE when the buffer is too small
// (then emptied).
errno_t _itow_s(int value, WCHAR* buffer, size_t size, int radix);
errno_t _ltow_s(LONG value, WCHAR* buffer, size_t size, int radix);
errno_t _ultow_s(ULONG value, WCHAR* buffer, size_t size, int radix);
errno_t _i64tow_s(LONGLONG value, WCHAR* buffer, size_t size, int radix);
errno_t _ui64tow_s(ULONGLONG value, WCHAR* buffer, size_t size, int radix);
template <size_t N>
errno_t _itow_s(int value, WCHAR (&buffer)[N], int radix) { return _itow_s(value, buffer, N, radix); }

// Splits "C:\dir\name.ext"; any output may be null with size 0.
errno_t _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t driveSize, WCHAR* dir, size_t dirSize, WCHAR* fname,
                      size_t fnameSize, WCHAR* ext, size_t extSize);
template <size_t D, size_t R, size_t F, size_t E>
errno_t _wsplitpath_s(const WCHAR* path, WCHAR (&drive)[D], WCHAR (&dir)[R], WCHAR (&fname)[F], WCHAR (&ext)[E]) {
  return _wsplitpath_s(path, drive, D, dir, R, fname, F, ext, E);
}

// ---------------------------------------------------------------------------------------------
// Formatting. swprintf_s/vswprintf_s: the length written, or -1 with an empty buffer when the
// text does not fit. _snwprintf_s/_vsnwprintf_s: at most count characters (_TRUNCATE: as many as
// fit); -1 when the text was cut. swprintf/_snwprintf: the full-length protocol of C (snprintf).
int swprintf_s(WCHAR* buffer, size_t sizeOfBuffer, const WCHAR* format, ...);
int vswprintf_s(WCHAR* buffer, size_t sizeOfBuffer, const WCHAR* format, va_list args);
int _snwprintf_s(WCHAR* buffer, size_t sizeOfBuffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf_s(WCHAR* buffer, size_t sizeOfBuffer, size_t count, const WCHAR* format, va_list args);
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _scwprintf(const WCHAR* format, ...);
int _vscwprintf(const WCHAR* format, va_list args);
template <size_t N, typename... Args>
int swprintf_s(WCHAR (&buffer)[N], const WCHAR* format, Args... args) {
  return swprintf_s(buffer, N, format, args...);
}
template <size_t N>
int vswprintf_s(WCHAR (&buffer)[N], const WCHAR* format, va_list args) {
  return vswprintf_s(buffer, N, format, args);
}
template <size_t N, typename... Args>
int _snwprintf_s(WCHAR (&buffer)[N], size_t count, const WCHAR* format, Args... args) {
  return _snwprintf_s(buffer, N, count, format, args...);
}

// Scanning with the same size conventions (%s a WCHAR string, %ld a 32-bit LONG). The _s form
// takes a buffer size (in characters) after each %s, %c and %[ destination.
int swscanf(const WCHAR* buffer, const WCHAR* format, ...);
int swscanf_s(const WCHAR* buffer, const WCHAR* format, ...);

// ---------------------------------------------------------------------------------------------
// Narrow MSVC names
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
errno_t strcpy_s(char* dest, size_t destSize, const char* src);
errno_t strncpy_s(char* dest, size_t destSize, const char* src, size_t count);
errno_t strcat_s(char* dest, size_t destSize, const char* src);
int sprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, ...);
int vsprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, va_list args);
int _snprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format, ...);
int _vsnprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format, va_list args);
int sscanf_s(const char* buffer, const char* format, ...);
template <size_t N>
errno_t strcpy_s(char (&dest)[N], const char* src) { return strcpy_s(dest, N, src); }
template <size_t N>
errno_t strcat_s(char (&dest)[N], const char* src) { return strcat_s(dest, N, src); }
template <size_t N, typename... Args>
int sprintf_s(char (&buffer)[N], const char* format, Args... args) {
  return sprintf_s(buffer, N, format, args...);
}
