/*
 * PaintSpan does the painting: it cuts a span to the surface, tries the quick ways for solid fills
 * and 24-bit copies, and otherwise combines pixel by pixel. PaintRect and PaintClipped break their
 * areas down into such spans. The brush, source and mask are borrowed pointers that must outlive
 * the painting.
 */
#include "RopPainter.h"

#include <pixman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "RasterOperation.h"

// The low byte applies where the mask is 1 and the next where it is 0: 0xAACC copies the source
// under ones and keeps the destination under zeros.
RopPainter::RopPainter(SURFOBJ* target, ROP4 rop4)
    : m_target(target), m_pixels(target), m_fore(rop4 & 0xFF), m_back((rop4 >> 8) & 0xFF) {}

bool RopPainter::NeedsSource() const { return RopUsesSource(m_fore) || RopUsesSource(m_back); }
bool RopPainter::NeedsBrush() const { return RopUsesPattern(m_fore) || RopUsesPattern(m_back); }

// Returns false, with nothing painted, when the depth or the row's alignment does not suit pixman;
// PaintSpan then goes on pixel by pixel.
bool RopPainter::FillSolid(LONG y, LONG x0, LONG x1) {
  const ULONG bpp = m_pixels.BitsPerPixel();
  BYTE* row = m_pixels.Row(y);
  ULONG value = m_brush->Solid() & m_pixels.ValueMask();
  // pixman fills no 24-bit rows: a grey (black, white) is one byte throughout, any other colour
  // goes out four pixels (three words) at a time.
  if (bpp == 24) {
    const BYTE first = static_cast<BYTE>(value), second = static_cast<BYTE>(value >> 8),
               third = static_cast<BYTE>(value >> 16);
    BYTE* p = row + 3 * static_cast<intptr_t>(x0);
    BYTE* const end = row + 3 * static_cast<intptr_t>(x1);
    if (first == second && second == third) {
      std::memset(p, first, static_cast<size_t>(end - p));
      return true;
    }
    const BYTE four[12] = {first, second, third, first, second, third, first, second, third, first, second, third};
    // Five pixels are 15 bytes: one block of 12, then one pixel in the loop below.
    for (; end - p >= static_cast<ptrdiff_t>(sizeof(four)); p += sizeof(four)) std::memcpy(p, four, sizeof(four));
    for (; p < end; p += 3) {
      p[0] = first;
      p[1] = second;
      p[2] = third;
    }
    return true;
  }
  if ((bpp != 8 && bpp != 16 && bpp != 32) || (reinterpret_cast<uintptr_t>(row) & 3u) != 0) return false;
  // The row itself is passed as the start of the bits with y 0 and height 1, so the stride of one
  // word never moves the address.
  return pixman_fill(reinterpret_cast<uint32_t*>(row), 1, static_cast<int>(bpp), x0, 0, x1 - x0, 1, value) != 0;
}

void RopPainter::PaintSpan(LONG y, LONG x0, LONG x1) {
  if (!m_pixels.IsDrawable() || y < 0 || y >= m_pixels.Height()) return;
  x0 = std::max<LONG>(x0, 0);
  x1 = std::min<LONG>(x1, m_pixels.Width());
  if (x0 >= x1) return;
  // Without a mask the background operation is never used, so the foreground alone decides the
  // shortcuts.
  const bool uniform = m_mask == nullptr || m_fore == m_back;
  if (uniform && m_fore == 0xAA) return;
  if (uniform && m_fore == 0xF0 && m_brush != nullptr && m_brush->IsSolid() && FillSolid(y, x0, x1)) {
    MarkChanged();
    return;
  }
  BYTE* row = m_pixels.Row(y);
  // A plain copy onto a 24-bit surface goes a span at a time, not a dispatched pixel at a time.
  if (uniform && m_fore == 0xCC && m_source != nullptr && m_pixels.BitsPerPixel() == 24 &&
      m_source->CopySpan24(y, x0, x1, row)) {
    MarkChanged();
    return;
  }
  const ULONG valueMask = m_pixels.ValueMask();
  for (LONG x = x0; x < x1; ++x) {
    ULONG rop = m_fore;
    if (!uniform) {
      ULONG bit = 1;
      // A pixel the mask has no value for is left as it is.
      if (!m_mask->At(x, y, &bit)) continue;
      rop = bit ? m_fore : m_back;
    }
    if (rop == 0xAA) continue;
    ULONG p = 0, s = 0, d = 0;
    if (RopUsesPattern(rop) && m_brush != nullptr) m_brush->At(x, y, &p);
    if (RopUsesSource(rop)) {
      // A source that yields nothing here, such as a transparent pixel, leaves the destination
      // untouched.
      if (m_source == nullptr || !m_source->At(x, y, &s)) continue;
    }
    if (RopUsesDestination(rop)) d = m_pixels.Read(row, x);
    m_pixels.Write(row, x, ApplyRop3(rop, p, s, d) & valueMask);
  }
  MarkChanged();
}

// Steps the surface's state number so that a copy cached under the old one is seen to be stale. On
// overflow it goes to 1, since 0 means not cached.
void RopPainter::MarkChanged() {
  // A surface that must not be cached keeps its state 0.
  if (m_target->iUniq != 0 && (m_target->fjBitmap & BMF_DONTCACHE) == 0 && ++m_target->iUniq == 0) m_target->iUniq = 1;
}

void RopPainter::PaintRect(const RECTL& rect) {
  for (LONG y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, m_pixels.Height()); ++y) {
    PaintSpan(y, rect.left, rect.right);
  }
}

void RopPainter::PaintClipped(CLIPOBJ* pco, const RECTL& area) {
  ForEachClipRect(pco, area, [this](const RECTL& r) { PaintRect(r); });
}
