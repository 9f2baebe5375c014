// The CRT's wide-string functions over char16_t (UTF-16) and the MSVC names of the narrow ones.
// The host library's wide functions work on wchar_t (32 bits); these overloads take char16_t.
// Formatting follows the platform's conventions: in a wide format %s is a char16_t string and %S a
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
#include <cstdint>
#include <cwctype>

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
size_t wcslen(const char16_t* s);
size_t wcsnlen(const char16_t* s, size_t maxCount);
int wcscmp(const char16_t* a, const char16_t* b);
int wcsncmp(const char16_t* a, const char16_t* b, size_t count);
int _wcsicmp(const char16_t* a, const char16_t* b);
int _wcsnicmp(const char16_t* a, const char16_t* b, size_t count);
const char16_t* wcschr(const char16_t* s, char16_t c);
char16_t* wcschr(char16_t* s, char16_t c);
const char16_t* wcsrchr(const char16_t* s, char16_t c);
char16_t* wcsrchr(char16_t* s, char16_t c);
const char16_t* wcsstr(const char16_t* s, const char16_t* find);
char16_t* wcsstr(char16_t* s, const char16_t* find);
size_t wcsspn(const char16_t* s, const char16_t* accept);
size_t wcscspn(const char16_t* s, const char16_t* reject);

// ---------------------------------------------------------------------------------------------
// Bounded copies. Results: 0; EINVAL (null pointer, size 0, destination not terminated);
// ERANGE (too small: destination emptied); STRUNCATE (count _TRUNCATE and the text was cut).
errno_t wcscpy_s(char16_t* dest, size_t destSize, const char16_t* src);
errno_t wcsncpy_s(char16_t* dest, size_t destSize, const char16_t* src, size_t count);
errno_t wcscat_s(char16_t* dest, size_t destSize, const char16_t* src);
errno_t wcsncat_s(char16_t* dest, size_t destSize, const char16_t* src, size_t count);
errno_t _wcsupr_s(char16_t* str, size_t size);
errno_t _wcslwr_s(char16_t* str, size_t size);
template <size_t N>
errno_t wcscpy_s(char16_t (&dest)[N], const char16_t* src) {
  return wcscpy_s(dest, N, src);
}
template <size_t N>
errno_t wcsncpy_s(char16_t (&dest)[N], const char16_t* src, size_t count) {
  return wcsncpy_s(dest, N, src, count);
}
template <size_t N>
errno_t wcscat_s(char16_t (&dest)[N], const char16_t* src) {
  return wcscat_s(dest, N, src);
}
template <size_t N>
errno_t _wcsupr_s(char16_t (&str)[N]) {
  return _wcsupr_s(str, N);
}
template <size_t N>
errno_t _wcslwr_s(char16_t (&str)[N]) {
  return _wcslwr_s(str, N);
}

// ---------------------------------------------------------------------------------------------
// Character case (Unicode simple case mapping)
char16_t towupper(char16_t c);
char16_t towlower(char16_t c);
int iswspace(char16_t c);
int iswdigit(char16_t c);
int iswalpha(char16_t c);
int iswalnum(char16_t c);
int iswxdigit(char16_t c);

// ---------------------------------------------------------------------------------------------
// Numbers. int32_t/uint32_t are 32 bits, as the platform's long.
int _wtoi(const char16_t* s);
int32_t _wtol(const char16_t* s);
int64_t _wtoi64(const char16_t* s);
double _wtof(const char16_t* s);
int32_t wcstol(const char16_t* s, char16_t** end, int base);
uint32_t wcstoul(const char16_t* s, char16_t** end, int base);
int64_t _wcstoi64(const char16_t* s, char16_t** end, int base);
uint64_t _wcstoui64(const char16_t* s, char16_t** end, int base);
double wcstod(const char16_t* s, char16_t** end);
// Integer to text (radix 2..36); EINVAL for bad arguments, ERANGE when the buffer is too small
// (then emptied).
errno_t _itow_s(int value, char16_t* buffer, size_t size, int radix);
errno_t _ltow_s(int32_t value, char16_t* buffer, size_t size, int radix);
errno_t _ultow_s(uint32_t value, char16_t* buffer, size_t size, int radix);
errno_t _i64tow_s(int64_t value, char16_t* buffer, size_t size, int radix);
errno_t _ui64tow_s(uint64_t value, char16_t* buffer, size_t size, int radix);
template <size_t N>
errno_t _itow_s(int value, char16_t (&buffer)[N], int radix) {
  return _itow_s(value, buffer, N, radix);
}

// Splits "C:\dir\name.ext"; any output may be null with size 0.
errno_t _wsplitpath_s(const char16_t* path, char16_t* drive, size_t driveSize, char16_t* dir, size_t dirSize,
                      char16_t* fname, size_t fnameSize, char16_t* ext, size_t extSize);
template <size_t D, size_t R, size_t F, size_t E>
errno_t _wsplitpath_s(const char16_t* path, char16_t (&drive)[D], char16_t (&dir)[R], char16_t (&fname)[F],
                      char16_t (&ext)[E]) {
  return _wsplitpath_s(path, drive, D, dir, R, fname, F, ext, E);
}

// ---------------------------------------------------------------------------------------------
// Formatting. swprintf_s/vswprintf_s: the length written, or -1 with an empty buffer when the
// text does not fit. _snwprintf_s/_vsnwprintf_s: at most count characters (_TRUNCATE: as many as
// fit); -1 when the text was cut. swprintf/_snwprintf: the full-length protocol of C (snprintf).
int swprintf_s(char16_t* buffer, size_t sizeOfBuffer, const char16_t* format, ...);
int vswprintf_s(char16_t* buffer, size_t sizeOfBuffer, const char16_t* format, va_list args);
int _snwprintf_s(char16_t* buffer, size_t sizeOfBuffer, size_t count, const char16_t* format, ...);
int _vsnwprintf_s(char16_t* buffer, size_t sizeOfBuffer, size_t count, const char16_t* format, va_list args);
int _snwprintf(char16_t* buffer, size_t count, const char16_t* format, ...);
int _vsnwprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args);
int swprintf(char16_t* buffer, size_t count, const char16_t* format, ...);
int _scwprintf(const char16_t* format, ...);
int _vscwprintf(const char16_t* format, va_list args);
template <size_t N, typename... Args>
int swprintf_s(char16_t (&buffer)[N], const char16_t* format, Args... args) {
  return swprintf_s(buffer, N, format, args...);
}
template <size_t N>
int vswprintf_s(char16_t (&buffer)[N], const char16_t* format, va_list args) {
  return vswprintf_s(buffer, N, format, args);
}
template <size_t N, typename... Args>
int _snwprintf_s(char16_t (&buffer)[N], size_t count, const char16_t* format, Args... args) {
  return _snwprintf_s(buffer, N, count, format, args...);
}

// Scanning with the same size conventions (%s a char16_t string, %ld a 32-bit int32_t). The _s form
// takes a buffer size (in characters) after each %s, %c and %[ destination.
int swscanf(const char16_t* buffer, const char16_t* format, ...);
int swscanf_s(const char16_t* buffer, const char16_t* format, ...);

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
errno_t strcpy_s(char (&dest)[N], const char* src) {
  return strcpy_s(dest, N, src);
}
template <size_t N>
errno_t strcat_s(char (&dest)[N], const char* src) {
  return strcat_s(dest, N, src);
}
template <size_t N, typename... Args>
int sprintf_s(char (&buffer)[N], const char* format, Args... args) {
  return sprintf_s(buffer, N, format, args...);
}
