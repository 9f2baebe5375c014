/*
 * Carries a text call through to the device: it checks the arguments, chooses a text method, loads
 * that method's brush and pen, and then paints background, glyphs and extra rectangles in this
 * order. One method object serves the whole call, and its description must be complete before the
 * first glyph, since the vector method copies it for each one. A failing step ends the call with
 * FALSE, and what was already sent is not taken back.
 */
#include "commonrenderextn/text/TextDrawing.h"

#include <memory>
#include <new>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/device/CDrvClipping.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/device/IntersectRectl.h"
#include "commonrenderextn/source/CGraphEngine.h"
#include "commonrenderextn/text/CTextMethodRaster.h"
#include "commonrenderextn/text/CTextMethodVector.h"
#include "commonrenderextn/translation/FillDescription.h"
#include "commonrenderextn/translation/MixToRop4.h"

namespace {

constexpr WCHAR kDrawTextString[] = u"CNTEngine::DrawTextString";
// Text fills use the winding rule.
constexpr FLONG kTextFillOptions = FP_WINDINGMODE;
constexpr LONG kTextMiterLimit = 100000;

// The device has a say only if the font can return bitmaps and is not simulated bold; other fonts
// go out as outlines. Null means an unknown answer from the device or a failed allocation.
std::unique_ptr<CTextMethod> MakeTextMethod(CVirtualDevice* device, PDEVOBJ pdevobj, STROBJ* pstro, FONTOBJ* pfo,
                                            const IFIMETRICS* metrics, BRUSHOBJ* pboFore, CColorMatcher* matcher) {
  _TTextQuery query = CNTEngine::TextQueryFor(pfo);
  DWORD method = TEXTOUTPUTMETHOD_VECTOR;
  if ((metrics->flInfo & FM_INFO_RETURNS_BITMAPS) && !(pfo->flFontType & FO_SIM_BOLD)) {
    device->QueryTextMethod(&query);
    method = query.dwMethod;
  }
  if (method == TEXTOUTPUTMETHOD_RASTER)
    return std::unique_ptr<CTextMethod>(new (std::nothrow)
                                            CTextMethodRaster(device, pdevobj, pstro, pfo, pboFore, matcher, query));
  if (method == TEXTOUTPUTMETHOD_VECTOR)
    return std::unique_ptr<CTextMethod>(new (std::nothrow)
                                            CTextMethodVector(device, pdevobj, pstro, pfo, pboFore, matcher));
  ZLogMessage(LogLevel::Warning, kDrawTextString, __LINE__, u"Unknown Text drawing method");
  return nullptr;
}

// The glyphs of the string inside one clip rectangle.
BOOL DrawGlyphsIn(CTextMethod* method, STROBJ* pstro, const RECTL& clip) {
  // Positions that are already present serve every clip rectangle. Otherwise the enumeration is
  // restarted for each one, because the previous rectangle has run it to its end.
  if (pstro->pgp) {
    ZLogMessage(LogLevel::General, kDrawTextString, __LINE__, u"Glyphs already enumerated");
    return method->DrawGlyphs(pstro->pgp, pstro->cGlyphs, clip);
  }
  ZLogMessage(LogLevel::General, kDrawTextString, __LINE__, u"Glyphs not enumerated");
  STROBJ_vEnumStart(pstro);
  BOOL more;
  do {
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    more = STROBJ_bEnumPositionsOnly(pstro, &count, &glyphs);
    // DDI_ERROR is not zero, so without this test the loop would take it for another batch to
    // come.
    if (more == static_cast<BOOL>(DDI_ERROR)) {
      ZLogMessage(LogLevel::Error, kDrawTextString, __LINE__, u"STROBJ_bEnum returned an error");
      return FALSE;
    }
    // Drawn before more is looked at, since the last batch arrives together with FALSE.
    if (!method->DrawGlyphs(glyphs, count, clip)) return FALSE;
  } while (more);
  return TRUE;
}

}  // namespace

_TTextQuery CNTEngine::TextQueryFor(const FONTOBJ* pfo) {
  _TTextQuery query;
  query.dwFontId = pfo->iUniq;
  // cxMax serves as both limits: a font with cxMax 30 is asked about as 30 x 30.
  query.lMaxWidth = static_cast<LONG>(pfo->cxMax);
  query.lMaxHeight = static_cast<LONG>(pfo->cxMax);
  query.dwRotation = 0;
  query.dwMethod = TEXTOUTPUTMETHOD_RASTER;
  query.dwSmoothing = 1;
  return query;
}

BOOL CNTEngine::DrawTextString(CVirtualDevice* device, PDEVOBJ pdevobj, CDrvClipping* clipping, STROBJ* pstro,
                               FONTOBJ* pfo, RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                               BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix, CColorMatcher* matcher) {
  if (!device || !clipping || !pstro || !pfo || !pboFore || !pboOpaque) return FALSE;
  if (pfo->flFontType & FO_TYPE_DEVICE) {
    ZLogMessage(LogLevel::Error, kDrawTextString, __LINE__, u"Device font");
    return FALSE;
  }
  const IFIMETRICS* metrics = FONTOBJ_pifi(pfo);
  if (!metrics) return FALSE;

  std::unique_ptr<CTextMethod> method = MakeTextMethod(device, pdevobj, pstro, pfo, metrics, pboFore, matcher);
  if (!method) return FALSE;
  const DWORD rop4 = MixToRop4(mix);
  // Points into the method, so the values set below are the ones its glyphs are drawn with.
  _TStrokeDescription* text = method->Description();
  if (!InitializeFillDescription(text, device, pboFore, pptlOrg, rop4, kTextFillOptions, matcher)) return FALSE;
  text->lJoin = STROKE_JOIN_NONE;
  text->lEnd = STROKE_END_ROUND;
  // For emboldened glyphs the vector method replaces this width in its own copy.
  text->lWidth = 1;
  text->lMiterLimit = kTextMiterLimit;
  text->lStyleKind = STROKE_STYLE_SOLID;
  text->lStyleCount = 0;
  text->plStyle = nullptr;
  if (!method->Init()) return FALSE;

  if (prclOpaque) {
    _TFillDescription opaque;
    if (!InitializeFillDescription(&opaque, device, pboOpaque, pptlOrg, rop4, kTextFillOptions, matcher)) return FALSE;
    const RECTL saved = clipping->GetSavedBounds();
    RECTL area = clipping->GetBounds();
    BOOL filled = TRUE;
    // An opaque rectangle entirely outside the bounds is no failure: nothing is filled and the
    // glyphs follow.
    if (IntersectRectl(&area, prclOpaque)) {
      clipping->SetClipping(&area, clipping->GetClipObject());
      filled = CGraphEngine::FillClipObject(device, clipping, &opaque);
    }
    // Restored before the result is tested, so a failed fill does not leave the caller's clipping
    // narrowed. The glyph enumeration below also needs the full bounds.
    clipping->SetClipping(&saved, clipping->GetClipObject());
    if (!filled) return FALSE;
  }

  clipping->BeginEnum();
  while (const _TClipRects* batch = clipping->NextBatch()) {
    for (ULONG i = 0; i < batch->c; ++i)
      if (!DrawGlyphsIn(method.get(), pstro, batch->arcl[i])) return FALSE;
  }
  return !prclExtra || method->FillExtraRects(prclExtra, clipping) ? TRUE : FALSE;
}
