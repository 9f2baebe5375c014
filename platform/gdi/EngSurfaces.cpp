// The engine's surface and memory services.
#include <cstdlib>
#include <cstring>

#include "EngineDevice.h"
#include "EngineSurface.h"
#include "EnginePalette.h"
#include "SurfacePixels.h"
#include "standin/GdiEngine.h"
#include "winbase.h"
#include "winerror.h"

extern "C" {

// Asking for no bytes gives null without setting an error, so a null result alone does not mean
// that memory ran out. Without FL_ZERO_MEMORY the contents are indeterminate. Blocks go back
// through EngFreeMem, whose free matches both calloc and malloc.
PVOID APIENTRY EngAllocMem(ULONG Flags, ULONG cjMemSize, ULONG) {
  if (cjMemSize == 0) return nullptr;
  PVOID pv = (Flags & FL_ZERO_MEMORY) != 0 ? std::calloc(1, cjMemSize) : std::malloc(cjMemSize);
  if (pv == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return pv;
}

void APIENTRY EngFreeMem(PVOID pv) { std::free(pv); }

// Whatever the reason for a failure, the caller sees ERROR_INVALID_PARAMETER. The HBITMAP is the
// surface handle under another type, so cast back to HSURF it serves the other surface calls.
HBITMAP APIENTRY EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits) {
  HSURF hsurf = EngineSurface::CreateBitmap(sizl, lWidth, iFormat, fl, pvBits);
  if (hsurf == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  return reinterpret_cast<HBITMAP>(hsurf);
}

HSURF APIENTRY EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
  HSURF hsurf = EngineSurface::CreateDevice(dhsurf, sizl, iFormatCompat, STYPE_DEVICE);
  if (hsurf == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  return hsurf;
}

// Differs from EngCreateDeviceSurface only in the STYPE_DEVBITMAP type and in the handle type
// returned.
HBITMAP APIENTRY EngCreateDeviceBitmap(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
  HSURF hsurf = EngineSurface::CreateDevice(dhsurf, sizl, iFormatCompat, STYPE_DEVBITMAP);
  if (hsurf == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  return reinterpret_cast<HBITMAP>(hsurf);
}

BOOL APIENTRY EngDeleteSurface(HSURF hsurf) {
  if (EngineSurface::Delete(hsurf)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

// Locking is only a lookup: no count is kept here, so EngUnlockSurface has nothing to undo. An
// unknown handle gives null, and no error code is set here.
SURFOBJ* APIENTRY EngLockSurface(HSURF hsurf) {
  EngineSurface* surface = EngineSurface::FromHandle(hsurf);
  return surface != nullptr ? surface->Object() : nullptr;
}

void APIENTRY EngUnlockSurface(SURFOBJ*) {}

// Both handles are checked before the surface is touched, so a failed call leaves it as it was.
BOOL APIENTRY EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks) {
  EngineSurface* surface = EngineSurface::FromHandle(hsurf);
  if (surface == nullptr || EngineDevice::FromHandle(hdev) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  surface->Associate(hdev, flHooks);
  return TRUE;
}

// The device handle is replaced even by a null dhsurf, but a null pvScan0 keeps the present
// pixels, and lDelta is then ignored.
BOOL APIENTRY EngModifySurface(HSURF hsurf, HDEV hdev, FLONG flHooks, FLONG, DHSURF dhsurf, PVOID pvScan0, LONG lDelta,
                               PVOID) {
  EngineSurface* surface = EngineSurface::FromHandle(hsurf);
  if (surface == nullptr || EngineDevice::FromHandle(hdev) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  surface->Associate(hdev, flHooks);
  surface->Object()->dhsurf = dhsurf;
  if (pvScan0 != nullptr) surface->SetPixels(pvScan0, lDelta);
  return TRUE;
}

BOOL APIENTRY EngMarkBandingSurface(HSURF hsurf) {
  EngineSurface* surface = EngineSurface::FromHandle(hsurf);
  if (surface == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  surface->SetBanding();
  return TRUE;
}

// Writes iColor as a raw pixel value, not as an RGB colour. The rectangle is cut to the surface
// first; if nothing is left, the call paints nothing and still returns TRUE.
BOOL APIENTRY EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor) {
  const SurfacePixels pixels(pso);
  if (!pixels.IsDrawable() || prcl == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const LONG left = prcl->left < 0 ? 0 : prcl->left;
  const LONG top = prcl->top < 0 ? 0 : prcl->top;
  const LONG right = prcl->right > pixels.Width() ? pixels.Width() : prcl->right;
  const LONG bottom = prcl->bottom > pixels.Height() ? pixels.Height() : prcl->bottom;
  // A colour whose bytes are all alike (white, black) in a whole-byte format fills rows at once.
  const ULONG bytesPerPixel = pixels.BitsPerPixel() / 8;
  const ULONG value = iColor & pixels.ValueMask();
  const BYTE first = static_cast<BYTE>(value);
  bool alike = bytesPerPixel >= 1 && pixels.BitsPerPixel() % 8 == 0;
  // In 24 bits 0x808080 passes with 0x80 three times, while 0x123456 fails at k = 1, where 0x34
  // meets 0x56.
  for (ULONG k = 1; alike && k < bytesPerPixel; ++k) alike = static_cast<BYTE>(value >> (8 * k)) == first;
  for (LONG y = top; y < bottom; ++y) {
    BYTE* row = pixels.Row(y);
    // The width test matters: a rectangle from 10 to 20 on a surface 8 wide is cut to left 10 and
    // right 8, and -2 as a size_t would be an enormous count for memset.
    if (alike && left < right) {
      std::memset(row + static_cast<intptr_t>(left) * bytesPerPixel, first,
                  static_cast<size_t>(right - left) * bytesPerPixel);
      continue;
    }
    for (LONG x = left; x < right; ++x) pixels.Write(row, x, iColor);
  }
  return TRUE;
}

}  // extern "C"

namespace standin {

// A point outside the surface reads as 0, which a caller cannot tell from a pixel of value 0.
ULONG ReadPixel(SURFOBJ* pso, LONG x, LONG y) {
  const SurfacePixels pixels(pso);
  return pixels.IsDrawable() && pixels.Contains(x, y) ? pixels.Get(x, y) : 0;
}

// Points outside are ignored, and the value is masked to the format before it is stored.
void WritePixel(SURFOBJ* pso, LONG x, LONG y, ULONG value) {
  const SurfacePixels pixels(pso);
  if (pixels.IsDrawable() && pixels.Contains(x, y)) pixels.Put(x, y, value & pixels.ValueMask());
}

// A palette found from hpal decides alone, and pso may then be null. Otherwise the default palette
// of the surface's format is used, and with no surface either the answer is 0.
ULONG PixelColor(SURFOBJ* pso, ULONG value, HPALETTE hpal) {
  const EnginePalette* palette = EnginePalette::FromHandle(hpal);
  if (palette != nullptr) return palette->ToRgb(value);
  return pso != nullptr ? EnginePalette::DefaultFor(pso->iBitmapFormat).ToRgb(value) : 0;
}

}  // namespace standin
