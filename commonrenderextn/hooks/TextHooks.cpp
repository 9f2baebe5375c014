// The text hooks: text output, the glyph form the engine hands over, and pattern brushes.
#include <printoem.h>

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/Refuse.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/hooks/CHookedDrawing.h"
#include "commonrenderextn/hooks/DriverHooks.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/text/TextDrawing.h"
#include "commonrenderextn/translation/BrushRealization.h"

// Picks one road for the string. In the capture pass EngTextOut draws it on the capture surface. A
// device with VDCAPS_RASTER gets it through DrawTextString, with the clipping and brush origin
// held in call. Otherwise it is drawn on pso itself, by Unidrv's hook if there is one and by the
// engine if not. When Reach fails, nothing is drawn and the answer is FALSE.
BOOL OEMTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
  CHookedDrawing call(u"OEMTextOut");
  return call.Guarded(FALSE, [&]() -> BOOL {
    if (!pso || !pstro || !pfo) call.Log(u"Validation failed.....Should we return ?", LogLevel::Error);
    if (!call.Reach(pso, pco, pptlOrg, u"Exiting from GetDrawingTarget", u"Exiting; jobConfig = NULL")) return FALSE;
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      // Without a capture surface the && stops before the engine call and the hook returns FALSE.
      return page && EngTextOut(page, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg, mix);
    }
    if (call.DeviceHas(VDCAPS_RASTER)) {
      call.FlushRasterCache();
      if (!pstro) {
        call.Log(u"Exiting", LogLevel::Error);
        return FALSE;
      }
      call.Log(u"Exiting; calling DrawTextString");
      return CNTEngine::DrawTextString(call.device, reinterpret_cast<PDEVOBJ>(pso->dhpdev), call.clipping, pstro, pfo,
                                       prclExtra, prclOpaque, pboFore, pboOpaque, &call.brushOrigin, mix,
                                       call.TextMatcher());
    }
    // Both roads below pass pso itself on to Unidrv or to the engine, so a surface that fails this
    // test ends here with FALSE.
    if (!CHookedDrawing::IsEngineSurface(pso)) {
      call.Log(u"Exiting", LogLevel::Error);
      return FALSE;
    }
    // The engine call at the end gets the address of this local copy, which is (0, 0) when the
    // caller gave no brush origin. Unidrv's hook gets the caller's own pointer, null included.
    POINTL origin = pptlOrg ? *pptlOrg : POINTL{0, 0};
    if (auto unidrv = call.UnidrvHook<PFN_DrvTextOut>(INDEX_DrvTextOut)) {
      call.Log(u"Exiting from UniDrvTextOut");
      return unidrv(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg, mix);
    }
    call.Log(u"Exiting");
    return EngTextOut(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque, &origin, mix);
  });
}

// Answers FO_GLYPHBITS only when the device names the raster method for this font; other fonts get
// FO_PATHOBJ. A missing PDEV, processor or device gives 0 instead, which is neither of the two
// forms.
ULONG OEMGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo) {
  static constexpr WCHAR where[] = u"OEMGetGlyphMode";
  ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, where, __LINE__, u"Entering");
  return GuardedEntry(FailureEntry<ULONG>(where, __LINE__, FO_PATHOBJ), [&]() -> ULONG {
    const PDEVOBJ pdevobj = reinterpret_cast<PDEVOBJ>(dhpdev);
    if (!pdevobj) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Exiting; pdevobj = NULL");
      return 0;
    }
    auto* processor = static_cast<CPrintJobProcessor*>(pdevobj->pdevOEM);
    if (!processor) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Exiting; pProc = NULL");
      return 0;
    }
    // A null pfo and a font without metrics take the same way out: glyphs as paths.
    IFIMETRICS* pifi = pfo ? FONTOBJ_pifi(pfo) : nullptr;
    if (!pifi) {
      ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, where, __LINE__, u"Exiting; pifi = NULL");
      return FO_PATHOBJ;
    }
    DWORD method = TEXTOUTPUTMETHOD_VECTOR;
    // The device is asked only about fonts that can return bitmaps and are not emboldened by
    // simulation. The rest keep the vector method set above, so for them a missing device does not
    // matter.
    if ((pifi->flInfo & FM_INFO_RETURNS_BITMAPS) && !(pfo->flFontType & FO_SIM_BOLD)) {
      CVirtualDevice* device = processor->GetDrawingTarget();
      if (!device) {
        ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, where, __LINE__, u"Exiting; VD is undefined");
        return 0;
      }
      _TTextQuery query = CNTEngine::TextQueryFor(pfo);
      device->QueryTextMethod(&query);
      method = query.dwMethod;
    }
    if (method == TEXTOUTPUTMETHOD_RASTER) {
      ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, where, __LINE__,
                  u"Exiting; TEXTOUTPUTMETHOD_RASTER return %d", FO_GLYPHBITS);
      return FO_GLYPHBITS;
    }
    // A method that is neither raster nor vector also ends in FO_PATHOBJ, just without this
    // message.
    if (method == TEXTOUTPUTMETHOD_VECTOR)
      ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, where, __LINE__,
                  u"Exiting; TEXTOUTPUTMETHOD_VECTOR return %d", FO_PATHOBJ);
    return FO_PATHOBJ;
  });
}

// Reaches the processor, the device and the settings in that order, each step returning FALSE on
// failure, and then hands the pattern, the mask and the hatch index to the shared brush code.
BOOL OEMRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo,
                     ULONG iHatch) {
  CHookedDrawing call(u"OEMRealizeBrush");
  return call.Guarded(FALSE, [&]() -> BOOL {
    if (!psoTarget || !psoPattern || !psoMask) call.Log(u"Validation failed.....Should we return ?", LogLevel::Error);
    if (!call.ReachProcessor(psoTarget)) return FALSE;
    // ReachProcessor must have succeeded first, because call.processor is used here without a test
    // of its own.
    call.device = call.processor->GetDrawingTarget();
    if (!call.device) {
      call.Log(u"Exiting; Can't find virtual device", LogLevel::Error);
      return FALSE;
    }
    if (!call.ReachSettings(u"Exiting,jobConfig = NULL")) return FALSE;
    // The capture pass draws through the engine, which realizes its own brushes.
    if (call.IsCapturePass()) return TRUE;
    call.Log(u"Exiting");
    return CNTEngine::RealizeBrush(pbo, call.device, call.GraphicsMatcher(), psoPattern, psoMask, pxlo, iHatch);
  });
}
