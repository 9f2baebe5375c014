// A window's own scroll bars (SB_HORZ, SB_VERT): what the scroll functions do on them.
#pragma once

#include <windows.h>
#include <winuser.h>

namespace user {

// Whether the bar names a window's own bar.
bool IsWindowBar(int bar);
// As SetScrollInfo: the new position; 0 for no window.
int SetWindowBarInfo(HWND window, int bar, const SCROLLINFO& info, bool redraw);
// As GetScrollInfo: FALSE for no window, or a window without that bar that was never given one.
[[nodiscard]] BOOL GetWindowBarInfo(HWND window, int bar, SCROLLINFO* info);

}  // namespace user
