// The engine's gradient fills: rectangles shaded along x or y, and triangles shaded between their
// three vertex colours. Pixels follow the fill conventions (centres on whole coordinates, top-left
// rule); colours are interpolated in the vertices' 16-bit channels and kept to their upper 8 bits.
#include <algorithm>
#include <cmath>

#include "ClipRegion.h"
#include "EnginePalette.h"
#include "EngineXlate.h"
#include "PolygonFiller.h"
#include "RopPainter.h"
#include "winbase.h"
#include "winerror.h"

namespace {

ULONG Rgb(double r, double g, double b) {
  // Clamping comes before the cast because interpolation can leave the 16-bit range slightly, and
  // converting a negative double to an unsigned type is undefined. The shift keeps the upper byte,
  // so 0x8000 becomes 0x80.
  const auto channel = [](double v) { return static_cast<ULONG>(std::clamp(v, 0.0, 65535.0)) >> 8; };
  return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

// Turns a colour computed per pixel into a value of the target's format. Subclasses supply only
// ColorAt as RGB with red in the lowest byte; At then applies the caller's translation, or the
// format's default palette when there is none.
class GradientSampler : public PixelSampler {
 public:
  GradientSampler(XLATEOBJ* pxlo, ULONG iBitmapFormat)
      : m_xlate(pxlo), m_palette(EnginePalette::DefaultFor(iBitmapFormat)) {}
  virtual ULONG ColorAt(LONG x, LONG y) const = 0;
  bool At(LONG x, LONG y, ULONG* value) const override {
    const ULONG rgb = ColorAt(x, y);
    *value = m_xlate != nullptr ? TranslateColor(m_xlate, rgb) : m_palette.FromRgb(rgb);
    return true;
  }

 private:
  XLATEOBJ* m_xlate;
  EnginePalette m_palette;
};

class RectGradient : public GradientSampler {
 public:
  RectGradient(XLATEOBJ* pxlo, ULONG format, const TRIVERTEX& a, const TRIVERTEX& b, bool vertical)
      : GradientSampler(pxlo, format), m_a(a), m_b(b), m_vertical(vertical) {}
  ULONG ColorAt(LONG x, LONG y) const override {
    const double start = m_vertical ? m_a.y : m_a.x, end = m_vertical ? m_b.y : m_b.x;
    // The fraction is 0 at the first vertex and 1 at the second. Between 0 and 10, pixel 5 gets
    // 0.5 and the last painted pixel, 9, gets 0.9. Vertices on the same coordinate give 0, which
    // avoids a division by zero.
    const double t = end != start ? ((m_vertical ? y : x) - start) / (end - start) : 0.0;
    const auto mix = [t](COLOR16 c0, COLOR16 c1) { return c0 + (static_cast<double>(c1) - c0) * t; };
    return Rgb(mix(m_a.Red, m_b.Red), mix(m_a.Green, m_b.Green), mix(m_a.Blue, m_b.Blue));
  }

 private:
  TRIVERTEX m_a, m_b;
  bool m_vertical;
};

class TriangleGradient : public GradientSampler {
 public:
  TriangleGradient(XLATEOBJ* pxlo, ULONG format, const TRIVERTEX& a, const TRIVERTEX& b, const TRIVERTEX& c)
      : GradientSampler(pxlo, format), m_v{a, b, c} {}
  ULONG ColorAt(LONG x, LONG y) const override {
    const TRIVERTEX &a = m_v[0], &b = m_v[1], &c = m_v[2];
    // Twice the signed area of the triangle. It is zero when the vertices lie on one line; no
    // weights exist then, and the first vertex's colour is used.
    const double det = static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(c.x - a.x) * (b.y - a.y);
    if (det == 0) return Rgb(a.Red, a.Green, a.Blue);
    // Each weight is the share of one vertex in the pixel's colour, and the three add up to 1. For
    // a (0, 0), b (10, 0), c (0, 10) and the pixel (5, 2), det is 100, wb 0.5, wc 0.2 and wa 0.3.
    // Reversing the vertex order flips the sign of numerator and det alike, so the weights stay
    // the same.
    const double wb = ((x - a.x) * static_cast<double>(c.y - a.y) - (y - a.y) * static_cast<double>(c.x - a.x)) / det;
    const double wc = ((y - a.y) * static_cast<double>(b.x - a.x) - (x - a.x) * static_cast<double>(b.y - a.y)) / det;
    const double wa = 1.0 - wb - wc;
    const auto mix = [&](COLOR16 ca, COLOR16 cb, COLOR16 cc) { return wa * ca + wb * cb + wc * cc; };
    return Rgb(mix(a.Red, b.Red, c.Red), mix(a.Green, b.Green, c.Green), mix(a.Blue, b.Blue, c.Blue));
  }

 private:
  TRIVERTEX m_v[3];
};

}  // namespace

extern "C" {

BOOL APIENTRY EngGradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex,
                              PVOID pMesh, ULONG nMesh, RECTL* prclExtents, POINTL*, ULONG ulMode) {
  RopPainter painter(psoDest, 0xCCCC);
  if (psoDest == nullptr || !painter.IsDrawable() || pVertex == nullptr || pMesh == nullptr ||
      ulMode > GRADIENT_FILL_TRIANGLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECTL limit{0, 0, psoDest->sizlBitmap.cx, psoDest->sizlBitmap.cy};
  // Extents that miss the surface leave nothing to paint, which is a success.
  if (prclExtents != nullptr && !IntersectRect(&limit, limit, *prclExtents)) return TRUE;
  for (ULONG m = 0; m < nMesh; ++m) {
    if (ulMode == GRADIENT_FILL_TRIANGLE) {
      const GRADIENT_TRIANGLE& t = static_cast<const GRADIENT_TRIANGLE*>(pMesh)[m];
      // Indices are checked as each mesh element is reached, so elements before a bad one have
      // already been painted when FALSE is returned.
      if (t.Vertex1 >= nVertex || t.Vertex2 >= nVertex || t.Vertex3 >= nVertex) return FALSE;
      const TRIVERTEX &a = pVertex[t.Vertex1], &b = pVertex[t.Vertex2], &c = pVertex[t.Vertex3];
      const TriangleGradient source(pxlo, psoDest->iBitmapFormat, a, b, c);
      // The sampler lives for one pass of the loop only, so each element must set its own before
      // painting.
      painter.SetSource(&source);
      const FlatPolygon triangle{
          {POINTFIX{a.x * 16, a.y * 16}, POINTFIX{b.x * 16, b.y * 16}, POINTFIX{c.x * 16, c.y * 16}}, true};
      // The filler is limited to the rows of the extents but not to their columns, so each span is
      // cut to the limit before the clip is applied.
      PolygonFiller({triangle}, true).Fill(limit.top, limit.bottom, [&](LONG y, LONG x0, LONG x1) {
        RECTL span;
        if (!IntersectRect(&span, RECTL{x0, y, x1, y + 1}, limit)) return;
        ForEachClipRect(pco, span, [&](const RECTL& r) { painter.PaintSpan(y, r.left, r.right); });
      });
    } else {
      const GRADIENT_RECT& g = static_cast<const GRADIENT_RECT*>(pMesh)[m];
      if (g.UpperLeft >= nVertex || g.LowerRight >= nVertex) return FALSE;
      TRIVERTEX a = pVertex[g.UpperLeft], b = pVertex[g.LowerRight];
      const bool vertical = ulMode == GRADIENT_FILL_RECT_V;
      // Orders the vertices along the shading axis only, and each colour moves with its vertex.
      // The other axis may still run backwards, hence the minima and maxima below: (8, 0) and (0,
      // 4) shaded along x give the area {0, 0, 8, 4}.
      if ((vertical ? a.y > b.y : a.x > b.x)) std::swap(a, b);
      const RectGradient source(pxlo, psoDest->iBitmapFormat, a, b, vertical);
      painter.SetSource(&source);
      RECTL area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      // Cutting the area does not shift the shading, because the sampler works from the vertices
      // and not from the painted rectangle.
      if (IntersectRect(&area, area, limit)) painter.PaintClipped(pco, area);
    }
  }
  return TRUE;
}

}  // extern "C"
