/*
 * Prepares the source side of a blit: a palette, a pixel converter that may read it, and a stack
 * of bitmaps that brings the source rectangle to the target size. The palette comes first, because
 * the converter keeps a raw pointer to it. The converter comes before the scaling, because its
 * output depth is handed to the scaling bitmap. Each wrapping bitmap is built on a raw pointer to
 * the one below, which the record keeps alive in its own field until Release.
 */
#include "commonrenderextn/source/BitmapObjects.h"

#include <algorithm>
#include <new>

#include "commonrenderextn/bitmap/CDrvScalingBitmap.h"
#include "commonrenderextn/bitmap/CInterpolationBitmap.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "engine/color/CColorMatcher.h"

namespace {

// CompletePalette recognises these two arrays by address, so an allocated palette that happens to
// hold the same two colours is not taken for them.
const DWORD kBlackOnZeroPalette[2] = {0x000000, 0xFFFFFF};
const DWORD kWhiteOnZeroPalette[2] = {0xFFFFFF, 0x000000};

// Entries an indexed format reads; 0 for the others.
ULONG IndexedEntries(BYTE format) {
  switch (format) {
    case _TDriverRasterFormat::k1Bpp:
      return 2;
    case _TDriverRasterFormat::k4Bpp:
      return 16;
    case _TDriverRasterFormat::k8Bpp:
      return 256;
    default:
      return 0;
  }
}

// Spreads the indices evenly from black to white and repeats the level in three bytes. Index 5 of
// 16 gives 5 * 255 / 15 = 85, so 0x555555. entries must be at least 2, or the division is by zero.
DWORD GrayOf(ULONG index, ULONG entries) { return (index * 255 / (entries - 1)) * 0x010101u; }

}  // namespace

_TBitmapObjects::_TBitmapObjects() = default;

_TBitmapObjects::~_TBitmapObjects() { Release(); }

// Any earlier owned palette is freed first, so a converter made from it must not be used
// afterwards. The fixed kinds ignore count. On failure the record is left with no palette.
BOOL _TBitmapObjects::CreatePalette(ULONG count, DWORD kind) {
  pOwnedPalette.reset();
  if (kind == kBlackOnZero || kind == kWhiteOnZero) {
    pPalette = kind == kBlackOnZero ? kBlackOnZeroPalette : kWhiteOnZeroPalette;
    cPalette = 2;
    return TRUE;
  }
  pPalette = nullptr;
  cPalette = 0;
  if (count == 0) return FALSE;
  // The parentheses zero the entries, so those the caller does not fill are black.
  pOwnedPalette.reset(new (std::nothrow) DWORD[count]());
  if (!pOwnedPalette) return FALSE;
  pPalette = pOwnedPalette.get();
  cPalette = count;
  return TRUE;
}

BOOL _TBitmapObjects::CreateDefaultPalette(BYTE format) {
  const ULONG entries = IndexedEntries(format);
  if (entries == 2) return CreatePalette(2, kBlackOnZero);
  if (entries == 0 || !CreatePalette(entries, 2)) return FALSE;
  for (ULONG i = 0; i < entries; ++i) pOwnedPalette[i] = GrayOf(i, entries);
  return TRUE;
}

// Formats that are not indexed need 0 entries and pass the first test at once.
BOOL _TBitmapObjects::CompletePalette(BYTE format) {
  const ULONG entries = IndexedEntries(format);
  if (cPalette >= entries) return TRUE;
  // A fixed two-entry palette stands for "no translation": the depth's own palette replaces it.
  if (pPalette == kBlackOnZeroPalette || pPalette == kWhiteOnZeroPalette || !pPalette)
    return CreateDefaultPalette(format);
  std::unique_ptr<DWORD[]> full(new (std::nothrow) DWORD[entries]);
  if (!full) return FALSE;
  // Entries already present keep their colours and the rest take the gray ramp. pPalette may point
  // into pOwnedPalette, so the copy must finish before the old array is replaced.
  for (ULONG i = 0; i < entries; ++i) full[i] = i < cPalette ? pPalette[i] : GrayOf(i, entries);
  pOwnedPalette = std::move(full);
  pPalette = pOwnedPalette.get();
  cPalette = entries;
  return TRUE;
}

