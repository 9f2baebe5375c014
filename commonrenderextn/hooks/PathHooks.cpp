// The path hooks: strokes, fills, both at once, paints of the clip region and single lines.
#include <utility>

#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/hooks/CHookedDrawing.h"
#include "commonrenderextn/hooks/DriverHooks.h"
#include "commonrenderextn/source/CGraphEngine.h"
#include "commonrenderextn/translation/ComplexClipPath.h"
#include "commonrenderextn/translation/FillDescription.h"
#include "commonrenderextn/translation/LineShape.h"
#include "commonrenderextn/translation/MixToRop4.h"
#include "commonrenderextn/translation/PathDrawing.h"

namespace {

// The paths are drawn where their own coordinates put them.
constexpr POINTL kNoOffset{0, 0};
// Device pixels to 28.4 fixed point.
constexpr int kFixShift = 4;

// Only logs. The hook goes on afterwards, and the refusal of the call is left to the Reach step
// that follows.
void WarnIfMissing(CHookedDrawing& call, bool missing) {
  if (missing) call.Log(u"Validation failed.....Should we return ?", LogLevel::Error);
}

// A missing clip object counts as not complex, so callers need no null check of their own.
bool IsComplexClip(const CLIPOBJ* pco) { return pco && pco->iDComplexity == DC_COMPLEX; }

// The stroke of a path: its fill part from the brush, its line part from the attributes.
bool InitializeStroke(CHookedDrawing& call, _TStrokeDescription* stroke, BRUSHOBJ* pbo, MIX mix, LINEATTRS* pla,
                      XFORMOBJ* pxo, LONG* styleBuffer) {
  // The stroke description is also a fill description, so its brush part is set up by the same
  // function as a fill, with no fill options. The mix is first widened to a ROP4, the form that
  // function takes.
  if (!CNTEngine::InitializeFillDescription(stroke, call.device, pbo, &call.brushOrigin, MixToRop4(mix), 0,
                                            call.GraphicsMatcher()))
    return false;
  // A geometric line is shaped with the transform, a cosmetic one without it. The style buffer
  // belongs to the caller and must hold STROKE_MAX_STYLE entries.
  if (pla && (pla->fl & LA_GEOMETRIC))
    return CNTEngine::InitializeGeometricLineShape(stroke, pla, pxo, STROKE_MAX_STYLE, styleBuffer);
  // Missing line attributes make the whole set-up fail, even though the brush part succeeded.
  return pla && CNTEngine::InitializeCosmeticLineShape(stroke, pla, STROKE_MAX_STYLE, styleBuffer);
}

}  // namespace

