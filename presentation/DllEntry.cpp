// Entry points of ocelview.
#include <windows.h>

#include "presentation/AsyncUIRequests.h"
#include "common/data/Database.h"

// Closes a detaching thread's data-file connection, and every connection when the library is
// unloaded.
extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  return Database::OnLibraryNotification(dwReason, pReserved);
}

// Run by the platform's asynchronous print UI for a browser request of the rendering plug-in.
extern "C" DECLSPEC_EXPORT LPCWSTR WINAPI EvtDlgAsyncUIEntryPointLaunchBrowser(LPVOID pData) {
  return AsyncUIRequests::LaunchBrowser(pData);
}
