// Lines, shapes and paths of the device contexts, as figures filled and stroked by the engine.
// In the compatible graphics mode a shape's box leaves out its right and bottom edges (the pen
// draws on the pixels inside them, a null pen's fill is one pixel smaller); in the advanced mode
// the box is taken whole and may turn with the world transform.
#include <algorithm>
#include <cmath>
#include <vector>

#include "DcCall.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where a shape is laid out: its box and the transform from there to the surface.
struct ShapeSpace {
  Affine toSurface;
  double left, top, right, bottom;

  POINTFIX Fix(double x, double y) const {
    return POINTFIX{static_cast<FIX>(std::llround(toSurface.X(x, y) * 16)),
                    static_cast<FIX>(std::llround(toSurface.Y(x, y) * 16))};
  }
  double CenterX() const { return (left + right) / 2; }
  double CenterY() const { return (top + bottom) / 2; }
  double RadiusX() const { return (right - left) / 2; }
  double RadiusY() const { return (bottom - top) / 2; }
  // A point (logical) in the space.
  void Map(const DeviceContext& dc, LONG x, LONG y, double* sx, double* sy) const {
    if (toSurface.IsIdentity()) {
      const Affine t = dc.LogicalToSurface();
      *sx = t.X(x, y), *sy = t.Y(x, y);
    } else {
      *sx = x, *sy = y;
    }
  }
};

ShapeSpace SpaceOf(const DeviceContext& dc, LONG l, LONG t, LONG r, LONG b) {
  const GdiPen& pen = *dc.state().pen;
  // An inside-frame pen keeps its whole width within the box.
  const double inset = (pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME && pen.width > 1 ? (pen.width - 1) / 2.0 : 0;
  if (dc.state().graphicsMode == GM_ADVANCED) {
    return ShapeSpace{dc.LogicalToSurface(), std::min(l, r) + inset, std::min(t, b) + inset, std::max(l, r) - inset,
                      std::max(t, b) - inset};
  }
  const Affine m = dc.LogicalToSurface();
  const double x0 = m.X(l, t), y0 = m.Y(l, t), x1 = m.X(r, b), y1 = m.Y(r, b);
  const double scaled = inset * m.LengthScale();
  return ShapeSpace{Affine(), std::min(x0, x1) + scaled, std::min(y0, y1) + scaled, std::max(x0, x1) - 1 - scaled,
                    std::max(y0, y1) - 1 - scaled};
}

// An elliptic arc of the space's box from angle `start` turning by `sweep` (radians, counter-
// clockwise on the screen), as Béziers of at most a quarter turn each.
void AddArc(DcFigures& figures, const ShapeSpace& s, double start, double sweep, bool moveFirst) {
  const double cx = s.CenterX(), cy = s.CenterY(), rx = s.RadiusX(), ry = s.RadiusY();
  const auto x = [&](double a) { return cx + rx * std::cos(a); };
  const auto y = [&](double a) { return cy - ry * std::sin(a); };
  if (moveFirst) {
    figures.MoveTo(s.Fix(x(start), y(start)));
  } else {
    figures.LineTo(s.Fix(x(start), y(start)));
  }
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
  const double step = sweep / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double a0 = start + step * i, a1 = a0 + step;
    const double c1x = x(a0) - k * rx * std::sin(a0), c1y = y(a0) - k * ry * std::cos(a0);
    const double c2x = x(a1) + k * rx * std::sin(a1), c2y = y(a1) + k * ry * std::cos(a1);
    figures.BezierTo(s.Fix(c1x, c1y), s.Fix(c2x, c2y), s.Fix(x(a1), y(a1)));
  }
}

// The angle of a radial point of the box's ellipse.
double AngleOf(const ShapeSpace& s, double px, double py) {
  const double rx = s.RadiusX() != 0 ? s.RadiusX() : 1, ry = s.RadiusY() != 0 ? s.RadiusY() : 1;
  return std::atan2(-(py - s.CenterY()) / ry, (px - s.CenterX()) / rx);
}