// Tries the ways to draw in a fixed order: the capture surface in a capture pass, then a vector
// device, then the core driver, then the engine. The last two are open only to engine surfaces; a
// device surface that gets that far is refused. The fill and the combined hook below follow the
// same order.
BOOL OEMStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                   LINEATTRS* plineattrs, MIX mix) {
  CHookedDrawing call(u"OEMStrokePath");
  return call.Guarded(static_cast<BOOL>(DDI_ERROR), [&]() -> BOOL {
    WarnIfMissing(call, !pso);
    // Has to come first: the device, the clipping and the brush origin used further down are
    // members of this call object, which until now knows only the hook's name.
    if (!call.Reach(pso, pco, pptlBrushOrg, u"Exiting; returning from GetDrawingTarget", u"Exiting,jobConfig = NULL"))
      return FALSE;
    // Gives the engine fallback at the end a valid origin when the caller passed none. The core
    // driver and the capture drawing get the caller's pointer as it came.
    POINTL origin = pptlBrushOrg ? *pptlBrushOrg : POINTL{0, 0};
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      // Without a capture surface the answer is FALSE and nothing is drawn.
      return page && EngStrokePath(page, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
    }
    if (call.DeviceHas(VDCAPS_VECTOR)) {
      // Raster output still held back must go out before the stroke, or it would reach the device
      // after it and the drawing order would change.
      call.FlushRasterCache();
      _TStrokeDescription stroke;
      // Lives beside the description for the whole drawing call, as the line shape is set up with
      // this buffer.
      LONG style[STROKE_MAX_STYLE] = {};
      if (!InitializeStroke(call, &stroke, pbo, mix, plineattrs, pxo, style)) {
        call.Log(u"Exiting; returning false after calling InitializeStrokeDescription", LogLevel::Error);
        return FALSE;
      }
      // A complex clip takes its own route, which works from the clip object itself and not from
      // the prepared clipping used below.
      if (IsComplexClip(pco)) {
        call.Log(u"Exiting; returning calling DrawComplexClipPath");
        return CNTEngine::DrawComplexClipPath(call.device, pco, pso, ppo, &stroke, plineattrs);
      }
      call.Log(u"Exiting");
      return CNTEngine::DrawPathObject(call.device, call.clipping, ppo, nullptr, &stroke, kNoOffset);
    }
    if (!CHookedDrawing::IsEngineSurface(pso)) {
      call.Log(u"Exiting; Not Engine Surface hence returning false", LogLevel::Error);
      return FALSE;
    }
    // The core driver is preferred to the engine when it has registered an entry for this call.
    if (auto unidrv = call.UnidrvHook<PFN_DrvStrokePath>(INDEX_DrvStrokePath)) {
      call.Log(u"Exiting; returning from UniDrvStrokePath");
      return unidrv(pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
    }
    call.Log(u"Exiting; returning from EngStrokePath");
    return EngStrokePath(pso, ppo, pco, pxo, pbo, &origin, plineattrs, mix);
  });
}

BOOL OEMFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                 FLONG flOptions) {
  CHookedDrawing call(u"OEMFillPath");
  return call.Guarded(static_cast<BOOL>(DDI_ERROR), [&]() -> BOOL {
    WarnIfMissing(call, !pso);
    if (!call.Reach(pso, pco, pptlBrushOrg, u"Exiting; returning FALSE after calling GetDrawingTarget",
                    u"Exiting,jobConfig = NULL"))
      return FALSE;
    POINTL origin = pptlBrushOrg ? *pptlBrushOrg : POINTL{0, 0};
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      return page && EngFillPath(page, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
    }
    if (call.DeviceHas(VDCAPS_ALTERNATEFILL | VDCAPS_WINDINGFILL)) {
      // The engine breaks the fill down itself when it is refused without an error.
      if (pco && (pco->iFComplexity == FC_RECT4 || pco->iFComplexity == FC_COMPLEX)) {
        // The check stands before the flush, so a refused fill leaves the raster cache alone. No
        // clip, or a clip of a single rectangle, passes on to the device.
        call.Log(u"Exiting; returning FASLE after pco->iFComplexity check");
        return FALSE;
      }
      call.FlushRasterCache();
      _TFillDescription fill;
      // Unlike in a stroke, the caller's options are passed on here, since they carry the choice
      // between alternate and winding fill.
      if (!CNTEngine::InitializeFillDescription(&fill, call.device, pbo, &call.brushOrigin, MixToRop4(mix), flOptions,
                                                call.GraphicsMatcher())) {
        call.Log(u"Exiting; returning FASLE after calling InitializeFillDescription", LogLevel::Error);
        return FALSE;
      }
      call.Log(u"Exiting; returning from DrawPathObject");
      // The null stands for the stroke: this path is only filled.
      return CNTEngine::DrawPathObject(call.device, call.clipping, ppo, &fill, nullptr, kNoOffset);
    }
    if (!CHookedDrawing::IsEngineSurface(pso)) {
      call.Log(u"Exiting", LogLevel::Error);
      return FALSE;
    }
    if (auto unidrv = call.UnidrvHook<PFN_DrvFillPath>(INDEX_DrvFillPath)) {
      call.Log(u"Exiting; returning from UniDrvFillPath");
      return unidrv(pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
    }
    call.Log(u"Exiting; returning from EngFillPath");
    return EngFillPath(pso, ppo, pco, pbo, &origin, mix, flOptions);
  });
}

BOOL OEMStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                          LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                          FLONG flOptions) {
  CHookedDrawing call(u"OEMStrokeAndFillPath");
  return call.Guarded(static_cast<BOOL>(DDI_ERROR), [&]() -> BOOL {
    WarnIfMissing(call, !pso);
    if (!call.Reach(pso, pco, pptlBrushOrg, u"Exiting; after GetDrawingTarget", u"Exiting,jobConfig = NULL"))
      return FALSE;
    POINTL origin = pptlBrushOrg ? *pptlBrushOrg : POINTL{0, 0};
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      return page && EngStrokeAndFillPath(page, ppo, pco, pxo, pboStroke, plineattrs, pboFill, pptlBrushOrg, mixFill,
                                          flOptions);
    }
    // The fill capabilities decide here, not the general vector one, because the path is filled as
    // well as stroked.
    if (call.DeviceHas(VDCAPS_ALTERNATEFILL | VDCAPS_WINDINGFILL)) {
      // Refused before anything is flushed or prepared. The complex-clip route of OEMStrokePath
      // takes a stroke only, so it cannot serve here.
      if (IsComplexClip(pco)) {
        call.Log(u"Exiting");
        return FALSE;
      }
      call.FlushRasterCache();
      _TStrokeDescription stroke;
      LONG style[STROKE_MAX_STYLE] = {};
      _TFillDescription fill;
      // Both parts use the one mix the call brings. If the stroke cannot be set up, the fill is
      // not tried, and nothing has been started on the device in either case.
      if (!InitializeStroke(call, &stroke, pboStroke, mixFill, plineattrs, pxo, style) ||
          !CNTEngine::InitializeFillDescription(&fill, call.device, pboFill, &call.brushOrigin, MixToRop4(mixFill),
                                                flOptions, call.GraphicsMatcher())) {
        call.Log(u"Exiting", LogLevel::Error);
        return FALSE;
      }
      call.Log(u"Exiting");
      // Fill and stroke go down together in one call, so the path is handed over once.
      return CNTEngine::DrawPathObject(call.device, call.clipping, ppo, &fill, &stroke, kNoOffset);
    }
    if (!CHookedDrawing::IsEngineSurface(pso)) {
      call.Log(u"Exiting", LogLevel::Error);
      return FALSE;
    }
    if (auto unidrv = call.UnidrvHook<PFN_DrvStrokeAndFillPath>(INDEX_DrvStrokeAndFillPath)) {
      call.Log(u"Exiting; returning from UniDrvStrokeAndFillPath");
      return unidrv(pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill, pptlBrushOrg, mixFill, flOptions);
    }
    call.Log(u"Exiting; returning from EngStrokeAndFillPath");
    return EngStrokeAndFillPath(pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill, &origin, mixFill, flOptions);
  });
}

