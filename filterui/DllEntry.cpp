// Entry points of ocelfilter.
#include <windows.h>

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  return TRUE;
}
