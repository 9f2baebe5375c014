/*
 * Draws text by sending the 1-bit bitmap of each glyph to the device as a small raster of its own.
 * DrawGlyphs fetches the glyphs one at a time and tracks the position; DrawGlyph wraps the bits in
 * a temporary surface, builds the raster description and bitmap objects from it, and offers them
 * to the device with SetRasterSource. Only on VD_TAKEN are the rows positioned and sent, and
 * EndRaster and the release follow whatever the answer was. The first glyph that fails ends the
 * call.
 */
#include "commonrenderextn/text/CTextMethodRaster.h"

#include <cstdint>

#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/device/IntersectRectl.h"
#include "commonrenderextn/device/RasterPart.h"
#include "commonrenderextn/source/BitmapObjects.h"
#include "commonrenderextn/translation/RasterDrawing.h"

namespace {

// Where the glyph bit is set the brush is painted, elsewhere the destination stays.
constexpr DWORD kGlyphRop4 = 0xE2E2;
// The marks the temporary glyph surface carries in its two handle fields.
constexpr uintptr_t kGlyphSurfaceMarkA = 0x504C4F54;
constexpr uintptr_t kGlyphSurfaceMarkB = 0x54455854;

// A single pixel whose bit is clear has nothing to paint. DrawGlyphs skips drawing it but still
// advances by its size.
bool IsBlankPixel(const GLYPHBITS* bits) {
  return bits->sizlBitmap.cx == 1 && bits->sizlBitmap.cy == 1 && (bits->aj[0] & 0x80) == 0;
}

bool Inside(const RECTL& inner, const RECTL& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

CTextMethodRaster::CTextMethodRaster(CVirtualDevice* device, PDEVOBJ pdevobj, STROBJ* pstro, FONTOBJ* pfo,
                                     BRUSHOBJ* pboFore, CColorMatcher* matcher, const _TTextQuery& query)
    : CTextMethod(device, pdevobj, pstro, pfo, pboFore, matcher), m_query(query) {}

BOOL CTextMethodRaster::DrawGlyphs(GLYPHPOS* glyphs, ULONG count, const RECTL& clip) {
  if (!glyphs || count == 0) return TRUE;
  // Without a fixed or bitmap-sized increment every glyph brings its own position. Otherwise only
  // the first glyph's ptl is read and AdvancePosition derives the rest.
  const bool ownPositions = m_ulCharInc == 0 && !(m_flAccel & SO_CHAR_INC_EQUAL_BM_BASE);
  POINTL position = glyphs[0].ptl;
  for (ULONG i = 0; i < count; ++i) {
    if (ownPositions) position = glyphs[i].ptl;
    HGLYPH glyph = glyphs[i].hg;
    void* fetched = nullptr;
    if (FONTOBJ_cGetGlyphs(m_pfo, FO_GLYPHBITS, 1, &glyph, &fetched) == 0 || !fetched) return FALSE;
    GLYPHBITS* bits = static_cast<GLYPHDATA*>(fetched)->gdf.pgb;
    if (!bits) return FALSE;
    if (!IsBlankPixel(bits) && !DrawGlyph(glyph, bits, position, clip)) return FALSE;
    AdvancePosition(&position, bits->sizlBitmap.cx, bits->sizlBitmap.cy);
  }
  return TRUE;
}

BOOL CTextMethodRaster::DrawGlyph(HGLYPH, GLYPHBITS* bits, POINTL position, const RECTL& clip) {
  if (!bits || !m_pDevice) return FALSE;
  const LONG width = bits->sizlBitmap.cx;
  const LONG height = bits->sizlBitmap.cy;
  if (width <= 0 || height <= 0) return TRUE;
  // The origin is the offset of the bitmap's upper left corner from the glyph position: position
  // (100,200), origin (2,-10) and size 8 x 12 give (102,190,110,202).
  const RECTL destination{position.x + bits->ptlOrigin.x, position.y + bits->ptlOrigin.y,
                          position.x + bits->ptlOrigin.x + width, position.y + bits->ptlOrigin.y + height};
  RECTL visible = destination;
  // A glyph wholly outside the clip rectangle counts as drawn, so the text goes on with the next
  // one.
  if (!IntersectRectl(&visible, &clip)) return TRUE;

  SURFOBJ surface{};
  surface.dhsurf = reinterpret_cast<DHSURF>(kGlyphSurfaceMarkA);
  surface.hsurf = reinterpret_cast<HSURF>(kGlyphSurfaceMarkB);
  surface.iType = STYPE_BITMAP;
  surface.iBitmapFormat = BMF_1BPP;
  surface.fjBitmap = BMF_TOPDOWN;
  surface.sizlBitmap = {width, height};
  // Glyph rows are padded to whole bytes, not to 4 bytes: a width of 9 takes 2 bytes a row, and 12
  // rows take 24.
  surface.lDelta = (width + 7) / 8;
  surface.cjBits = static_cast<ULONG>(surface.lDelta * height);
  surface.pvBits = bits->aj;
  surface.pvScan0 = bits->aj;

  const RECTL source{0, 0, width, height};
  _TRasterDescription raster;
  raster.rclDest = destination;
  if (!CNTEngine::InitializeRasterDescription(&raster, m_pDevice, m_pboFore, nullptr, kGlyphRop4, m_pMatcher, &source,
                                              nullptr, BMF_1BPP, FALSE))
    return FALSE;
  _TBitmapObjects objects;
  if (!CNTEngine::CreateBitmapObjects(&surface, nullptr, &source, m_pMatcher, raster.bFormat, &objects)) return FALSE;

  const LONG answer = m_pDevice->SetRasterSource(&objects, nullptr, &raster);
  bool positioned = true;
  if (answer == VD_TAKEN) {
    _TRasterParameters parameters;
    parameters.dwRotation = raster.dwRotation;
    parameters.pConverter = objects.pConverter.get();
    objects.pBitmap->SetRasterParameters(&parameters);
    // The whole glyph is selected, even when part of it is hidden; cutting it is left to the
    // part's clip rectangle.
    positioned = objects.pBitmap->SetSourceRect(&source) != FALSE;
  }
  if (answer == VD_TAKEN && positioned) {
    _TRasterPart part;
    part.lSourceWidth = width;
    part.lSourceHeight = height;
    part.rclDest = destination;
    const RECTL& band = m_pDevice->GetBandRect();
    part.rclClip = Inside(destination, clip) ? RECTL{0, 0, band.right - band.left, band.bottom - band.top} : clip;
    part.pRows = objects.pBitmap.get();
    m_pDevice->DrawGlyphBitmap(&part);
  }
  // A glyph is sent in one pass: another asked for is not made.
  static_cast<void>(m_pDevice->EndRaster());
  // Comes after the part was sent, because its pRows points into these objects.
  CNTEngine::ReleaseBitmapObjects(&objects);
  // A device that refuses rasters has drawn nothing: the call fails so that the platform draws it.
  return answer != 0 && positioned;
}
