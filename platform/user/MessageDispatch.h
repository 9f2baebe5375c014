// Delivery of a message to a window's procedure chain, watched by the robot's message log.
#pragma once

#include <windows.h>
#include <winuser.h>

namespace user {

LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool posted);

}  // namespace user
