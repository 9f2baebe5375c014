// The engine's dispatch of drawing calls: the driver's hook when the surface hooks the call, the
// engine's own function on an engine bitmap otherwise; a refused stroke is flattened, widened and
// filled, or broken into rectangles; a refused fill is broken into rectangles painted through
// DrvPaint or DrvBitBlt, so that nothing a driver refuses vanishes.
#include <map>
#include <memory>

#include "ClipRegion.h"
#include "EngineBrush.h"
#include "EngineDevice.h"
#include "EnginePath.h"
#include "EngineString.h"
#include "EngineSurface.h"
#include "EngineXform.h"
#include "PolygonFiller.h"
#include "RasterOperation.h"
#include "StrokeWidener.h"
#include "standin/GdiEngine.h"

namespace {

// Null means that the driver gets no say in this call: either the surface does not hook it or
// there is no device or entry behind it. Callers then go on to their next way of drawing.
template <typename F>
F HookOf(SURFOBJ* pso, FLONG hook, ULONG index) {
  if (!SurfaceHooks(pso, hook)) return nullptr;
  const EngineDevice* device = EngineDevice::FromHandle(pso->hdev);
  return device != nullptr ? device->Hook<F>(index) : nullptr;
}

// Ties the brush to the surface about to be drawn on. This has to happen before a driver hook
// runs, because the driver may ask for the brush's realization from inside the hook, and that
// request names only the brush.
void Target(BRUSHOBJ* pbo, SURFOBJ* pso) {
  EngineBrush* brush = EngineBrush::FromObject(pbo);
  if (brush != nullptr) brush->SetTarget(pso);
}

// The engine's own drawing functions need bits in memory, so the dispatchers test this before
// falling back on them.
bool HasPixels(SURFOBJ* pso) { return pso != nullptr && pso->pvScan0 != nullptr && pso->iType != STYPE_DEVICE; }

struct ClipDeleter {
  void operator()(CLIPOBJ* pco) const { EngDeleteClip(pco); }
};
struct PathDeleter {
  void operator()(PATHOBJ* ppo) const { EngDeletePath(ppo); }
};
using OwnedClip = std::unique_ptr<CLIPOBJ, ClipDeleter>;
using OwnedPath = std::unique_ptr<PATHOBJ, PathDeleter>;

// The spans of rows (y -> [x0, x1) list) cut by a clip object, as a clip region.
OwnedClip RegionOf(const std::vector<RECTL>& spans, CLIPOBJ* pco) {
  std::vector<RECTL> visible;
  // One span can yield several rectangles or none. The span {1, 1, 5, 2} under a clip of {0, 0, 3,
  // 8} and {4, 0, 8, 8} becomes {1, 1, 3, 2} and {4, 1, 5, 2}.
  for (const RECTL& span : spans) ForEachClipRect(pco, span, [&](const RECTL& r) { visible.push_back(r); });
  OwnedClip region(EngCreateClip());
  if (region) standin::SetClipRegion(region.get(), visible.data(), static_cast<ULONG>(visible.size()));
  return region;
}

OwnedPath PathOf(const std::vector<FlatPolygon>& polygons) {
  OwnedPath path(EngCreatePath());
  EnginePath* engine = EnginePath::FromObject(path.get());
  if (engine == nullptr) return path;
  for (const FlatPolygon& polygon : polygons) engine->AddPolygon(polygon.points);
  return path;
}

// Paints a region with a brush: DrvPaint, else DrvBitBlt, else the engine.
BOOL PaintRegion(SURFOBJ* pso, CLIPOBJ* region, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  // A region with nothing left in it counts as painted, so a shape that is clipped away entirely
  // is a success and no driver call is made. A trivial clip is exempt, since its bounds do not
  // limit the drawing.
  if (region->iDComplexity != DC_TRIVIAL && region->rclBounds.left >= region->rclBounds.right) return TRUE;
  return standin::DispatchPaint(pso, region, pbo, pptlBrushOrg, mix);
}

// A refused fill broken into the rectangles of its spans.
BOOL FillAsRegion(SURFOBJ* pso, const std::vector<FlatPolygon>& polygons, bool winding, CLIPOBJ* pco, BRUSHOBJ* pbo,
                  POINTL* pptlBrushOrg, MIX mix) {
  std::vector<RECTL> spans;
  // The filler walks every row of the surface and reports spans as [x0, x1). They are first cut to
  // the surface here, and RegionOf then cuts them by the caller's clip.
  PolygonFiller filler(polygons, winding);
  filler.Fill(0, pso->sizlBitmap.cy, [&](LONG y, LONG x0, LONG x1) {
    RECTL span;
    if (IntersectRect(&span, RECTL{x0, y, x1, y + 1}, RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy})) {
      spans.push_back(span);
    }
  });
  OwnedClip region = RegionOf(spans, pco);
  return region ? PaintRegion(pso, region.get(), pbo, pptlBrushOrg, mix) : FALSE;
}

}  // namespace

