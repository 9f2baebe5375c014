// The engine's paths and its path drawing: fills, cosmetic and geometric strokes, lines and paints.
#include <algorithm>
#include <cstdint>

#include "ClipRegion.h"
#include "EngineBrush.h"
#include "EnginePath.h"
#include "EngineXform.h"
#include "PolygonFiller.h"
#include "RasterOperation.h"
#include "RopPainter.h"
#include "StrokeWidener.h"
#include "winbase.h"
#include "winerror.h"

namespace {

BOOL Refused() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Whether a shape within these bounds (its points, Bezier control points included) may fill a pixel
// of the area: the pixels whose centres it can hold, with a pixel to spare on every side.
bool MayReach(const RECTFX& bounds, const RECTL& area) {
  const auto pixel = [](FIX coordinate) { return static_cast<int64_t>(coordinate) >> 4; };
  return pixel(bounds.xLeft) - 1 < area.right && pixel(bounds.xRight) + 2 > area.left &&
         pixel(bounds.yTop) - 1 < area.bottom && pixel(bounds.yBottom) + 2 > area.top;
}

// Paints the polygons a filler holds with a brush under a clip object.
BOOL FillPolygons(SURFOBJ* pso, PolygonFiller& filler, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  RopPainter painter(pso, Rop4FromMix(mix));
  if (!painter.IsDrawable() || (painter.NeedsBrush() && pbo == nullptr)) return Refused();
  const BrushSampler brush = MakeBrushSampler(pbo, pptlBrushOrg);
  painter.SetBrush(&brush);
  // Only the rows the clip leaves: a shape drawn in a strip of the band walks the strip's rows.
  const RECTL area = DrawableArea(pso, pco);
  filler.Fill(area.top, area.bottom, [&](LONG y, LONG x0, LONG x1) {
    ForEachClipRect(pco, RECTL{x0, y, x1, y + 1}, [&](const RECTL& r) { painter.PaintSpan(y, r.left, r.right); });
  });
  return TRUE;
}

// Whether the pixel at a distance along a styled cosmetic line is drawn. Style entries count pixels.
bool CosmeticStyleOn(const LINEATTRS* pla, uint32_t position) {
  if (pla == nullptr) return true;
  if ((pla->fl & LA_ALTERNATE) != 0) return (position & 1) == 0;
  if ((pla->fl & LA_STYLED) == 0 || pla->cstyle == 0 || pla->pstyle == nullptr) return true;
  int64_t period = 0;
  for (ULONG i = 0; i < pla->cstyle; ++i) period += std::max<LONG>(pla->pstyle[i].l, 0);
  if (period <= 0) return true;
  int64_t at = position % period;
  for (ULONG i = 0; i < pla->cstyle; ++i) {
    const int64_t length = std::max<LONG>(pla->pstyle[i].l, 0);
    if (at < length) return (i % 2 == 0) != ((pla->fl & LA_STARTGAP) != 0);
    at -= length;
  }
  return true;
}

BOOL StrokeCosmetic(SURFOBJ* pso, const std::vector<FlatPolygon>& lines, CLIPOBJ* pco, BRUSHOBJ* pbo,
                    POINTL* pptlBrushOrg, const LINEATTRS* pla, MIX mix) {
  RopPainter painter(pso, Rop4FromMix(mix));
  if (!painter.IsDrawable() || (painter.NeedsBrush() && pbo == nullptr)) return Refused();
  const BrushSampler brush = MakeBrushSampler(pbo, pptlBrushOrg);
  painter.SetBrush(&brush);
  const RECTL area = DrawableArea(pso, pco);
  // The place along the style, counted modulo 2^32 as the style state is.
  uint32_t position = pla != nullptr ? static_cast<uint32_t>(pla->elStyleState.l) : 0;
  for (const FlatPolygon& line : lines) {
    const auto& pts = line.points;
    const size_t segments = line.closed ? pts.size() : pts.size() - 1;
    for (size_t s = 0; s < segments && pts.size() > 1; ++s) {
      const uint32_t start = position;
      const int64_t len = ForEachLinePixel(pts[s], pts[(s + 1) % pts.size()], area, [&](LONG i, LONG x, LONG y) {
        if (CosmeticStyleOn(pla, start + static_cast<uint32_t>(i)) && ClipContains(pco, x, y)) {
          painter.PaintSpan(y, x, x + 1);
        }
      });
      position = start + static_cast<uint32_t>(len);
    }
  }
  return TRUE;
}

}  // namespace

extern "C" {

PATHOBJ* APIENTRY EngCreatePath() { return EnginePath::Create(); }

void APIENTRY EngDeletePath(PATHOBJ* ppo) { EnginePath::Delete(ppo); }

void APIENTRY PATHOBJ_vEnumStart(PATHOBJ* ppo) {
  EnginePath* path = EnginePath::FromObject(ppo);
  if (path != nullptr) path->StartEnumeration();
}

BOOL APIENTRY PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd) {
  EnginePath* path = EnginePath::FromObject(ppo);
  if (path == nullptr || ppd == nullptr) return FALSE;
  return path->NextRecord(ppd) ? TRUE : FALSE;
}

