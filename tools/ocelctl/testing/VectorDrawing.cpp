#include "VectorDrawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace streamread {

namespace {

// Coordinates come back from plotter units to whole pixels through a division.
constexpr double kRoundingSlack = 1e-6;

// The pixels from first to last (inclusive) that a span covers along one axis.
struct PixelRange {
  LONG first = 0;
  LONG last = -1;
};

PixelRange Clipped(PixelRange range, PixelRange within) {
  return {std::max(range.first, within.first), std::min(range.last, within.last)};
}

// The pixels whose centres lie in [from, to): centres at i + 0.5.
PixelRange CentresIn(double from, double to) {
  return {static_cast<LONG>(std::ceil(from - 0.5 - kRoundingSlack)),
          static_cast<LONG>(std::ceil(to - 0.5 - kRoundingSlack)) - 1};
}

// The pixels a span of a rectangle or window covers, the span's ends given in pixels.
PixelRange RectangleSpan(double from, double to, bool gridCentred) {
  if (from > to) std::swap(from, to);
  if (!gridCentred) return CentresIn(from, to);
  // Each end names a pixel's centre: both are covered.
  return {static_cast<LONG>(std::ceil(from - kRoundingSlack)), static_cast<LONG>(std::floor(to + kRoundingSlack))};
}

struct Edge {
  double top = 0;     // smaller y
  double bottom = 0;  // larger y
  double xAtTop = 0;
  double slope = 0;  // x per y
  int direction = 0;
};

class DrawingLayer {
 public:
  DrawingLayer(const VectorDrawing& drawing, long dpi, DWORD colourBits, const PageSurface& page)
      : drawing(drawing), scale(dpi / kPlotterUnitsPerInch), colourBits(colourBits), page(page) {
    columns = {0, page.width - 1};
    rows = {0, page.height - 1};
    if (drawing.window) {
      const PlotRect& w = *drawing.window;
      columns = Clipped(columns, RectangleSpan(w.left * scale, w.right * scale, drawing.windowGridCentred));
      rows = Clipped(rows, RectangleSpan(w.top * scale, w.bottom * scale, drawing.windowGridCentred));
    }
  }

  void Lay() {
    if (drawing.rectangle) return LayRectangle(*drawing.rectangle);
    LayOutlines();
  }

 private:
  void LayRectangle(const PlotRect& r) {
    const PixelRange across = Clipped(RectangleSpan(r.left * scale, r.right * scale, drawing.gridCentred), columns);
    const PixelRange down = Clipped(RectangleSpan(r.top * scale, r.bottom * scale, drawing.gridCentred), rows);
    for (LONG y = down.first; y <= down.last; ++y) LaySpan(y, across);
  }

  // Scan lines through the pixels' centres, with the edges that cross each one.
  void LayOutlines() {
    const double shift = drawing.gridCentred ? 0.5 : 0;
    std::vector<Edge> edges;
    for (const std::vector<PlotPoint>& outline : drawing.outlines) {
      for (size_t i = 0; i < outline.size(); ++i) {
        const PlotPoint& a = outline[i];
        const PlotPoint& b = outline[(i + 1) % outline.size()];
        const double ay = a.y * scale + shift;
        const double by = b.y * scale + shift;
        if (ay == by) continue;
        const double ax = a.x * scale + shift;
        const double bx = b.x * scale + shift;
        const bool down = ay < by;
        Edge edge;
        edge.top = down ? ay : by;
        edge.bottom = down ? by : ay;
        edge.xAtTop = down ? ax : bx;
        edge.slope = (bx - ax) / (by - ay);
        edge.direction = down ? 1 : -1;
        edges.push_back(edge);
      }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
    double lowest = edges.front().bottom;
    for (const Edge& edge : edges) lowest = std::max(lowest, edge.bottom);
    const PixelRange scanned = Clipped(CentresIn(edges.front().top, lowest), rows);
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    size_t next = 0;
    for (LONG row = scanned.first; row <= scanned.last; ++row) {
      const double y = row + 0.5;
      // A centre on an edge's top end is on the edge, one on its bottom end is past it.
      const double reach = y + kRoundingSlack;
      while (next < edges.size() && edges[next].top <= reach) active.push_back(&edges[next++]);
      active.erase(std::remove_if(active.begin(), active.end(), [reach](const Edge* e) { return e->bottom <= reach; }),
                   active.end());
      crossings.clear();
      for (const Edge* edge : active) {
        if (edge->top <= reach) crossings.emplace_back(edge->xAtTop + (y - edge->top) * edge->slope, edge->direction);
      }
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      for (size_t c = 0; c + 1 < crossings.size(); ++c) {
        winding += drawing.winding ? crossings[c].second : 1;
        const bool inside = drawing.winding ? winding != 0 : winding % 2 != 0;
        if (inside) LaySpan(row, Clipped(CentresIn(crossings[c].first, crossings[c + 1].first), columns));
      }
    }
  }

  void LaySpan(LONG y, PixelRange across) {
    const DWORD pattern = drawing.colour & colourBits;
    // Painting with the pattern alone needs no look at the page.
    const bool patternOnly = drawing.logicalOperation == 0xF0;
    for (LONG x = across.first; x <= across.last; ++x) {
      const DWORD laid = patternOnly
                             ? pattern
                             : ApplyLogicalOperation(drawing.logicalOperation, pattern, page.pixel(x, y)) & colourBits;
      page.lay(x, y, laid);
    }
  }

  const VectorDrawing& drawing;
  const double scale;  // device pixels a plotter unit
  const DWORD colourBits;
  const PageSurface& page;
  PixelRange columns;
  PixelRange rows;
};

}  // namespace

DWORD ApplyLogicalOperation(LONG rop3, DWORD pattern, DWORD page) {
  const DWORD source = pattern;
  DWORD result = 0;
  // Bit n of the operation is its answer where (pattern, source, page) spell n in binary.
  for (int n = 0; n < 8; ++n) {
    if ((rop3 >> n & 1) == 0) continue;
    result |= ((n & 4) != 0 ? pattern : ~pattern) & ((n & 2) != 0 ? source : ~source) & ((n & 1) != 0 ? page : ~page);
  }
  return result & 0xFFFFFF;
}

void LayVectorDrawing(const VectorDrawing& drawing, long dpi, DWORD colourBits, const PageSurface& page) {
  if (dpi <= 0) return;
  DrawingLayer(drawing, dpi, colourBits, page).Lay();
}

}  // namespace streamread
