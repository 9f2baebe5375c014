/*
 * Builds the device's form of an engine brush: one block holding a _TDeviceBrush header, the
 * pattern rows and, where its size matches, the mask rows. RealizeBrush chooses the source
 * surface, asks the device for a format at the brush size, prepares scaled source objects for
 * pattern and mask, and selects their source rectangles. Only then does it measure the rows,
 * allocate the block and copy into it, because the block is sized from what the selected bitmaps
 * report. A guard releases the source objects whichever return is taken.
 */
#include "commonrenderextn/translation/BrushRealization.h"

#include <cstring>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/source/BitmapObjects.h"
#include "commonrenderextn/translation/HatchPatterns.h"
#include "commonrenderextn/translation/RasterDrawing.h"

namespace {

constexpr WCHAR kRealizeBrush[] = u"CNTEngine::RealizeBrush";
// The header bytes the engine allocates in front of the rows.
constexpr ULONG kBrushHeaderBytes = 44;
// Only a pattern of exactly 8 x 8 is doubled, to 16 x 16; one of 8 x 16 keeps its size.
constexpr LONG kSmallPattern = 8;
constexpr LONG kFirstPatternBrush = 7;  // hatch indexes above 6 are pattern brushes

// The built-in hatch as a top-down one-bit surface.
SURFOBJ HatchSurface(ULONG hatch) {
  // The surface borrows the static hatch table, so it owns no memory and must only be read from;
  // the const_cast merely satisfies the type of pvBits.
  SURFOBJ surface{};
  surface.iType = STYPE_BITMAP;
  surface.iBitmapFormat = BMF_1BPP;
  surface.fjBitmap = BMF_TOPDOWN;
  surface.sizlBitmap = {HatchPatterns::kSize, HatchPatterns::kSize};
  surface.lDelta = HatchPatterns::kRowBytes;
  surface.cjBits = HatchPatterns::kSize * HatchPatterns::kRowBytes;
  surface.pvBits = const_cast<BYTE*>(HatchPatterns::Rows(hatch));
  surface.pvScan0 = surface.pvBits;
  return surface;
}

// A depth of 1 gives the one-bit kind, 2 to 8 the indexed kind, and anything above, such as 24 or
// 32, the direct kind.
DWORD ColourCount(LONG bitsPerPixel) {
  if (bitsPerPixel == 1) return BRUSH_COLORS_1BIT;
  if (bitsPerPixel <= 8) return BRUSH_COLORS_INDEXED;
  return BRUSH_COLORS_DIRECT;
}

// Releases the pattern's and the mask's source objects on every way out.
struct ObjectsGuard {
  _TBitmapObjects* pattern;
  _TBitmapObjects* mask;
  ~ObjectsGuard() {
    CNTEngine::ReleaseBitmapObjects(pattern);
    CNTEngine::ReleaseBitmapObjects(mask);
  }
};

// Source objects of a surface at the brush size.
BOOL PrepareObjects(SURFOBJ* surface, XLATEOBJ* pxlo, CColorMatcher* matcher, BYTE format, SIZEL size,
                    _TBitmapObjects* objects) {
  const RECTL whole{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy};
  // Scaling is prepared only once the objects exist; the && skips it when creation fails.
  return CNTEngine::CreateBitmapObjects(surface, pxlo, &whole, matcher, format, objects) &&
         objects->PrepareScaling(size, 1);
}

// FALSE when the bitmap cannot be read from its first row (its rows would be read from nowhere).
BOOL SelectWhole(_TBitmapObjects* objects, DWORD rotation, _TPixelConverter* converter) {
  // The rotation and converter are set before the source rectangle, so the selection is made with
  // them already in place.
  _TRasterParameters parameters;
  parameters.dwRotation = rotation;
  parameters.pConverter = converter;
  objects->pBitmap->SetRasterParameters(&parameters);
  return objects->pBitmap->SetSourceRect(&objects->rclSource);
}

}  // namespace

