// The blit hooks: bit-block transfers, stretches, copies, transparent, parallelogram and
// alpha-blended blits.
#include <wingdi.h>

#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/hooks/CHookedDrawing.h"
#include "commonrenderextn/hooks/DriverHooks.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/source/CGraphEngine.h"
#include "commonrenderextn/translation/FillDescription.h"

namespace {

// Both bytes of the ROP4 hold the same source copy, so a mask would make no difference. The low
// byte applies where the mask is 1 and the high byte where it is 0.
constexpr DWORD kSourceCopy = 0xCCCC;
// The low byte CC copies the source where the mask is 1, and the high byte AA keeps the
// destination where it is 0.
constexpr DWORD kSourceCopyMasked = 0xAACC;
// The application whose parallelogram blits the core driver draws itself.
constexpr DWORD kApplicationWithOwnPlgBlt = 9;

// The five blits with a source need a target, and a source of a format the translation reads.
bool ValidBlit(CHookedDrawing& call, SURFOBJ* psoTarget, SURFOBJ* psoSource) {
  // A null source passes, because a blit that only uses the brush has none. The format is looked
  // at only when there is a source to read it from, and a null target fails in either case.
  if (psoTarget && (!psoSource || CHookedDrawing::IsValidSourceFormat(psoSource->iBitmapFormat))) return true;
  call.Log(u"Validation failed.", LogLevel::Error);
  return false;
}

// Only logs. Unlike ValidBlit it returns nothing, so the calling hook carries on with the surfaces
// it was given.
void WarnIfMissing(CHookedDrawing& call, bool missing) {
  if (missing) call.Log(u"Validation failed.....Should we return ?", LogLevel::Error);
}

// Replaces HALFTONE by COLORONCOLOR and hands back any other mode unchanged, so the mode passed on
// from here is never HALFTONE.
ULONG StretchMode(ULONG iMode) { return iMode == HALFTONE ? COLORONCOLOR : iMode; }

}  // namespace

