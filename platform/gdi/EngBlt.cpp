// The engine's blits: plain, stretched, parallelogram, transparent and alpha-blended.
#include <algorithm>
#include <memory>

#include "EngineBrush.h"
#include "EnginePalette.h"
#include "PixelSampler.h"
#include "PixmanImage.h"
#include "RopPainter.h"
#include "StretchSampler.h"
#include "winbase.h"
#include "winerror.h"

namespace {

// Sets the last error and yields FALSE in one expression, so an argument check can return it
// directly.
BOOL Refused() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Drops the direction of a rectangle: {4, 0, 0, 1} becomes {0, 0, 4, 1}. Callers that mirror
// reversed rectangles must swap the edges themselves instead.
RECTL Ordered(const RECTL& r) {
  return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
}

// Compares the pixel memory rather than the SURFOBJ pointers, so two surface objects over the same
// bits also count as one surface.
bool SameBits(SURFOBJ* a, SURFOBJ* b) { return a != nullptr && b != nullptr && a->pvBits == b->pvBits; }

// A copy of the source under the destination area, for a source that is the target itself.
std::unique_ptr<BufferSampler> Snapshot(const PixelSampler& source, const RECTL& area) {
  // Pixels the source does not supply stay unset in the copy, so they are still told apart from
  // pixels that hold a value.
  auto copy = std::make_unique<BufferSampler>(area);
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      ULONG v;
      if (source.At(x, y, &v)) copy->Set(x, y, v);
    }
  }
  return copy;
}

// An area wholly off the surface becomes {0, 0, 0, 0}, so loops over the result run zero times.
RECTL OnSurface(SURFOBJ* pso, const RECTL& r) {
  RECTL cut;
  if (!IntersectRect(&cut, r, RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy})) return RECTL{0, 0, 0, 0};
  return cut;
}

// The common last step of the blits: it checks that the raster operation has the inputs it reads,
// then paints the part of the area that lies on the surface, under the clip. An area that is cut
// to nothing still returns TRUE; only missing inputs or an undrawable target are refused. The
// painter is given pointers to the samplers, so they must stay alive until PaintClipped returns.
BOOL Paint(SURFOBJ* psoTrg, const RECTL& area, CLIPOBJ* pco, const PixelSampler* source, const PixelSampler* mask,
           BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  RopPainter painter(psoTrg, rop4);
  if (!painter.IsDrawable()) return Refused();
  if (painter.NeedsSource() && source == nullptr) return Refused();
  if (painter.NeedsBrush() && pbo == nullptr) return Refused();
  const BrushSampler brush = MakeBrushSampler(pbo, pptlBrush);
  painter.SetBrush(&brush);
  painter.SetSource(source);
  painter.SetMask(mask);
  painter.PaintClipped(pco, OnSurface(psoTrg, area));
  return TRUE;
}

// Modes outside BLACKONWHITE (1) to HALFTONE (4), such as 0, fall back to COLORONCOLOR.
ULONG ModeOrDefault(ULONG iMode) { return iMode >= BLACKONWHITE && iMode <= HALFTONE ? iMode : COLORONCOLOR; }

}  // namespace

extern "C" {

// Source, mask and brush may each be null; Paint refuses the call only when the raster operation
// needs a source or brush that is not there. The destination rectangle is ordered first, and the
// source and mask points belong to its upper left corner after that.
BOOL APIENTRY EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                        RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                        ROP4 rop4) {
  if (psoTrg == nullptr || prclTrg == nullptr) return Refused();
  const RECTL area = Ordered(*prclTrg);
  std::unique_ptr<PixelSampler> source;
  if (psoSrc != nullptr) {
    const POINTL at = pptlSrc != nullptr ? *pptlSrc : POINTL{0, 0};
    // The offset turns target coordinates into source ones. With the area starting at x = 1 and
    // the source point at 0 it is -1, so target column 1 reads source column 0.
    source = std::make_unique<OffsetSampler>(psoSrc, pxlo, at.x - area.left, at.y - area.top);
    // Copying within one surface would otherwise read pixels this same blit has already
    // overwritten.
    if (SameBits(psoSrc, psoTrg)) source = Snapshot(*source, OnSurface(psoTrg, area));
  }
  std::unique_ptr<PixelSampler> mask;
  if (psoMask != nullptr) {
    const POINTL at = pptlMask != nullptr ? *pptlMask : POINTL{0, 0};
    mask = std::make_unique<OffsetSampler>(psoMask, nullptr, at.x - area.left, at.y - area.top);
  }
  // The low byte is the raster operation where the mask is 1 and the next byte the one where it is
  // 0; higher bits are dropped.
  return Paint(psoTrg, area, pco, source.get(), mask.get(), pbo, pptlBrush, rop4 & 0xFFFF);
}

