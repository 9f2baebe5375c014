// The source objects of one blit: the stack of driver bitmaps that reads the source (the plain
// bitmap over the surface, with an interpolating and a scaling bitmap on top when asked for), the
// pixel converter and the palette it reads.
#pragma once

#include <windows.h>

#include <memory>

#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/bitmap/PixelConverter.h"

class CColorMatcher;
struct _XLATEOBJ;

struct _TBitmapObjects {
  // Palette kinds of CreatePalette.
  static constexpr DWORD kBlackOnZero = 0;  // fixed {black, white}
  static constexpr DWORD kWhiteOnZero = 1;  // fixed {white, black}

  RECTL rclSource = {};                            // source pixels; (0, 0, target) after scaling
  std::unique_ptr<CDrvBitmap> pBitmap;             // the bitmap that is read (top of the stack)
  std::unique_ptr<CDrvBitmap> pScaledInner;        // under a scaling bitmap
  std::unique_ptr<CDrvBitmap> pInterpolatedInner;  // under an interpolating bitmap
  std::unique_ptr<_TPixelConverter> pConverter;    // null when no conversion is needed
  const DWORD* pPalette = nullptr;                 // one of the fixed palettes, or pOwnedPalette
  std::unique_ptr<DWORD[]> pOwnedPalette;
  ULONG cPalette = 0;
  BYTE bSourceFormat = 0;

  _TBitmapObjects();
  ~_TBitmapObjects();
  _TBitmapObjects(const _TBitmapObjects&) = delete;
  _TBitmapObjects& operator=(const _TBitmapObjects&) = delete;

  // Kind 0 or 1: a fixed two-entry palette; any other kind: count entries to fill (count > 0).
  [[nodiscard]] BOOL CreatePalette(ULONG count, DWORD kind);
  // The palette of an indexed source that comes without colour translation: every index of its
  // depth has an entry (bit 0 black and bit 1 white for 1 bit, a gray ramp for 4 and 8 bits).
  [[nodiscard]] BOOL CreateDefaultPalette(BYTE format);
  // Makes the converter from the source format to the wanted one, when one is needed. TRUE when
  // the record holds what it needs.
  [[nodiscard]] BOOL CreatePixelConverter(BYTE sourceFormat, BYTE wantedFormat, CColorMatcher* matcher,
                                          _XLATEOBJ* pxlo);
  // Stacks the bitmaps that bring the source rectangle to the target size (an interpolating one
  // first for a step of 2 or more). FALSE for an empty target or without a bitmap.
  [[nodiscard]] BOOL PrepareScaling(SIZEL target, LONG step);
  // Deletes the bitmaps, the converter and an owned palette, and clears every field.
  void Release();

 private:
  // An indexed source's palette is made to cover its whole depth.
  [[nodiscard]] BOOL CompletePalette(BYTE format);
};

namespace CNTEngine {
void ReleaseBitmapObjects(_TBitmapObjects* objects);
}  // namespace CNTEngine
