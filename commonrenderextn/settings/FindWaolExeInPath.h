// Where an online-service client's program name ("waol.exe") occurs in an application path.
#pragma once

#include <windows.h>

// The position where the name begins, compared without regard to case, or -1. After a mismatch
// the scan restarts with the next character of the path: the mismatching character is not tried
// as the name's first letter again.
int FindWaolExeInPath(LPCWSTR path);