// The start angle and sweep of an arc from radial 1 to radial 2 in the context's direction.
void ArcAngles(const DeviceContext& dc, const ShapeSpace& s, LONG xr1, LONG yr1, LONG xr2, LONG yr2, double* start,
               double* sweep) {
  double x1, y1, x2, y2;
  s.Map(dc, xr1, yr1, &x1, &y1);
  s.Map(dc, xr2, yr2, &x2, &y2);
  *start = AngleOf(s, x1, y1);
  const double end = AngleOf(s, x2, y2);
  double turn = end - *start;
  if (dc.state().arcDirection == AD_COUNTERCLOCKWISE) {
    while (turn <= 0) turn += 2 * kPi;
  } else {
    while (turn >= 0) turn -= 2 * kPi;
  }
  *sweep = turn;
}

// The logical point of a point of the space.
POINT LogicalOf(const DeviceContext& dc, const ShapeSpace& s, double x, double y) {
  const Affine back = dc.LogicalToSurface().Inverse();
  const double sx = s.toSurface.X(x, y), sy = s.toSurface.Y(x, y);
  return POINT{static_cast<LONG>(std::lround(back.X(sx, sy))), static_cast<LONG>(std::lround(back.Y(sx, sy)))};
}

BOOL Draw(DeviceContext* dc, const DcFigures& figures, bool fill, bool stroke) {
  return dc->DrawFigures(figures, fill, stroke) ? TRUE : FALSE;
}

// Lines from the current position through points; the last becomes the current position.
BOOL LinesFromCurrent(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  DcFigures local;
  DcFigures& figures = dc->pathOpen ? dc->path : local;
  const POINT from = dc->state().current;
  figures.ContinueFrom(dc->ToFix(from.x, from.y));
  for (int i = 0; i < count; ++i) figures.LineTo(dc->ToFix(points[i].x, points[i].y));
  dc->state().current = points[count - 1];
  return dc->pathOpen ? TRUE : Draw(dc, local, false, true);
}

BOOL ArcShape(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2, bool pie,
              bool fromCurrent) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  const ShapeSpace s = SpaceOf(*dc, left, top, right, bottom);
  double start, sweep;
  ArcAngles(*dc, s, xr1, yr1, xr2, yr2, &start, &sweep);
  DcFigures local;
  DcFigures& figures = fromCurrent && dc->pathOpen ? dc->path : local;
  if (pie) {
    figures.MoveTo(s.Fix(s.CenterX(), s.CenterY()));
    AddArc(figures, s, start, sweep, false);
    figures.Close();
  } else if (fromCurrent) {
    const POINT from = dc->state().current;
    figures.ContinueFrom(dc->ToFix(from.x, from.y));
    AddArc(figures, s, start, sweep, false);
    const double end = start + sweep;
    dc->state().current =
        LogicalOf(*dc, s, s.CenterX() + s.RadiusX() * std::cos(end), s.CenterY() - s.RadiusY() * std::sin(end));
    if (dc->pathOpen) return TRUE;
  } else {
    AddArc(figures, s, start, sweep, true);
  }
  return Draw(dc, local, pie, true);
}

}  // namespace

