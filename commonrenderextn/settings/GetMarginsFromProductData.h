// The margins of an input source from the product data of the data file the calling thread has
// open: key 23 for every side, and for the sheet (258) and tray (259) inputs a second value from
// key 24 or 26.
#pragma once

#include <windows.h>

constexpr size_t PRODUCT_DATA_MARGIN_COUNT = 4;

// 0 and the four margins in micrometres, or ZORU_FAILURE when key 23 cannot be read. The three
// middle arguments are not used; callers pass 1.
[[nodiscard]] DWORD GetMarginsFromProductData(LONG inputSourceOption, int unused1, int unused2, int unused3,
                                              double margins[PRODUCT_DATA_MARGIN_COUNT]);
