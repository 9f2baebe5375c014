// The one place where a failure idiom of the libraries' inside meets the caller outside: an
// exported entry point (DllMain, DllGetClassObject, an exported function, a COM method the platform
// calls) runs its body through GuardedEntry, and no exception leaves it.
//
// Inside the libraries a failure is a false result (or a null or empty thing made) after one
// Refuse or ZLog failure line; out of memory is not caught there but propagates as std::bad_alloc,
// the owners of common/ownership freeing what was held on the way. Here it is logged once with the
// entry's exception line and answered with the entry's out-of-memory value (E_OUTOFMEMORY for an
// HRESULT) and the last error ERROR_NOT_ENOUGH_MEMORY (a VOZException of E_OUTOFMEMORY counts as
// out of memory); any other exception gets the same line and the entry's failure value.
//
// Inside the libraries the only other place that catches is CaughtAs (CaughtAs.h), built on this
// guard, for the methods whose own contract fixes an exception line and answer.
#pragma once

#include <windows.h>

#include <new>
#include <type_traits>

#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"

template <typename Result>
struct TEntryGuard {
  LPCWSTR method;
  ULONG line;
  Result onException;
  Result onOutOfMemory;
  DWORD lastErrorOnException = 0;  // 0: the thread's last error is left alone
  LONG enteringFlags = 0;          // 0: no "Entering" and "Exiting" lines (the body writes its own)
  LONG exitingFlags = 0;
  LONG exceptionFlags = LogLevel::Exception | LogCategory::UndrvEntry;
  LPCWSTR exceptionText = u"General exception caught";
  // Not null: a VOZException other than out of memory gets this line instead of the exception line and
  // is answered with its own code (an HRESULT or status entry) or the failure value (any other).
  LPCWSTR vozExceptionText = nullptr;
  LPCSTR exceptionDetail = nullptr;  // the exception line's one %S argument, when it has one
  // True: out of memory is not caught here but runs on to the caller (CaughtAs).
  bool outOfMemoryPasses = false;
};

// An entry answering an HRESULT: out of memory is E_OUTOFMEMORY.
inline TEntryGuard<HRESULT> HresultEntry(LPCWSTR method, ULONG line, HRESULT onException) {
  return TEntryGuard<HRESULT>{method, line, onException, E_OUTOFMEMORY};
}

// An entry answering a BOOL (or a value standing for failure): the same value for both, the last
// error telling out of memory apart.
template <typename Result>
TEntryGuard<Result> FailureEntry(LPCWSTR method, ULONG line, Result onFailure) {
  return TEntryGuard<Result>{method, line, onFailure, onFailure};
}

template <typename Result, typename Body>
Result GuardedEntry(const TEntryGuard<Result>& entry, Body&& body) {
  DWORD lastError = entry.lastErrorOnException;
  Result answer = entry.onException;
  try {
    if (entry.enteringFlags != 0) ZLogMessage(entry.enteringFlags, entry.method, entry.line, u"Entering");
    Result result = body();
    if (entry.exitingFlags != 0) ZLogMessage(entry.exitingFlags, entry.method, entry.line, u"Exiting");
    return result;
  } catch (const std::bad_alloc&) {
    if (entry.outOfMemoryPasses) throw;
    lastError = ERROR_NOT_ENOUGH_MEMORY;
    answer = entry.onOutOfMemory;
  } catch (const VOZException& exception) {
    if (exception.Code() == E_OUTOFMEMORY) {
      if (entry.outOfMemoryPasses) throw;
      lastError = ERROR_NOT_ENOUGH_MEMORY;
      answer = entry.onOutOfMemory;
    } else if (entry.vozExceptionText != nullptr) {
      ZLogMessage(entry.exceptionFlags, entry.method, entry.line, entry.vozExceptionText);
      if constexpr (std::is_integral_v<Result> && !std::is_same_v<Result, bool>) {
        return static_cast<Result>(exception.Code());
      } else {
        return entry.onException;
      }
    }
  } catch (...) {
  }
  ZLogMessage(entry.exceptionFlags, entry.method, entry.line, entry.exceptionText, entry.exceptionDetail);
  // After the line: writing the log goes through file calls that change the last error.
  if (lastError != 0) SetLastError(lastError);
  return answer;
}
