/*
 * Builds paths point by point and reads them back as records, bounds, flattened polygons or
 * clipped lines. MoveTo must open a sub-path before lines or curves can be added, and again after
 * CloseFigure. Records and clip lines have separate cursors in the path, each reset by its own
 * start call, so two readers of one kind cannot share a path. Clip lines are worked out when their
 * enumeration starts and do not follow later additions.
 */
#include "EnginePath.h"

#include <algorithm>
#include <memory>
#include <new>

#include "ClipRegion.h"
#include "HandleRegistry.h"

namespace {

HandleRegistry<EnginePath>& Paths() {
  static HandleRegistry<EnginePath> paths;
  return paths;
}

// Integer division makes this 5, that is 5/16 of a pixel.
constexpr int64_t kFlatness = 16 / 3;  // a third of a pixel, in 28.4

// Divides the cross product by the chord's longer side instead of its length, which saves a square
// root. For a chord of (48, 64) and a point at (0, 32) that is 1536 / 64 = 24, where the true
// distance is 19.2.
int64_t DistanceFromChord(const POINTFIX& p, const POINTFIX& a, const POINTFIX& b) {
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  const int64_t px = static_cast<int64_t>(p.x) - a.x;
  const int64_t py = static_cast<int64_t>(p.y) - a.y;
  const int64_t cross = dx * py - dy * px;
  const int64_t chord = std::max<int64_t>(std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy), 1);
  return (cross < 0 ? -cross : cross) / chord;  // within a factor of 1.5 of the true distance
}

// Rounded down, not towards zero, so that a curve flattens the same wherever it lies (a band's
// offset moves it across zero).
POINTFIX Mid(const POINTFIX& a, const POINTFIX& b) {
  // -3 and 0 give -2; the same pair moved by 16 gives 29 >> 1 = 14, which is -2 moved by 16. The
  // sum is 64-bit so that two large coordinates do not overflow.
  return POINTFIX{static_cast<FIX>((static_cast<int64_t>(a.x) + b.x) >> 1),
                  static_cast<FIX>((static_cast<int64_t>(a.y) + b.y) >> 1)};
}

// Halves the curve until both control points are near the chord, first half first, so that points
// come out in drawing order. Only end points are added: the caller must already have put p0 in
// `out`. The depth limit caps one curve at 65536 chords.
void FlattenBezier(const POINTFIX& p0, const POINTFIX& p1, const POINTFIX& p2, const POINTFIX& p3, int depth,
                   std::vector<POINTFIX>& out) {
  if (depth >= 16 || (DistanceFromChord(p1, p0, p3) <= kFlatness && DistanceFromChord(p2, p0, p3) <= kFlatness)) {
    out.push_back(p3);
    return;
  }
  const POINTFIX p01 = Mid(p0, p1), p12 = Mid(p1, p2), p23 = Mid(p2, p3);
  const POINTFIX p012 = Mid(p01, p12), p123 = Mid(p12, p23);
  const POINTFIX m = Mid(p012, p123);
  FlattenBezier(p0, p01, p012, m, depth + 1, out);
  FlattenBezier(m, p123, p23, p3, depth + 1, out);
}

}  // namespace

EnginePath::EnginePath() = default;

EnginePath* EnginePath::FromObject(PATHOBJ* ppo) { return Paths().Find(ppo); }

PATHOBJ* EnginePath::Create() {
  EnginePath* path = Paths().Adopt(std::unique_ptr<EnginePath>(new (std::nothrow) EnginePath()));
  return path != nullptr ? path->Object() : nullptr;
}

bool EnginePath::Delete(PATHOBJ* ppo) { return Paths().Destroy(ppo); }

PATHOBJ* EnginePath::CreateMoved(POINTFIX by) const {
  EnginePath* moved = Paths().Adopt(std::unique_ptr<EnginePath>(new (std::nothrow) EnginePath()));
  if (moved == nullptr) return nullptr;
  moved->m_subpaths = m_subpaths;
  for (SubPath& sub : moved->m_subpaths) {
    for (POINTFIX& pt : sub.points) pt = POINTFIX{pt.x + by.x, pt.y + by.y};
  }
  // The points were copied without going through Count, so the totals it keeps must be copied too.
  moved->m_po.cCurves = m_po.cCurves;
  moved->m_po.fl = m_po.fl;
  return moved->Object();
}

