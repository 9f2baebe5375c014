// A COM method of the plug-in object run through the libraries' one entry guard: no exception
// leaves it for the core driver; one is logged ("General exception caught." at level Exception, or
// the given text) and answered with the method's failure result, out of memory with E_OUTOFMEMORY;
// a method that answers a VOZException with its code names that line.
#pragma once

#include <windows.h>

#include "common/diagnostics/EntryGuard.h"

template <typename Body>
[[nodiscard]] HRESULT GuardedCall(LPCWSTR method, ULONG line, HRESULT onException, Body&& body,
                                  LPCWSTR exceptionText = u"General exception caught.",
                                  LPCWSTR vozExceptionText = nullptr) {
  TEntryGuard<HRESULT> entry = HresultEntry(method, line, onException);
  entry.exceptionFlags = LogLevel::Exception;
  entry.exceptionText = exceptionText;
  entry.vozExceptionText = vozExceptionText;
  return GuardedEntry(entry, body);
}