// Picks one of several ways to draw, in a fixed order. A capture pass goes to the page surface. A
// vector device tries its own raster or fill drawing and falls back to the engine. On other
// devices the target must be an engine surface, and the blit goes to Unidrv if it has the hook,
// otherwise to the engine.
BOOL OEMBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  CHookedDrawing call(u"OEMBitBlt");
  return call.Guarded(FALSE, [&]() -> BOOL {
    if (!ValidBlit(call, psoTrg, psoSrc)) return FALSE;
    if (!call.Reach(psoTrg, pco, pptlBrush, u"Exiting; from GetDrawingTarget", u"Exiting, jobConfig = NULL"))
      return FALSE;
    // A local copy gives the engine calls below a valid brush origin even when the caller passed
    // null, which then counts as 0,0.
    POINTL origin = pptlBrush ? *pptlBrush : POINTL{0, 0};
    // During a capture pass the blit lands on the page surface in place of psoTrg. Without a page
    // the && stops before the engine call and the hook answers FALSE.
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      return page && EngBitBlt(page, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo, pptlBrush, rop4);
    }
    if (call.DeviceHas(VDCAPS_VECTOR)) {
      if (psoSrc) {
        _THookedBlit blit;
        blit.psoSource = psoSrc;
        blit.psoMask = psoMask;
        blit.pxlo = pxlo;
        blit.sourcePoint = pptlSrc;
        blit.destination = prclTrg;
        blit.maskPoint = pptlMask;
        blit.pbo = pbo;
        blit.rop4 = call.Rop4(rop4);
        // When DrawBlit declines, control drops out of the branch to the EngBitBlt below, so the
        // blit is still attempted.
        if (call.DrawBlit(blit)) {
          call.Log(u"Exiting; returning TRUE calling InitializeRasterDescription");
          return TRUE;
        }
      } else if (!psoMask) {
        // With neither source nor mask, the blit can be drawn as a fill described by the brush and
        // the ROP. A blit with a mask but no source enters neither branch and goes straight to the
        // engine.
        call.FlushRasterCache();
        // The blit fills its target rectangle, not the whole clip region.
        if (prclTrg && !call.NarrowTo(*prclTrg)) {
          // A false from NarrowTo ends the hook with TRUE: the blit counts as done, and neither
          // the fill nor the engine is called.
          call.Log(u"Exiting; calling InitializeFillDescription");
          return TRUE;
        }
        _TFillDescription fill;
        // The order matters, as FillClipObject reads the description that the first call fills in.
        // If either one fails, the engine draws the blit.
        if (CNTEngine::InitializeFillDescription(&fill, call.device, pbo, &call.brushOrigin, call.Rop4(rop4), 0,
                                                 call.GraphicsMatcher()) &&
            CGraphEngine::FillClipObject(call.device, call.clipping, &fill)) {
          call.Log(u"Exiting; calling InitializeFillDescription");
          return TRUE;
        }
      }
      call.Log(u"Exiting; calling EngBitBlt");
      // The engine gets the caller's own rop4, not the value from call.Rop4 that the device
      // drawing used.
      return EngBitBlt(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo, &origin, rop4);
    }
    // This test comes after the vector branch, so it concerns only devices without that
    // capability. It keeps other surfaces from reaching both the Unidrv hook and the engine call.
    if (!CHookedDrawing::IsEngineSurface(psoTrg)) {
      call.Log(u"Exiting; Not Engine Surface hence returning false", LogLevel::Error);
      return FALSE;
    }
    // A null hook means Unidrv offers no function for this call, and the engine takes over. Unidrv
    // is given the caller's pptlBrush, which may be null, whereas the engine gets the local
    // origin.
    if (auto unidrv = call.UnidrvHook<PFN_DrvBitBlt>(INDEX_DrvBitBlt)) {
      call.Log(u"Exiting; calling UnidrvDrvBitBlt");
      return unidrv(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo, pptlBrush, rop4);
    }
    call.Log(u"Exiting; calling EngBitBlt");
    return EngBitBlt(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo, &origin, rop4);
  });
}

namespace {

// What differs between the two stretching hooks' own drawing: the ROP and the brush.
struct StretchKind {
  // Handed to the blit as it stands. A caller whose ROP has to go through call.Rop4 must do that
  // before filling this in.
  DWORD rop4;
  // Null when the stretch uses no brush, as in OEMStretchBlt.
  BRUSHOBJ* pbo;
};

// Own drawing of a stretch; TRUE when drawn.
BOOL DrawStretch(CHookedDrawing& call, SURFOBJ* psoSrc, SURFOBJ* psoMask, XLATEOBJ* pxlo, RECTL* prclDest,
                 RECTL* prclSrc, POINTL* pptlMask, const StretchKind& kind) {
  _THookedBlit blit;
  blit.psoSource = psoSrc;
  blit.psoMask = psoMask;
  blit.pxlo = pxlo;
  // A stretch sets a source rectangle where OEMBitBlt and OEMCopyBits set only a source point,
  // since its source and destination may differ in size.
  blit.sourceRect = prclSrc;
  blit.destination = prclDest;
  blit.maskPoint = pptlMask;
  blit.pbo = kind.pbo;
  blit.rop4 = kind.rop4;
  return call.DrawBlit(blit);
}

}  // namespace

