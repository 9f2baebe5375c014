// Entry points of ocelui.
#include <windows.h>

#include "common/data/Database.h"
#include "uiplugin/entry/CTarnuUnidrvCF.h"

// Closes a detaching thread's data-file connection, and every connection when the library is
// unloaded.
extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  return Database::OnLibraryNotification(dwReason, pReserved);
}

// The class factory of the core driver's three plug-in class ids.
extern "C" DECLSPEC_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  return CTarnuUnidrvCF::GetClassObject(rclsid, riid, ppv);
}

// S_OK unless a LockServer(TRUE) is outstanding.
extern "C" DECLSPEC_EXPORT HRESULT DllCanUnloadNow() { return CTarnuUnidrvCF::CanUnloadNow(); }