BOOL APIENTRY EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                          POINTL* pptlSrc) {
  if (psoSrc == nullptr) return Refused();
  // 0xCCCC is a plain source copy in both halves, so no mask or brush is needed.
  return EngBitBlt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr, nullptr, 0xCCCC);
}

BOOL APIENTRY EngStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                               COLORADJUSTMENT*, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                               ULONG iMode, BRUSHOBJ* pbo, DWORD rop4) {
  if (psoDest == nullptr || psoSrc == nullptr || prclDest == nullptr || prclSrc == nullptr) return Refused();
  // Working on copies keeps the swaps below out of the caller's rectangles.
  RECTL dst = *prclDest, src = *prclSrc;
  // A reversed destination mirrors the source instead.
  if (dst.left > dst.right) {
    std::swap(dst.left, dst.right);
    std::swap(src.left, src.right);
  }
  if (dst.top > dst.bottom) {
    std::swap(dst.top, dst.bottom);
    std::swap(src.top, src.bottom);
  }
  // Checked before the sampler is built, as an empty side has no scale. A source that runs
  // backwards is fine here: it is how mirroring is expressed.
  if (dst.left == dst.right || dst.top == dst.bottom || src.left == src.right || src.top == src.bottom) {
    return Refused();
  }
  const EnginePalette palette = EnginePalette::DefaultFor(psoDest->iBitmapFormat);
  std::unique_ptr<PixelSampler> source =
      std::make_unique<StretchSampler>(psoSrc, pxlo, src, dst, ModeOrDefault(iMode), palette);
  // The snapshot is taken through the stretching sampler, so it holds scaled pixels in target
  // coordinates and Paint needs no further scaling.
  if (SameBits(psoSrc, psoDest)) source = Snapshot(*source, OnSurface(psoDest, dst));
  std::unique_ptr<PixelSampler> mask;
  if (psoMask != nullptr) {
    const POINTL at = pptlMask != nullptr ? *pptlMask : POINTL{0, 0};
    const RECTL maskRect{at.x, at.y, at.x + (src.right - src.left), at.y + (src.bottom - src.top)};
    mask = std::make_unique<StretchSampler>(psoMask, nullptr, maskRect, dst, COLORONCOLOR,
                                            EnginePalette::DefaultFor(BMF_1BPP));
  }
  return Paint(psoDest, dst, pco, source.get(), mask.get(), pbo, pptlHTOrg, rop4 & 0xFFFF);
}

BOOL APIENTRY EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                            COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                            ULONG iMode) {
  // With a mask, the source goes where the mask is 1 and the destination stays where it is 0.
  const DWORD rop4 = psoMask != nullptr ? 0xAACC : 0xCCCC;
  // The null brush is accepted because neither 0xCC nor 0xAA reads the pattern.
  return EngStretchBltROP(psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc, pptlMask, iMode,
                          nullptr, rop4);
}