// Tries the device's own raster drawing first and the engine second. Devices without raster
// support, and stretches with a colour adjustment, go to Unidrv if it has the hook and otherwise
// to the engine.
BOOL OEMStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                   ULONG iMode) {
  CHookedDrawing call(u"OEMStretchBlt");
  return call.Guarded(FALSE, [&]() -> BOOL {
    if (!ValidBlit(call, psoDest, psoSrc)) return FALSE;
    if (!call.Reach(psoDest, pco, pptlHTOrg, u"Exiting; Exiting,after calling GetDrawingTarget",
                    u"Exiting, jobConfig = NULL"))
      return FALSE;
    POINTL origin = pptlHTOrg ? *pptlHTOrg : POINTL{0, 0};
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      return page &&
             EngStretchBlt(page, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc, pptlMask, iMode);
    }
    // DrawStretch has no parameter for a colour adjustment, so a stretch that carries one takes
    // the path below, even on a raster device.
    if (call.DeviceHas(VDCAPS_RASTER) && !pca) {
      // The caller gives no ROP here, so the mask decides. With a mask the result is 0xAACC, which
      // keeps the destination where the mask is 0; without one it is 0xCCCC.
      const StretchKind kind{psoMask ? kSourceCopyMasked : kSourceCopy, nullptr};
      if (DrawStretch(call, psoSrc, psoMask, pxlo, prclDest, prclSrc, pptlMask, kind)) {
        call.Log(u"Exiting; after calling DrawNTRasterObjects");
        return TRUE;
      }
      call.Log(u"Exiting; calling EngStretchBlt(2)");
      // The adjustment is known to be null in this branch. The caller's iMode is kept, HALFTONE
      // included.
      return EngStretchBlt(psoDest, psoSrc, psoMask, pco, pxlo, nullptr, &origin, prclDest, prclSrc, pptlMask, iMode);
    }
    const ULONG mode = StretchMode(iMode);
    if (auto unidrv = call.UnidrvHook<PFN_DrvStretchBlt>(INDEX_DrvStretchBlt)) {
      call.Log(u"Exiting:calling UniDrvStretchBlt");
      return unidrv(psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc, pptlMask, mode);
    }
    call.Log(u"Exiting; calling EngStretchBlt");
    // The engine is given COLORONCOLOR whatever was asked. With iMode BLACKONWHITE, for example,
    // Unidrv above would receive BLACKONWHITE, but this call does not.
    return EngStretchBlt(psoDest, psoSrc, psoMask, pco, pxlo, pca, &origin, prclDest, prclSrc, pptlMask, COLORONCOLOR);
  });
}

// Works like OEMStretchBlt, with a brush and a ROP from the caller. The target is reached in a
// separate step, after the capture pass has been dealt with.
BOOL OEMStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                      ULONG iMode, BRUSHOBJ* pbo, DWORD rop4) {
  CHookedDrawing call(u"OEMStretchBltROP");
  return call.Guarded(FALSE, [&]() -> BOOL {
    if (!ValidBlit(call, psoDest, psoSrc)) return FALSE;
    if (!call.ReachProcessor(psoDest) || !call.ReachSettings(u"Exiting,jobConfig = NULL")) return FALSE;
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      return page && EngStretchBltROP(page, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc, pptlMask,
                                      iMode, pbo, rop4);
    }
    // Runs only outside a capture pass, which has already returned. The clip and brush origin must
    // be handed over here, before the device is asked to draw.
    if (!call.ReachTarget(pco, pptlHTOrg, u"Exiting")) return FALSE;
    POINTL origin = pptlHTOrg ? *pptlHTOrg : POINTL{0, 0};
    if (call.DeviceHas(VDCAPS_RASTER) && !pca) {
      // The ROP goes through call.Rop4 because DrawStretch does not do it. The engine fallback
      // below takes the caller's rop4 instead.
      const StretchKind kind{call.Rop4(rop4), pbo};
      if (DrawStretch(call, psoSrc, psoMask, pxlo, prclDest, prclSrc, pptlMask, kind)) {
        call.Log(u"Exiting");
        return TRUE;
      }
      call.Log(u"Exiting;calling EngStretchBltROP");
      return EngStretchBltROP(psoDest, psoSrc, psoMask, pco, pxlo, nullptr, &origin, prclDest, prclSrc, pptlMask, iMode,
                              pbo, rop4);
    }
    const ULONG mode = StretchMode(iMode);
    if (auto unidrv = call.UnidrvHook<PFN_DrvStretchBltROP>(INDEX_DrvStretchBltROP)) {
      call.Log(u"Exiting; returning from UniDrvDrvStretchBltROP");
      return unidrv(psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc, pptlMask, mode, pbo, rop4);
    }
    call.Log(u"Exiting;calling EngStretchBltROP");
    return EngStretchBltROP(psoDest, psoSrc, psoMask, pco, pxlo, pca, &origin, prclDest, prclSrc, pptlMask,
                            COLORONCOLOR, pbo, rop4);
  });
}

