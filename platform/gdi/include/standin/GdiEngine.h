// Test and host control of the stand-in's graphics engine: what the engine makes for a drawing
// call before it reaches a driver (devices with their entry points, brushes, colour translations,
// transforms, clip regions, fonts and strings), and the engine's dispatch of a drawing call: the
// driver's hook when the surface hooks it, the engine's own function otherwise, and the engine's
// simplification when the hook refuses. Not a platform API.
#pragma once

#include "winddi.h"

namespace standin {

// The engine's PDEV of a driver: its entry points (a DrvEnableDriver table) and its own PDEV.
HDEV CreateGdiDevice(const DRVENABLEDATA& driver, DHPDEV dhpdev);
BOOL DeleteGdiDevice(HDEV hdev);
// The driver's entry point of a function index, or null.
PFN GdiDeviceFunction(HDEV hdev, ULONG iFunc);

// Brushes. A solid brush carries its colour in the target's format. A pattern brush is realized on
// first use through the driver's DrvRealizeBrush (the engine's own realization when the target
// has none); iHatch is a HS_* style for hatched brushes (the pattern is then the engine's 8x8
// 1-bit hatch, foreground index 0 and background 1 through pxlo) and above HS_DIAGCROSS for
// pattern brushes. The brush keeps its pattern, mask and translation until deleted.
BRUSHOBJ* CreateSolidBrushObj(ULONG iSolidColor);
BRUSHOBJ* CreatePatternBrushObj(SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch);
// A hatched brush: foreground and background colours in the target's format.
BRUSHOBJ* CreateHatchBrushObj(ULONG iHatch, ULONG iForeColor, ULONG iBackColor);
void DeleteBrushObj(BRUSHOBJ* pbo);

// Colour translation from a source palette to a destination palette (EngCreatePalette handles).
// Equal palettes translate trivially (XO_TRIVIAL); an indexed source gets a table (XO_TABLE).
XLATEOBJ* CreateXlateObj(HPALETTE hpalSrc, HPALETTE hpalDst);
void DeleteXlateObj(XLATEOBJ* pxlo);
// The palette a bitmap format's pixel values mean without one of their own (see PixelColor), as
// an EngCreatePalette handle for colour translations to it; EngDeletePalette deletes it.
HPALETTE CreateDefaultPalette(ULONG iBitmapFormat);

// A transform (world to device) for geometric lines and fonts.
XFORMOBJ* CreateXformObj(const XFORML& xform);
void DeleteXformObj(XFORMOBJ* pxo);

// Sets a clip object (EngCreateClip) to the union of rectangles (right and bottom exclusive):
// none gives DC_TRIVIAL, one DC_RECT, more DC_COMPLEX with FC_RECT4 up to four.
BOOL SetClipRegion(CLIPOBJ* pco, const RECTL* prcl, ULONG c);
// Sets it to a rectangle's bounds alone (DC_RECT), or to no clipping at all (DC_TRIVIAL).
void SetClipRect(CLIPOBJ* pco, const RECTL& rcl);
void SetClipTrivial(CLIPOBJ* pco, const RECTL& rclBounds);

// A font of the machine (a font file path, UTF-8) at an em height in device pixels, with the
// FO_SIM_BOLD / FO_SIM_ITALIC simulations, its baseline turned counter-clockwise by `orientation`
// tenths of a degree (its glyphs turned with it); null when the file cannot be loaded. Its glyph
// handles are the font's glyph indexes.
FONTOBJ* CreateFontObj(const char* fontFile, LONG emHeight, FLONG flSimulations, LONG dpi, LONG orientation = 0);
// The machine's default sans-serif font file.
const char* DefaultFontFile();
void DeleteFontObj(FONTOBJ* pfo);
// A string of the font starting with its baseline origin at ptlOrigin, along the font's baseline
// (horizontal unless the font is turned); each glyph advances by the font's advance width. With
// bEnumerate FALSE the positions come at once (pgp).
STROBJ* CreateStrObj(FONTOBJ* pfo, LPCWSTR pwsz, ULONG cch, POINTL ptlOrigin, BOOL bEnumerate);
void DeleteStrObj(STROBJ* pstro);

// A pixel of an engine bitmap: its raw value, and its colour (0x00BBGGRR) under a palette or, for
// a null palette, the format's default one (black and white, grey ramps, 5-5-5, B-G-R memory order).
ULONG ReadPixel(SURFOBJ* pso, LONG x, LONG y);
void WritePixel(SURFOBJ* pso, LONG x, LONG y, ULONG value);
ULONG PixelColor(SURFOBJ* pso, ULONG value, HPALETTE hpal);

// The engine's dispatch of drawing calls onto a surface (the surface's hooks from
// EngAssociateSurface). A refused stroke is widened or flattened and filled; a refused fill is
// broken into rectangles drawn with DrvPaint, DrvBitBlt or the engine's own functions.
BOOL DispatchBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
                    POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);
BOOL DispatchStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                        LINEATTRS* plineattrs, MIX mix);
BOOL DispatchFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                      FLONG flOptions);
BOOL DispatchStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                               LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                               FLONG flOptions);
BOOL DispatchPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
BOOL DispatchTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                     BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);

}  // namespace standin