namespace standin {

BOOL DispatchBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
                    POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  Target(pbo, psoTrg);
  if (auto hook = HookOf<PFN_DrvBitBlt>(psoTrg, HOOK_BITBLT, INDEX_DrvBitBlt)) {
    // FALSE from the hook is taken as a refusal and not as the final result, so the blit goes on
    // to the engine if the target has pixels.
    if (hook(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo, pptlBrush, rop4)) return TRUE;
  }
  if (!HasPixels(psoTrg)) return FALSE;
  return EngBitBlt(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo, pptlBrush, rop4);
}

// Tries DrvPaint, then DrvBitBlt, then EngPaint, and stops at the first that succeeds. The
// broken-up fills and strokes end here as well, so this order decides how they reach the surface.
BOOL DispatchPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  Target(pbo, pso);
  if (auto hook = HookOf<PFN_DrvPaint>(pso, HOOK_PAINT, INDEX_DrvPaint)) {
    if (hook(pso, pco, pbo, pptlBrushOrg, mix)) return TRUE;
  }
  if (auto hook = HookOf<PFN_DrvBitBlt>(pso, HOOK_BITBLT, INDEX_DrvBitBlt)) {
    // A blit needs a target rectangle, which a paint call does not carry. The clip's bounds serve
    // when it really clips; with no clip or a trivial one the whole surface is taken.
    RECTL bounds = pco != nullptr && pco->iDComplexity != DC_TRIVIAL
                       ? pco->rclBounds
                       : RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
    // The paint is expressed as a blit without source, mask or colour translation: just the brush,
    // with the mix turned into a ROP4.
    if (hook(pso, nullptr, nullptr, pco, nullptr, &bounds, nullptr, nullptr, pbo, pptlBrushOrg, Rop4FromMix(mix))) {
      return TRUE;
    }
  }
  if (!HasPixels(pso)) return FALSE;
  return EngPaint(pso, pco, pbo, pptlBrushOrg, mix);
}