// Paints the clip region itself, so there is no path to pass on. The choice is shorter than in the
// path hooks: a vector device draws, a device surface without that capability is refused, and the
// engine does the rest.
BOOL OEMPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  CHookedDrawing call(u"OEMPaint");
  return call.Guarded(static_cast<BOOL>(DDI_ERROR), [&]() -> BOOL {
    WarnIfMissing(call, !pso);
    // The target is reached only once the processor has been found; either failure ends the call
    // with FALSE.
    if (!call.ReachProcessor(pso) || !call.ReachTarget(pco, pptlBrushOrg, u"Exiting")) return FALSE;
    POINTL origin = pptlBrushOrg ? *pptlBrushOrg : POINTL{0, 0};
    if (call.DeviceHas(VDCAPS_VECTOR)) {
      call.FlushRasterCache();
      _TFillDescription fill;
      if (!CNTEngine::InitializeFillDescription(&fill, call.device, pbo, &call.brushOrigin, MixToRop4(mix), 0,
                                                call.GraphicsMatcher())) {
        call.Log(u"Exiting", LogLevel::Error);
        return FALSE;
      }
      call.Log(u"Exiting");
      return CGraphEngine::FillClipObject(call.device, call.clipping, &fill);
    }
    if (!CHookedDrawing::IsEngineSurface(pso)) {
      call.Log(u"Exiting", LogLevel::Error);
      return FALSE;
    }
    call.Log(u"Exiting");
    return EngPaint(pso, pco, pbo, &origin, mix);
  });
}

