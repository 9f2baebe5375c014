// Entry point of ocelres, a library that holds resources only.
#include <windows.h>

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) { return TRUE; }
