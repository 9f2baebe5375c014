// Entry points of a test module: one call that logs through this module's own logger.
#include <windows.h>

#include "common/diagnostics/ZLog.h"

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) { return TRUE; }

extern "C" DECLSPEC_EXPORT void WINAPI LogTestLine(LPCWSTR text) {
  ZLogMessage(LogLevel::General, u"TestModule::LogTestLine", __LINE__, u"%s", text);
}
