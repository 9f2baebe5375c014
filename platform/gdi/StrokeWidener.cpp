/*
 * Turns flattened lines into the filled polygons of a thick stroke, in 28.4 device units. The
 * constructor derives the half width and the reach of a join; WidenAll cuts styled lines into
 * dashes and gives them to AddLine, which builds segment rectangles, joins and caps. The pieces
 * are made one after another in the shared scratch vector and go through AddOriented, which drops
 * those that cannot matter and winds the rest alike before the sink gets them. Pieces overlap at
 * corners and caps, so the result needs a winding fill, not an alternate one.
 */
#include "StrokeWidener.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Only rounds to the nearest unit: the inputs are already in 28.4, so nothing is multiplied by 16
// here.
POINTFIX Fix(double x, double y) {
  return POINTFIX{static_cast<FIX>(std::lround(x)), static_cast<FIX>(std::lround(y))};
}

// The shoelace sum, left at twice the area because AddOriented needs only its sign and whether it
// is zero. With y downwards a positive sum is clockwise on the screen: (0,0), (1,0), (1,1), (0,1)
// gives 2.
double SignedArea(const std::vector<POINTFIX>& pts) {
  double area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const POINTFIX& a = pts[i];
    const POINTFIX& b = pts[(i + 1) % pts.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return area;
}

}  // namespace

StrokeWidener::StrokeWidener(const LINEATTRS& attributes, const XFORML& xform) : m_attributes(attributes) {
  const double det = static_cast<double>(xform.eM11) * xform.eM22 - static_cast<double>(xform.eM12) * xform.eM21;
  // One factor for both axes, the square root of the area scale: stretching x by 2 and y by 8
  // gives 4. A transform that collapses the plane gives 0 and counts as 1.
  m_scale = std::sqrt(std::fabs(det));
  if (m_scale == 0) m_scale = 1;
  // At least one device pixel wide. A width of 4 pixels gives a half width of 32 units.
  const double width = std::max(1.0, static_cast<double>(attributes.elWidth.e) * m_scale);
  m_halfWidth = width * 16.0 / 2.0;
  // A miter reaches at most the limit times the half width from its corner.
  m_miterReach = m_halfWidth * std::max(1.0f, m_attributes.eMiterLimit);
}

bool StrokeWidener::Styled() const {
  return (m_attributes.fl & LA_STYLED) != 0 && m_attributes.cstyle != 0 && m_attributes.pstyle != nullptr;
}

std::vector<FlatPolygon> StrokeWidener::Dash(const std::vector<FlatPolygon>& lines) const {
  if (!Styled()) return lines;
  std::vector<double> style;
  double period = 0;
  for (ULONG i = 0; i < m_attributes.cstyle; ++i) {
    style.push_back(std::max(0.0, static_cast<double>(m_attributes.pstyle[i].e) * m_scale * 16.0));
    period += style.back();
  }
  // With all lengths zero the fmod below would have no result and the dash loop would never
  // advance.
  if (period <= 0) return lines;
  std::vector<FlatPolygon> dashes;
  for (const FlatPolygon& line : lines) {
    std::vector<POINTFIX> pts = line.points;
    // Repeats the first point so that the closing edge is dashed like the others.
    if (line.closed && !pts.empty()) pts.push_back(pts.front());
    double position = std::fmod(static_cast<double>(m_attributes.elStyleState.e) * m_scale * 16.0, period);
    size_t entry = 0;
    // Finds the entry the line starts in. With entries of 112 and 48 units and a start at 120, the
    // first is used up and 8 of the second are gone, so left becomes 40.
    while (position >= style[entry]) {
      position -= style[entry];
      entry = (entry + 1) % style.size();
    }
    bool on = (entry % 2 == 0) != ((m_attributes.fl & LA_STARTGAP) != 0);
    double left = style[entry] - position;
    FlatPolygon current;
    if (on && !pts.empty()) current.points.push_back(pts[0]);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      double ax = pts[i].x, ay = pts[i].y;
      const double bx = pts[i + 1].x, by = pts[i + 1].y;
      double length = std::hypot(bx - ax, by - ay);
      while (length > left) {
        const double t = left / length;
        ax += (bx - ax) * t;
        ay += (by - ay) * t;
        length -= left;
        if (on) {
          current.points.push_back(Fix(ax, ay));
          dashes.push_back(std::move(current));
          current = FlatPolygon{};
        } else {
          current.points.push_back(Fix(ax, ay));
        }
        // Toggled rather than taken from the entry's parity, so with an odd number of entries
        // dashes and gaps swap roles on each pass through the style.
        on = !on;
        entry = (entry + 1) % style.size();
        left = style[entry];
      }
      left -= length;
      // Keeping the corner inside the dash lets AddLine join the dash around it.
      if (on) current.points.push_back(pts[i + 1]);
    }
    if (on && current.points.size() > 1) dashes.push_back(std::move(current));
  }
  return dashes;
}