BOOL APIENTRY EngPlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                        COLORADJUSTMENT*, POINTL*, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl, ULONG) {
  // Works backwards from the target: for each pixel of the bounding box it solves for the position
  // along the two edges that leave the upper left corner, and fetches the source pixel there. This
  // leaves no holes when the shape is enlarged or turned. The corners are in sixteenths of a
  // pixel.
  if (psoTrg == nullptr || psoSrc == nullptr || pptfx == nullptr || prcl == nullptr) return Refused();
  const POINTFIX ul = pptfx[0], ur = pptfx[1], ll = pptfx[2];
  const int64_t ax = static_cast<int64_t>(ur.x) - ul.x, ay = static_cast<int64_t>(ur.y) - ul.y;
  const int64_t bx = static_cast<int64_t>(ll.x) - ul.x, by = static_cast<int64_t>(ll.y) - ul.y;
  // The cross product of the two edges. It is zero when the three corners lie on one line, which
  // leaves no area to map and would make the divisions below fail.
  const int64_t det = ax * by - ay * bx;
  const LONG sw = prcl->right - prcl->left, sh = prcl->bottom - prcl->top;
  if (det == 0 || sw <= 0 || sh <= 0) return Refused();
  // The fourth corner is not passed in; it follows from the other three as upper right + lower
  // left - upper left.
  const int64_t xs[4] = {ul.x, ur.x, ll.x, static_cast<int64_t>(ur.x) + ll.x - ul.x};
  const int64_t ys[4] = {ul.y, ur.y, ll.y, static_cast<int64_t>(ur.y) + ll.y - ul.y};
  // Shifting by 4 turns sixteenths into whole pixels, rounding down. The margin makes the box
  // generous: x from 0 to 32 gives columns -1 up to, but not including, 4. Extra pixels are
  // dropped by the inside test.
  const RECTL area{static_cast<LONG>((*std::min_element(xs, xs + 4)) >> 4) - 1,
                   static_cast<LONG>((*std::min_element(ys, ys + 4)) >> 4) - 1,
                   static_cast<LONG>((*std::max_element(xs, xs + 4)) >> 4) + 2,
                   static_cast<LONG>((*std::max_element(ys, ys + 4)) >> 4) + 2};
  const RECTL onSurface = OnSurface(psoTrg, area);
  // Each destination pixel centre maps back into the unit square of the parallelogram, and from
  // there to the source pixel it falls in.
  const SurfacePixels source(psoSrc), maskPixels(psoMsk);
  const POINTL maskAt = pptl != nullptr ? *pptl : POINTL{0, 0};
  BufferSampler image(onSurface), mask(onSurface);
  for (LONG y = onSurface.top; y < onSurface.bottom; ++y) {
    for (LONG x = onSurface.left; x < onSurface.right; ++x) {
      const int64_t px = static_cast<int64_t>(x) * 16 - ul.x, py = static_cast<int64_t>(y) * 16 - ul.y;
      int64_t un = px * by - py * bx, vn = ax * py - ay * px, d = det;
      // A mirrored parallelogram has a negative determinant. Negating all three values keeps both
      // fractions and lets the range test below assume a positive divisor.
      if (d < 0) {
        un = -un;
        vn = -vn;
        d = -d;
      }
      // The far edges are excluded, so u stays below sw and v below sh.
      if (un < 0 || vn < 0 || un >= d || vn >= d) continue;
      // Multiplying before dividing keeps the fraction: un = 512, d = 1024 and sw = 2 give column
      // 1.
      const LONG u = static_cast<LONG>(un * sw / d), v = static_cast<LONG>(vn * sh / d);
      if (source.Contains(prcl->left + u, prcl->top + v)) {
        image.Set(x, y, TranslateColor(pxlo, source.Get(prcl->left + u, prcl->top + v)));
      }
      if (maskPixels.Contains(maskAt.x + u, maskAt.y + v)) mask.Set(x, y, maskPixels.Get(maskAt.x + u, maskAt.y + v));
    }
  }
  // The image is complete before anything is written, so a source that is also the target needs no
  // snapshot.
  return Paint(psoTrg, onSurface, pco, &image, psoMsk != nullptr ? &mask : nullptr, nullptr, nullptr,
               psoMsk != nullptr ? 0xAACC : 0xCCCC);
}

BOOL APIENTRY EngTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                                RECTL* prclSrc, ULONG iTransColor, ULONG) {
  if (psoDst == nullptr || psoSrc == nullptr || prclDst == nullptr || prclSrc == nullptr) return Refused();
  const RECTL dst = Ordered(*prclDst), src = Ordered(*prclSrc);
  if (dst.left == dst.right || dst.top == dst.bottom || src.left == src.right || src.top == src.bottom) {
    return Refused();
  }
  auto stretch = std::make_unique<StretchSampler>(psoSrc, pxlo, src, dst, COLORONCOLOR,
                                                  EnginePalette::DefaultFor(psoDst->iBitmapFormat));
  // Set before the sampler is handed on as a plain PixelSampler, and before a snapshot reads
  // through it.
  stretch->SetTransparent(iTransColor);
  std::unique_ptr<PixelSampler> source = std::move(stretch);
  if (SameBits(psoSrc, psoDst)) source = Snapshot(*source, OnSurface(psoDst, dst));
  return Paint(psoDst, dst, pco, source.get(), nullptr, nullptr, nullptr, 0xCCCC);
}