BOOL CNTEngine::RealizeBrush(BRUSHOBJ* pbo, CVirtualDevice* device, CColorMatcher* matcher, SURFOBJ* psoPattern,
                             SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch) {
  if (!pbo || !device) return FALSE;
  if (psoMask && psoMask->iBitmapFormat != BMF_1BPP) {
    ZLogMessage(LogLevel::Error, kRealizeBrush, __LINE__, u"Mask should be 1bpp: type %ld",
                static_cast<LONG>(psoMask->iBitmapFormat));
    return FALSE;
  }
  if (!psoPattern) return FALSE;
  SURFOBJ hatch;
  // A built-in hatch replaces the caller's pattern and mask alike, so the same bits say which
  // pixels are set and which are covered. Indexes from 6 up, or a pattern that is not one-bit,
  // keep the caller's surfaces.
  if (iHatch < HatchPatterns::kCount && psoPattern->iBitmapFormat == BMF_1BPP) {
    hatch = HatchSurface(iHatch);
    psoPattern = &hatch;
    psoMask = &hatch;
  }

  SIZEL size = psoPattern->sizlBitmap;
  if (size.cx == kSmallPattern && size.cy == kSmallPattern) size = {2 * kSmallPattern, 2 * kSmallPattern};
  _TRasterFormatQuery query;
  query.lWidth = size.cx;
  query.lHeight = size.cy;
  device->QueryRasterFormat(&query);
  // Format 0 from the query means the device stated no preference, and 32-bit is used.
  const BYTE format = query.bFormat ? query.bFormat : static_cast<BYTE>(_TDriverRasterFormat::k32Bpp);

  _TBitmapObjects pattern;
  _TBitmapObjects mask;
  // Declared after both objects, so it is destroyed before them and its pointers are still valid
  // when it releases them.
  ObjectsGuard guard{&pattern, &mask};
  if (!PrepareObjects(psoPattern, pxlo, matcher, format, size, &pattern)) return FALSE;

  // The signed comparison keeps an index such as 0xFFFFFFFF out, as it becomes -1.
  if (static_cast<LONG>(iHatch) >= kFirstPatternBrush && pattern.cPalette == 2 && pattern.pPalette) {
    const DWORD first = HatchPatterns::Quantize(pattern.pPalette[0]);
    const DWORD second = HatchPatterns::Quantize(pattern.pPalette[1]);
    // The levels are taken only if the two colours stay different. 0x101010 and 0x202020 would
    // both become 0 and are kept, while 0x101010 and 0x808080 become 0 and 0x545454. The write
    // goes through pOwnedPalette; pPalette is only read here.
    if (first != second && (first != pattern.pPalette[0] || second != pattern.pPalette[1]) && pattern.pOwnedPalette) {
      pattern.pOwnedPalette[0] = first;
      pattern.pOwnedPalette[1] = second;
    }
  }
  // The mask is read as plain bits, without colour translation or matcher.
  if (psoMask && !PrepareObjects(psoMask, nullptr, nullptr, _TDriverRasterFormat::k1Bpp, size, &mask)) return FALSE;

  // Both are turned by the same rotation so that mask and pattern pixels still line up.
  if (!SelectWhole(&pattern, query.dwRotation, pattern.pConverter.get()) ||
      (mask.pBitmap && !SelectWhole(&mask, query.dwRotation, nullptr))) {
    return FALSE;
  }

  const LONG patternRowBytes = pattern.pBitmap->RowBytes(pattern.pConverter.get());
  const LONG width = pattern.pBitmap->OutputWidth();
  const LONG height = pattern.pBitmap->OutputHeight();
  const bool maskFits = mask.pBitmap && mask.pBitmap->OutputWidth() == width && mask.pBitmap->OutputHeight() == height;
  // Rounded up to whole bytes: 16 one-bit pixels take 2 bytes, 17 would take 3.
  const LONG maskRowBytes = mask.pBitmap ? (mask.pBitmap->OutputWidth() * mask.pBitmap->GetBitsPerPixel() + 7) / 8 : 0;
  // For a 16 x 16 one-bit hatch this is 16 * (2 + 2) + 44 = 108 bytes.
  const ULONG bytes = static_cast<ULONG>(height * (patternRowBytes + maskRowBytes)) + kBrushHeaderBytes;
  auto* brush = static_cast<_TDeviceBrush*>(BRUSHOBJ_pvAllocRbrush(pbo, bytes));
  if (!brush) return FALSE;
  // Clearing leaves the mask fields at zero when no mask is stored.
  std::memset(brush, 0, bytes);
  brush->lWidth = width;
  brush->lHeight = height;
  brush->dwNumber = _TDeviceBrush::NextNumber();
  brush->dwMask = 0;
  brush->bDeviceFormat = format;
  brush->dwRotation = query.dwRotation;
  brush->dwColors =
      ColourCount(pattern.pConverter ? pattern.pConverter->OutputBitsPerPixel() : pattern.pBitmap->GetBitsPerPixel());
  brush->lPatternRowBytes = patternRowBytes;
  pattern.pBitmap->CopyAllRows(brush->abRows, patternRowBytes, patternRowBytes);
  if (maskFits) {
    brush->dwMask = 1;
    // Counted from abRows, not from the start of the block: 2 * 16 = 32 for a one-bit hatch.
    brush->lMaskOffset = patternRowBytes * height;
    brush->lMaskRowBytes = maskRowBytes;
    mask.pBitmap->CopyAllRows(brush->abRows + brush->lMaskOffset, maskRowBytes, maskRowBytes);
  }
  // Set last, so the brush object is given its realization only after the rows are in place.
  pbo->pvRbrush = brush;
  return TRUE;
}
