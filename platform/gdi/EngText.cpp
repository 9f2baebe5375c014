// The engine's text: the opaque rectangle, each glyph's bits painted with the foreground brush, and
// the extra rectangles (underlines and strike-outs).
#include <algorithm>
#include <memory>

#include "EngineBrush.h"
#include "EngineFont.h"
#include "EnginePath.h"
#include "RasterOperation.h"
#include "RopPainter.h"
#include "winbase.h"
#include "winerror.h"

namespace {

// A glyph's bits at its place on the surface: 1 where the glyph has ink.
class GlyphMaskSampler : public PixelSampler {
 public:
  GlyphMaskSampler(const GLYPHBITS* gb, POINTL at)
      : m_gb(gb), m_left(at.x + gb->ptlOrigin.x), m_top(at.y + gb->ptlOrigin.y) {}
  bool At(LONG x, LONG y, ULONG* value) const override {
    const LONG gx = x - m_left, gy = y - m_top;
    if (gx < 0 || gy < 0 || gx >= m_gb->sizlBitmap.cx || gy >= m_gb->sizlBitmap.cy) return false;
    const LONG rowBytes = (m_gb->sizlBitmap.cx + 7) / 8;
    const BYTE* bits = m_gb->aj;  // rows follow the record
    *value = (bits[gy * rowBytes + gx / 8] >> (7 - gx % 8)) & 1u;
    return true;
  }
  RECTL Area() const { return RECTL{m_left, m_top, m_left + m_gb->sizlBitmap.cx, m_top + m_gb->sizlBitmap.cy}; }

 private:
  const GLYPHBITS* m_gb;
  LONG m_left;
  LONG m_top;
};

// Past this em height a glyph's bitmap costs far more than the pixels it can reach (a 20,000-pixel
// em is 50 MB of bits a glyph): such glyphs are filled from their outlines instead, which costs
// what the clip lets through.
constexpr ULONG kLargestBitmapEm = 1024;

// Farther than this (pixels) a glyph is off every surface; nearer, its 28.4 outline stays in range.
constexpr LONG kFarthestGlyph = 1 << 26;

struct PathDeleter {
  void operator()(PATHOBJ* ppo) const { EngDeletePath(ppo); }
};

// A glyph's bits or outline as the font gives it; null when it has none.
const GLYPHDATA* GlyphOf(FONTOBJ* pfo, HGLYPH hg, ULONG iMode) {
  GLYPHDATA* data = nullptr;
  return FONTOBJ_cGetGlyphs(pfo, iMode, 1, &hg, reinterpret_cast<PVOID*>(&data)) != 0 ? data : nullptr;
}

// The string's glyph positions, a run at a time; false when the string cannot be enumerated.
template <typename Visit>
bool ForEachGlyphRun(STROBJ* pstro, bool withGlyphs, Visit visit) {
  STROBJ_vEnumStart(pstro);
  BOOL more = TRUE;
  while (more) {
    ULONG c = 0;
    GLYPHPOS* pgp = nullptr;
    if (pstro->pgp != nullptr) {
      c = pstro->cGlyphs;
      pgp = pstro->pgp;
      more = FALSE;
    } else {
      more = withGlyphs ? STROBJ_bEnum(pstro, &c, &pgp) : STROBJ_bEnumPositionsOnly(pstro, &c, &pgp);
      if (more == static_cast<BOOL>(DDI_ERROR)) return false;
    }
    for (ULONG i = 0; i < c; ++i) visit(pgp[i]);
  }
  return true;
}

BOOL FillGlyphOutlines(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, BRUSHOBJ* pboFore, POINTL* pptlOrg,
                       MIX mix) {
  BOOL filled = TRUE;
  const bool enumerated = ForEachGlyphRun(pstro, false, [&](const GLYPHPOS& gp) {
    if (gp.ptl.x < -kFarthestGlyph || gp.ptl.x > kFarthestGlyph || gp.ptl.y < -kFarthestGlyph ||
        gp.ptl.y > kFarthestGlyph) {
      return;
    }
    const GLYPHDATA* data = GlyphOf(pfo, gp.hg, FO_PATHOBJ);
    if (data == nullptr || data->gdf.ppo == nullptr) return;
    const EnginePath* outline = EnginePath::FromObject(data->gdf.ppo);
    if (outline == nullptr || outline->SubPaths().empty()) return;
    std::unique_ptr<PATHOBJ, PathDeleter> placed(outline->CreateMoved(POINTFIX{gp.ptl.x * 16, gp.ptl.y * 16}));
    if (!placed || !EngFillPath(pso, placed.get(), pco, pboFore, pptlOrg, mix, FP_WINDINGMODE)) filled = FALSE;
  });
  return enumerated ? filled : FALSE;
}

BOOL PaintGlyphs(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, BRUSHOBJ* pboFore, POINTL* pptlOrg,
                 ROP4 foreRop3) {
  // Ink gets the foreground operation; elsewhere the destination stays.
  RopPainter painter(pso, foreRop3 | 0xAA00);
  const BrushSampler brush = MakeBrushSampler(pboFore, pptlOrg);
  painter.SetBrush(&brush);
  const bool enumerated = ForEachGlyphRun(pstro, true, [&](const GLYPHPOS& gp) {
    const GLYPHDATA* data = GlyphOf(pfo, gp.hg, FO_GLYPHBITS);
    if (data == nullptr || data->gdf.pgb == nullptr) return;
    const GlyphMaskSampler mask(data->gdf.pgb, gp.ptl);
    painter.SetMask(&mask);
    painter.PaintClipped(pco, mask.Area());
  });
  return enumerated ? TRUE : FALSE;
}

}  // namespace

extern "C" {

BOOL APIENTRY EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                         BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
  if (pso == nullptr || pstro == nullptr || pfo == nullptr || pboFore == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ROP4 rop4 = Rop4FromMix(mix);
  if (prclOpaque != nullptr && pboOpaque != nullptr) {
    RopPainter opaque(pso, 0xF0F0);
    const BrushSampler brush = MakeBrushSampler(pboOpaque, pptlOrg);
    opaque.SetBrush(&brush);
    opaque.PaintClipped(pco, *prclOpaque);
  }
  const BOOL painted = pfo->ulStyleSize > kLargestBitmapEm
                           ? FillGlyphOutlines(pso, pstro, pfo, pco, pboFore, pptlOrg, mix)
                           : PaintGlyphs(pso, pstro, pfo, pco, pboFore, pptlOrg, rop4 & 0xFF);
  if (!painted) return FALSE;
  if (prclExtra != nullptr) {
    RopPainter extra(pso, (rop4 & 0xFF) * 0x101);
    const BrushSampler brush = MakeBrushSampler(pboFore, pptlOrg);
    extra.SetBrush(&brush);
    for (const RECTL* r = prclExtra; r->left != 0 || r->top != 0 || r->right != 0 || r->bottom != 0; ++r) {
      extra.PaintClipped(pco, *r);
    }
  }
  return TRUE;
}

}  // extern "C"
