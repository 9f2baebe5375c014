// Converts rows of one raster format to another, applying the job's colour matching on the way.
// Values in between are 0x00BBGGRR (red in the low byte).
#pragma once

#include <windows.h>

class CColorMatcher;
struct _XLATEOBJ;

struct _TPixelConverter {
  BYTE bInput = 0;
  BYTE bOutput = 0;
  CColorMatcher* pColorMatcher = nullptr;  // may be null: no colour matching
  const DWORD* pPalette = nullptr;         // indexed inputs
  ULONG cPalette = 0;                      // entries at pPalette; indexes beyond it read as black
  _XLATEOBJ* pxlo = nullptr;               // 16- and 32-bit inputs

  LONG OutputBitsPerPixel() const;
  // Converts width pixels from the input planes into out; the planes and out must not overlap.
  void ConvertRow(BYTE* const* planes, LONG width, BYTE* out) const;
  // One pixel's value before colour matching (x counts pixels from the planes' first byte).
  DWORD ReadPixel(BYTE* const* planes, LONG x) const;
  // Colour matching of one value.
  DWORD Match(DWORD value) const;
};
