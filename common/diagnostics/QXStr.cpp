// Bounded string routines that log their own failures.
#include "common/diagnostics/QXStr.h"

#include <strsafe.h>

#include <type_traits>

#include "common/diagnostics/ZLog.h"

namespace {

// A bounded operation on checked buffers; its failure is logged with failureText under where.
template <class Operation>
HRESULT Bounded(LPCWSTR where, LPCWSTR failureText, const void* destination, const void* source, Operation operation) {
  // A null buffer gives two lines: CheckBuffers logs which one is null, then failureText is logged
  // with E_INVALIDARG. The operation runs only on two non-null pointers.
  HRESULT result = QXStr::CheckBuffers(destination, source);
  if (SUCCEEDED(result)) result = operation();
  if (FAILED(result)) ZLogHRESULT(LogLevel::Error, where, __LINE__, failureText, result);
  return result;
}

// An empty text in a destination that a failed check left untouched.
template <class Char>
void TerminateIfUsable(Char* destination, size_t capacity) {
  // A capacity of 0 has no unit to write, and one above STRSAFE_MAX_CCH is refused by the strsafe
  // calls as well, so neither is trusted for a write.
  if (destination && capacity > 0 && capacity <= STRSAFE_MAX_CCH) destination[0] = 0;
}

// -1, 0 or 1 by code unit, compared unsigned.
template <class Char>
int CompareUnits(const Char* first, const Char* second) {
  using Unit = std::make_unsigned_t<Char>;
  // Both texts must be terminated. A shorter text ends the loop by its 0: "ab" against "abc"
  // compares 0 with 'c' and gives -1.
  for (;; ++first, ++second) {
    // Without the unsigned type a char of 0xE9 would be -23 where char is signed and sort before
    // 'e'; here it is 233 and sorts after it.
    const Unit left = static_cast<Unit>(*first);
    const Unit right = static_cast<Unit>(*second);
    if (left != right) return left < right ? -1 : 1;
    if (left == 0) return 0;
  }
}

}  // namespace

HRESULT QXStr::CheckBuffers(const void* first, const void* second) {
  if (first && second) return S_OK;
  LPCWSTR text = !first && !second ? u"Both strings are NULL" : !first ? u"string1 is NULL" : u"string2 is NULL";
  ZLogMessage(LogLevel::Error, u"QXStr::CheckBuffers", __LINE__, text);
  return E_INVALIDARG;
}

// A null source stops in CheckBuffers before StringCchCopyW could terminate anything, so the
// destination is emptied first. A text that is too long is cut to capacity - 1 units, terminated
// and answered with STRSAFE_E_INSUFFICIENT_BUFFER.
HRESULT QXStr::QXWcsCpy(LPWSTR destination, size_t capacity, LPCWSTR source) {
  if (!source) TerminateIfUsable(destination, capacity);
  return Bounded(u"QXStr::QXWcsCpy", u"StringCchCopyW failed", destination, source,
                 [&] { return StringCchCopyW(destination, capacity, source); });
}

HRESULT QXStr::QXStrCpy(LPSTR destination, size_t capacity, LPCSTR source) {
  if (!source) TerminateIfUsable(destination, capacity);
  return Bounded(u"QXStr::QXStrCpy", u"StringCchCopyA failed", destination, source,
                 [&] { return StringCchCopyA(destination, capacity, source); });
}

// The capacity is that of the whole buffer, not of the room left. A null source leaves the
// destination's text as it was, so nothing is emptied here.
HRESULT QXStr::QXStrCat(LPSTR destination, size_t capacity, LPCSTR source) {
  return Bounded(u"QXStr::QXStrCat", u"StringCchCatA failed", destination, source,
                 [&] { return StringCchCatA(destination, capacity, source); });
}

HRESULT QXStr::QXWcsCat(LPWSTR destination, size_t capacity, LPCWSTR source) {
  return Bounded(u"QXStr::QXWcsCat", u"StringCchCatW failed", destination, source,
                 [&] { return StringCchCatW(destination, capacity, source); });
}

// count limits the units taken from source, capacity the whole result: "ab" plus "123456" with
// count 2 gives "ab12".
HRESULT QXStr::QXWcsNCat(LPWSTR destination, size_t capacity, LPCWSTR source, size_t count) {
  return Bounded(u"QXStr::QXWcsNCat", u"StringCchCatNW failed", destination, source,
                 [&] { return StringCchCatNW(destination, capacity, source, count); });
}

HRESULT QXStr::QXWcsNCpy(LPWSTR destination, size_t capacity, LPCWSTR source, size_t count) {
  if (!source) TerminateIfUsable(destination, capacity);
  return Bounded(u"QXStr::QXWcsNCpy", u"StringCchCopyNW failed", destination, source,
                 [&] { return StringCchCopyNW(destination, capacity, source, count); });
}

// maximum includes the terminator: "four" needs at least 5. On each failure a non-null length is
// set to 0, so no old value is left in it.
HRESULT QXStr::QXWcsLen(LPCWSTR text, size_t maximum, size_t* length) {
  if (!text || !length) {
    LPCWSTR problem = !text && !length ? u"cchLength and Destination String are NULL"
                      : !text          ? u"Destination String is NULL"
                                       : u"cchLength is NULL";
    ZLogMessage(LogLevel::Error, u"QXStr::QXWcsLen", __LINE__, problem);
    if (length) *length = 0;
    return E_INVALIDARG;
  }
  const HRESULT result = StringCchLengthW(text, maximum, length);
  if (FAILED(result)) {
    *length = 0;
    ZLogHRESULT(LogLevel::Error, u"QXStr::QXWcsLen", __LINE__, u"StringCchLength failed", result);
  }
  return result;
}

int QXStr::QXWcsToMbs(LPCWSTR text, char** out, UINT codePage) {
  if (!out) return 0;
  *out = nullptr;
  if (!text) return 0;
  // The length -1 makes the call count the terminator, so needed is at least 1 on success, even
  // for an empty text.
  const int needed = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return 0;
  // The nothrow form turns a failed allocation into the answer 0 instead of an exception. The
  // buffer is zeroed and one char longer than needed.
  char* converted = new (std::nothrow) char[static_cast<size_t>(needed) + 1]();
  if (!converted) return 0;
  if (WideCharToMultiByte(codePage, 0, text, -1, converted, needed + 1, nullptr, nullptr) <= 0) {
    delete[] converted;
    return 0;
  }
  *out = converted;
  return 1;
}

// With a null argument the answer is E_INVALIDARG, a negative number, so it differs from the -1, 0
// and 1 of a real comparison.
int QXStr::QXStrCmp(LPCSTR first, LPCSTR second) {
  const HRESULT checked = CheckBuffers(first, second);
  return FAILED(checked) ? checked : CompareUnits(first, second);
}

int QXStr::QXWcsCmp(LPCWSTR first, LPCWSTR second) {
  const HRESULT checked = CheckBuffers(first, second);
  return FAILED(checked) ? checked : CompareUnits(first, second);
}

// Unlike QXStrCmp, only the sign of the answer has a meaning: _stricmp does not promise -1 or 1.
int QXStr::QXStrICmp(LPCSTR first, LPCSTR second) {
  const HRESULT checked = CheckBuffers(first, second);
  return FAILED(checked) ? checked : _stricmp(first, second);
}

int QXStr::QXWcsICmp(LPCWSTR first, LPCWSTR second) {
  const HRESULT checked = CheckBuffers(first, second);
  return FAILED(checked) ? checked : _wcsicmp(first, second);
}
