/*
 * At answers for one destination pixel by mapping its column and row back to source ranges and
 * combining the pixels in them. HALFTONE instead scales the whole picture once, in the
 * constructor, and At then reads from that buffer. Values are translated to the destination's
 * before they are combined or averaged.
 */
#include "StretchSampler.h"

#include <algorithm>

#include "PixmanImage.h"

StretchSampler::StretchSampler(SURFOBJ* pso, XLATEOBJ* pxlo, const RECTL& src, const RECTL& dst, ULONG iMode,
                               const EnginePalette& destinationPalette)
    : m_pixels(pso), m_translate(pxlo), m_src(src), m_dst(dst), m_mode(iMode) {
  if (m_mode == HALFTONE) PrepareHalftone(destinationPalette);
}

// dstLength is a divisor and must be above zero. Shrinking 10 pixels to 4 with BLACKONWHITE,
// column 1 takes [10 / 4, 20 / 4), that is [2, 5). The nearest-pixel way takes the one under the
// column's centre: (3 * 10) / 8 = 3. The 64-bit products keep large coordinates from overflowing.
void StretchSampler::Range(LONG d, LONG dstStart, LONG dstLength, LONG srcStart, LONG srcEnd, LONG* first,
                           LONG* last) const {
  const int64_t srcLength = static_cast<int64_t>(srcEnd) - srcStart;
  const int64_t magnitude = srcLength < 0 ? -srcLength : srcLength;
  const int64_t rel = static_cast<int64_t>(d) - dstStart;
  int64_t lo, hi;
  if (m_mode == COLORONCOLOR || m_mode == HALFTONE || magnitude <= dstLength) {
    lo = ((2 * rel + 1) * magnitude) / (2 * dstLength);
    hi = lo + 1;
  } else {
    lo = (rel * magnitude) / dstLength;
    hi = std::max(lo + 1, ((rel + 1) * magnitude) / dstLength);
  }
  if (srcLength >= 0) {
    *first = static_cast<LONG>(srcStart + lo);
    *last = static_cast<LONG>(srcStart + hi);
  } else {  // mirrored: count from the far edge
    *first = static_cast<LONG>(srcStart - hi);
    *last = static_cast<LONG>(srcStart - lo);
  }
}

bool StretchSampler::Read(LONG sx, LONG sy, ULONG* value) const {
  if (!m_pixels.Contains(sx, sy)) return false;
  const ULONG raw = m_pixels.Get(sx, sy);
  // The transparent colour is a source value, so it is compared before translation.
  if (m_hasTransparent && raw == m_transparent) return false;
  *value = m_translate(raw);
  return true;
}

bool StretchSampler::At(LONG x, LONG y, ULONG* value) const {
  if (m_halftone) return m_halftone->At(x, y, value);
  LONG x0, x1, y0, y1;
  Range(x, m_dst.left, m_dst.right - m_dst.left, m_src.left, m_src.right, &x0, &x1);
  Range(y, m_dst.top, m_dst.bottom - m_dst.top, m_src.top, m_src.bottom, &y0, &y1);
  if (x1 - x0 == 1 && y1 - y0 == 1) return Read(x0, y0, value);
  bool any = false;
  // Each start value leaves the first pixel unchanged: all ones for AND, zero for OR.
  ULONG combined = m_mode == BLACKONWHITE ? 0xFFFFFFFFu : 0;
  for (LONG sy = y0; sy < y1; ++sy) {
    for (LONG sx = x0; sx < x1; ++sx) {
      ULONG v;
      if (!Read(sx, sy, &v)) continue;
      combined = m_mode == BLACKONWHITE ? (combined & v) : (combined | v);
      any = true;
    }
  }
  *value = combined;
  // False when every source pixel was transparent or off the surface; the value then means
  // nothing.
  return any;
}

void StretchSampler::PrepareHalftone(const EnginePalette& destinationPalette) {
  const LONG sw = std::abs(m_src.right - m_src.left), sh = std::abs(m_src.bottom - m_src.top);
  const LONG dw = m_dst.right - m_dst.left, dh = m_dst.bottom - m_dst.top;
  PixmanImage source(sw, sh), target(dw, dh);
  if (!source.IsValid() || !target.IsValid() || !m_pixels.IsDrawable()) {
    m_mode = COLORONCOLOR;  // too large for pixman: the nearest pixel
    return;
  }
  const LONG stepX = m_src.right >= m_src.left ? 1 : -1, stepY = m_src.bottom >= m_src.top ? 1 : -1;
  // A reversed edge is exclusive, so mirroring from 10 to 7 starts at 9 and reads 9, 8, 7.
  const LONG startX = stepX > 0 ? m_src.left : m_src.left - 1, startY = stepY > 0 ? m_src.top : m_src.top - 1;
  for (LONG y = 0; y < sh; ++y) {
    for (LONG x = 0; x < sw; ++x) {
      // Pixels off the surface keep value 0 and enter the average as that palette colour.
      ULONG v = 0;
      Read(startX + x * stepX, startY + y * stepY, &v);
      source.SetRgb(x, y, destinationPalette.ToRgb(v));
    }
  }
  source.ScaleInto(target, PIXMAN_FILTER_NEAREST, true);
  // The buffer is placed at the destination rectangle, so At can pass its coordinates on
  // unchanged.
  m_halftone = std::make_unique<BufferSampler>(m_dst);
  for (LONG y = 0; y < dh; ++y) {
    for (LONG x = 0; x < dw; ++x) {
      m_halftone->Set(m_dst.left + x, m_dst.top + y, destinationPalette.FromRgb(target.Rgb(x, y)));
    }
  }
}
