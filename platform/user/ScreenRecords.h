// What the screen records as it happens, for standin/Screen.h.
#pragma once

#include <windows.h>

namespace user {

// Every InvalidateRect call is counted, on a window or not.
void RecordInvalidation(HWND window, bool erase);

}  // namespace user