BOOL APIENTRY EngAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                            RECTL* prclSrc, BLENDOBJ* pBlendObj) {
  if (psoDest == nullptr || psoSrc == nullptr || prclDest == nullptr || prclSrc == nullptr || pBlendObj == nullptr) {
    return Refused();
  }
  const RECTL dst = Ordered(*prclDest), src = Ordered(*prclSrc);
  const SurfacePixels target(psoDest), source(psoSrc);
  const RECTL area = OnSurface(psoDest, dst);
  if (!target.IsDrawable() || !source.IsDrawable() || src.left == src.right || src.top == src.bottom) {
    return Refused();
  }
  // Nothing visible counts as success, and returning here avoids building images for it.
  if (area.left >= area.right || area.top >= area.bottom) return TRUE;
  const BLENDFUNCTION& blend = pBlendObj->BlendFunction;
  // Source alpha counts only when it is asked for and the pixels have 32 bits; otherwise just the
  // constant alpha applies.
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0 && source.BitsPerPixel() == 32;
  const EnginePalette palette = EnginePalette::DefaultFor(psoDest->iBitmapFormat);
  // Source and destination as premultiplied a8r8g8b8 images; pixman composites source-over with
  // the constant alpha as a solid mask, scaling the source with its nearest pixel.
  PixmanImage from(src.right - src.left, src.bottom - src.top);
  PixmanImage onto(dst.right - dst.left, dst.bottom - dst.top);
  if (!from.IsValid() || !onto.IsValid()) return Refused();
  for (LONG y = 0; y < from.Height(); ++y) {
    for (LONG x = 0; x < from.Width(); ++x) {
      if (!source.Contains(src.left + x, src.top + y)) continue;
      const ULONG raw = source.Get(src.left + x, src.top + y);
      if (perPixel) {
        from.SetArgb(x, y, raw);
      } else {
        // The translation gives a value in the target's format, which is why the target's palette
        // turns it into RGB. Pixels with their own alpha skip both steps and go in raw.
        from.SetRgb(x, y, palette.ToRgb(TranslateColor(pxlo, raw)));
      }
    }
  }
  // Only the visible part is loaded, since only that part is read back afterwards. Image
  // coordinates count from the destination's corner, which may lie off the surface.
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x)
      onto.SetRgb(x - dst.left, y - dst.top, palette.ToRgb(target.Get(x, y)));
  }
  PixmanImage scaled(onto.Width(), onto.Height());
  const PixmanImage* blended = &from;
  if (from.Width() != onto.Width() || from.Height() != onto.Height()) {
    from.ScaleInto(scaled, PIXMAN_FILTER_NEAREST, false);
    blended = &scaled;
  }
  // Multiplying by 257 spreads 8 bits over 16, so 255 becomes 65535, fully opaque, and 128 becomes
  // 0x8080.
  const pixman_color_t alpha{0, 0, 0, static_cast<uint16_t>(blend.SourceConstantAlpha * 257)};
  pixman_image_t* mask = pixman_image_create_solid_fill(&alpha);
  pixman_image_composite32(PIXMAN_OP_OVER, blended->Get(), mask, onto.Get(), 0, 0, 0, 0, 0, 0, onto.Width(),
                           onto.Height());
  pixman_image_unref(mask);
  // The blended pixels go back through Paint instead of straight to the surface, so that the clip
  // is honoured.
  BufferSampler result(area);
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x)
      result.Set(x, y, palette.FromRgb(onto.Rgb(x - dst.left, y - dst.top)));
  }
  return Paint(psoDest, area, pco, &result, nullptr, nullptr, nullptr, 0xCCCC);
}

}  // extern "C"