bool EnginePath::MoveTo(POINTFIX pt) {
  // A second move in a row replaces the lone start point and leaves no one-point sub-path behind.
  // A closed single point is a finished figure and stays.
  if (!m_subpaths.empty() && m_subpaths.back().points.size() == 1 && !m_subpaths.back().closed) {
    m_subpaths.back().points[0] = pt;
  } else {
    m_subpaths.push_back(SubPath{{pt}, {}, false});
  }
  return true;
}

bool EnginePath::LineTo(const POINTFIX* ppt, ULONG c) {
  if (m_subpaths.empty() || m_subpaths.back().closed || ppt == nullptr) return false;
  SubPath& sub = m_subpaths.back();
  sub.points.insert(sub.points.end(), ppt, ppt + c);
  // Keeps `bezier` one shorter than `points`, which the enumeration and FlattenPath rely on for
  // their indexes.
  sub.bezier.insert(sub.bezier.end(), c, 0);
  Count(c, false);
  return true;
}

bool EnginePath::BezierTo(const POINTFIX* ppt, ULONG c) {
  if (m_subpaths.empty() || m_subpaths.back().closed || ppt == nullptr || c % 3 != 0) return false;
  SubPath& sub = m_subpaths.back();
  sub.points.insert(sub.points.end(), ppt, ppt + c);
  sub.bezier.insert(sub.bezier.end(), c, 1);
  // Three points count as one curve, and an empty call must not set the Bézier flag.
  Count(c / 3, c > 0);
  return true;
}

bool EnginePath::CloseFigure() {
  if (m_subpaths.empty()) return false;
  // No point is added; those who read the path draw the closing edge from this flag.
  m_subpaths.back().closed = true;
  return true;
}

void EnginePath::AddPolygon(const std::vector<POINTFIX>& points) {
  if (points.empty()) return;
  MoveTo(points.front());
  if (points.size() > 1) LineTo(points.data() + 1, static_cast<ULONG>(points.size() - 1));
  CloseFigure();
}

void EnginePath::Count(ULONG curves, bool beziers) {
  m_po.cCurves += curves;
  if (beziers) m_po.fl |= PO_BEZIERS;
}

void EnginePath::StartEnumeration() {
  m_enumSub = 0;
  m_enumPoint = 0;
}

// Answers whether more records follow, not whether this one holds anything: the last record comes
// with false, so a caller must use it before stopping.
bool EnginePath::NextRecord(PATHDATA* ppd) {
  while (m_enumSub < m_subpaths.size() && m_subpaths[m_enumSub].points.empty()) ++m_enumSub;
  if (m_enumSub >= m_subpaths.size()) {
    *ppd = PATHDATA{0, 0, nullptr};
    return FALSE;
  }
  const SubPath& sub = m_subpaths[m_enumSub];
  m_record.clear();
  FLONG flags = 0;
  size_t i = m_enumPoint;  // index into points; points[i] is the last point of the previous record
  // A run takes at least one point, so 0 can only mean that the sub-path has not been started.
  if (i == 0) {
    flags |= PD_BEGINSUBPATH | PD_RESETSTYLE;
    m_record.push_back(sub.points[0]);
  }
  // A run of points of one kind after point i (bezier[k] describes points[k + 1]).
  if (i < sub.bezier.size()) {
    const BYTE kind = sub.bezier[i];
    if (kind != 0) flags |= PD_BEZIERS;
    size_t j = i;
    // With kinds 0, 0, 1, 1, 1 the first call gives points 0 to 2 and the second points 3 to 5.
    // The curve's start is not repeated, being the last point of the record before.
    while (j < sub.bezier.size() && sub.bezier[j] == kind) {
      m_record.push_back(sub.points[j + 1]);
      ++j;
    }
    m_enumPoint = j;
  } else {
    m_enumPoint = sub.bezier.size();
  }
  if (m_enumPoint >= sub.bezier.size()) {
    flags |= PD_ENDSUBPATH;
    if (sub.closed) flags |= PD_CLOSEFIGURE;
    ++m_enumSub;
    m_enumPoint = 0;
  }
  ppd->flags = flags;
  ppd->count = static_cast<ULONG>(m_record.size());
  // Points into the path's own buffer, which the next call overwrites.
  ppd->pptfx = m_record.data();
  size_t rest = m_enumSub;
  while (rest < m_subpaths.size() && m_subpaths[rest].points.empty()) ++rest;
  return rest < m_subpaths.size();
}

