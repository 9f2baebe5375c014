// BitBlt, PatBlt, StretchBlt, TransparentBlt and AlphaBlend over the engine's blits.
#include <algorithm>
#include <cmath>
#include <memory>

#include "DcBlit.h"
#include "DcCall.h"
#include "RasterOperation.h"
#include "SurfacePixels.h"
#include "standin/GdiEngine.h"

namespace {

struct PointD {
  double x, y;
};

LONG Round(double v) { return static_cast<LONG>(std::lround(std::clamp(v, -1.0e9, 1.0e9))); }

// An engine bitmap the blit makes for itself (turned blits), owned for the call.
class ScratchSurface {
 public:
  ScratchSurface(ULONG format, LONG width, LONG height)
      : m_bitmap(reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, 0, format, BMF_TOPDOWN, nullptr))),
        m_so(EngLockSurface(m_bitmap)) {
    if (m_so == nullptr) {
      if (m_bitmap != nullptr) EngDeleteSurface(m_bitmap);
      throw std::bad_alloc();
    }
  }
  ~ScratchSurface() {
    EngUnlockSurface(m_so);
    EngDeleteSurface(m_bitmap);
  }
  ScratchSurface(const ScratchSurface&) = delete;
  ScratchSurface& operator=(const ScratchSurface&) = delete;
  SURFOBJ* Get() const { return m_so; }

 private:
  HSURF m_bitmap;
  SURFOBJ* m_so;
};

// A corner of pixels (the edge between them) in the engine's coordinates, where whole numbers are
// pixel centres, relative to an area.
POINTFIX FixOf(PointD p, const RECTL& area) {
  return POINTFIX{static_cast<FIX>(std::lround((p.x - 0.5 - area.left) * 16)),
                  static_cast<FIX>(std::lround((p.y - 0.5 - area.top) * 16))};
}

// The turned case: the source goes through the parallelogram p0 (top left), p1 (top right), p2
// (bottom left) into a scratch image with a coverage mask, and the raster operation applies where
// the mask is set.
bool BlitTurned(DeviceContext& dc, PointD p0, PointD p1, PointD p2, const BlitSource* source, ULONG rop3,
                BRUSHOBJ* brush, CLIPOBJ* clip) {
  SURFOBJ* target = dc.Target();
  RECTL src = source != nullptr ? source->rect : RECTL{0, 0, 1, 1};
  // A mirrored source is an unmirrored one through a parallelogram with its sides swapped.
  if (src.left > src.right) {
    std::swap(src.left, src.right);
    const PointD q0 = p1, q1 = p0, q2{p2.x + p1.x - p0.x, p2.y + p1.y - p0.y};
    p0 = q0, p1 = q1, p2 = q2;
  }
  if (src.top > src.bottom) {
    std::swap(src.top, src.bottom);
    const PointD q0 = p2, q1{p1.x + p2.x - p0.x, p1.y + p2.y - p0.y}, q2 = p0;
    p0 = q0, p1 = q1, p2 = q2;
  }
  const PointD p3{p1.x + p2.x - p0.x, p1.y + p2.y - p0.y};
  const double xs[4] = {p0.x, p1.x, p2.x, p3.x}, ys[4] = {p0.y, p1.y, p2.y, p3.y};
  RECTL area{Round(std::floor(*std::min_element(xs, xs + 4))), Round(std::floor(*std::min_element(ys, ys + 4))),
             Round(std::ceil(*std::max_element(xs, xs + 4))) + 1, Round(std::ceil(*std::max_element(ys, ys + 4))) + 1};
  RECTL surface{0, 0, target->sizlBitmap.cx, target->sizlBitmap.cy};
  area.left = std::max(area.left, surface.left);
  area.top = std::max(area.top, surface.top);
  area.right = std::min(area.right, surface.right);
  area.bottom = std::min(area.bottom, surface.bottom);
  if (area.left >= area.right || area.top >= area.bottom) return true;
  const LONG width = area.right - area.left, height = area.bottom - area.top;
  ScratchSurface mask(BMF_1BPP, width, height);
  ScratchSurface solid(BMF_1BPP, src.right - src.left, src.bottom - src.top);
  SurfacePixels ones(solid.Get());
  for (LONG y = 0; y < ones.Height(); ++y) {
    for (LONG x = 0; x < ones.Width(); ++x) ones.Put(x, y, 1);
  }
  POINTFIX corners[3] = {FixOf(p0, area), FixOf(p1, area), FixOf(p2, area)};
  RECTL whole{0, 0, src.right - src.left, src.bottom - src.top};
  if (!EngPlgBlt(mask.Get(), solid.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, corners, &whole, nullptr,
                 COLORONCOLOR)) {
    return false;
  }
  std::unique_ptr<ScratchSurface> image;
  if (source != nullptr) {
    image = std::make_unique<ScratchSurface>(target->iBitmapFormat, width, height);
    if (!EngPlgBlt(image->Get(), source->surface, nullptr, nullptr, source->xlate, nullptr, nullptr, corners, &src,
                   nullptr, COLORONCOLOR)) {
      return false;
    }
  }
  POINTL zero{0, 0}, origin = dc.BrushOrigin();
  // Where the mask is 0 the destination stays.
  return EngBitBlt(target, image != nullptr ? image->Get() : nullptr, mask.Get(), clip, nullptr, &area, &zero, &zero,
                   brush, &origin, rop3 | (0xAAu << 8)) != FALSE;
}

