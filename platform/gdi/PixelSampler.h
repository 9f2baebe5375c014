// Where a drawing operation reads its source, mask or brush pixel for a destination pixel.
// Answers false where there is nothing to read (outside the source).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "EngineXlate.h"
#include "RedBlueSwap.h"
#include "SurfacePixels.h"
#include "winddi.h"

class PixelSampler {
 public:
  virtual ~PixelSampler() = default;
  virtual bool At(LONG x, LONG y, ULONG* value) const = 0;
  // A plain copy of the row's span [x0, x1) onto a row of a 24-bit surface, each pixel as At reads
  // it (pixels with nothing to read stay); false when the sampler has no such shortcut.
  virtual bool CopySpan24(LONG, LONG, LONG, BYTE*) const { return false; }
};

// A surface read at a fixed offset from the destination, through a colour translation.
class OffsetSampler : public PixelSampler {
 public:
  OffsetSampler(SURFOBJ* pso, XLATEOBJ* pxlo, LONG dx, LONG dy)
      : m_pixels(pso), m_translate(pxlo), m_bytes(m_translate.BytesOf24()), m_dx(dx), m_dy(dy) {}
  bool At(LONG x, LONG y, ULONG* value) const override {
    const LONG sx = x + m_dx, sy = y + m_dy;
    if (!m_pixels.Contains(sx, sy)) return false;
    *value = m_translate(m_pixels.Get(sx, sy));
    return true;
  }
  bool CopySpan24(LONG y, LONG x0, LONG x1, BYTE* target) const override {
    if (m_pixels.BitsPerPixel() != 24) return false;
    const LONG sy = y + m_dy;
    if (sy < 0 || sy >= m_pixels.Height()) return true;
    const BYTE* from = m_pixels.Row(sy);
    const LONG first = std::max<LONG>(x0, -m_dx), last = std::min<LONG>(x1, m_pixels.Width() - m_dx);
    if (first >= last) return true;
    switch (m_bytes) {
      case ColorTranslation::Bytes24::kKept:
        std::memmove(target + 3 * static_cast<intptr_t>(first), from + 3 * static_cast<intptr_t>(first + m_dx),
                     3 * static_cast<size_t>(last - first));
        return true;
      case ColorTranslation::Bytes24::kRedBlueSwapped:
        RedBlueSwap::Copy(from + 3 * static_cast<intptr_t>(first + m_dx), target + 3 * static_cast<intptr_t>(first),
                          last - first);
        return true;
      case ColorTranslation::Bytes24::kOther:
        break;
    }
    for (LONG x = first; x < last; ++x) {
      const BYTE* p = from + 3 * static_cast<intptr_t>(x + m_dx);
      const ULONG value = m_translate(p[0] | (static_cast<ULONG>(p[1]) << 8) | (static_cast<ULONG>(p[2]) << 16));
      BYTE* q = target + 3 * static_cast<intptr_t>(x);
      q[0] = static_cast<BYTE>(value);
      q[1] = static_cast<BYTE>(value >> 8);
      q[2] = static_cast<BYTE>(value >> 16);
    }
    return true;
  }

 private:
  SurfacePixels m_pixels;
  ColorTranslation m_translate;
  ColorTranslation::Bytes24 m_bytes;
  LONG m_dx, m_dy;
};

// Values held in a buffer over a destination rectangle (a snapshot of an overlapping source, or a
// computed image).
class BufferSampler : public PixelSampler {
 public:
  BufferSampler(const RECTL& area) : m_area(area), m_values(Size(area)), m_present(Size(area), 0) {}
  void Set(LONG x, LONG y, ULONG value) {
    const size_t i = Index(x, y);
    m_values[i] = value;
    m_present[i] = 1;
  }
  bool At(LONG x, LONG y, ULONG* value) const override {
    if (x < m_area.left || y < m_area.top || x >= m_area.right || y >= m_area.bottom) return false;
    const size_t i = Index(x, y);
    if (!m_present[i]) return false;
    *value = m_values[i];
    return true;
  }

 private:
  static size_t Size(const RECTL& r) {
    return r.right > r.left && r.bottom > r.top ? static_cast<size_t>(r.right - r.left) * (r.bottom - r.top) : 0;
  }
  size_t Index(LONG x, LONG y) const {
    return static_cast<size_t>(y - m_area.top) * (m_area.right - m_area.left) + (x - m_area.left);
  }
  RECTL m_area;
  std::vector<ULONG> m_values;
  std::vector<BYTE> m_present;
};

// A brush: a solid value, or a pattern repeated from the brush origin (values in the target's format).
class BrushSampler : public PixelSampler {
 public:
  explicit BrushSampler(ULONG solid) : m_solid(solid) {}
  BrushSampler(std::vector<ULONG> pattern, LONG width, LONG height, POINTL origin)
      : m_pattern(std::move(pattern)), m_width(width), m_height(height), m_origin(origin) {}
  bool At(LONG x, LONG y, ULONG* value) const override {
    if (m_pattern.empty()) {
      *value = m_solid;
      return true;
    }
    LONG px = (x - m_origin.x) % m_width, py = (y - m_origin.y) % m_height;
    if (px < 0) px += m_width;
    if (py < 0) py += m_height;
    *value = m_pattern[static_cast<size_t>(py) * m_width + px];
    return true;
  }
  bool IsSolid() const { return m_pattern.empty(); }
  ULONG Solid() const { return m_solid; }

 private:
  ULONG m_solid = 0;
  std::vector<ULONG> m_pattern;
  LONG m_width = 1, m_height = 1;
  POINTL m_origin{0, 0};
};
