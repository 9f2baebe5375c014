/*
 * Translates an engine brush, its origin, the ROP4 and the fill options into a _TFillDescription.
 * The brush fields are reset first, then a pattern brush supplies its realization and origin, a
 * solid one its matched colour, and no brush leaves the zeros.
 */
#include "commonrenderextn/translation/FillDescription.h"

#include "common/diagnostics/ZLog.h"
#include "engine/color/CColorMatcher.h"

namespace {
constexpr WCHAR kInitializeFillDescription[] = u"CNTEngine::InitializeFillDescription";
constexpr ULONG kPatternBrush = 0xFFFFFFFF;
}  // namespace

BOOL CNTEngine::InitializeFillDescription(_TFillDescription* fill, CVirtualDevice*, BRUSHOBJ* pbo,
                                          const POINTL* brushOrigin, DWORD rop4, FLONG fillOptions,
                                          CColorMatcher* matcher) {
  if (!fill) return FALSE;
  fill->dwColor = 0;
  fill->pBrush = nullptr;
  fill->lBrushOriginX = 0;
  fill->lBrushOriginY = 0;
  if (pbo && pbo->iSolidColor == kPatternBrush) {
    // An existing realization is reused; otherwise the engine is asked for one, which makes it
    // call the driver to realize the brush.
    void* realized = pbo->pvRbrush ? pbo->pvRbrush : BRUSHOBJ_pvGetRbrush(pbo);
    if (!realized) {
      ZLogMessage(LogLevel::Error, kInitializeFillDescription, __LINE__,
                  u"Brush is not realized even after call to system.");
    } else {
      fill->pBrush = static_cast<_TDeviceBrush*>(realized);
      // Device format 0 marks a brush the device cannot use. The pointer is cleared again, and the
      // ROP4, matcher and fill mode are not written on this return.
      if (fill->pBrush->bDeviceFormat == 0) {
        ZLogMessage(LogLevel::Error, kInitializeFillDescription, __LINE__, u"Brush is not supported by the device.");
        fill->pBrush = nullptr;
        return FALSE;
      }
    }
    if (brushOrigin) {
      fill->lBrushOriginX = brushOrigin->x;
      fill->lBrushOriginY = brushOrigin->y;
    }
  } else if (pbo) {
    DWORD colour = pbo->iSolidColor;
    // The matcher works on a local copy, so the engine's brush keeps its own colour.
    if (matcher) matcher->MapColor(&colour);
    fill->dwColor = colour;
  }
  fill->dwRop4 = rop4;
  fill->pColorMatcher = matcher;
  fill->dwFillMode = (fillOptions & FP_ALTERNATEMODE) ? FILLMODE_ALTERNATE : FILLMODE_WINDING;
  return TRUE;
}