std::vector<FlatPolygon> StrokeWidener::Widen(const std::vector<FlatPolygon>& lines) const {
  std::vector<FlatPolygon> out;
  constexpr double kAll = std::numeric_limits<double>::infinity();
  const PieceSink keep = [&](const std::vector<POINTFIX>& pts) { out.push_back(FlatPolygon{pts, true}); };
  // An infinite box makes Near accept every finite piece. The struct only refers to the sink, so
  // keep must outlive it.
  Pieces pieces{-kAll, -kAll, kAll, kAll, keep, {}};
  WidenAll(lines, pieces);
  return out;
}

void StrokeWidener::Widen(const std::vector<FlatPolygon>& lines, const RECTL& area, const PieceSink& piece) const {
  // Multiplying by 16.0 works in double, so large pixel coordinates cannot overflow a LONG.
  Pieces pieces{
      area.left * 16.0 - 32, area.top * 16.0 - 32, area.right * 16.0 + 32, area.bottom * 16.0 + 32, piece, {}};
  WidenAll(lines, pieces);
}

void StrokeWidener::WidenAll(const std::vector<FlatPolygon>& lines, Pieces& pieces) const {
  std::vector<POINTFIX> pts;
  // Unstyled lines are walked directly, which avoids the copy Dash would return.
  if (!Styled()) {
    for (const FlatPolygon& line : lines) AddLine(line, pts, pieces);
    return;
  }
  for (const FlatPolygon& line : Dash(lines)) AddLine(line, pts, pieces);
}

// Expects the finished piece in scratch and may reverse it in place. The sink gets a reference to
// that same vector, which the next piece overwrites, so a sink that keeps points must copy them.
void StrokeWidener::AddOriented(Pieces& pieces) {
  std::vector<POINTFIX>& pts = pieces.scratch;
  if (pts.size() < 3) return;
  const auto [left, right] = std::minmax_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.x < b.x; });
  const auto [top, bottom] = std::minmax_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.y < b.y; });
  if (!pieces.Near(left->x, top->y, right->x, bottom->y, 0)) return;
  const double area = SignedArea(pts);
  if (area == 0) return;
  if (area < 0) std::reverse(pts.begin(), pts.end());
  pieces.sink(pts);
}

void StrokeWidener::AddCircle(double x, double y, Pieces& pieces) const {
  if (!pieces.Near(x, y, x, y, m_halfWidth)) return;
  // More sides for wider strokes: a half width of 32 gives 8, 100 gives 25, and from 256 on it
  // stays at 64.
  const int sides = std::clamp(static_cast<int>(m_halfWidth / 4), 8, 64);
  std::vector<POINTFIX>& pts = pieces.scratch;
  pts.clear();
  for (int i = 0; i < sides; ++i) {
    const double angle = 2 * kPi * i / sides;
    pts.push_back(Fix(x + m_halfWidth * std::cos(angle), y + m_halfWidth * std::sin(angle)));
  }
  AddOriented(pieces);
}

