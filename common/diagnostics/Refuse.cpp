// Refusing a call: log, then set the last error.
#include "common/diagnostics/Refuse.h"

#include <cstdarg>

#include "common/diagnostics/CZLogger.h"
#include "common/diagnostics/ZLog.h"

void Refuse(LPCWSTR classAndMethod, ULONG line, DWORD lastError, LPCWSTR format, ...) {
  try {
    if (CZLogger* logger = CZLogger::GetInstance()) {
      va_list args;
      va_start(args, format);
      logger->Print(LogLevel::Error, classAndMethod, line, format, args);
      va_end(args);
    }
  } catch (...) {
    // Logging never disturbs the caller.
  }
  SetLastError(lastError);
}