void APIENTRY PATHOBJ_vEnumStartClipLines(PATHOBJ* ppo, CLIPOBJ* pco, SURFOBJ*, LINEATTRS*) {
  EnginePath* path = EnginePath::FromObject(ppo);
  if (path != nullptr) path->StartClipLines(pco);
}

BOOL APIENTRY PATHOBJ_bEnumClipLines(PATHOBJ* ppo, ULONG cb, CLIPLINE* pcl) {
  EnginePath* path = EnginePath::FromObject(ppo);
  if (path == nullptr || pcl == nullptr) return FALSE;
  return path->NextClipLine(cb, pcl) ? TRUE : FALSE;
}

void APIENTRY PATHOBJ_vGetBounds(PATHOBJ* ppo, RECTFX* prectfx) {
  EnginePath* path = EnginePath::FromObject(ppo);
  if (prectfx != nullptr) *prectfx = path != nullptr ? path->Bounds() : RECTFX{0, 0, 0, 0};
}

BOOL APIENTRY PATHOBJ_bMoveTo(PATHOBJ* ppo, POINTFIX ptfx) {
  EnginePath* path = EnginePath::FromObject(ppo);
  return path != nullptr && path->MoveTo(ptfx) ? TRUE : FALSE;
}

BOOL APIENTRY PATHOBJ_bPolyLineTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx) {
  EnginePath* path = EnginePath::FromObject(ppo);
  return path != nullptr && path->LineTo(pptfx, cptfx) ? TRUE : FALSE;
}

BOOL APIENTRY PATHOBJ_bPolyBezierTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx) {
  EnginePath* path = EnginePath::FromObject(ppo);
  return path != nullptr && path->BezierTo(pptfx, cptfx) ? TRUE : FALSE;
}

BOOL APIENTRY PATHOBJ_bCloseFigure(PATHOBJ* ppo) {
  EnginePath* path = EnginePath::FromObject(ppo);
  return path != nullptr && path->CloseFigure() ? TRUE : FALSE;
}

BOOL APIENTRY EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                          FLONG flOptions) {
  const EnginePath* path = EnginePath::FromObject(ppo);
  if (pso == nullptr || path == nullptr) return Refused();
  const bool winding = (flOptions & FP_WINDINGMODE) != 0;
  // A path wholly outside what the surface and the clip leave paints nothing and is not flattened:
  // a band costs only the shapes that reach it (a huge glyph beside the band costs nothing).
  if (!MayReach(path->Bounds(), DrawableArea(pso, pco))) {
    PolygonFiller nothing(winding);
    return FillPolygons(pso, nothing, pco, pbo, pptlBrushOrg, mix);
  }
  PolygonFiller filler(FlattenPath(*path), winding);
  return FillPolygons(pso, filler, pco, pbo, pptlBrushOrg, mix);
}

BOOL APIENTRY EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                            POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) {
  const EnginePath* path = EnginePath::FromObject(ppo);
  if (pso == nullptr || path == nullptr || plineattrs == nullptr) return Refused();
  const std::vector<FlatPolygon> lines = FlattenPath(*path);
  if ((plineattrs->fl & LA_GEOMETRIC) != 0) {
    // Only the pieces that can paint what the surface and the clip leave, so that a long stroke
    // costs a band little more than a pass over its points.
    PolygonFiller filler(true);
    StrokeWidener(*plineattrs, MatrixOf(pxo))
        .Widen(lines, DrawableArea(pso, pco), [&](const std::vector<POINTFIX>& piece) { filler.Add(piece); });
    return FillPolygons(pso, filler, pco, pbo, pptlBrushOrg, mix);
  }
  return StrokeCosmetic(pso, lines, pco, pbo, pptlBrushOrg, plineattrs, mix);
}

BOOL APIENTRY EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                                   LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                                   FLONG flOptions) {
  if (!EngFillPath(pso, ppo, pco, pboFill, pptlBrushOrg, mixFill, flOptions)) return FALSE;
  return EngStrokePath(pso, ppo, pco, pxo, pboStroke, pptlBrushOrg, plineattrs, (R2_COPYPEN << 8) | R2_COPYPEN);
}

BOOL APIENTRY EngPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  RopPainter painter(pso, Rop4FromMix(mix));
  if (pso == nullptr || !painter.IsDrawable() || (painter.NeedsBrush() && pbo == nullptr)) return Refused();
  const BrushSampler brush = MakeBrushSampler(pbo, pptlBrushOrg);
  painter.SetBrush(&brush);
  painter.PaintClipped(pco, RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy});
  return TRUE;
}

BOOL APIENTRY EngLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL*,
                        MIX mix) {
  if (pso == nullptr) return Refused();
  const FlatPolygon line{{POINTFIX{x1 * 16, y1 * 16}, POINTFIX{x2 * 16, y2 * 16}}, false};
  return StrokeCosmetic(pso, {line}, pco, pbo, nullptr, nullptr, mix);
}

}  // extern "C"
