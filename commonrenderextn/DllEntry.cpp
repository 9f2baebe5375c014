// Entry points of ocelrender.
#include <windows.h>

#include "common/data/Database.h"

// Closes a detaching thread's data-file connection, and every connection when the library is
// unloaded.
extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  return Database::OnLibraryNotification(dwReason, pReserved);
}
