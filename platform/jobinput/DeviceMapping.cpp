/*
 * Converts page paths from points into band pixels, in two forms: polygons with curves cut into
 * lines, and engine path objects that keep their curves. Both walk the verbs in order, take points
 * through a cursor as a verb needs them, and send them through Map, which scales, transforms,
 * shifts and limits them. A verb list that asks for more points than the path has gets (0, 0) for
 * the rest instead of reading past the end.
 */
#include "DeviceMapping.h"

#include <algorithm>
#include <cmath>

namespace {

// A 28.4 coordinate holds 2^27 pixels; keep well inside it so that sums stay in range.
constexpr double kFarthestPixel = 1 << 24;

// Infinity and NaN both become 0; clamp alone would let NaN through to the integer rounding in
// Fix. The limit of 2^24 pixels becomes 2^28 in 28.4 form, inside a 32-bit FIX.
double Bounded(double v) {
  if (!std::isfinite(v)) return 0;
  return std::clamp(v, -kFarthestPixel, kFarthestPixel);
}

double Distance(DevicePoint a, DevicePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

DeviceMapping::DeviceMapping(LONG dpiX, LONG dpiY, POINTL bandOrigin, const XFORM& world)
    : m_scaleX(dpiX / 72.0), m_scaleY(dpiY / 72.0), m_originX(bandOrigin.x), m_originY(bandOrigin.y), m_world(world) {}

// Length of the transformed x unit vector, so a quarter turn leaves it unchanged: at 144 dpi with
// eM11 = 0 and eM12 = 1 it is 2.
double DeviceMapping::ScaleX() const { return m_scaleX * std::hypot(m_world.eM11, m_world.eM12); }

double DeviceMapping::ScaleY() const { return m_scaleY * std::hypot(m_world.eM21, m_world.eM22); }

DevicePoint DeviceMapping::MapVector(double x, double y) const {
  const double px = x * m_scaleX, py = y * m_scaleY;
  return DevicePoint{px * m_world.eM11 + py * m_world.eM21, px * m_world.eM12 + py * m_world.eM22};
}

DevicePoint DeviceMapping::Map(standin::PagePoint p) const {
  const DevicePoint on = MapVector(p.x, p.y);
  return DevicePoint{Bounded(on.x + m_world.eDx - m_originX), Bounded(on.y + m_world.eDy - m_originY)};
}

POINTFIX DeviceMapping::Fix(DevicePoint p) {
  return POINTFIX{static_cast<FIX>(std::lround(p.x * 16.0)), static_cast<FIX>(std::lround(p.y * 16.0))};
}

std::vector<DevicePolygon> DeviceMapping::Flatten(const standin::PagePath& path) const {
  std::vector<DevicePolygon> figures;
  size_t next = 0;
  auto point = [&]() { return next < path.points.size() ? Map(path.points[next++]) : DevicePoint{}; };
  // Gives the figure that a line or curve extends. After a Close it opens a new one at the closed
  // figure's first point, and with no figure yet it starts at (0, 0).
  auto current = [&]() -> DevicePolygon& {
    if (figures.empty() || figures.back().closed) {
      const DevicePoint start =
          figures.empty() || figures.back().points.empty() ? DevicePoint{} : figures.back().points.front();
      figures.push_back(DevicePolygon{{start}, false});
    }
    return figures.back();
  };
  for (standin::PathVerb verb : path.verbs) {
    switch (verb) {
      case standin::PathVerb::MoveTo:
        figures.push_back(DevicePolygon{{point()}, false});
        break;
      case standin::PathVerb::LineTo:
        current().points.push_back(point());
        break;
      case standin::PathVerb::BezierTo: {
        DevicePolygon& figure = current();
        const DevicePoint p0 = figure.points.back();
        const DevicePoint p1 = point(), p2 = point(), p3 = point();
        const double length = Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3);
        // Segments grow with the square root of the control polygon's length: 100 pixels give 20,
        // and 256 is reached at 16384. The lower bound of 1 keeps a zero-length curve from
        // dividing by zero.
        const int steps = static_cast<int>(std::clamp(std::ceil(std::sqrt(length) * 2), 1.0, 256.0));
        for (int i = 1; i <= steps; ++i) {
          const double t = static_cast<double>(i) / steps, s = 1 - t;
          const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
          figure.points.push_back(
              {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
        }
        break;
      }
      case standin::PathVerb::Close:
        if (!figures.empty()) figures.back().closed = true;
        break;
    }
  }
  return figures;
}

PATHOBJ* DeviceMapping::CreatePathObj(const standin::PagePath& path) const {
  if (path.Empty()) return nullptr;
  PATHOBJ* ppo = EngCreatePath();
  if (ppo == nullptr) return nullptr;
  size_t next = 0;
  auto fix = [&]() { return Fix(next < path.points.size() ? Map(path.points[next++]) : DevicePoint{}); };
  bool open = false;
  POINTFIX start{0, 0};
  // Consecutive lines and curves go to the engine as one run each.
  std::vector<POINTFIX> run;
  bool runOfCurves = false;
  auto flush = [&]() {
    if (run.empty()) return;
    const auto count = static_cast<ULONG>(run.size());
    if (runOfCurves)
      PATHOBJ_bPolyBezierTo(ppo, run.data(), count);
    else
      PATHOBJ_bPolyLineTo(ppo, run.data(), count);
    run.clear();
  };
  for (standin::PathVerb verb : path.verbs) {
    const bool curve = verb == standin::PathVerb::BezierTo;
    // Flushing must come before runOfCurves changes, since flush picks the engine call by it. Two
    // lines and then a curve give one line call with 2 points and one curve call with 3.
    if (verb == standin::PathVerb::MoveTo || verb == standin::PathVerb::Close || curve != runOfCurves) flush();
    // Drawing after a Close, or without a MoveTo, needs an explicit move: start still holds the
    // last MoveTo point, or (0, 0).
    if (verb != standin::PathVerb::MoveTo && verb != standin::PathVerb::Close && !open) {
      PATHOBJ_bMoveTo(ppo, start);
      open = true;
    }
    switch (verb) {
      case standin::PathVerb::MoveTo:
        start = fix();
        PATHOBJ_bMoveTo(ppo, start);
        open = true;
        break;
      case standin::PathVerb::LineTo:
        runOfCurves = false;
        run.push_back(fix());
        break;
      case standin::PathVerb::BezierTo:
        runOfCurves = true;
        for (int i = 0; i < 3; ++i) run.push_back(fix());
        break;
      case standin::PathVerb::Close:
        if (open) PATHOBJ_bCloseFigure(ppo);
        open = false;
        break;
    }
  }
  flush();
  return ppo;
}
