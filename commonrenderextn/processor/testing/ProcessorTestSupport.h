// Test support, included only by test programs: the GDIINFO the core driver fills for a letter page
// at 300 dpi in 24-bit colour before it enables a PDEV.
#pragma once

#include <winddi.h>

namespace processortest {

inline GDIINFO LetterGdiInfo() {
  GDIINFO info{};
  info.ulLogPixelsX = info.ulLogPixelsY = 300;
  info.ulHorzRes = info.szlPhysSize.cx = 2550;
  info.ulVertRes = info.szlPhysSize.cy = 3300;
  info.ulNumColors = 256;
  info.cBitsPixel = 24;
  return info;
}

}  // namespace processortest
