// A window's own scroll bars (SB_HORZ, SB_VERT): what the scroll functions do on them; and the
// drawing of a bar, which scroll bar controls and a window's own bars share.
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

// Where a bar's parts lie along its length: the arrows are squares of its thickness, the thumb is
// as long against the shaft as the page is against the range, and placed by the position.
struct BarGeometry {
  int length;
  int arrow;
  int thumbStart;
  int thumbSize;
};
BarGeometry MeasureBar(int length, int thickness, int minimum, int maximum, UINT page, int position);
// The bar's shaft (in the brush), its two arrows and its thumb, in the area.
void DrawBar(HDC dc, const RECT& area, bool vertical, const BarGeometry& geometry, HBRUSH shaft);
// A window's own vertical bar, where the window set it and shows it (WS_VSCROLL): at the right
// edge of the window, drawn on the DC of the whole window. Nothing for a window without one.
void DrawWindowVerticalBar(HWND window, HDC dc);

}  // namespace user
