// A source stretched (or mirrored) from a source rectangle onto a destination rectangle, with the
// stretch modes of the platform: COLORONCOLOR keeps the source pixel under each destination centre;
// BLACKONWHITE and WHITEONBLACK AND or OR together every source pixel that falls on a destination
// pixel (so thin black or white lines survive a shrink); HALFTONE averages them (through pixman's
// box filter). An optional transparent colour (a raw source value) reads as nothing.
#pragma once

#include <memory>

#include "EnginePalette.h"
#include "PixelSampler.h"
#include "winddi.h"

class StretchSampler : public PixelSampler {
 public:
  // dst is ordered; src may be reversed (mirroring) in either direction.
  StretchSampler(SURFOBJ* pso, XLATEOBJ* pxlo, const RECTL& src, const RECTL& dst, ULONG iMode,
                 const EnginePalette& destinationPalette);
  void SetTransparent(ULONG rawValue) {
    m_transparent = rawValue;
    m_hasTransparent = true;
  }
  bool At(LONG x, LONG y, ULONG* value) const override;

 private:
  // The source pixels [first, last) of a destination column or row.
  void Range(LONG d, LONG dstStart, LONG dstLength, LONG srcStart, LONG srcEnd, LONG* first, LONG* last) const;
  bool Read(LONG sx, LONG sy, ULONG* value) const;
  void PrepareHalftone(const EnginePalette& destinationPalette);

  SurfacePixels m_pixels;
  ColorTranslation m_translate;
  RECTL m_src;
  RECTL m_dst;
  ULONG m_mode;
  bool m_hasTransparent = false;
  ULONG m_transparent = 0;
  std::unique_ptr<BufferSampler> m_halftone;
};
