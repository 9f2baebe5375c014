// Entry points of ocelrender.
#include <windows.h>

#include "common/data/Database.h"
#include "commonrenderextn/entry/IQXGL2RenderCF.h"

// Closes a detaching thread's data-file connection, and every connection when the library is
// unloaded.
extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  return Database::OnLibraryNotification(dwReason, pReserved);
}

// The class factory of the rendering plug-in's class id.
extern "C" DECLSPEC_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  return IQXGL2RenderCF::GetClassObject(rclsid, riid, ppv);
}

// S_OK unless a LockServer(TRUE) is outstanding.
extern "C" DECLSPEC_EXPORT HRESULT DllCanUnloadNow() { return IQXGL2RenderCF::CanUnloadNow(); }
