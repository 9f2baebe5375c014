// Regions and the clipping of the device contexts. A region's pixels are those whose centres lie
// inside its shape: a rectangle's right and bottom edges are left out, and a curved region's
// outline runs through the box's corners half a pixel up and to the left of them.
#include <algorithm>
#include <cmath>

#include "DcCall.h"
#include "GdiRgn.h"
#include "PolygonFiller.h"

namespace {

constexpr double kKappa = 0.5522847498307936;  // a quarter circle's Bézier control distance

HRGN Registered(GdiRegion region) {
  return reinterpret_cast<HRGN>(GdiObject::Register(std::make_shared<GdiRgn>(std::move(region))));
}

std::shared_ptr<GdiRgn> RegionOf(HRGN hrgn) { return GdiObject::FindAs<GdiRgn>(hrgn, OBJ_REGION); }

// Puts corners given in either order right: (5, 5, 1, 2) becomes left 1, top 2, right 5, bottom 5.
RECTL Ordered(LONG l, LONG t, LONG r, LONG b) {
  return RECTL{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

POINTFIX Fix(double x, double y) {
  return POINTFIX{static_cast<FIX>(std::llround(x * 16)), static_cast<FIX>(std::llround(y * 16))};
}

// The pixels inside closed figures.
GdiRegion RegionOfFigures(const DcFigures& figures, bool winding) {
  PathOwner path(figures.ToPath());
  // ToPath gives null when memory runs out. That is thrown and not reported as a refused argument.
  if (path == nullptr) throw std::bad_alloc();
  PolygonFiller filler(FlattenPath(*EnginePath::FromObject(path.get())), winding);
  // The filler hands its spans, from its top row to its bottom one, straight to the region being
  // built; winding chooses between the two fill rules.
  return GdiRegion::FromSpans(
      [&](const std::function<void(LONG, LONG, LONG)>& span) { filler.Fill(filler.Top(), filler.Bottom(), span); });
}

// A rectangle with corners rounded by quarters of a w x h ellipse (w, h 0: square corners), its
// outline half a pixel up and to the left.
GdiRegion RoundedRegion(const RECTL& box, double w, double h) {
  // A box from 0 to 10 gets an outline from -0.5 to 9.5.
  const double l = box.left - 0.5, t = box.top - 0.5, r = box.right - 0.5, b = box.bottom - 0.5;
  // Corners wider than the box are cut to its size: w = 30 on a box 10 wide gives rx = 5, and the
  // two arcs meet in the middle of the side. With w and h 0 the curves shrink to the corner
  // points.
  w = std::min(w, r - l);
  h = std::min(h, b - t);
  // Control points lie kx and ky from the ends of an arc towards the corner: for rx = 4, kx is
  // about 2.21.
  const double rx = w / 2, ry = h / 2, kx = rx * kKappa, ky = ry * kKappa;
  DcFigures figures;
  // Starts below the top right corner and goes over the top, down the left side and back along the
  // bottom. The right side has no LineTo of its own: Close draws it.
  figures.MoveTo(Fix(r, t + ry));
  figures.BezierTo(Fix(r, t + ry - ky), Fix(r - rx + kx, t), Fix(r - rx, t));
  figures.LineTo(Fix(l + rx, t));
  figures.BezierTo(Fix(l + rx - kx, t), Fix(l, t + ry - ky), Fix(l, t + ry));
  figures.LineTo(Fix(l, b - ry));
  figures.BezierTo(Fix(l, b - ry + ky), Fix(l + rx - kx, b), Fix(l + rx, b));
  figures.LineTo(Fix(r - rx, b));
  figures.BezierTo(Fix(r - rx + kx, b), Fix(r, b - ry + ky), Fix(r, b - ry));
  figures.Close();
  return RegionOfFigures(figures, true);
}

// A logical rectangle in the context's device coordinates.
GdiRegion DeviceRect(const DeviceContext& dc, LONG l, LONG t, LONG r, LONG b) {
  const Affine m = dc.LogicalToDevice();
  const auto x = [&](LONG px, LONG py) { return static_cast<LONG>(std::lround(m.X(px, py))); };
  const auto y = [&](LONG px, LONG py) { return static_cast<LONG>(std::lround(m.Y(px, py))); };
  // The two opposite corners are mapped and then ordered again, because a mapping with a flipped
  // axis swaps top and bottom or left and right.
  return GdiRegion(Ordered(x(l, t), y(l, t), x(r, b), y(r, b)));
}

// A region given in logical units on the surface: moved by the context's translation.
GdiRegion OnSurface(const DeviceContext& dc, const GdiRegion& region) {
  const Affine m = dc.LogicalToSurface();
  // The copy is moved, so the region behind the caller's handle stays where it is.
  GdiRegion moved = region;
  moved.Offset(static_cast<LONG>(std::lround(m.dx)), static_cast<LONG>(std::lround(m.dy)));
  return moved;
}

// An unknown context keeps the ERROR_INVALID_HANDLE of ContextOf; a wrong region or brush gives
// ERROR_INVALID_PARAMETER. The region is moved onto the surface before painting, as PaintRegion
// works in surface coordinates.
BOOL FillRegionWith(HDC hdc, HRGN hrgn, const std::shared_ptr<GdiBrush>& brush) {
  DeviceContext* dc = ContextOf(hdc);
  const auto region = RegionOf(hrgn);
  if (dc == nullptr) return FALSE;
  if (region == nullptr || brush == nullptr) return RefusedCall();
  return dc->PaintRegion(OnSurface(*dc, region->region), brush.get(), 0xF0) ? TRUE : FALSE;
}

}  // namespace

extern "C" {

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) { return Registered(GdiRegion(Ordered(x1, y1, x2, y2))); }

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) {
  if (lprect == nullptr) return RefusedCall<HRGN>(nullptr);
  return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

// Negative corner sizes count by their absolute value.
HRGN WINAPI CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
  return Registered(RoundedRegion(Ordered(x1, y1, x2, y2), std::abs(w), std::abs(h)));
}

HRGN WINAPI CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  const RECTL box = Ordered(x1, y1, x2, y2);
  // An ellipse is the rounded rectangle whose corners take up the whole box: the straight sides
  // shrink to nothing and four arcs remain.
  return Registered(RoundedRegion(box, box.right - box.left, box.bottom - box.top));
}

