// The graphics-driver entry points the rendering plug-in takes over from the core driver: drawing,
// document, page, band and escape calls. Each has the argument list and result of the platform's
// Drv entry point of the same function index; DriverHookTable lists them in the order handed to
// the platform at EnableDriver.
#pragma once

#include <windows.h>
#include <winddi.h>

// Unlike the drawing calls below, this gets its target and pattern as separate surfaces and leaves
// its result in the brush object.
[[nodiscard]] BOOL OEMRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                                   XLATEOBJ* pxlo, ULONG iHatch);
[[nodiscard]] BOOL OEMCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                               POINTL* pptlSrc);
[[nodiscard]] BOOL OEMBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                             RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                             ROP4 rop4);
[[nodiscard]] BOOL OEMStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                 COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                                 POINTL* pptlMask, ULONG iMode);
[[nodiscard]] BOOL OEMPlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                             COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl,
                             ULONG iMode);
[[nodiscard]] BOOL OEMStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                    COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                                    POINTL* pptlMask, ULONG iMode, BRUSHOBJ* pbo, DWORD rop4);
[[nodiscard]] BOOL OEMTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                                     RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved);
[[nodiscard]] BOOL OEMAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                                 RECTL* prclSrc, BLENDOBJ* pBlendObj);
[[nodiscard]] BOOL OEMGradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex,
                                   PVOID pMesh, ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode);
[[nodiscard]] BOOL OEMTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                              RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);
[[nodiscard]] BOOL OEMStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                                 POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
[[nodiscard]] BOOL OEMFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                               FLONG flOptions);
[[nodiscard]] BOOL OEMStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                                        LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                                        FLONG flOptions);
[[nodiscard]] BOOL OEMPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
[[nodiscard]] BOOL OEMLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                             RECTL* prclBounds, MIX mix);
// Goes to the capture object in the capture pass; in the printing pass it raises the page count
// before starting the processor's page. The state becomes JobState_PageStarted even when the
// result is FALSE.
[[nodiscard]] BOOL OEMStartPage(SURFOBJ* pso);
// Outside the capture pass, cached raster is flushed before the processor sends the page. The core
// driver is called even if that sending failed, and TRUE needs both to succeed.
[[nodiscard]] BOOL OEMSendPage(SURFOBJ* pso);
// Answers 0 when the surface does not lead to a processor and its record.
ULONG OEMEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
// Outside the printing pass, with no capture object yet, this creates one and returns its answer
// without calling the core driver. Otherwise the core driver starts its document only after the
// processor has enabled the surface and started its own.
[[nodiscard]] BOOL OEMStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
// Outside the printing pass, an existing capture object is deleted here and nothing else is ended.
// Otherwise the core driver's document is ended even when the processor's end failed, and either
// failure gives FALSE.
[[nodiscard]] BOOL OEMEndDoc(SURFOBJ* pso, FLONG fl);
// Flushes cached raster first, so that pending drawing lands in the band before it is sent. If the
// job has a preview pass, the surface is whitened afterwards.
[[nodiscard]] BOOL OEMNextBand(SURFOBJ* pso, POINTL* pptl);
// Whether bands are drawn on demand is settled before the core driver's own call, which then
// erases no band. The core driver's result is ignored; the processor's is returned.
[[nodiscard]] BOOL OEMStartBanding(SURFOBJ* pso, POINTL* pptl);
// Takes the PDEV handle itself instead of a surface, so the surface-based lookup of the other
// hooks does not fit here.
ULONG OEMGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo);

// The 23 entries in the platform's order; the table lives as long as the library.
constexpr ULONG kDriverHookCount = 23;
// The table's length is not part of the result, so callers pair it with kDriverHookCount. A new
// hook needs its declaration, its table entry and a higher count together.
const DRVFN* DriverHookTable();