// Decides by the surface first, unlike the path hooks: an engine surface goes to the core driver
// or the engine even when the device could draw lines. On a device surface the line becomes a
// cosmetic stroke of two points, sent without asking for a capability.
BOOL OEMLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds,
               MIX mix) {
  CHookedDrawing call(u"OEMLineTo");
  return call.Guarded(FALSE, [&]() -> BOOL {
    WarnIfMissing(call, !pso);
    // This call has no brush origin of its own, hence the null.
    if (!call.Reach(pso, pco, nullptr, u"Exiting", u"Exiting,jobConfig = NULL")) return FALSE;
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      return page && EngLineTo(page, pco, pbo, x1, y1, x2, y2, prclBounds, mix);
    }
    if (CHookedDrawing::IsEngineSurface(pso)) {
      if (auto unidrv = call.UnidrvHook<PFN_DrvLineTo>(INDEX_DrvLineTo)) {
        call.Log(u"Exiting; returning from UniDrvLineTo");
        return unidrv(pso, pco, pbo, x1, y1, x2, y2, prclBounds, mix);
      }
      call.Log(u"Exiting;calling EngLineTo");
      return EngLineTo(pso, pco, pbo, x1, y1, x2, y2, prclBounds, mix);
    }
    if (IsComplexClip(pco)) {
      call.Log(u"Exiting");
      return FALSE;
    }
    call.FlushRasterCache();
    _TStrokeDescription stroke;
    if (!CNTEngine::InitializeFillDescription(&stroke, call.device, pbo, &call.brushOrigin, MixToRop4(mix), 0,
                                              call.GraphicsMatcher())) {
      call.Log(u"Exiting", LogLevel::Error);
      return FALSE;
    }
    // All zero but the width: without LA_GEOMETRIC the line is cosmetic, one pixel wide, and it
    // has no dash style.
    LINEATTRS line{};
    line.elWidth.l = 1;
    LONG style[STROKE_MAX_STYLE] = {};
    // Only a missing stroke or line is refused, and both are here.
    static_cast<void>(CNTEngine::InitializeCosmeticLineShape(&stroke, &line, STROKE_MAX_STYLE, style));
    // The device takes path points in 28.4 fixed point, so a line from (1,1) to (5,5) is sent as
    // (16,16) to (80,80). The bounds below stay in whole pixels.
    const POINTL points[2] = {{x1 << kFixShift, y1 << kFixShift}, {x2 << kFixShift, y2 << kFixShift}};
    // The clip's bounds come first, then the caller's, then those of the current clipping. The
    // rectangle is a copy, so putting its corners in order, {5,5,1,1} to {1,1,5,5}, does not
    // change the caller's.
    RECTL bounds = pco ? pco->rclBounds : prclBounds ? *prclBounds : call.clipping->GetBounds();
    if (bounds.left > bounds.right) std::swap(bounds.left, bounds.right);
    if (bounds.top > bounds.bottom) std::swap(bounds.top, bounds.bottom);
    // Passes count from 1 and the device reads the number from the description. The loop has no
    // limit of its own: it runs until the device has had enough passes or does not take one.
    for (stroke.lPass = 1;; ++stroke.lPass) {
      if (call.device->StartStrokePath(&stroke, &bounds, 2, points) != VD_TAKEN) {
        call.Log(u"Exiting", LogLevel::Error);
        return FALSE;
      }
      // Zero means done; any other answer asks for the same stroke again. With the answers
      // VD_REPLAY and then 0, the line is sent twice.
      if (call.device->EndStrokePath() == 0) break;
    }
    call.Log(u"Exiting");
    return TRUE;
  });
}
