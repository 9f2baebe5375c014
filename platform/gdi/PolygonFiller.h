// Aliased polygon filling with the engine's conventions: pixel centres lie on whole 28.4
// coordinates, a pixel is filled when its centre is inside, and a centre on an edge belongs to the
// shape on the edge's right or lower side (top-left rule). Alternate (even-odd) or winding
// (non-zero) mode. Produces horizontal spans [x0, x1) per row.
#pragma once

#include <functional>
#include <vector>

#include "EnginePath.h"
#include "winddi.h"

class PolygonFiller {
 public:
  explicit PolygonFiller(bool winding);
  PolygonFiller(const std::vector<FlatPolygon>& polygons, bool winding);

  // One more closed polygon.
  void Add(const std::vector<POINTFIX>& pts);
  // Calls span(y, x0, x1) for each filled run of rows within [top, bottom).
  void Fill(LONG top, LONG bottom, const std::function<void(LONG, LONG, LONG)>& span);
  // The rows the shape can touch: [Top(), Bottom()).
  LONG Top() const { return m_top; }
  LONG Bottom() const { return m_bottom; }

 private:
  struct Edge {
    FIX x0, y0, x1, y1;  // y0 < y1
    int direction;
  };
  std::vector<Edge> m_edges;
  bool m_winding;
  LONG m_top = 0;
  LONG m_bottom = 0;
  int64_t m_minY;
  int64_t m_maxY;
};
