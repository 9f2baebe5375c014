// The engine's colour translation and palette services.
#include <algorithm>

#include "EnginePalette.h"
#include "EngineXlate.h"
#include "standin/GdiEngine.h"
#include "winbase.h"
#include "winerror.h"

namespace {

// Fills a caller's buffer from a palette, or reports the size it needs when pPal is null. A
// bitfields palette yields its three masks, the other modes their colour list. The copy is clamped
// to cPal, so 256 colours asked for with cPal 16 give the first 16 and a return of 16.
ULONG CopyPalette(const EnginePalette& palette, ULONG cPal, ULONG* pPal) {
  if (palette.Mode() == PAL_BITFIELDS) {
    if (pPal == nullptr) return 3;
    const ULONG n = std::min<ULONG>(cPal, 3);
    std::copy(palette.Masks(), palette.Masks() + n, pPal);
    return n;
  }
  const auto& colors = palette.Colors();
  if (pPal == nullptr) return static_cast<ULONG>(colors.size());
  const ULONG n = std::min<ULONG>(cPal, static_cast<ULONG>(colors.size()));
  std::copy(colors.begin(), colors.begin() + n, pPal);
  return n;
}

}  // namespace

extern "C" {

ULONG APIENTRY XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor) { return TranslateColor(pxlo, iColor); }

// The table is handed out only when XO_TABLE is set. On null the caller has to translate colour by
// colour.
ULONG* APIENTRY XLATEOBJ_piVector(XLATEOBJ* pxlo) {
  return pxlo != nullptr && (pxlo->flXlate & XO_TABLE) != 0 ? pxlo->pulXlate : nullptr;
}

ULONG APIENTRY XLATEOBJ_cGetPalette(XLATEOBJ* pxlo, ULONG iPal, ULONG cPal, ULONG* pPal) {
  const EngineXlate* xlate = EngineXlate::FromObject(pxlo);
  // An object that does not resolve to an engine translation gives 0, the same answer as an
  // unknown iPal.
  if (xlate == nullptr) return 0;
  switch (iPal) {
    case XO_SRCPALETTE:
    case XO_SRCBITFIELDS:
      return CopyPalette(xlate->Source(), cPal, pPal);
    case XO_DESTPALETTE:
    case XO_DESTDCPALETTE:
    case XO_DESTBITFIELDS:
      return CopyPalette(xlate->Destination(), cPal, pPal);
    default:
      return 0;
  }
}

HPALETTE APIENTRY EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen,
                                   FLONG flBlue) {
  // An indexed palette needs at least one colour and a table to read it from, and a bitfields one
  // needs all three masks to be non-zero. RGB and BGR need neither.
  const bool valid = (iMode == PAL_INDEXED && cColors > 0 && pulColors != nullptr) ||
                     (iMode == PAL_BITFIELDS && flRed != 0 && flGreen != 0 && flBlue != 0) || iMode == PAL_RGB ||
                     iMode == PAL_BGR;
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return EnginePalette::Create(EnginePalette(iMode, cColors, pulColors, flRed, flGreen, flBlue));
}

BOOL APIENTRY EngDeletePalette(HPALETTE hpal) {
  if (EnginePalette::Delete(hpal)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

// A null pulColors with a valid handle returns the entry count, so a caller can size its buffer
// first. Since cColors of 0 also returns 0, only the last error marks a bad handle.
ULONG APIENTRY EngQueryPalette(HPALETTE hPal, ULONG* piMode, ULONG cColors, ULONG* pulColors) {
  const EnginePalette* palette = EnginePalette::FromHandle(hPal);
  if (palette == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (piMode != nullptr) *piMode = palette->Mode();
  return CopyPalette(*palette, cColors, pulColors);
}

}  // extern "C"

namespace standin {

XLATEOBJ* CreateXlateObj(HPALETTE hpalSrc, HPALETTE hpalDst) {
  const EnginePalette* source = EnginePalette::FromHandle(hpalSrc);
  const EnginePalette* destination = EnginePalette::FromHandle(hpalDst);
  // Both handles have to resolve before either palette is dereferenced.
  if (source == nullptr || destination == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return EngineXlate::Create(*source, *destination);
}

void DeleteXlateObj(XLATEOBJ* pxlo) { EngineXlate::Delete(pxlo); }

HPALETTE CreateDefaultPalette(ULONG iBitmapFormat) {
  return EnginePalette::Create(EnginePalette::DefaultFor(iBitmapFormat));
}

}  // namespace standin
