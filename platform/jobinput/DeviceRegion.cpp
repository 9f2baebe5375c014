/*
 * Rasterises closed figures into pixel spans, one list per row, and answers set and shape
 * questions from those lists. The filling constructor sweeps the rows from top to bottom, keeps
 * the edges that cross the current row's centre line, and turns their sorted crossings into spans.
 * Spans in a row stay ordered, non-empty and apart, which lets later queries read limits off the
 * first and last span and compare rows directly.
 */
#include "DeviceRegion.h"

#include <algorithm>
#include <cmath>

namespace {

struct Edge {
  double x0, y0, x1, y1;
  int direction;  // +1 downwards, -1 upwards
};

// Each edge is stored top first, with its original direction in the sign, and horizontal ones are
// dropped, so y1 - y0 is positive when the sweep divides by it. The last point is joined to the
// first whether or not the figure is marked closed.
std::vector<Edge> EdgesOf(const std::vector<DevicePolygon>& figures) {
  std::vector<Edge> edges;
  for (const DevicePolygon& figure : figures) {
    const auto& pts = figure.points;
    for (size_t i = 0; i < pts.size() && pts.size() > 1; ++i) {
      const DevicePoint a = pts[i], b = pts[(i + 1) % pts.size()];
      if (a.y == b.y) continue;
      edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
  return edges;
}

// Used for both ends of a span, which makes it half-open: 1.2 to 4.7 gives 1 and 5, the pixels
// with centres 1.5 to 4.5. Shapes meeting at one x therefore neither share nor miss a pixel.
LONG PixelAt(double x, LONG lo, LONG hi) {
  // The first pixel whose centre is at or right of x.
  const double first = std::ceil(x - 0.5);
  return static_cast<LONG>(std::clamp<double>(first, lo, hi));
}

}  // namespace

// Inverted bounds collapse to nothing first; a negative height cast to size_t would ask for an
// enormous number of rows.
DeviceRegion::DeviceRegion(RECTL bounds) : m_area(bounds) {
  if (m_area.right < m_area.left) m_area.right = m_area.left;
  if (m_area.bottom < m_area.top) m_area.bottom = m_area.top;
  m_rows.assign(static_cast<size_t>(m_area.bottom - m_area.top), Spans{{m_area.left, m_area.right}});
  if (m_area.left == m_area.right) m_rows.assign(m_rows.size(), Spans{});
}

DeviceRegion::DeviceRegion(RECTL bounds, const std::vector<DevicePolygon>& figures, bool winding)
    : DeviceRegion(bounds) {
  const std::vector<Edge> edges = EdgesOf(figures);
  std::vector<const Edge*> active;
  std::vector<std::pair<double, int>> crossings;
  size_t nextEdge = 0;
  for (LONG y = m_area.top; y < m_area.bottom; ++y) {
    const double cy = y + 0.5;
    while (nextEdge < edges.size() && edges[nextEdge].y0 <= cy) active.push_back(&edges[nextEdge++]);
    // An edge counts while y0 <= cy < y1. With a vertex exactly on the centre line, the edge
    // ending there is dropped and the one starting there kept, so passing through it counts as one
    // crossing.
    std::erase_if(active, [cy](const Edge* e) { return e->y1 <= cy; });
    crossings.clear();
    for (const Edge* e : active) {
      if (e->y0 > cy) continue;
      crossings.emplace_back(e->x0 + (cy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->direction);
    }
    std::sort(crossings.begin(), crossings.end());
    Spans& row = m_rows[static_cast<size_t>(y - m_area.top)];
    row.clear();
    int count = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      // Crossings at 0, 2, 4 and 6 with directions +1, +1, -1, -1 fill 0 to 6 by winding (counts
      // 1, 2, 1) but only 0 to 2 and 4 to 6 by parity (1, 2, 3).
      count += winding ? crossings[i].second : 1;
      const bool inside = winding ? count != 0 : (count & 1) != 0;
      if (!inside) continue;
      const LONG left = PixelAt(crossings[i].first, m_area.left, m_area.right);
      const LONG right = PixelAt(crossings[i + 1].first, m_area.left, m_area.right);
      if (left >= right) continue;
      // Touching spans are merged so that equal coverage has equal lists; IsRectangle and
      // Rectangles depend on that.
      if (!row.empty() && row.back().second >= left) {
        row.back().second = std::max(row.back().second, right);
      } else {
        row.emplace_back(left, right);
      }
    }
  }
}

std::optional<RECTL> DeviceRegion::AlignedRectangle(RECTL bounds, const std::vector<DevicePolygon>& figures) {
  if (figures.size() != 1) return std::nullopt;
  std::vector<DevicePoint> corners = figures[0].points;
  if (corners.size() == 5 && corners[4].x == corners[0].x && corners[4].y == corners[0].y) corners.pop_back();
  if (corners.size() != 4) return std::nullopt;
  const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const auto [top, bottom] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  if (left == right || top == bottom) return std::nullopt;
  // Four different corners, each joined to the next along an axis: the rectangle's outline.
  for (size_t i = 0; i < 4; ++i) {
    const DevicePoint a = corners[i], b = corners[(i + 1) % 4];
    if ((a.x != left && a.x != right) || (a.y != top && a.y != bottom) || (a.x != b.x) == (a.y != b.y)) {
      return std::nullopt;
    }
  }
  const LONG x0 = PixelAt(left, bounds.left, bounds.right), x1 = PixelAt(right, bounds.left, bounds.right);
  const LONG y0 = PixelAt(top, bounds.top, bounds.bottom), y1 = PixelAt(bottom, bounds.top, bounds.bottom);
  return RECTL{x0, y0, std::max(x0, x1), std::max(y0, y1)};
}

void DeviceRegion::Intersect(const DeviceRegion& other) {
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const LONG y = m_area.top + static_cast<LONG>(i);
    if (y < other.m_area.top || y >= other.m_area.bottom) {
      m_rows[i].clear();
      continue;
    }
    const Spans& theirs = other.m_rows[static_cast<size_t>(y - other.m_area.top)];
    Spans both;
    size_t a = 0, b = 0;
    while (a < m_rows[i].size() && b < theirs.size()) {
      const LONG left = std::max(m_rows[i][a].first, theirs[b].first);
      const LONG right = std::min(m_rows[i][a].second, theirs[b].second);
      if (left < right) both.emplace_back(left, right);
      // Drop the span that ends first; the other may still overlap the next. [0, 10) against [2,
      // 4) and [6, 12) gives [2, 4) and [6, 10).
      if (m_rows[i][a].second < theirs[b].second) {
        ++a;
      } else {
        ++b;
      }
    }
    m_rows[i] = std::move(both);
  }
}

bool DeviceRegion::Empty() const {
  return std::all_of(m_rows.begin(), m_rows.end(), [](const Spans& row) { return row.empty(); });
}

RECTL DeviceRegion::Bounds() const {
  RECTL bounds{0, 0, 0, 0};
  bool any = false;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].empty()) continue;
    const LONG y = m_area.top + static_cast<LONG>(i);
    if (!any) bounds = RECTL{m_rows[i].front().first, y, m_rows[i].back().second, y + 1};
    any = true;
    bounds.left = std::min(bounds.left, m_rows[i].front().first);
    bounds.right = std::max(bounds.right, m_rows[i].back().second);
    bounds.bottom = y + 1;
  }
  return bounds;
}