// The source rectangle of a context's logical one, on its bitmap (reversed where it mirrors).
RECTL SourceRect(const DeviceContext& dc, LONG x, LONG y, LONG w, LONG h) {
  const Affine t = dc.LogicalToSurface();
  return RECTL{Round(t.X(x, y)), Round(t.Y(x, y)), Round(t.X(x + w, y + h)), Round(t.Y(x + w, y + h))};
}

// A blit from a context's bitmap onto another context.
BOOL BlitBetween(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                 int hSrc, DWORD rop) {
  DeviceContext* dst = ContextOf(hdcDest);
  if (dst == nullptr) return FALSE;
  const ULONG rop3 = (rop >> 16) & 0xFF;
  if (!RopUsesSource(rop3)) return BlitOnto(*dst, xDest, yDest, wDest, hDest, nullptr, rop) ? TRUE : FALSE;
  // Nothing is drawn on a context without a surface (its last error says why).
  if (dst->Target() == nullptr) return FALSE;
  DeviceContext* src = ContextOf(hdcSrc);
  if (src == nullptr || src->state().bitmap == nullptr) return RefusedCall();
  std::shared_ptr<GdiBitmap> converted;
  const std::shared_ptr<GdiBitmap> bitmap = src->state().bitmap;
  const XlateOwner xlate = dst->TranslationFrom(*bitmap, src->state().bkColor, &converted);
  const BlitSource source{converted != nullptr ? converted->Surface() : bitmap->Surface(), xlate.get(),
                          SourceRect(*src, xSrc, ySrc, wSrc, hSrc)};
  return BlitOnto(*dst, xDest, yDest, wDest, hDest, &source, rop) ? TRUE : FALSE;
}

}  // namespace

bool BlitOnto(DeviceContext& dc, LONG x, LONG y, LONG w, LONG h, const BlitSource* source, DWORD rop) {
  SURFOBJ* target = dc.Target();
  if (target == nullptr) return false;
  if (w == 0 || h == 0) return true;
  const ULONG rop3 = (rop >> 16) & 0xFF;
  const ClipOwner clip = dc.ClipOf(dc.DrawableRegion());
  if (clip == nullptr) return true;
  const BrushOwner brush = RopUsesPattern(rop3) ? dc.EngineBrushOf(*dc.state().brush) : BrushOwner();
  // A raster operation that reads the pattern paints nothing with a null brush.
  if (RopUsesPattern(rop3) && brush.get() == nullptr) return true;
  // The rectangle lies between the corners (x, y) and (x + w, y + h) whatever the signs: the
  // corner with the smaller coordinates is drawn, the other is not, so x 3 with width -3 covers
  // pixels 0 to 2. A negative extent only mirrors.
  const Affine t = dc.LogicalToSurface();
  const PointD p0{t.X(x, y), t.Y(x, y)}, p1{t.X(x + w, y), t.Y(x + w, y)}, p2{t.X(x, y + h), t.Y(x, y + h)};
  if (!t.KeepsAxes()) return BlitTurned(dc, p0, p1, p2, source, rop3, brush.get(), clip.get());
  RECTL dst{Round(p0.x), Round(p0.y), Round(p1.x), Round(p2.y)};
  POINTL origin = dc.BrushOrigin();
  const ROP4 rop4 = rop3 | (rop3 << 8);
  if (source == nullptr) {
    const RECTL ordered{std::min(dst.left, dst.right), std::min(dst.top, dst.bottom), std::max(dst.left, dst.right),
                        std::max(dst.top, dst.bottom)};
    RECTL area = ordered;
    return standin::DispatchBitBlt(target, nullptr, nullptr, clip.get(), nullptr, &area, nullptr, nullptr, brush.get(),
                                   &origin, rop4) != FALSE;
  }
  RECTL src = source->rect;
  const bool plain = dst.right - dst.left == src.right - src.left && dst.bottom - dst.top == src.bottom - src.top &&
                     dst.left < dst.right && dst.top < dst.bottom;
  if (plain) {
    POINTL at{src.left, src.top};
    return standin::DispatchBitBlt(target, source->surface, nullptr, clip.get(), source->xlate, &dst, &at, nullptr,
                                   brush.get(), &origin, rop4) != FALSE;
  }
  return EngStretchBltROP(target, source->surface, nullptr, clip.get(), source->xlate, nullptr, &origin, &dst, &src,
                          nullptr, static_cast<ULONG>(dc.state().stretchMode), brush.get(), rop4) != FALSE;
}

