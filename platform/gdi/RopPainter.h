// Writes pixels of a target surface with a ROP4 from a brush, a source and a mask (each read
// through a sampler, each optional). Solid copies of 8-, 16- and 32-bit pixels go through pixman's
// rectangle fill; everything else is combined here bit by bit in the target's own pixel values.
#pragma once

#include "ClipRegion.h"
#include "PixelSampler.h"
#include "SurfacePixels.h"
#include "winddi.h"

class RopPainter {
 public:
  RopPainter(SURFOBJ* target, ROP4 rop4);

  void SetBrush(const BrushSampler* brush) { m_brush = brush; }
  void SetSource(const PixelSampler* source) { m_source = source; }
  void SetMask(const PixelSampler* mask) { m_mask = mask; }
  bool IsDrawable() const { return m_pixels.IsDrawable(); }
  bool NeedsSource() const;
  bool NeedsBrush() const;

  // Paints [x0, x1) of row y (cut to the surface).
  void PaintSpan(LONG y, LONG x0, LONG x1);
  void PaintRect(const RECTL& rect);
  // Paints an area under a clip object.
  void PaintClipped(CLIPOBJ* pco, const RECTL& area);

 private:
  bool FillSolid(LONG y, LONG x0, LONG x1);
  void MarkChanged();

  SURFOBJ* m_target;
  SurfacePixels m_pixels;
  ULONG m_fore;
  ULONG m_back;
  const BrushSampler* m_brush = nullptr;
  const PixelSampler* m_source = nullptr;
  const PixelSampler* m_mask = nullptr;
};