// An empty region answers true, because its bounds contain no row to check; Empty tells the cases
// apart.
bool DeviceRegion::IsRectangle() const {
  const RECTL bounds = Bounds();
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const LONG y = m_area.top + static_cast<LONG>(i);
    if (y < bounds.top || y >= bounds.bottom) continue;
    if (m_rows[i].size() != 1 || m_rows[i][0].first != bounds.left || m_rows[i][0].second != bounds.right) {
      return false;
    }
  }
  return true;
}

// A run of equal rows yields one rectangle per span: rows 3 to 5 holding [2, 8) become {2, 3, 8,
// 6}. Rows without spans yield nothing.
std::vector<RECTL> DeviceRegion::Rectangles() const {
  std::vector<RECTL> rectangles;
  size_t i = 0;
  while (i < m_rows.size()) {
    size_t end = i + 1;
    while (end < m_rows.size() && m_rows[end] == m_rows[i]) ++end;
    const LONG top = m_area.top + static_cast<LONG>(i), bottom = m_area.top + static_cast<LONG>(end);
    for (const auto& [left, right] : m_rows[i]) rectangles.push_back(RECTL{left, top, right, bottom});
    i = end;
  }
  return rectangles;
}

size_t DeviceRegion::Bytes() const {
  size_t bytes = sizeof(*this) + m_rows.capacity() * sizeof(Spans);
  for (const Spans& row : m_rows) bytes += row.capacity() * sizeof(Spans::value_type);
  return bytes;
}
