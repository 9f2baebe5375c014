// An entry point's body run so that no exception leaves the plug-in for the core driver: one is
// logged ("General exception caught.") and the entry point's failure result returned.
#pragma once

#include <windows.h>

#include "common/diagnostics/ZLog.h"

template <typename Body>
HRESULT GuardedCall(LPCWSTR method, ULONG line, HRESULT onException, Body&& body) {
  try {
    return body();
  } catch (...) {
    ZLogMessage(LogLevel::Exception, method, line, u"General exception caught.");
    return onException;
  }
}
