// Bounded string functions of the platform. Results: S_OK; STRSAFE_E_INSUFFICIENT_BUFFER when the
// text did not fit (the destination then holds as much as fits, always terminated);
// STRSAFE_E_INVALID_PARAMETER for a capacity of 0 or above STRSAFE_MAX_CCH (nothing written).
// Cch counts characters, Cb bytes.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Self-contained, as the platform's own: the result type and codes it needs, the same as
// windef.h and winerror.h declare them.
using HRESULT = int32_t;
#ifndef S_OK
#define S_OK static_cast<HRESULT>(0L)
#endif
#ifndef SUCCEEDED
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#endif
#ifndef FAILED
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#endif
#define STRSAFE_E_INSUFFICIENT_BUFFER static_cast<HRESULT>(0x8007007AL)
#define STRSAFE_E_INVALID_PARAMETER static_cast<HRESULT>(0x80070057L)
#define STRSAFE_E_END_OF_FILE static_cast<HRESULT>(0x80070026L)

#define STRSAFE_MAX_CCH 2147483647
#define STRSAFE_MAX_LENGTH (STRSAFE_MAX_CCH - 1)

extern "C" {

HRESULT StringCchCopyW(char16_t* pszDest, size_t cchDest, const char16_t* pszSrc);
HRESULT StringCchCopyA(char* pszDest, size_t cchDest, const char* pszSrc);
HRESULT StringCchCopyNW(char16_t* pszDest, size_t cchDest, const char16_t* pszSrc, size_t cchToCopy);
HRESULT StringCchCopyNA(char* pszDest, size_t cchDest, const char* pszSrc, size_t cchToCopy);
HRESULT StringCchCatW(char16_t* pszDest, size_t cchDest, const char16_t* pszSrc);
HRESULT StringCchCatA(char* pszDest, size_t cchDest, const char* pszSrc);
HRESULT StringCchCatNW(char16_t* pszDest, size_t cchDest, const char16_t* pszSrc, size_t cchToAppend);
// Length without terminator into *pcchLength (may be null); STRSAFE_E_INVALID_PARAMETER when
// the string is null or not terminated within cchMax characters.
HRESULT StringCchLengthW(const char16_t* psz, size_t cchMax, size_t* pcchLength);
HRESULT StringCchLengthA(const char* psz, size_t cchMax, size_t* pcchLength);
HRESULT StringCbLengthW(const char16_t* psz, size_t cbMax, size_t* pcbLength);
HRESULT StringCbCopyW(char16_t* pszDest, size_t cbDest, const char16_t* pszSrc);
HRESULT StringCbCatW(char16_t* pszDest, size_t cbDest, const char16_t* pszSrc);
HRESULT StringCchPrintfW(char16_t* pszDest, size_t cchDest, const char16_t* pszFormat, ...);
HRESULT StringCchVPrintfW(char16_t* pszDest, size_t cchDest, const char16_t* pszFormat, va_list argList);
HRESULT StringCchPrintfA(char* pszDest, size_t cchDest, const char* pszFormat, ...);
HRESULT StringCchVPrintfA(char* pszDest, size_t cchDest, const char* pszFormat, va_list argList);
HRESULT StringCbPrintfW(char16_t* pszDest, size_t cbDest, const char16_t* pszFormat, ...);

}  // extern "C"

// The generic names of a Unicode build.
#define StringCchCopy StringCchCopyW
#define StringCchCopyN StringCchCopyNW
#define StringCchCat StringCchCatW
#define StringCchCatN StringCchCatNW
#define StringCchLength StringCchLengthW
#define StringCbLength StringCbLengthW
#define StringCbCopy StringCbCopyW
#define StringCbCat StringCbCatW
#define StringCchPrintf StringCchPrintfW
#define StringCchVPrintf StringCchVPrintfW
#define StringCbPrintf StringCbPrintfW
