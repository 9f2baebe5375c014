// An entry point's body between its "Entering" and "Exiting" lines: no exception leaves it; one is
// logged ("General exception caught") and answered with the entry point's value for it.
#pragma once

#include <windows.h>

#include "common/diagnostics/ZLog.h"

constexpr LONG FILTER_ENTRY_LINE = LogLevel::Verbose | LogCategory::UndrvEntry;
constexpr LONG FILTER_TIMED_ENTRY_LINE = FILTER_ENTRY_LINE | LogCategory::Performance;

template <typename Result>
struct TEntryGuard {
  LPCWSTR method;
  LONG enteringFlags;
  LONG exitingFlags;
  Result onException;
  DWORD lastErrorOnException;  // 0: the thread's last error is left alone
};

template <typename Result, typename Body>
Result GuardedEntry(const TEntryGuard<Result>& entry, Body&& body) {
  try {
    ZLogMessage(entry.enteringFlags, entry.method, __LINE__, u"Entering");
    const Result result = body();
    ZLogMessage(entry.exitingFlags, entry.method, __LINE__, u"Exiting");
    return result;
  } catch (...) {
    ZLogMessage(LogLevel::Exception | LogCategory::UndrvEntry, entry.method, __LINE__, u"General exception caught");
    if (entry.lastErrorOnException != 0) SetLastError(entry.lastErrorOnException);
    return entry.onException;
  }
}