extern "C" {

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (lppt != nullptr) *lppt = dc->state().current;
  dc->state().current = POINT{x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  const POINT to{x, y};
  return LinesFromCurrent(hdc, &to, 1);
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr || lppt == nullptr) return RefusedCall();
  *lppt = dc->state().current;
  return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  const ShapeSpace s = SpaceOf(*dc, left, top, right, bottom);
  DcFigures figures;
  figures.MoveTo(s.Fix(s.left, s.top));
  figures.LineTo(s.Fix(s.right, s.top));
  figures.LineTo(s.Fix(s.right, s.bottom));
  figures.LineTo(s.Fix(s.left, s.bottom));
  figures.Close();
  return Draw(dc, figures, true, true);
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  const ShapeSpace s = SpaceOf(*dc, left, top, right, bottom);
  const double scale = s.toSurface.IsIdentity() ? dc->LogicalToSurface().LengthScale() : 1.0;
  const double w = std::min(std::fabs(width) * scale, s.right - s.left);
  const double h = std::min(std::fabs(height) * scale, s.bottom - s.top);
  DcFigures figures;
  // Each corner is a quarter of the w x h ellipse, drawn in its own box.
  const auto corner = [&](double l, double t, double start, bool first) {
    ShapeSpace box{s.toSurface, l, t, l + w, t + h};
    AddArc(figures, box, start, kPi / 2, first);
  };
  corner(s.right - w, s.top, 0, true);
  corner(s.left, s.top, kPi / 2, false);
  corner(s.left, s.bottom - h, kPi, false);
  corner(s.right - w, s.bottom - h, 3 * kPi / 2, false);
  figures.Close();
  return Draw(dc, figures, true, true);
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  const ShapeSpace s = SpaceOf(*dc, left, top, right, bottom);
  DcFigures figures;
  AddArc(figures, s, 0, 2 * kPi, true);
  figures.Close();
  return Draw(dc, figures, true, true);
}

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) {
  const INT count = cpt;
  return PolyPolygon(hdc, apt, &count, 1);
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (apt == nullptr || asz == nullptr || csz <= 0) return RefusedCall();
  DcFigures figures;
  const POINT* p = apt;
  for (int i = 0; i < csz; ++i) {
    if (asz[i] < 2) return RefusedCall();
    figures.MoveTo(dc->ToFix(p[0].x, p[0].y));
    for (int j = 1; j < asz[i]; ++j) figures.LineTo(dc->ToFix(p[j].x, p[j].y));
    figures.Close();
    p += asz[i];
  }
  return Draw(dc, figures, true, true);
}

BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (apt == nullptr || cpt < 2) return RefusedCall();
  DcFigures figures;
  figures.MoveTo(dc->ToFix(apt[0].x, apt[0].y));
  for (int i = 1; i < cpt; ++i) figures.LineTo(dc->ToFix(apt[i].x, apt[i].y));
  return Draw(dc, figures, false, true);
}

BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcShape(hdc, x1, y1, x2, y2, x3, y3, x4, y4, false, false);
}

BOOL WINAPI ArcTo(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  return ArcShape(hdc, left, top, right, bottom, xr1, yr1, xr2, yr2, false, true);
}

BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  return ArcShape(hdc, left, top, right, bottom, xr1, yr1, xr2, yr2, true, false);
}

BOOL WINAPI BeginPath(HDC hdc) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  dc->path.Clear();
  dc->pathOpen = true;
  dc->pathReady = false;
  return TRUE;
}

BOOL WINAPI EndPath(HDC hdc) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (!dc->pathOpen) return RefusedCall();
  dc->pathOpen = false;
  dc->pathReady = true;
  return TRUE;
}

BOOL WINAPI AbortPath(HDC hdc) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  dc->path.Clear();
  dc->pathOpen = false;
  dc->pathReady = false;
  return TRUE;
}

BOOL WINAPI CloseFigure(HDC hdc) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (!dc->pathOpen) return RefusedCall();
  dc->path.Close();
  return TRUE;
}

}  // extern "C"

namespace {

// Draws the ended path and discards it.
BOOL DrawPath(HDC hdc, bool fill, bool stroke) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (!dc->pathReady) return RefusedCall();
  DcFigures figures = dc->path;
  // A fill closes every figure; a stroke and fill draws them closed too.
  if (fill) figures.CloseAll();
  dc->path.Clear();
  dc->pathReady = false;
  return Draw(dc, figures, fill, stroke);
}

}  // namespace

extern "C" {

BOOL WINAPI FillPath(HDC hdc) { return DrawPath(hdc, true, false); }
BOOL WINAPI StrokePath(HDC hdc) { return DrawPath(hdc, false, true); }
BOOL WINAPI StrokeAndFillPath(HDC hdc) { return DrawPath(hdc, true, true); }

}  // extern "C"
