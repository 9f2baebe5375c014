// The margins of the page layout from the product data (key 23 for every side, keys 24 and 26 for
// the bottom of the sheet and tray inputs) of the data file the calling thread has open.
#pragma once

#include <windows.h>

// 0 with the four margins in micrometres; ZORU_FAILURE with the margins untouched when key 23
// cannot be read. Only layout mode 1 with layout options 1 has margins; any other gives 0.
[[nodiscard]] DWORD GetMarginsFromProductData(DWORD paperSource, DWORD layoutMode, DWORD layoutOptions, DWORD factor,
                                              float* top, float* bottom, float* left, float* right);