// Control points count as well, so the box can be larger than the curve drawn. An empty path gives
// all zeros.
RECTFX EnginePath::Bounds() const {
  bool any = false;
  RECTFX bounds{0, 0, 0, 0};
  for (const SubPath& sub : m_subpaths) {
    for (const POINTFIX& p : sub.points) {
      if (!any) {
        bounds = RECTFX{p.x, p.y, p.x, p.y};
        any = true;
      }
      bounds.xLeft = std::min(bounds.xLeft, p.x);
      bounds.yTop = std::min(bounds.yTop, p.y);
      bounds.xRight = std::max(bounds.xRight, p.x);
      bounds.yBottom = std::max(bounds.yBottom, p.y);
    }
  }
  return bounds;
}

void EnginePath::StartClipLines(CLIPOBJ* pco) {
  BuildClipLines(pco);
  m_lineIndex = 0;
  m_runIndex = 0;
}

void EnginePath::BuildClipLines(CLIPOBJ* pco) {
  m_lines.clear();
  LONG style = 0;
  for (const FlatPolygon& polygon : FlattenPath(*this)) {
    const auto& pts = polygon.points;
    // A closed polygon has one segment more, from the last point back to the first; the modulo
    // below wraps it round.
    const size_t segments = polygon.closed ? pts.size() : pts.size() - 1;
    for (size_t s = 0; s < segments && pts.size() > 1; ++s) {
      Line line{pts[s], pts[(s + 1) % pts.size()], style, {}};
      const RECTL area = pco != nullptr && pco->iDComplexity != DC_TRIVIAL ? pco->rclBounds : kEverywhere;
      const int64_t pixels = ForEachLinePixel(line.a, line.b, area, [&](LONG i, LONG x, LONG y) {
        if (!ClipContains(pco, x, y)) return;
        // Neighbouring visible pixels join into one run: with pixels 0 to 2, 5, 6, 8 and 9 visible
        // the runs are 0-2, 5-6 and 8-9.
        if (!line.runs.empty() && line.runs.back().iStop == i - 1) {
          line.runs.back().iStop = i;
        } else {
          line.runs.push_back(RUN{i, i});
        }
      });
      // Advances by the whole length, hidden pixels included, and even for a line dropped below,
      // so that a dash pattern keeps its place. The sum is unsigned because it may wrap on a very
      // long path.
      style = static_cast<LONG>(static_cast<uint32_t>(style) + static_cast<uint32_t>(pixels));
      if (!line.runs.empty()) m_lines.push_back(std::move(line));
    }
  }
}

bool EnginePath::NextClipLine(ULONG cb, CLIPLINE* pcl) {
  // The number of runs that fit after the fixed part of the caller's buffer.
  const ULONG room =
      cb >= offsetof(CLIPLINE, arun) ? static_cast<ULONG>((cb - offsetof(CLIPLINE, arun)) / sizeof(RUN)) : 0;
  // With no room for a run the cursor stays put, so a call with a larger buffer carries on from
  // here.
  if (m_lineIndex >= m_lines.size() || room == 0) {
    if (cb >= offsetof(CLIPLINE, arun)) pcl->c = 0;
    return FALSE;
  }
  const Line& line = m_lines[m_lineIndex];
  pcl->ptfxA = line.a;
  pcl->ptfxB = line.b;
  pcl->lStyleState = line.styleState;
  ULONG c = 0;
  RUN* runs = pcl->arun;  // the caller's buffer holds more than the one declared
  while (c < room && m_runIndex < line.runs.size()) runs[c++] = line.runs[m_runIndex++];
  pcl->c = c;
  // A line with more runs than fit is given again by the next call, with the same ends and style
  // state and the runs that remain: three runs with room for two come as two, then one.
  if (m_runIndex >= line.runs.size()) {
    ++m_lineIndex;
    m_runIndex = 0;
  }
  return m_lineIndex < m_lines.size();
}

std::vector<FlatPolygon> FlattenPath(const EnginePath& path) {
  std::vector<FlatPolygon> polygons;
  for (const SubPath& sub : path.SubPaths()) {
    if (sub.points.empty()) continue;
    FlatPolygon polygon;
    polygon.closed = sub.closed;
    polygon.points.push_back(sub.points[0]);
    for (size_t k = 0; k < sub.bezier.size();) {
      // bezier[k + 2] describes points[k + 3], so this test also keeps the curve's end point
      // within the array.
      if (sub.bezier[k] != 0 && k + 2 < sub.bezier.size()) {
        FlattenBezier(sub.points[k], sub.points[k + 1], sub.points[k + 2], sub.points[k + 3], 0, polygon.points);
        k += 3;
      } else {
        polygon.points.push_back(sub.points[k + 1]);
        ++k;
      }
    }
    polygons.push_back(std::move(polygon));
  }
  return polygons;
}
