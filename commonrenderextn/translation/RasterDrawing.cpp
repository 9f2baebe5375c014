/*
 * Turns a blit into a raster description and source objects, then draws it or holds it back in the
 * device's raster cache. InitializeRasterRectangles clips and orders the rectangles,
 * InitializeRasterDescription fills in format, mapping and mask use, and CreateBitmapObjects wraps
 * a surface with its palette and pixel converter. DrawNTRasterObjects combines these and keeps the
 * drawing order by flushing the cache before it draws directly. A blit taken by the cache reports
 * TRUE although it is still pending, so FlushRasterCache must run before its pixels are needed.
 */
#include "commonrenderextn/translation/RasterDrawing.h"

#include <algorithm>
#include <memory>
#include <new>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/device/IntersectRectl.h"
#include "commonrenderextn/source/BitmapObjects.h"
#include "commonrenderextn/source/CGraphEngine.h"
#include "commonrenderextn/rastercache/CRasterCache.h"
#include "commonrenderextn/translation/FillDescription.h"
#include "engine/color/CColorMatcher.h"
#include "engine/color/ColorValues.h"

namespace {

constexpr WCHAR kCreateBitmapObjects[] = u"CNTEngine::CreateBitmapObjects";
constexpr WCHAR kDrawNTRasterObjects[] = u"CNTEngine::DrawNTRasterObjects";

// Swaps reversed edges, so (10,0,0,5) becomes (0,0,10,5); callers that care about mirroring must
// read it beforehand.
RECTL Ordered(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// A ROP4 holds the foreground code in its low byte and the background code in the next. When they
// are equal, as in 0xF0F0, the mask makes no difference.
bool RopNeedsMask(DWORD rop4) { return (rop4 & 0xFF) != ((rop4 >> 8) & 0xFF); }

// The palette of an indexed source: the translation's vector mapped through the colour matcher, or,
// without a translation, black and white for 1-bit sources and a grey ramp for deeper ones.
BOOL CreateSourcePalette(_TBitmapObjects* objects, XLATEOBJ* pxlo, BYTE format, LONG bitsPerPixel,
                         CColorMatcher* matcher) {
  // 2, 16 or 256 entries for 1, 4 or 8 bits. The caller comes here just for depths up to 8.
  const ULONG entries = 1u << bitsPerPixel;
  if (!pxlo) {
    if (objects->CreateDefaultPalette(format)) return TRUE;
    ZLogMessage(LogLevel::Error, kCreateBitmapObjects, __LINE__, u"Can't create a palette.");
    return FALSE;
  }
  if (!(pxlo->flXlate & XO_TABLE)) {
    ZLogMessage(LogLevel::Error, kCreateBitmapObjects, __LINE__, u"Wrong XLATEOBJ: flXlate is %ld.\n",
                static_cast<LONG>(pxlo->flXlate));
    return FALSE;
  }
  const ULONG* vector = pxlo->pulXlate ? pxlo->pulXlate : XLATEOBJ_piVector(pxlo);
  // A vector shorter than the palette is refused, as the loop below would read past its end.
  if (!vector || pxlo->cEntries < entries) {
    ZLogMessage(LogLevel::Error, kCreateBitmapObjects, __LINE__, u"Can't get the vector form XLATEOBJ.");
    return FALSE;
  }
  if (!objects->CreatePalette(entries, 2)) {
    ZLogMessage(LogLevel::Error, kCreateBitmapObjects, __LINE__, u"Can't create a palette.");
    return FALSE;
  }
  // The test runs before the decrement, so the unsigned index stops after entry 0 without
  // wrapping. The matcher works on a copy, which leaves the engine's vector unchanged.
  for (ULONG i = entries; i-- > 0;) {
    DWORD colour = vector[i];
    if (matcher) matcher->MapColor(&colour);
    objects->pOwnedPalette[i] = colour;
  }
  return TRUE;
}

}  // namespace

BOOL CNTEngine::InitializeRasterRectangles(_TRasterDescription* raster, RECTL* sourceOut, RECTL* maskOut,
                                           SURFOBJ* psoSource, SURFOBJ* psoMask, const POINTL* sourcePoint,
                                           const RECTL* sourceRect, const RECTL* destination, const POINTL* maskPoint) {
  if (!raster || !sourceOut || !destination || !psoSource) return FALSE;
  // Taken from the edges as given, because Ordered removes the reversal on the next lines.
  raster->dwMirrorX = destination->right < destination->left ? 1 : 0;
  raster->dwMirrorY = destination->bottom < destination->top ? 1 : 0;
  raster->rclDest = Ordered(*destination);
  const LONG destWidth = raster->rclDest.right - raster->rclDest.left;
  const LONG destHeight = raster->rclDest.bottom - raster->rclDest.top;
  // An empty destination has nothing to draw, and nothing to scale the source to.
  if (destWidth <= 0 || destHeight <= 0) return FALSE;

  RECTL source;
  bool sameSize;
  if (sourceRect) {
    source = Ordered(*sourceRect);
    sameSize = source.right - source.left == destWidth && source.bottom - source.top == destHeight;
  } else {
    if (!sourcePoint) return FALSE;
    // Without a source rectangle the blit is unscaled, so the source takes its size from the
    // destination.
    source = {sourcePoint->x, sourcePoint->y, sourcePoint->x + destWidth, sourcePoint->y + destHeight};
    sameSize = true;
  }
  const SIZEL bitmap = psoSource->sizlBitmap;
  if (source.right <= 0 || source.bottom <= 0 || source.top >= bitmap.cy || source.left >= bitmap.cx) return FALSE;
  // The rectangle before clipping; the difference from the clipped one is what the destination has
  // to give up.
  const RECTL requested = source;
  const RECTL whole{0, 0, bitmap.cx, bitmap.cy};
  if (!IntersectRectl(&source, &whole)) return FALSE;
  // For example, source x from -5 to 15 onto destination 100 to 120: clipping leaves 0 to 15, so
  // the destination becomes 105 to 120. Mirrored in x, the lost columns lie on the right, and it
  // becomes 100 to 115.
  if (sameSize) {
    // The destination loses what the source lost, on the same sides (swapped when mirrored).
    RECTL& dest = raster->rclDest;
    dest.left += raster->dwMirrorX ? requested.right - source.right : source.left - requested.left;
    dest.top += raster->dwMirrorY ? requested.bottom - source.bottom : source.top - requested.top;
    dest.right = dest.left + (source.right - source.left);
    dest.bottom = dest.top + (source.bottom - source.top);
  }
  *sourceOut = source;
  if (!psoMask) return TRUE;
  // The mask takes the size of the clipped source, and the blit is refused if that runs past the
  // mask's right or lower edge.
  if (!maskPoint || !maskOut) return FALSE;
  *maskOut = {maskPoint->x, maskPoint->y, maskPoint->x + (source.right - source.left),
              maskPoint->y + (source.bottom - source.top)};
  return maskOut->right <= psoMask->sizlBitmap.cx && maskOut->bottom <= psoMask->sizlBitmap.cy;
}

BOOL CNTEngine::InitializeRasterDescription(_TRasterDescription* raster, CVirtualDevice* device, BRUSHOBJ* pbo,
                                            const POINTL* brushOrigin, DWORD rop4, CColorMatcher* matcher,
                                            const RECTL* sourceRect, XLATEOBJ* pxlo, BYTE sourceFormat,
                                            BOOL maskGiven) {
  if (!raster || !device || !sourceRect) return FALSE;
  if (!InitializeFillDescription(raster, device, pbo, brushOrigin, rop4, 0, matcher)) return FALSE;
  raster->lSourceWidth = sourceRect->right - sourceRect->left;
  raster->lSourceHeight = sourceRect->bottom - sourceRect->top;
  // The general case: pixels are looked up in the palette. One-bit sources that are plain black
  // and white get a more specific kind below.
  raster->dwMappingKind = MAPPING_PALETTE;
  if (sourceFormat == _TDriverRasterFormat::k1Bpp) {
    if (!pxlo) {
      raster->dwMappingKind = MAPPING_BLACK_ON_ZERO;
    } else {
      // The top byte is dropped so that flags there cannot upset the comparison with black and
      // white. Two other colours match neither test and keep the palette mapping.
      const DWORD zero = XLATEOBJ_iXlate(pxlo, 0) & 0xFFFFFF;
      const DWORD one = XLATEOBJ_iXlate(pxlo, 1) & 0xFFFFFF;
      if (zero == kBlack && one == kWhite) raster->dwMappingKind = MAPPING_BLACK_ON_ZERO;
      if (zero == kWhite && one == kBlack) raster->dwMappingKind = MAPPING_WHITE_ON_ZERO;
    }
  }
  // DrawNTRasterObjects insists on a mask surface when this is set, so it stays 0 if no mask was
  // given or the ROP4 does not depend on one.
  raster->dwMask = (maskGiven && RopNeedsMask(rop4)) ? 1 : 0;
  raster->bFormat = sourceFormat;
  raster->dwRotation = 0;
  raster->lStepX = 1;
  raster->lStepY = 1;
  // Comes last, since the device is handed the finished description.
  device->StartRaster(raster);
  return TRUE;
}

BOOL CNTEngine::CreateBitmapObjects(SURFOBJ* pso, XLATEOBJ* pxlo, const RECTL* sourceRect, CColorMatcher* matcher,
                                    BYTE wantedFormat, _TBitmapObjects* objects) {
  if (!objects) return FALSE;
  // Lets the caller reuse an object: whatever it held is gone even when the checks below fail.
  objects->Release();
  if (!pso || pso->iType != STYPE_BITMAP || !pso->pvBits || pso->sizlBitmap.cx <= 0 || pso->sizlBitmap.cy <= 0) {
    ZLogMessage(LogLevel::Error, kCreateBitmapObjects, __LINE__,
                u"Wrong surface. Type: %ld, bits: 0x%p, size: (%ld,%ld) ", pso ? static_cast<LONG>(pso->iType) : -1L,
                pso ? pso->pvBits : nullptr, pso ? pso->sizlBitmap.cx : 0L, pso ? pso->sizlBitmap.cy : 0L);
    return FALSE;
  }
  BYTE format = static_cast<BYTE>(pso->iBitmapFormat);
  // The 24-bit format code alone does not settle the choice between the two 24-bit formats. With a
  // translation, 0xFF passing through unchanged selects k24BppRGB; without one, a surface that has
  // a device handle does.
  if (format == _TDriverRasterFormat::k24Bpp && (pxlo ? XLATEOBJ_iXlate(pxlo, 0xFF) == 0xFF : pso->hdev != nullptr))
    format = _TDriverRasterFormat::k24BppRGB;
  const LONG bitsPerPixel = _TDriverRasterFormat::GetRasterBitsPixel(format);
  if (bitsPerPixel == 0) return FALSE;

  // The surface's lowest address and its signed stride: bottom-up surfaces read upwards.
  objects->pBitmap.reset(new (std::nothrow) CDrvPlainBitmap(pso->sizlBitmap, bitsPerPixel, 1, pso->lDelta,
                                                            static_cast<BYTE*>(pso->pvBits)));
  if (!objects->pBitmap) return FALSE;
  // No rectangle means the whole surface.
  objects->rclSource = sourceRect ? *sourceRect : RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
  objects->bSourceFormat = format;
  // Deeper sources carry their colours in the pixels and need no palette. A failure here or at the
  // converter releases what was built, so the caller never gets half a set.
  if (bitsPerPixel <= 8 && !CreateSourcePalette(objects, pxlo, format, bitsPerPixel, matcher)) {
    ReleaseBitmapObjects(objects);
    return FALSE;
  }
  if (!objects->CreatePixelConverter(format, wantedFormat, matcher, pxlo)) {
    ReleaseBitmapObjects(objects);
    return FALSE;
  }
  return TRUE;
}

void CNTEngine::FlushRasterCache(CVirtualDevice* device) {
  if (!device || !device->GetRasterCache()) return;
  std::unique_ptr<CRasterCache> cache(device->GetRasterCache());
  // The device lets go of the cache before the flush draws through it, so it cannot be left with a
  // pointer to the cache deleted on return.
  device->SetRasterCache(nullptr);
  cache->Flush(device);
}

BOOL CNTEngine::DrawNTRasterObjects(CVirtualDevice* device, SURFOBJ* psoSource, SURFOBJ* psoMask,
                                    CDrvClipping* clipping, XLATEOBJ* pxlo, _TRasterDescription* raster,
                                    const RECTL* sourceRect, const RECTL* maskRect) {
  // A description that calls for a mask cannot be drawn without one.
  if (!device || !psoSource || !clipping || !raster || (raster->dwMask && !psoMask)) return FALSE;
  _TBitmapObjects source;
  // The pixels are converted from the surface's format to the one named in the description, with
  // the same colour matcher.
  if (!CreateBitmapObjects(psoSource, pxlo, sourceRect, raster->pColorMatcher, raster->bFormat, &source)) {
    ZLogMessage(LogLevel::Error, kDrawNTRasterObjects, __LINE__, u"Can't create source objects.");
    return FALSE;
  }

  // Masked blits bypass the cache. Pending blits are flushed first so that they land underneath,
  // and the device is then told of this raster again, because the flush has used it in the
  // meantime.
  if (psoMask && maskRect && RopNeedsMask(raster->dwRop4)) {
    FlushRasterCache(device);
    device->StartRaster(raster);
    _TBitmapObjects mask;
    // The mask gets neither translation nor colour matcher: its bits select between the two raster
    // codes and are not colours.
    if (!CreateBitmapObjects(psoMask, nullptr, maskRect, nullptr, _TDriverRasterFormat::k1Bpp, &mask)) {
      ZLogMessage(LogLevel::Error, kDrawNTRasterObjects, __LINE__, u"Can't create source objects.");
      ReleaseBitmapObjects(&source);
      return FALSE;
    }
    const BOOL drawn = CGraphEngine::DrawRasterObjects(device, &source, &mask, clipping, raster);
    ReleaseBitmapObjects(&mask);
    ReleaseBitmapObjects(&source);
    return drawn;
  }

  if (raster->dwCache) {
    if (CRasterCache* pending = device->GetRasterCache()) {
      // Joining the pending cache is tried first. If the block does not fit in, that cache is
      // drawn and a new one is started with this blit.
      if (pending->AddRasterBlock(&source, raster, clipping)) {
        ReleaseBitmapObjects(&source);
        return TRUE;
      }
      FlushRasterCache(device);
      // The flush has put other drawing through the device, so this raster is announced afresh.
      device->StartRaster(raster);
    }
    if (CRasterCache* started = CRasterCache::Create(&source, raster, clipping, device->GetBandRect())) {
      // The device now holds the cache until FlushRasterCache takes it back and deletes it.
      device->SetRasterCache(started);
      ReleaseBitmapObjects(&source);
      return TRUE;
    }
    // A blit the cache cannot start with is drawn at once.
  }

  // Earlier cached blits must reach the device before this one, or they would cover it later. If
  // the cache was already flushed above, this call does nothing.
  FlushRasterCache(device);
  device->StartRaster(raster);
  const BOOL drawn = CGraphEngine::DrawRasterObjects(device, &source, nullptr, clipping, raster);
  ReleaseBitmapObjects(&source);
  return drawn;
}
