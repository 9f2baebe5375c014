// The six hatch styles as 16 x 16 one-bit patterns, and the levels two-colour pattern brushes are
// brought to.
#pragma once

#include <windows.h>

struct HatchPatterns {
  static constexpr ULONG kCount = 6;  // HS_HORIZONTAL .. HS_DIAGCROSS
  static constexpr LONG kSize = 16;
  static constexpr LONG kRowBytes = 2;

  // 32 bytes, rows top to bottom, the most significant bit leftmost; null for another index.
  static const BYTE* Rows(ULONG hatch);
  // A colour (0x00BBGGRR) with each channel taken to the nearest of 0, 84, 180, 210 and 255 (the
  // lower one when half-way).
  static DWORD Quantize(DWORD colour);
};
