/*
 * Returns the constant 1, needing only the platform header for DWORD.
 */
#include <windows.h>

DWORD KernelVersion() { return 1; }