extern "C" {

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return BlitBetween(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (RopUsesSource((rop >> 16) & 0xFF)) return RefusedCall();
  return BlitOnto(*dc, x, y, w, h, nullptr, rop) ? TRUE : FALSE;
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
  // NOMIRRORBITMAP only matters to right-to-left layouts, which these contexts do not have.
  return BlitBetween(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop & ~NOMIRRORBITMAP);
}

BOOL WINAPI TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                           int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent) {
  DeviceContext* dst = ContextOf(hdcDest);
  DeviceContext* src = ContextOf(hdcSrc);
  if (dst == nullptr || src == nullptr) return FALSE;
  if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0 || dst->Target() == nullptr || src->Target() == nullptr) {
    return RefusedCall();
  }
  const ClipOwner clip = dst->ClipOf(dst->DrawableRegion());
  if (clip == nullptr) return TRUE;
  std::shared_ptr<GdiBitmap> converted;
  const std::shared_ptr<GdiBitmap> bitmap = src->state().bitmap;
  const XlateOwner xlate = dst->TranslationFrom(*bitmap, src->state().bkColor, &converted);
  const GdiBitmap& from = converted != nullptr ? *converted : *bitmap;
  // The key colour is a colour of the source: it names the source value that drawing leaves out.
  const ULONG key = converted != nullptr ? ((crTransparent & 0xFFFFFF) == (src->state().bkColor & 0xFFFFFF) ? 1 : 0)
                                         : bitmap->ValueOf(crTransparent);
  RECTL dstRect = dst->ToSurfaceRect(xoriginDest, yoriginDest, xoriginDest + wDest, yoriginDest + hDest);
  RECTL srcRect = src->ToSurfaceRect(xoriginSrc, yoriginSrc, xoriginSrc + wSrc, yoriginSrc + hSrc);
  return EngTransparentBlt(dst->Target(), from.Surface(), clip.get(), xlate.get(), &dstRect, &srcRect, key, 0);
}

BOOL WINAPI AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                       int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn) {
  DeviceContext* dst = ContextOf(hdcDest);
  DeviceContext* src = ContextOf(hdcSrc);
  if (dst == nullptr || src == nullptr) return FALSE;
  if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0 || ftn.BlendOp != AC_SRC_OVER || dst->Target() == nullptr ||
      src->Target() == nullptr) {
    return RefusedCall();
  }
  const std::shared_ptr<GdiBitmap> bitmap = src->state().bitmap;
  RECTL srcRect = src->ToSurfaceRect(xoriginSrc, yoriginSrc, xoriginSrc + wSrc, yoriginSrc + hSrc);
  // The source rectangle lies within the source bitmap.
  if (srcRect.left < 0 || srcRect.top < 0 || srcRect.right > bitmap->Width() || srcRect.bottom > bitmap->Height()) {
    return RefusedCall();
  }
  const ClipOwner clip = dst->ClipOf(dst->DrawableRegion());
  if (clip == nullptr) return TRUE;
  std::shared_ptr<GdiBitmap> converted;
  const XlateOwner xlate = dst->TranslationFrom(*bitmap, src->state().bkColor, &converted);
  const GdiBitmap& from = converted != nullptr ? *converted : *bitmap;
  RECTL dstRect = dst->ToSurfaceRect(xoriginDest, yoriginDest, xoriginDest + wDest, yoriginDest + hDest);
  BLENDOBJ blend{ftn};
  return EngAlphaBlend(dst->Target(), from.Surface(), clip.get(), xlate.get(), &dstRect, &srcRect, &blend);
}

}  // extern "C"