// A copy without mask, brush or scaling, so the ROP is the fixed source copy. A raster device
// draws it itself or leaves it to the engine, and such a device never gets as far as the Unidrv
// hook.
BOOL OEMCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, POINTL* pptlSrc) {
  CHookedDrawing call(u"OEMCopyBits");
  return call.Guarded(FALSE, [&]() -> BOOL {
    if (!ValidBlit(call, psoDest, psoSrc)) return FALSE;
    if (!call.Reach(psoDest, pco, nullptr, u"Exiting; after calling GetDrawingTarget", u"Exiting,jobConfig = NULL"))
      return FALSE;
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      return page && EngCopyBits(page, psoSrc, pco, pxlo, prclDest, pptlSrc);
    }
    if (call.DeviceHas(VDCAPS_RASTER)) {
      _THookedBlit blit;
      blit.psoSource = psoSrc;
      blit.pxlo = pxlo;
      blit.sourcePoint = pptlSrc;
      blit.destination = prclDest;
      blit.rop4 = call.Rop4(kSourceCopy);
      if (call.DrawBlit(blit)) {
        call.Log(u"Exiting; returning TRUE afetr calling InitializeRasterDescription");
        return TRUE;
      }
      call.Log(u"Exiting; calling EngCopyBits");
      return EngCopyBits(psoDest, psoSrc, pco, pxlo, prclDest, pptlSrc);
    }
    // Reached only without raster support. The order matters, because the raster branch above
    // accepts targets that this test would refuse.
    if (!CHookedDrawing::IsEngineSurface(psoDest)) {
      call.Log(u"Exiting", LogLevel::Error);
      return FALSE;
    }
    if (auto unidrv = call.UnidrvHook<PFN_DrvCopyBits>(INDEX_DrvCopyBits)) {
      call.Log(u"Exiting calling UniDrvCopyBits");
      return unidrv(psoDest, psoSrc, pco, pxlo, prclDest, pptlSrc);
    }
    call.Log(u"Exiting calling EngCopyBits");
    return EngCopyBits(psoDest, psoSrc, pco, pxlo, prclDest, pptlSrc);
  });
}

// Has no capture branch and asks for no job settings or Unidrv hook. The choice is between the
// device's own drawing and the engine.
BOOL OEMTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst, RECTL* prclSrc,
                       ULONG iTransColor, ULONG ulReserved) {
  CHookedDrawing call(u"OEMTransparentBlt");
  return call.Guarded(FALSE, [&]() -> BOOL {
    if (!ValidBlit(call, psoDst, psoSrc)) return FALSE;
    if (!call.ReachProcessor(psoDst) || !call.ReachTarget(pco, nullptr, u"Exiting")) return FALSE;
    // Both capabilities are needed, since the blit is a raster one that also skips a colour. If
    // either is missing, or DrawBlit declines, the engine does the work.
    if (call.DeviceHas(VDCAPS_RASTER) && call.DeviceHas(VDCAPS_TRANSPARENT)) {
      _THookedBlit blit;
      blit.psoSource = psoSrc;
      blit.pxlo = pxlo;
      blit.sourceRect = prclSrc;
      blit.destination = prclDst;
      blit.rop4 = call.Rop4(kSourceCopy);
      blit.transparent = true;
      blit.transparentColor = iTransColor;
      if (call.DrawBlit(blit)) {
        call.Log(u"Exiting");
        return TRUE;
      }
    }
    call.Log(u"Exiting");
    return EngTransparentBlt(psoDst, psoSrc, pco, pxlo, prclDst, prclSrc, iTransColor, ulReserved);
  });
}

