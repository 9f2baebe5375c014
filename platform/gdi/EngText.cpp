// The engine's text: the opaque rectangle, each glyph's bits painted with the foreground brush, and
// the extra rectangles (underlines and strike-outs).
#include <algorithm>
#include <memory>

#include "EngineBrush.h"
#include "EngineFont.h"
#include "RasterOperation.h"
#include "RopPainter.h"
#include "winbase.h"
#include "winerror.h"

namespace {

// A glyph's bits at its place on the surface: 1 where the glyph has ink.
class GlyphMaskSampler : public PixelSampler {
 public:
  GlyphMaskSampler(const GLYPHBITS* gb, POINTL at) : m_gb(gb), m_left(at.x + gb->ptlOrigin.x), m_top(at.y + gb->ptlOrigin.y) {}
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

BOOL PaintGlyphs(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, BRUSHOBJ* pboFore, POINTL* pptlOrg,
                 ROP4 foreRop3) {
  // Ink gets the foreground operation; elsewhere the destination stays.
  RopPainter painter(pso, foreRop3 | 0xAA00);
  const BrushSampler brush = MakeBrushSampler(pboFore, pptlOrg);
  painter.SetBrush(&brush);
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
      more = STROBJ_bEnum(pstro, &c, &pgp);
      if (more == static_cast<BOOL>(DDI_ERROR)) return FALSE;
    }
    for (ULONG i = 0; i < c; ++i) {
      HGLYPH hg = pgp[i].hg;
      GLYPHDATA* data = nullptr;
      if (FONTOBJ_cGetGlyphs(pfo, FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&data)) == 0 || data == nullptr ||
          data->gdf.pgb == nullptr) {
        continue;
      }
      const GlyphMaskSampler mask(data->gdf.pgb, pgp[i].ptl);
      painter.SetMask(&mask);
      painter.PaintClipped(pco, mask.Area());
    }
  }
  return TRUE;
}

}  // namespace

extern "C" {

BOOL APIENTRY EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                         RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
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
  if (!PaintGlyphs(pso, pstro, pfo, pco, pboFore, pptlOrg, rop4 & 0xFF)) return FALSE;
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