void StrokeWidener::AddJoin(const POINTFIX& before, const POINTFIX& at, const POINTFIX& after, Pieces& pieces) const {
  if (m_attributes.iJoin == JOIN_ROUND) {
    AddCircle(at.x, at.y, pieces);
    return;
  }
  if (!pieces.Near(at.x, at.y, at.x, at.y, m_miterReach)) return;
  const double ux = at.x - before.x, uy = at.y - before.y, vx = after.x - at.x, vy = after.y - at.y;
  const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  if (lu == 0 || lv == 0) return;
  // The outer side is where the line turns away from.
  const double cross = ux * vy - uy * vx;
  // For a line going right and then down the cross product is positive, and the offsets point up
  // and right, to the outside of the corner.
  const double side = cross > 0 ? -1.0 : 1.0;
  const double n1x = -uy / lu * m_halfWidth * side, n1y = ux / lu * m_halfWidth * side;
  const double n2x = -vy / lv * m_halfWidth * side, n2y = vx / lv * m_halfWidth * side;
  std::vector<POINTFIX>& pts = pieces.scratch;
  pts.assign({at, Fix(at.x + n1x, at.y + n1y)});
  if (m_attributes.iJoin == JOIN_MITER) {
    const double cosine = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    // A right angle has cosine 0 and a miter of about 1.414, so a limit of 1 leaves it a bevel.
    // The 1e-9 keeps a line that doubles back from dividing by zero.
    const double miter = 1.0 / std::max(std::sqrt((1.0 + cosine) / 2.0), 1e-9);  // miter length / half width
    if (miter <= std::max(1.0f, m_attributes.eMiterLimit)) {
      const double mx = n1x + n2x, my = n1y + n2y;
      const double ml = std::hypot(mx, my);
      if (ml > 0) pts.push_back(Fix(at.x + mx / ml * m_halfWidth * miter, at.y + my / ml * m_halfWidth * miter));
    }
  }
  pts.push_back(Fix(at.x + n2x, at.y + n2y));
  AddOriented(pieces);
}

void StrokeWidener::AddLine(const FlatPolygon& line, std::vector<POINTFIX>& pts, Pieces& pieces) const {
  pts.clear();
  for (const POINTFIX& p : line.points) {
    // Repeated points would make segments of length zero, by which the normals below are divided.
    if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y) pts.push_back(p);
  }
  if (line.closed && pts.size() > 2 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
  // A line shrunk to one point has no direction, so only a round cap can paint it, as a dot.
  if (pts.size() == 1) {
    if (m_attributes.iEndCap == ENDCAP_ROUND) AddCircle(pts[0].x, pts[0].y, pieces);
    return;
  }
  const size_t segments = line.closed ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const POINTFIX& a = pts[i];
    const POINTFIX& b = pts[(i + 1) % pts.size()];
    // A square cap's corners lie sqrt(2) half widths from its end point.
    if (!pieces.Near(a.x, a.y, b.x, b.y, m_halfWidth * 1.5)) continue;
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // The segment's normal, scaled to half the width; the rectangle's sides lie this far to either
    // side of the line.
    const double nx = -dy / length * m_halfWidth, ny = dx / length * m_halfWidth;
    double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    // Square caps extend the open ends by half the width.
    if (!line.closed && m_attributes.iEndCap == ENDCAP_SQUARE) {
      const double ex = dx / length * m_halfWidth, ey = dy / length * m_halfWidth;
      if (i == 0) ax -= ex, ay -= ey;
      if (i + 1 == segments) bx += ex, by += ey;
    }
    pieces.scratch.assign({Fix(ax + nx, ay + ny), Fix(bx + nx, by + ny), Fix(bx - nx, by - ny), Fix(ax - nx, ay - ny)});
    AddOriented(pieces);
  }
  // An open line has no join at its two end points; a closed one has a join at each point, with
  // the neighbours found by wrapping around.
  const size_t first = line.closed ? 0 : 1;
  const size_t last = line.closed ? pts.size() : pts.size() - 1;
  for (size_t i = first; i < last; ++i) {
    AddJoin(pts[(i + pts.size() - 1) % pts.size()], pts[i], pts[(i + 1) % pts.size()], pieces);
  }
  // Whole circles serve as caps: the inner half overlaps the segment, which the common winding
  // makes harmless.
  if (!line.closed && m_attributes.iEndCap == ENDCAP_ROUND) {
    AddCircle(pts.front().x, pts.front().y, pieces);
    AddCircle(pts.back().x, pts.back().y, pieces);
  }
}
