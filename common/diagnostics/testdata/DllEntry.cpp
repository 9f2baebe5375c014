// Entry points of a test module: calls that log through this module's own logger.
#include <windows.h>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) { return TRUE; }

extern "C" DECLSPEC_EXPORT void WINAPI LogTestLine(LPCWSTR text) {
  ZLogMessage(LogLevel::General, u"TestModule::LogTestLine", __LINE__, u"%s", text);
}

// A refused call, as the module's own code refuses one: the line is written, then the last error set.
extern "C" DECLSPEC_EXPORT void WINAPI RefuseTestCall(LPCWSTR text) {
  Refuse(u"TestModule::RefuseTestCall", __LINE__, ERROR_INVALID_DATA, u"%s", text);
}
