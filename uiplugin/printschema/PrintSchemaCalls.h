// How the PrintSchema handlers end an operation: a failure is logged once under the operation's
// name, and operations that must not throw turn an exception into their result.
#pragma once

#include <windows.h>

#include <string>

#include "oleauto.h"

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"

namespace PrintSchemaCalls {

[[nodiscard]] inline HRESULT Logged(LPCWSTR method, ULONG line, HRESULT result) {
  if (FAILED(result)) ZLogHRESULT(LogLevel::Error, method, line, u"", result);
  return result;
}

// "Not found" of the lookups that report it: logged as a warning.
[[nodiscard]] inline HRESULT NotFound(LPCWSTR method, ULONG line) {
  const HRESULT notFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  ZLogHRESULT(LogLevel::Warning, method, line, u"", notFound);
  return notFound;
}

// A feature lookup's answer as whether there is one to replace: S_OK there, S_FALSE not there, and
// the lookup's own failure (out of memory, say), which is no absent feature.
[[nodiscard]] inline HRESULT Presence(HRESULT lookup) {
  if (lookup == S_OK || (FAILED(lookup) && lookup != HRESULT_FROM_WIN32(ERROR_NOT_FOUND))) return lookup;
  return S_FALSE;
}

// The exception answer of a PrintSchema call: logged, and E_FAIL or a VOZException's own code.
template <typename Operation>
[[nodiscard]] HRESULT Guarded(LPCWSTR method, ULONG line, Operation operation) {
  return CaughtAsVoz(method, line, LogLevel::Exception, u"VOZException caught", u"General Exception caught", E_FAIL,
                     operation);
}

// A missing text is null; an empty one is present with no characters.
inline bool Present(BSTR text) { return text != nullptr; }
inline bool Empty(BSTR text) { return text != nullptr && SysStringLen(text) == 0; }

// Leading blanks, an optional sign, then digits up to the first other character; no digits give 0.
// Values beyond 32 bits stop at the nearest limit.
inline LONG DecimalValue(const std::u16string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  long long value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    if (value <= 0x80000000LL) value = value * 10 + (text[at] - u'0');
  }
  if (negative) value = -value;
  if (value > 0x7FFFFFFFLL) return 0x7FFFFFFF;
  if (value < -0x80000000LL) return static_cast<LONG>(-0x80000000LL);
  return static_cast<LONG>(value);
}

// A variant that borrows the string: never cleared.
inline VARIANT BorrowedText(BSTR text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = text;
  return value;
}

}  // namespace PrintSchemaCalls
