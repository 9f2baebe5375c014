// The one way to refuse a call's argument or request: one line at level Error under the calling
// "Class::Method", then the thread's last error. The error is set after the line is written, since
// writing the log file goes through file calls of its own that change the last error.
#pragma once

#include <windows.h>

// Callers return what their own signature says (FALSE, E_FAIL, E_INVALIDARG, ...) after this.
void Refuse(LPCWSTR classAndMethod, ULONG line, DWORD lastError, LPCWSTR format, ...);
