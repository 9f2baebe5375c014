// Refusing a call: log, then set the last error.
#include "common/diagnostics/Refuse.h"

#include <cstdarg>

#include "common/diagnostics/ZLog.h"

void Refuse(LPCWSTR classAndMethod, ULONG line, DWORD lastError, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  ZLogMessageV(LogLevel::Error, classAndMethod, line, format, args);
  va_end(args);
  SetLastError(lastError);
}
