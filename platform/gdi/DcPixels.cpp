// Single pixels and flood fills of the device contexts.
#include <map>
#include <vector>

#include "DcCall.h"
#include "SurfacePixels.h"

namespace {

// A logical point on the surface, when drawing may reach it.
bool DrawablePoint(const DeviceContext& dc, LONG x, LONG y, POINT* at) {
  *at = dc.ToSurfacePoint(x, y);
  return dc.Target() != nullptr && dc.DrawableRegion().Contains(at->x, at->y);
}

// The area a flood fill covers from a seed: 4-connected pixels within what may be drawn that the
// test accepts, as a region.
template <typename Accept>
GdiRegion FloodArea(const DeviceContext& dc, POINT seed, Accept accept) {
  const SurfacePixels pixels(dc.Target());
  const GdiRegion drawable = dc.DrawableRegion();
  const RECTL box = drawable.Box();
  const LONG width = box.right - box.left;
  std::vector<BYTE> seen(static_cast<size_t>(width) * (box.bottom - box.top), 0);
  const auto index = [&](LONG x, LONG y) { return static_cast<size_t>(y - box.top) * width + (x - box.left); };
  const auto fillable = [&](LONG x, LONG y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom && !seen[index(x, y)] &&
           drawable.Contains(x, y) && accept(pixels.Get(x, y));
  };
  std::map<LONG, std::vector<std::pair<LONG, LONG>>> rows;
  std::vector<POINT> stack{seed};
  while (!stack.empty()) {
    const POINT p = stack.back();
    stack.pop_back();
    if (!fillable(p.x, p.y)) continue;
    // The whole run of the row through the point, then the rows above and below it.
    LONG left = p.x, right = p.x + 1;
    while (fillable(left - 1, p.y)) --left;
    while (fillable(right, p.y)) ++right;
    for (LONG x = left; x < right; ++x) seen[index(x, p.y)] = 1;
    rows[p.y].emplace_back(left, right);
    for (LONG x = left; x < right; ++x) {
      stack.push_back(POINT{x, p.y - 1});
      stack.push_back(POINT{x, p.y + 1});
    }
  }
  return GdiRegion::FromSpans([&](const std::function<void(LONG, LONG, LONG)>& span) {
    for (const auto& [y, runs] : rows) {
      for (const auto& [x0, x1] : runs) span(y, x0, x1);
    }
  });
}

}  // namespace

extern "C" {

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = ContextOf(hdc);
  POINT at;
  if (dc == nullptr || !DrawablePoint(*dc, x, y, &at)) return CLR_INVALID;
  return dc->ColorOf(SurfacePixels(dc->Target()).Get(at.x, at.y));
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = ContextOf(hdc);
  POINT at;
  if (dc == nullptr || !DrawablePoint(*dc, x, y, &at)) return static_cast<COLORREF>(-1);
  const ULONG value = dc->ValueOf(color);
  SurfacePixels(dc->Target()).Put(at.x, at.y, value);
  // The colour the pixel got, which a bitmap of few colours may make another one.
  return dc->ColorOf(value);
}

BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color) { return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER); }

BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (type != FLOODFILLBORDER && type != FLOODFILLSURFACE) return RefusedCall();
  POINT seed;
  if (!DrawablePoint(*dc, x, y, &seed)) return FALSE;
  const ULONG value = dc->ValueOf(color);
  const bool border = type == FLOODFILLBORDER;
  // Bordered: everything up to the border colour; surface: the area of that colour.
  const auto accept = [&](ULONG pixel) { return border ? pixel != value : pixel == value; };
  if (!accept(SurfacePixels(dc->Target()).Get(seed.x, seed.y))) return FALSE;
  const GdiRegion area = FloodArea(*dc, seed, accept);
  return dc->PaintRegion(area, dc->state().brush.get(), 0xF0) ? TRUE : FALSE;
}

}  // extern "C"