BOOL DispatchFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                      FLONG flOptions) {
  Target(pbo, pso);
  const EnginePath* path = EnginePath::FromObject(ppo);
  if (pso == nullptr || path == nullptr) return FALSE;
  // A refusal does not lead to EngFillPath but to the region fill below, whose DispatchPaint can
  // still end in the engine. The direct engine fill is kept for surfaces that hook neither
  // painting nor blitting; otherwise it would bypass a driver that wants to see those calls.
  if (auto hook = HookOf<PFN_DrvFillPath>(pso, HOOK_FILLPATH, INDEX_DrvFillPath)) {
    if (hook(pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions)) return TRUE;
  } else if (HasPixels(pso) && !SurfaceHooks(pso, HOOK_PAINT | HOOK_BITBLT)) {
    return EngFillPath(pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
  }
  return FillAsRegion(pso, FlattenPath(*path), (flOptions & FP_WINDINGMODE) != 0, pco, pbo, pptlBrushOrg, mix);
}

BOOL DispatchStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                        LINEATTRS* plineattrs, MIX mix) {
  Target(pbo, pso);
  const EnginePath* path = EnginePath::FromObject(ppo);
  if (pso == nullptr || path == nullptr || plineattrs == nullptr) return FALSE;
  auto hook = HookOf<PFN_DrvStrokePath>(pso, HOOK_STROKEPATH, INDEX_DrvStrokePath);
  // The engine strokes directly only when none of the calls that a stroke can be broken into is
  // hooked. With one of them hooked, the stroke has to take the longer way so that the driver gets
  // its part.
  if (hook == nullptr && HasPixels(pso) && !SurfaceHooks(pso, HOOK_FILLPATH | HOOK_PAINT | HOOK_BITBLT)) {
    return EngStrokePath(pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
  }
  if (hook != nullptr && hook(pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix)) return TRUE;
  const std::vector<FlatPolygon> lines = FlattenPath(*path);
  // Béziers flattened into lines, offered to the driver again.
  if (hook != nullptr && (ppo->fl & PO_BEZIERS) != 0) {
    OwnedPath flat(EngCreatePath());
    EnginePath* engine = EnginePath::FromObject(flat.get());
    for (const FlatPolygon& line : lines) {
      // Empty lines are skipped because front() needs at least one point.
      if (engine == nullptr || line.points.empty()) continue;
      engine->MoveTo(line.points.front());
      if (line.points.size() > 1) engine->LineTo(line.points.data() + 1, static_cast<ULONG>(line.points.size() - 1));
      if (line.closed) engine->CloseFigure();
    }
    // The copy holds only straight lines, so a driver that refused the curves may accept it. A
    // second refusal falls through to widening or to pixels.
    if (engine != nullptr && hook(pso, flat.get(), pco, pxo, pbo, pptlBrushOrg, plineattrs, mix)) return TRUE;
  }
  if ((plineattrs->fl & LA_GEOMETRIC) != 0) {
    // Widened into polygons and filled.
    const StrokeWidener widener(*plineattrs, MatrixOf(pxo));
    OwnedPath wide = PathOf(widener.Widen(lines));
    // The widened pieces may overlap, for instance at joins. Winding mode keeps such overlaps
    // filled, where alternate mode could punch holes in them. The fill goes through the dispatcher
    // so that the driver's DrvFillPath is offered the polygons first.
    return DispatchFillPath(pso, wide.get(), pco, pbo, pptlBrushOrg, mix, FP_WINDINGMODE);
  }
  // A cosmetic line broken into the rectangles of its pixels.
  std::vector<RECTL> spans;
  const RECTL area = DrawableArea(pso, pco);
  for (const FlatPolygon& line : lines) {
    const auto& pts = line.points;
    // A closed line has one segment more than an open one, from its last point back to its first:
    // three points give three segments, and the modulo below turns index 3 into 0. For an empty
    // open line the subtraction wraps to a huge value, and the size test in the loop condition is
    // what stops the loop.
    const size_t segments = line.closed ? pts.size() : pts.size() - 1;
    for (size_t s = 0; s < segments && pts.size() > 1; ++s) {
      ForEachLinePixel(pts[s], pts[(s + 1) % pts.size()], area, [&](LONG, LONG x, LONG y) {
        // A pixel directly to the right of the last span extends it, so x = 3, 4, 5 on row 4
        // become the single rectangle {3, 4, 6, 5}. Steps to the left or to another row start a
        // new rectangle.
        if (!spans.empty() && spans.back().top == y && spans.back().right == x) {
          ++spans.back().right;
        } else {
          spans.push_back(RECTL{x, y, x + 1, y + 1});
        }
      });
    }
  }
  OwnedClip region = RegionOf(spans, pco);
  return region ? PaintRegion(pso, region.get(), pbo, pptlBrushOrg, mix) : FALSE;
}

// Without a driver that takes both at once, the fill goes first and the stroke second, so that the
// outline lies on top of the interior. If the fill fails, the stroke is not attempted.
BOOL DispatchStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                               LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                               FLONG flOptions) {
  Target(pboStroke, pso);
  Target(pboFill, pso);
  if (auto hook = HookOf<PFN_DrvStrokeAndFillPath>(pso, HOOK_STROKEANDFILLPATH, INDEX_DrvStrokeAndFillPath)) {
    if (hook(pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill, pptlBrushOrg, mixFill, flOptions)) return TRUE;
  }
  if (!DispatchFillPath(pso, ppo, pco, pboFill, pptlBrushOrg, mixFill, flOptions)) return FALSE;
  // mixFill belongs to the fill alone. The outline is drawn with R2_COPYPEN in both the foreground
  // and the background byte of the mix.
  return DispatchStrokePath(pso, ppo, pco, pxo, pboStroke, pptlBrushOrg, plineattrs, (R2_COPYPEN << 8) | R2_COPYPEN);
}

BOOL DispatchTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                     BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
  Target(pboFore, pso);
  Target(pboOpaque, pso);
  // Drivers always get an opaque brush, also when there is nothing to make opaque.
  std::unique_ptr<BRUSHOBJ, void (*)(BRUSHOBJ*)> substitute(nullptr, &DeleteBrushObj);
  if (pboOpaque == nullptr) {
    substitute.reset(CreateSolidBrushObj(pboFore != nullptr ? pboFore->iSolidColor : 0));
    pboOpaque = substitute.get();
  }
  if (auto hook = HookOf<PFN_DrvTextOut>(pso, HOOK_TEXTOUT, INDEX_DrvTextOut)) {
    // The driver says whether it takes its glyphs as bits or as outlines.
    EngineString* string = EngineString::FromObject(pstro);
    const EngineDevice* device = EngineDevice::FromHandle(pso->hdev);
    const auto glyphMode = device != nullptr ? device->Hook<PFN_DrvGetGlyphMode>(INDEX_DrvGetGlyphMode) : nullptr;
    // The mode has to be set before the hook is called, because the driver enumerates the glyphs
    // while inside DrvTextOut.
    if (string != nullptr && glyphMode != nullptr) string->SetGlyphMode(glyphMode(pso->dhpdev, pfo));
    if (hook(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg, mix)) return TRUE;
  }
  if (!HasPixels(pso)) return FALSE;
  return EngTextOut(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg, mix);
}

}  // namespace standin
