// Entry points of ocelview.
#include <windows.h>

#include "presentation/AsyncUIRequests.h"
#include "common/data/Database.h"
#include "presentation/widgets/CDynamicWnd.h"

// Closes a detaching thread's data-file connection, and every connection when the library is
// unloaded; the message window's class belongs to the library's module.
extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  CDynamicWnd::OnLibraryNotification(hModule, dwReason);
  return Database::OnLibraryNotification(dwReason, pReserved);
}

// Run by the platform's asynchronous print UI for a browser request of the rendering plug-in.
extern "C" DECLSPEC_EXPORT LPCWSTR WINAPI EvtDlgAsyncUIEntryPointLaunchBrowser(LPVOID pData) {
  return AsyncUIRequests::LaunchBrowser(pData);
}
