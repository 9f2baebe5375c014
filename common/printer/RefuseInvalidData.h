// The answer to a missing argument: the thread's last error ERROR_INVALID_DATA, one log line at
// level Error, and FALSE.
#pragma once

#include "common/diagnostics/ZLog.h"

inline BOOL RefuseInvalidData(LPCWSTR classAndMethod, ULONG line, LPCWSTR message) {
  SetLastError(ERROR_INVALID_DATA);
  ZLogMessage(LogLevel::Error, classAndMethod, line, message);
  return FALSE;
}