HRGN WINAPI CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode) {
  if (pptl == nullptr || cPoint < 2 || (iMode != ALTERNATE && iMode != WINDING)) return RefusedCall<HRGN>(nullptr);
  DcFigures figures;
  // The points go in at their whole coordinates, without the half-pixel shift of the rounded
  // shapes. Close joins the last point to the first, so the caller need not repeat it.
  figures.MoveTo(Fix(pptl[0].x, pptl[0].y));
  for (int i = 1; i < cPoint; ++i) figures.LineTo(Fix(pptl[i].x, pptl[i].y));
  figures.Close();
  return Registered(RegionOfFigures(figures, iMode == WINDING));
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  const auto dst = RegionOf(hrgnDst), a = RegionOf(hrgnSrc1), b = RegionOf(hrgnSrc2);
  // The destination must already be a region, since only its contents are replaced. RGN_COPY does
  // without the second source; the other modes need it. The range test relies on the modes being
  // consecutive from RGN_AND to RGN_COPY.
  if (dst == nullptr || a == nullptr || iMode < RGN_AND || iMode > RGN_COPY || (iMode != RGN_COPY && b == nullptr)) {
    return RefusedCall(ERROR);
  }
  // The result is worked out before it is assigned, so the destination may also be one of the
  // sources.
  dst->region = GdiRegion::Combine(a->region, iMode == RGN_COPY ? a->region : b->region, iMode);
  return dst->region.Kind();
}

BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  const auto region = RegionOf(hrgn);
  if (region == nullptr) return RefusedCall();
  // Replaces the contents behind the handle; the handle itself stays valid.
  region->region = GdiRegion(Ordered(left, top, right, bottom));
  return TRUE;
}

int WINAPI OffsetRgn(HRGN hrgn, int x, int y) {
  const auto region = RegionOf(hrgn);
  if (region == nullptr) return RefusedCall(ERROR);
  region->region.Offset(x, y);
  return region->region.Kind();
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
  const auto region = RegionOf(hrgn);
  if (region == nullptr || lprc == nullptr) return RefusedCall(ERROR);
  *lprc = region->region.Box();
  return region->region.Kind();
}

// An unknown region simply contains no point: the answer is FALSE and no error is set here.
BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) {
  const auto region = RegionOf(hrgn);
  return region != nullptr && region->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  const auto a = RegionOf(hrgn1), b = RegionOf(hrgn2);
  // ERROR has the same value as FALSE, so only the last error tells a wrong handle from two
  // regions that differ.
  if (a == nullptr || b == nullptr) return RefusedCall(static_cast<BOOL>(ERROR));
  return a->region == b->region ? TRUE : FALSE;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  return FillRegionWith(hdc, hrgn, GdiObject::FindAs<GdiBrush>(hbr, OBJ_BRUSH));
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  return FillRegionWith(hdc, hrgn, dc->state().brush);
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return ERROR;
  // A null region is passed on as null together with the mode, ahead of the range check below,
  // which covers real regions alone. SelectClipRgn comes this way with RGN_COPY.
  if (hrgn == nullptr) return dc->SelectClip(nullptr, mode);
  const auto region = RegionOf(hrgn);
  if (region == nullptr || mode < RGN_AND || mode > RGN_COPY) return RefusedCall(ERROR);
  return dc->SelectClip(&region->region, mode);
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return ERROR;
  // The rectangle comes in logical units, while the clip is combined in device coordinates.
  // RGN_AND can only narrow the clip.
  const GdiRegion rect = DeviceRect(*dc, left, top, right, bottom);
  return dc->SelectClip(&rect, RGN_AND);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return ERROR;
  const GdiRegion rect = DeviceRect(*dc, left, top, right, bottom);
  // RGN_DIFF takes the rectangle out of the clip and leaves the rest.
  return dc->SelectClip(&rect, RGN_DIFF);
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr || lprect == nullptr) return RefusedCall(ERROR);
  const GdiRegion clip = dc->ClipInDevice();
  const RECTL box = clip.Box();
  // The box is found in device coordinates and taken back to logical ones: with a mapping that
  // adds 10 to x, a left edge at 10 is reported as 0. Ordering it again keeps left below right
  // under a flipped axis.
  const Affine back = dc->LogicalToDevice().Inverse();
  const auto x = [&](LONG px, LONG py) { return static_cast<LONG>(std::lround(back.X(px, py))); };
  const auto y = [&](LONG px, LONG py) { return static_cast<LONG>(std::lround(back.Y(px, py))); };
  *lprect = Ordered(x(box.left, box.top), y(box.left, box.top), x(box.right, box.bottom), y(box.right, box.bottom));
  return clip.Kind();
}

int WINAPI GetClipRgn(HDC hdc, HRGN hrgn) {
  DeviceContext* dc = ContextOf(hdc);
  const auto region = RegionOf(hrgn);
  if (dc == nullptr || region == nullptr) return RefusedCall(-1);
  // Three answers: -1 for a wrong handle, 0 when no clip is set, with the caller's region
  // untouched, and 1 when the clip was copied into it.
  if (!dc->state().hasClip) return 0;
  region->region = dc->state().clip;
  return 1;
}

}  // extern "C"
