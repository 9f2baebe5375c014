// The resource library's preview bitmaps the colour pop-ups adjust, as the tests load them.
#pragma once

#include <windows.h>

namespace colouradjusttest {

constexpr WORD Preview24 = 108;  // 131 x 108, rows padded to 396 bytes
constexpr WORD Preview8 = 110;   // 160 x 120 with a colour table

}  // namespace colouradjusttest
