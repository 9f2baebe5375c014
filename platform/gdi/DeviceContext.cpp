/*
 * Holds the drawing state of device contexts and turns logical coordinates, colours, pens and
 * brushes into what the engine's dispatch calls take. A drawing passes through the transform to
 * surface coordinates, is cut to the drawable region, gets brushes in the surface's own pixel
 * values and is then dispatched. Figures drawn while a path is open are recorded in it instead.
 * Handles are looked up in a shared set of live contexts, and a mark on each non-stock bitmap
 * keeps it in one memory context at a time.
 */
#include "DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "EngineXlate.h"
#include "GdiStock.h"
#include "RasterOperation.h"
#include "SurfacePixels.h"
#include "standin/GdiEngine.h"

namespace {

// Guards the set of live contexts only; the state inside a context is read and changed without it.
std::mutex g_lock;

std::unordered_set<DeviceContext*>& Live() {
  // Allocated once and not freed, so the set still exists for code that runs while the process
  // shuts down.
  static auto* live = new std::unordered_set<DeviceContext*>();
  return *live;
}

// A pattern brush's style above the hatch styles, as the engine takes it.
constexpr ULONG kPatternStyle = HS_DIAGCROSS + 1;

// The dash and gap lengths of a pen style: the cosmetic ones in pixels, the geometric ones in pen
// widths.
const std::vector<LONG>& StyleLengths(DWORD style, bool geometric) {
  // Lengths alternate between dash and gap, and the tables are indexed from PS_DASH, so PS_DOT
  // picks the second entry. Styles outside the four dashed ones give an empty list, which the
  // caller takes as an unstyled line.
  static const std::vector<LONG> none;
  static const std::vector<LONG> cosmetic[] = {{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
  static const std::vector<LONG> wide[] = {{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
  const DWORD kind = style & PS_STYLE_MASK;
  if (kind < PS_DASH || kind > PS_DASHDOTDOT) return none;
  return (geometric ? wide : cosmetic)[kind - PS_DASH];
}

// Converts pixels to sixteenths of a pixel, so 2.5 becomes 40. The clamp keeps the value within 32
// bits before the cast; coordinates beyond 125,000,000 pixels either way stop there.
FIX Fix(double v) { return static_cast<FIX>(std::llround(std::clamp(v * 16.0, -2.0e9, 2.0e9))); }

}  // namespace

HDC DeviceContext::Create(Kind kind, std::shared_ptr<GdiBitmap> surface, POINT origin, const GdiRegion* visible) {
  // Owned here until it is live: copying the visible area or listing the context can run out of
  // memory.
  std::unique_ptr<DeviceContext> dc(new DeviceContext(kind, origin));
  State& s = dc->m_state;
  // Only a memory context falls back to the default bitmap. Another kind without a surface keeps a
  // null bitmap, which the drawing methods test for.
  s.bitmap = surface != nullptr ? std::move(surface) : (kind == Kind::kMemory ? GdiStock::DefaultBitmap() : nullptr);
  // Stock objects fill every slot from the start, because Select reads the handle of the object it
  // replaces without a null test.
  s.pen = std::static_pointer_cast<GdiPen>(GdiStock::Object(BLACK_PEN));
  s.brush = std::static_pointer_cast<GdiBrush>(GdiStock::Object(WHITE_BRUSH));
  s.font = std::static_pointer_cast<GdiFont>(GdiStock::Object(SYSTEM_FONT));
  s.palette = std::static_pointer_cast<GdiPalette>(GdiStock::Object(DEFAULT_PALETTE));
  if (visible != nullptr) {
    dc->m_hasVisible = true;
    dc->m_visible = *visible;
  }
  std::lock_guard<std::mutex> guard(g_lock);
  Live().insert(dc.get());
  return dc.release()->Handle();
}

DeviceContext* DeviceContext::Find(HDC hdc) {
  // The handle is the object's address, so it is only compared with the set and not dereferenced
  // until it is found there. The pointer returned stays good until the handle is deleted.
  auto* dc = reinterpret_cast<DeviceContext*>(hdc);
  std::lock_guard<std::mutex> guard(g_lock);
  return Live().count(dc) != 0 ? dc : nullptr;
}

bool DeviceContext::Delete(HDC hdc) {
  auto* dc = reinterpret_cast<DeviceContext*>(hdc);
  {
    std::lock_guard<std::mutex> guard(g_lock);
    // Removal from the set decides who deletes: a second call with the same handle finds nothing
    // and returns false.
    if (Live().erase(dc) == 0) return false;
  }
  delete dc;
  return true;
}

DeviceContext::~DeviceContext() {
  // Frees the bitmap for other contexts, but only when the mark is this context's own.
  if (m_kind == Kind::kMemory && m_state.bitmap != nullptr && m_state.bitmap->selectedIn == this) {
    m_state.bitmap->selectedIn = nullptr;
  }
}

// Puts an object in the slot for its type and returns the handle it replaced, or null when
// refused. The old handle is read before the assignment, since dropping the last reference could
// destroy the old object.
HGDIOBJ DeviceContext::Select(const std::shared_ptr<GdiObject>& object) {
  HGDIOBJ previous = nullptr;
  switch (object->Type()) {
    case OBJ_BITMAP: {
      auto bitmap = std::static_pointer_cast<GdiBitmap>(object);
      if (m_kind != Kind::kMemory) return nullptr;
      // One context at a time draws on a bitmap (the stock one excepted).
      if (!bitmap->IsStock() && bitmap->selectedIn != nullptr && bitmap->selectedIn != this) return nullptr;
      previous = m_state.bitmap->Handle();
      // Clearing the old mark before setting the new one keeps reselecting the same bitmap
      // correct: the mark goes and comes straight back.
      if (m_state.bitmap->selectedIn == this) m_state.bitmap->selectedIn = nullptr;
      if (!bitmap->IsStock()) bitmap->selectedIn = this;
      m_state.bitmap = std::move(bitmap);
      return previous;
    }
    case OBJ_PEN:
    case OBJ_EXTPEN:
      previous = m_state.pen->Handle();
      m_state.pen = std::static_pointer_cast<GdiPen>(object);
      return previous;
    case OBJ_BRUSH:
      previous = m_state.brush->Handle();
      m_state.brush = std::static_pointer_cast<GdiBrush>(object);
      return previous;
    case OBJ_FONT:
      previous = m_state.font->Handle();
      m_state.font = std::static_pointer_cast<GdiFont>(object);
      return previous;
    case OBJ_PAL:
      previous = m_state.palette->Handle();
      m_state.palette = std::static_pointer_cast<GdiPalette>(object);
      return previous;
    default:
      return nullptr;
  }
}

// A null region removes the clip, and only RGN_COPY accepts one. The result describes the
// effective clip, with the visible area or bitmap bounds applied, and not the region passed in.
int DeviceContext::SelectClip(const GdiRegion* region, int mode) {
  if (region == nullptr) {
    if (mode != RGN_COPY) return ERROR;
    m_state.hasClip = false;
    m_state.clip = GdiRegion();
  } else if (mode == RGN_COPY || !m_state.hasClip) {
    // Combining with no clip region combines with the whole context.
    const GdiRegion everything(RECTL{-0x8000000, -0x8000000, 0x8000000, 0x8000000});
    // With RGN_DIFF and no earlier clip this leaves the whole plane except the region.
    m_state.clip = mode == RGN_COPY ? *region : GdiRegion::Combine(everything, *region, mode);
    m_state.hasClip = true;
  } else {
    m_state.clip = GdiRegion::Combine(m_state.clip, *region, mode);
  }
  return ClipInDevice().Kind();
}

int DeviceContext::SaveState() {
  // The copy shares ownership of the selected objects, so they live on while the level is saved.
  // The level returned counts from 1.
  m_saved.push_back(m_state);
  return static_cast<int>(m_saved.size());
}

bool DeviceContext::RestoreState(int level) {
  const int depth = static_cast<int>(m_saved.size());
  // Negative levels count back from the newest: with three saved, -1 means level 3 and -3 means
  // level 1. Level 0 gives target 0 and is refused, except when negative input maps it into range.
  const int target = level < 0 ? depth + level + 1 : level;
  if (target < 1 || target > depth) return false;
  // Copied and not moved out, so a refusal below leaves the saved level intact.
  State restored = m_saved[static_cast<size_t>(target - 1)];
  if (restored.bitmap != m_state.bitmap && m_kind == Kind::kMemory) {
    // The saved bitmap comes back only when no other context took it meanwhile.
    if (!restored.bitmap->IsStock() && restored.bitmap->selectedIn != nullptr && restored.bitmap->selectedIn != this) {
      return false;
    }
    // The marks follow the change of bitmap: the current one is released and the restored one
    // claimed.
    if (m_state.bitmap->selectedIn == this) m_state.bitmap->selectedIn = nullptr;
    if (!restored.bitmap->IsStock()) restored.bitmap->selectedIn = this;
  }
  m_state = std::move(restored);
  // Drops the restored level and those above it; restoring level 2 of 3 leaves one saved.
  m_saved.resize(static_cast<size_t>(target - 1));
  return true;
}

Affine DeviceContext::PageTransform() const {
  const State& s = m_state;
  double sx = 1, sy = 1;
  switch (s.mapMode) {
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // A zero window extent falls back to a scale of 1 instead of dividing by zero. A viewport of
      // 500 over a window of 1000 gives 0.5.
      sx = s.windowExt.cx != 0 ? static_cast<double>(s.viewportExt.cx) / s.windowExt.cx : 1;
      sy = s.windowExt.cy != 0 ? static_cast<double>(s.viewportExt.cy) / s.windowExt.cy : 1;
      if (s.mapMode == MM_ISOTROPIC) {
        // Equal units both ways: the smaller scale, each keeping its sign.
        const double unit = std::min(std::fabs(sx), std::fabs(sy));
        // Scales of 2 and -0.5 become 0.5 and -0.5, so the shape is kept and so is the flipped
        // axis.
        sx = std::copysign(unit, sx);
        sy = std::copysign(unit, sy);
      }
      break;
    case MM_LOMETRIC:
      // The divisor in these fixed modes is the number of units in an inch: 254 tenths of a
      // millimetre here. The y scale is negated because logical y grows upwards in them.
      sx = Dpi() / 254.0, sy = -sx;
      break;
    case MM_HIMETRIC:
      sx = Dpi() / 2540.0, sy = -sx;
      break;
    case MM_LOENGLISH:
      sx = Dpi() / 100.0, sy = -sx;
      break;
    case MM_HIENGLISH:
      sx = Dpi() / 1000.0, sy = -sx;
      break;
    case MM_TWIPS:
      sx = Dpi() / 1440.0, sy = -sx;
      break;
    default:
      break;
  }
  // The window origin is taken off before scaling and the viewport origin added after it. With
  // origins 10 and 5 and a scale of 2, x = 12 gives (12 - 10) * 2 + 5 = 9.
  return Affine::Translation(-s.windowOrg.x, -s.windowOrg.y)
      .Then(Affine::Scaling(sx, sy))
      .Then(Affine::Translation(s.viewportOrg.x, s.viewportOrg.y));
}

Affine DeviceContext::LogicalToDevice() const {
  // The world transform is applied before the page's, and a stored one has no effect outside the
  // advanced mode.
  const Affine world = m_state.graphicsMode == GM_ADVANCED ? m_state.world : Affine();
  return world.Then(PageTransform());
}

Affine DeviceContext::LogicalToSurface() const {
  // Adds the context's place on its surface, which device coordinates leave out.
  return LogicalToDevice().Then(Affine::Translation(m_origin.x, m_origin.y));
}

POINTFIX DeviceContext::ToFix(double x, double y) const {
  const Affine t = LogicalToSurface();
  return POINTFIX{Fix(t.X(x, y)), Fix(t.Y(x, y))};
}

POINT DeviceContext::ToSurfacePoint(LONG x, LONG y) const {
  // Rounds to whole pixels with halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3; ToFix
  // keeps the fraction instead.
  const Affine t = LogicalToSurface();
  return POINT{static_cast<LONG>(std::lround(t.X(x, y))), static_cast<LONG>(std::lround(t.Y(x, y)))};
}

RECTL DeviceContext::ToSurfaceRect(LONG left, LONG top, LONG right, LONG bottom) const {
  // All four corners are needed because a world transform can turn the rectangle. The result is
  // the upright box around them, with left no greater than right and top no greater than bottom.
  const POINT corners[4] = {ToSurfacePoint(left, top), ToSurfacePoint(right, top), ToSurfacePoint(left, bottom),
                            ToSurfacePoint(right, bottom)};
  RECTL r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const POINT& p : corners) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

// Works in device coordinates, before the origin is added. For a memory context the bitmap's
// bounds replace the visible area, and the selected clip then narrows either one.
GdiRegion DeviceContext::ClipInDevice() const {
  GdiRegion clip = m_hasVisible ? m_visible : GdiRegion(RECTL{-0x8000000, -0x8000000, 0x8000000, 0x8000000});
  if (m_kind == Kind::kMemory && m_state.bitmap != nullptr) {
    clip = GdiRegion(RECTL{0, 0, m_state.bitmap->Width(), m_state.bitmap->Height()});
  }
  if (m_state.hasClip) clip = GdiRegion::Combine(clip, m_state.clip, RGN_AND);
  return clip;
}

GdiRegion DeviceContext::DrawableRegion() const {
  if (m_state.bitmap == nullptr) return GdiRegion();
  GdiRegion region = ClipInDevice();
  // The clip moves to surface coordinates before it is cut to the bitmap, whose bounds are in
  // those coordinates. This last cut keeps drawing inside the pixels.
  region.Offset(m_origin.x, m_origin.y);
  return GdiRegion::Combine(region, GdiRegion(RECTL{0, 0, m_state.bitmap->Width(), m_state.bitmap->Height()}), RGN_AND);
}

ClipOwner DeviceContext::ClipOf(const GdiRegion& within) const {
  const GdiRegion region = GdiRegion::Combine(DrawableRegion(), within, RGN_AND);
  // Null means there is nothing to draw, which callers report as success. Running out of memory
  // throws instead, so the two cannot be confused.
  if (region.IsEmpty()) return nullptr;
  ClipOwner clip(EngCreateClip());
  if (clip == nullptr) throw std::bad_alloc();
  if (!standin::SetClipRegion(clip.get(), region.Rects().data(), static_cast<ULONG>(region.Rects().size()))) {
    throw std::bad_alloc();
  }
  return clip;
}

ULONG DeviceContext::ValueOf(COLORREF color) const {
  // The mask drops the top byte of a COLORREF, which is not part of the colour.
  return m_state.bitmap != nullptr ? m_state.bitmap->ValueOf(color & 0xFFFFFF) : 0;
}

COLORREF DeviceContext::ColorOf(ULONG value) const {
  return m_state.bitmap != nullptr ? m_state.bitmap->ColorOf(value) : 0;
}

COLORREF DeviceContext::PenColor() const {
  return m_state.pen->usesContextColor ? m_state.dcPenColor : m_state.pen->color;
}

POINTL DeviceContext::BrushOrigin() const {
  // Shifted with the context's origin so that a pattern stays lined up with the context wherever
  // it sits on the surface.
  return POINTL{m_state.brushOrg.x + m_origin.x, m_state.brushOrg.y + m_origin.y};
}

BrushOwner DeviceContext::SolidBrush(COLORREF color) const {
  BRUSHOBJ* bo = standin::CreateSolidBrushObj(ValueOf(color));
  if (bo == nullptr) throw std::bad_alloc();
  return BrushOwner(bo, nullptr);
}

// A null brush gives an empty owner, which callers have to test for. A pattern is first matched to
// the target's format, and any other brush becomes a solid one.
BrushOwner DeviceContext::EngineBrushOf(const GdiBrush& brush) const {
  if (brush.IsNull()) return BrushOwner();
  if (brush.style == BS_PATTERN && brush.pattern != nullptr) {
    std::shared_ptr<GdiBitmap> converted;
    XlateOwner xlate = TranslationFrom(*brush.pattern, m_state.bkColor, &converted);
    const GdiBitmap& pattern = converted != nullptr ? *converted : *brush.pattern;
    BRUSHOBJ* bo = standin::CreatePatternBrushObj(pattern.Surface(), nullptr, xlate.get(), kPatternStyle);
    if (bo == nullptr) throw std::bad_alloc();
    // The translation and the converted bitmap go into the owner because the engine brush was
    // built from pointers to them and they must live as long as it does.
    return BrushOwner(bo, std::move(xlate), std::move(converted));
  }
  return SolidBrush(brush.usesContextColor ? m_state.dcBrushColor : brush.color);
}

XlateOwner DeviceContext::TranslationFrom(const GdiBitmap& source, COLORREF sourceBackground,
                                          std::shared_ptr<GdiBitmap>* converted) const {
  // A null result has two meanings: no target bitmap, or a converted copy left in `converted`,
  // which the caller must then draw from in place of the source.
  if (m_state.bitmap == nullptr) return nullptr;
  const GdiBitmap& target = *m_state.bitmap;
  XLATEOBJ* xlate = nullptr;
  if (source.IsMonochrome() && !target.IsMonochrome()) {
    // A monochrome bitmap's 0 draws in the text colour and its 1 in the background colour.
    xlate = EngineXlate::CreateTable(source.Palette(), {ValueOf(m_state.textColor), ValueOf(m_state.bkColor)});
  } else if (!source.IsMonochrome() && target.IsMonochrome()) {
    // On a monochrome target the source's background colour is white, every other colour black.
    *converted = GdiBitmap::Create(source.Width(), source.Height(), 1, true, {}, false);
    const SurfacePixels from(source.Surface()), to((*converted)->Surface());
    // The comparison is exact: with a white background only pure white pixels become 1, and a
    // near-white grey becomes 0.
    const COLORREF background = sourceBackground & 0xFFFFFF;
    for (LONG y = 0; y < source.Height(); ++y) {
      for (LONG x = 0; x < source.Width(); ++x) to.Put(x, y, source.ColorOf(from.Get(x, y)) == background ? 1 : 0);
    }
    return nullptr;
  } else {
    xlate = EngineXlate::Create(source.Palette(), target.Palette());
  }
  if (xlate == nullptr) throw std::bad_alloc();
  return XlateOwner(xlate);
}

// The result points into `style`, so the caller must keep that vector alive and unchanged for as
// long as the attributes are used.
LINEATTRS DeviceContext::LineAttributes(std::vector<FLOAT_LONG>* style) const {
  const GdiPen& pen = *m_state.pen;
  LINEATTRS la{};
  const double scale = LogicalToSurface().LengthScale();
  if (!pen.IsGeometric()) {
    // Cosmetic lengths go into the integer member and geometric ones into the float member;
    // LA_GEOMETRIC tells the engine which to read.
    for (LONG length : StyleLengths(pen.style, false)) style->push_back(FLOAT_LONG{.l = length});
    if ((pen.style & PS_STYLE_MASK) == PS_ALTERNATE) la.fl |= LA_ALTERNATE;
  } else {
    la.fl = LA_GEOMETRIC;
    // A geometric line is at least one pixel wide: width 3 at a scale of 0.25 is 0.75 and becomes
    // 1.
    const double width = std::max(1.0, pen.width * scale);
    la.elWidth.e = static_cast<FLOAT>(width);
    la.eMiterLimit = 10.0f;
    switch (pen.style & PS_JOIN_MASK) {
      case PS_JOIN_BEVEL:
        la.iJoin = JOIN_BEVEL;
        break;
      case PS_JOIN_MITER:
        la.iJoin = JOIN_MITER;
        break;
      default:
        la.iJoin = JOIN_ROUND;
        break;
    }
    switch (pen.style & PS_ENDCAP_MASK) {
      case PS_ENDCAP_SQUARE:
        la.iEndCap = ENDCAP_SQUARE;
        break;
      case PS_ENDCAP_FLAT:
        la.iEndCap = ENDCAP_BUTT;
        break;
      default:
        la.iEndCap = ENDCAP_ROUND;
        break;
    }
    // User lengths are in logical units and take the transform's scale, while the built-in ones
    // are multiples of the pen width: PS_DASH with a 4 pixel pen gives dashes of 12 and gaps of 4.
    if ((pen.style & PS_STYLE_MASK) == PS_USERSTYLE) {
      for (DWORD length : pen.userStyle) style->push_back(FLOAT_LONG{.e = static_cast<FLOAT>(length * scale)});
    } else {
      for (LONG length : StyleLengths(pen.style, true)) {
        style->push_back(FLOAT_LONG{.e = static_cast<FLOAT>(length * width)});
      }
    }
  }
  // Done after the last push_back, since growing the vector could move the data that pstyle points
  // to.
  if (!style->empty()) {
    la.fl |= LA_STYLED;
    la.cstyle = static_cast<ULONG>(style->size());
    la.pstyle = style->data();
  }
  return la;
}

bool DeviceContext::DrawFigures(const DcFigures& figures, bool fill, bool stroke) {
  // Comes before the surface test, so a path can be recorded even in a context that has no bitmap.
  if (pathOpen) {
    path.Append(figures);
    return true;
  }
  SURFOBJ* target = Target();
  if (target == nullptr) return false;
  if (figures.IsEmpty()) return true;
  const ClipOwner clip = ClipOf(DrawableRegion());
  if (clip == nullptr) return true;
  PathOwner enginePath(figures.ToPath());
  if (enginePath == nullptr) throw std::bad_alloc();
  // The same operation goes into the foreground and background bytes: R2_COPYPEN, 0x0D, becomes
  // 0x0D0D.
  const MIX mix = static_cast<MIX>(m_state.rop2 | (m_state.rop2 << 8));
  POINTL origin = BrushOrigin();
  bool drawn = true;
  // The fill comes before the stroke so that the outline lies on top of it.
  if (fill && !m_state.brush->IsNull()) {
    const BrushOwner brush = EngineBrushOf(*m_state.brush);
    const FLONG mode = m_state.polyFillMode == WINDING ? FP_WINDINGMODE : FP_ALTERNATEMODE;
    drawn = standin::DispatchFillPath(target, enginePath.get(), clip.get(), brush.get(), &origin, mix, mode) != FALSE;
  }
  if (stroke && !m_state.pen->IsNull()) {
    std::vector<FLOAT_LONG> style;
    LINEATTRS la = LineAttributes(&style);
    if ((la.fl & LA_STYLED) != 0 && (la.fl & LA_GEOMETRIC) == 0 && m_state.bkMode == OPAQUE) {
      // In the opaque mode a styled line's gaps take the background colour: the whole line in it
      // first, the dashes over it.
      LINEATTRS plain = la;
      // Without this flag the copy strokes an unbroken line, which fills the gaps.
      plain.fl &= ~LA_STYLED;
      const BrushOwner background = SolidBrush(m_state.bkColor);
      drawn = standin::DispatchStrokePath(target, enginePath.get(), clip.get(), nullptr, background.get(), &origin,
                                          &plain, mix) != FALSE &&
              drawn;
    }
    const BrushOwner brush = SolidBrush(PenColor());
    // The stroke is dispatched before `drawn` is looked at, so it happens even after a failed
    // fill, and the failure is still returned.
    drawn = standin::DispatchStrokePath(target, enginePath.get(), clip.get(), nullptr, brush.get(), &origin, &la,
                                        mix) != FALSE &&
            drawn;
  }
  return drawn;
}

SURFOBJ* DeviceContext::Target() const {
  if (m_state.bitmap != nullptr) return m_state.bitmap->Surface();
  // Only a printer context without a bitmap sets an error code here; other kinds just get null.
  if (m_kind == Kind::kPrinter) SetLastError(ERROR_NOT_SUPPORTED);
  return nullptr;
}

bool DeviceContext::PaintRegion(const GdiRegion& region, const GdiBrush* brush, ULONG rop3) {
  SURFOBJ* target = Target();
  if (target == nullptr) return false;
  // An empty intersection ends the call as a success, because painting outside the clip is not an
  // error.
  const ClipOwner clip = ClipOf(region);
  if (clip == nullptr) return true;
  const BrushOwner engineBrush = brush != nullptr ? EngineBrushOf(*brush) : BrushOwner();
  // A raster operation that reads the pattern needs a brush: a null one paints nothing.
  if (RopUsesPattern(rop3) && engineBrush.get() == nullptr) return true;
  // The box encloses the same intersection the clip was built from, so the two agree.
  RECTL box = GdiRegion::Combine(DrawableRegion(), region, RGN_AND).Box();
  POINTL origin = BrushOrigin();
  // The operation is doubled for the foreground and background bytes, 0xF0 becoming 0xF0F0. No
  // source or mask is passed, so it may combine only pattern and destination.
  return standin::DispatchBitBlt(target, nullptr, nullptr, clip.get(), nullptr, &box, nullptr, nullptr,
                                 engineBrush.get(), &origin, rop3 | (rop3 << 8)) != FALSE;
}