BOOL _TBitmapObjects::CreatePixelConverter(BYTE sourceFormat, BYTE wantedFormat, CColorMatcher* matcher,
                                           _XLATEOBJ* pxlo) {
  pConverter.reset();
  // Equal formats normally need no converter, but a colour map still has to be applied to 24-bit
  // and 32-bit pixels.
  const bool hasMap = matcher && matcher->GetColorMap();
  if (sourceFormat == wantedFormat &&
      !(hasMap && (sourceFormat == _TDriverRasterFormat::k24BppRGB || sourceFormat == _TDriverRasterFormat::k24Bpp ||
                   sourceFormat == _TDriverRasterFormat::k32Bpp)))
    return TRUE;
  std::unique_ptr<_TPixelConverter> converter(new (std::nothrow) _TPixelConverter());
  if (!converter) return FALSE;
  converter->bOutput = wantedFormat;
  converter->bInput = sourceFormat;
  switch (sourceFormat) {
    case _TDriverRasterFormat::k1Bpp:
    case _TDriverRasterFormat::k4Bpp:
    case _TDriverRasterFormat::k8Bpp:
      // Completed before its pointer is taken, since completing may replace the array. It also
      // ensures that every index of the depth has an entry.
      if (!CompletePalette(sourceFormat)) return FALSE;
      converter->pPalette = pPalette;
      converter->cPalette = cPalette;
      break;
    case _TDriverRasterFormat::k16Bpp:
    case _TDriverRasterFormat::k32Bpp:
      converter->pColorMatcher = matcher;
      converter->pxlo = pxlo;
      break;
    case _TDriverRasterFormat::k24Bpp:
    case _TDriverRasterFormat::k24BppRGB:
    case _TDriverRasterFormat::k8BppGray:
      converter->pColorMatcher = matcher;
      break;
    case _TDriverRasterFormat::k1Bpp3Planes:
    case _TDriverRasterFormat::k1Bpp4Planes:
      // Four-plane sources are converted under the three-plane input format.
      converter->bInput = _TDriverRasterFormat::k1Bpp3Planes;
      break;
    default:
      return FALSE;
  }
  // Stored only when complete, so after a failure pConverter is null.
  pConverter = std::move(converter);
  return TRUE;
}

BOOL _TBitmapObjects::PrepareScaling(SIZEL target, LONG step) {
  if (!pBitmap || target.cx <= 0 || target.cy <= 0) return FALSE;
  const LONG bitsPerPixel = pConverter && pConverter->OutputBitsPerPixel() > 0 ? pConverter->OutputBitsPerPixel()
                                                                               : pBitmap->GetBitsPerPixel();
  if (step >= 2) {
    std::unique_ptr<CDrvBitmap> interpolation(new (std::nothrow) CInterpolationBitmap(pBitmap.get(), step));
    if (!interpolation) return FALSE;
    // Moving the unique_ptr leaves the bitmap at its address, so the pointer given to the wrapper
    // stays valid.
    pInterpolatedInner = std::move(pBitmap);
    pBitmap = std::move(interpolation);
    // The rectangle must follow the enlarged pixels: (0, 0, 4, 4) with a step of 2 becomes (0, 0,
    // 8, 8). For an 8 x 8 target no scaling bitmap is then added.
    rclSource = RECTL{rclSource.left * step, rclSource.top * step, rclSource.right * step, rclSource.bottom * step};
  }
  if (rclSource.right - rclSource.left != target.cx || rclSource.bottom - rclSource.top != target.cy) {
    std::unique_ptr<CDrvBitmap> scaling(
        new (std::nothrow) CDrvScalingBitmap(pBitmap.get(), rclSource, target.cx, target.cy, bitsPerPixel));
    if (!scaling) return FALSE;
    pScaledInner = std::move(pBitmap);
    pBitmap = std::move(scaling);
    rclSource = RECTL{0, 0, target.cx, target.cy};
  }
  return TRUE;
}

void _TBitmapObjects::Release() {
  // Top of the stack first, so no wrapper outlives the bitmap it was built on.
  pBitmap.reset();
  pScaledInner.reset();
  pInterpolatedInner.reset();
  pConverter.reset();
  pOwnedPalette.reset();
  pPalette = nullptr;
  cPalette = 0;
  rclSource = RECTL{};
  bSourceFormat = 0;
}

void CNTEngine::ReleaseBitmapObjects(_TBitmapObjects* objects) {
  if (objects) objects->Release();
}
