// A palette of the engine: how pixel values map to colours. Colours are 0x00BBGGRR (red in the low
// byte) throughout; indexed entries are stored that way too.
#pragma once

#include <vector>

#include "winddi.h"

class EnginePalette {
 public:
  EnginePalette() = default;
  EnginePalette(ULONG iMode, ULONG cColors, const ULONG* pulColors, FLONG flRed, FLONG flGreen, FLONG flBlue);

  static EnginePalette* FromHandle(HPALETTE hpal);
  static HPALETTE Create(const EnginePalette& palette);
  static bool Delete(HPALETTE hpal);
  // The palette a surface of a format has when nothing else says: black and white for 1 bit, grey
  // ramps for 4 and 8 bits, 5-5-5 for 16 bits, B-G-R memory order for 24 and 32 bits.
  static EnginePalette DefaultFor(ULONG iBitmapFormat);

  ULONG Mode() const { return m_mode; }
  const std::vector<ULONG>& Colors() const { return m_colors; }
  const ULONG* Masks() const { return m_masks; }
  ULONG ToRgb(ULONG value) const;
  ULONG FromRgb(ULONG rgb) const;
  bool SameAs(const EnginePalette& other) const;

 private:
  ULONG m_mode = PAL_BGR;
  std::vector<ULONG> m_colors;
  ULONG m_masks[3] = {0, 0, 0};
};
