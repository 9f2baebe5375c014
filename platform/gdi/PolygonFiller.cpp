#include "PolygonFiller.h"

#include <algorithm>
#include <climits>

namespace {

int64_t CeilDiv(int64_t num, int64_t den) {  // den > 0
  return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

}  // namespace

PolygonFiller::PolygonFiller(bool winding) : m_winding(winding), m_minY(INT64_MAX), m_maxY(INT64_MIN) {}

PolygonFiller::PolygonFiller(const std::vector<FlatPolygon>& polygons, bool winding) : PolygonFiller(winding) {
  for (const FlatPolygon& polygon : polygons) Add(polygon.points);
}

void PolygonFiller::Add(const std::vector<POINTFIX>& pts) {
  for (size_t i = 0; i < pts.size() && pts.size() > 1; ++i) {
    const POINTFIX& a = pts[i];
    const POINTFIX& b = pts[(i + 1) % pts.size()];
    if (a.y == b.y) continue;
    Edge e = a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1};
    m_edges.push_back(e);
    m_minY = std::min<int64_t>(m_minY, e.y0);
    m_maxY = std::max<int64_t>(m_maxY, e.y1);
  }
  if (!m_edges.empty()) {
    // Rows whose centre y * 16 lies in [minY, maxY).
    m_top = static_cast<LONG>(CeilDiv(m_minY, 16));
    m_bottom = static_cast<LONG>(CeilDiv(m_maxY, 16));
  }
}

void PolygonFiller::Fill(LONG top, LONG bottom, const std::function<void(LONG, LONG, LONG)>& span) {
  top = std::max(top, m_top);
  bottom = std::min(bottom, m_bottom);
  if (top >= bottom) return;
  // Only the edges that cross the centre of a row in [top, bottom) are sorted and walked: a band of a
  // large shape (a glyph thousands of pixels high) costs its own edges, not the whole shape's.
  const int64_t firstCentre = static_cast<int64_t>(top) * 16;
  const int64_t lastCentre = static_cast<int64_t>(bottom - 1) * 16;
  std::vector<const Edge*> edges;
  for (const Edge& e : m_edges) {
    if (e.y1 > firstCentre && e.y0 <= lastCentre) edges.push_back(&e);
  }
  std::sort(edges.begin(), edges.end(), [](const Edge* l, const Edge* r) { return l->y0 < r->y0; });
  std::vector<std::pair<int64_t, int>> crossings;
  std::vector<const Edge*> active;
  size_t nextEdge = 0;
  for (LONG y = top; y < bottom; ++y) {
    const int64_t yc = static_cast<int64_t>(y) * 16;
    while (nextEdge < edges.size() && edges[nextEdge]->y0 <= yc) active.push_back(edges[nextEdge++]);
    active.erase(std::remove_if(active.begin(), active.end(), [yc](const Edge* e) { return e->y1 <= yc; }),
                 active.end());
    crossings.clear();
    for (const Edge* e : active) {
      if (e->y0 > yc) continue;
      // The first pixel whose centre is at or right of the crossing.
      const int64_t dy = static_cast<int64_t>(e->y1) - e->y0;
      const int64_t num = static_cast<int64_t>(e->x0) * dy + (yc - e->y0) * (static_cast<int64_t>(e->x1) - e->x0);
      crossings.emplace_back(CeilDiv(num, dy * 16), e->direction);
    }
    std::sort(crossings.begin(), crossings.end());
    int count = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      count += m_winding ? crossings[i].second : 1;
      const bool inside = m_winding ? count != 0 : (count & 1) != 0;
      if (inside && crossings[i].first < crossings[i + 1].first) {
        const int64_t x0 = std::max<int64_t>(crossings[i].first, INT32_MIN);
        const int64_t x1 = std::min<int64_t>(crossings[i + 1].first, INT32_MAX);
        span(y, static_cast<LONG>(x0), static_cast<LONG>(x1));
      }
    }
  }
}