// Never draws the parallelogram through DrawBlit. It chooses between the engine and Unidrv by
// device capability, colour adjustment, printing application and stretch mode.
BOOL OEMPlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
               POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl, ULONG iMode) {
  CHookedDrawing call(u"OEMPlgBlt");
  return call.Guarded(FALSE, [&]() -> BOOL {
    WarnIfMissing(call, !psoTrg || !psoSrc || !psoMsk);
    if (!call.Reach(psoTrg, pco, pptlBrushOrg, u"Exiting; after calling GetDrawingTarget", u"Exiting,jobConfig = NULL"))
      return FALSE;
    POINTL origin = pptlBrushOrg ? *pptlBrushOrg : POINTL{0, 0};
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      return page && EngPlgBlt(page, psoSrc, psoMsk, pco, pxlo, pca, pptlBrushOrg, pptfx, prcl, pptl, iMode);
    }
    // The engine breaks the blit into calls that come back through the other hooks.
    if (call.DeviceHas(VDCAPS_RASTER) && !pca) {
      call.Log(u"Exiting");
      return EngPlgBlt(psoTrg, psoSrc, psoMsk, pco, pxlo, pca, &origin, pptfx, prcl, pptl, COLORONCOLOR);
    }
    const ULONG mode = StretchMode(iMode);
    // Reach must have succeeded first, because settings is used here without a null check.
    // HALFTONE has already become COLORONCOLOR, so it takes this branch too. Unidrv is asked only
    // for application 9, or for a mode such as BLACKONWHITE.
    if (call.settings->PrintingApplication() != kApplicationWithOwnPlgBlt && mode == COLORONCOLOR) {
      call.Log(u"Exiting");
      return EngPlgBlt(psoTrg, psoSrc, psoMsk, pco, pxlo, pca, &origin, pptfx, prcl, pptl, COLORONCOLOR);
    }
    if (auto unidrv = call.UnidrvHook<PFN_DrvPlgBlt>(INDEX_DrvPlgBlt)) {
      call.Log(u"Exiting;calling UniDrvPlgBlt for Adobe Reader");
      return unidrv(psoTrg, psoSrc, psoMsk, pco, pxlo, pca, pptlBrushOrg, pptfx, prcl, pptl, mode);
    }
    call.Log(u"Exiting");
    return EngPlgBlt(psoTrg, psoSrc, psoMsk, pco, pxlo, pca, pptlBrushOrg, pptfx, prcl, pptl, mode);
  });
}

// Leaves all blending to the engine, onto the page in a capture pass or onto an engine surface. It
// calls neither ValidBlit nor ReachTarget, because it draws nothing through the device.
BOOL OEMAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, RECTL* prclSrc,
                   BLENDOBJ* pBlendObj) {
  CHookedDrawing call(u"OEMAlphaBlend");
  return call.Guarded(FALSE, [&]() -> BOOL {
    if (!call.ReachProcessor(psoDest) || !call.ReachSettings(u"Exiting,jobConfig = NULL")) return FALSE;
    if (call.IsCapturePass()) {
      SURFOBJ* page = call.CaptureSurface();
      return page && EngAlphaBlend(page, psoSrc, pco, pxlo, prclDest, prclSrc, pBlendObj);
    }
    if (CHookedDrawing::IsEngineSurface(psoDest)) {
      call.Log(u"Exiting returning from EngAlphaBlend");
      return EngAlphaBlend(psoDest, psoSrc, pco, pxlo, prclDest, prclSrc, pBlendObj);
    }
    // The engine takes this answer as success: the device has no alpha-blended drawing.
    call.Log(u"Exiting returning E_NOTIMPL");
    // E_NOTIMPL is 0x80004001, so the cast yields a nonzero BOOL.
    return static_cast<BOOL>(E_NOTIMPL);
  });
}
