// Geometric strokes as the engine widens them: each flattened line, dashed by its style, becomes
// polygons for its segments, joins (round, bevel or miter within the miter limit) and end caps
// (round, square or butt), all wound the same way, so that a winding fill of them paints the
// stroke once.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "EnginePath.h"
#include "winddi.h"

class StrokeWidener {
 public:
  // Takes each piece of the stroke: a polygon of at least three points, wound clockwise on the
  // screen (y downwards).
  using PieceSink = std::function<void(const std::vector<POINTFIX>&)>;

  StrokeWidener(const LINEATTRS& attributes, const XFORML& xform);

  std::vector<FlatPolygon> Widen(const std::vector<FlatPolygon>& lines) const;
  // Only the pieces that can paint a pixel of `area` (device pixels), in the same order. A piece
  // wholly outside adds nothing to the winding inside, so a winding fill of these paints the area
  // as a fill of all of them does; a long stroke drawn band by band then costs each band a pass
  // over its points, not the widening of all of them.
  void Widen(const std::vector<FlatPolygon>& lines, const RECTL& area, const PieceSink& piece) const;
  // The dashes of a line under the style (the line itself when unstyled).
  std::vector<FlatPolygon> Dash(const std::vector<FlatPolygon>& lines) const;

 private:
  // What one widening hands on, and where its pieces can matter (28.4, a piece is kept when it
  // comes within two pixels of the area).
  struct Pieces {
    double left;
    double top;
    double right;
    double bottom;
    const PieceSink& sink;
    std::vector<POINTFIX> scratch;  // the piece being made, reused
    // Whether a piece made of points within `reach` of the box from (x0, y0) to (x1, y1) can matter.
    bool Near(double x0, double y0, double x1, double y1, double reach) const {
      return std::max(x0, x1) + reach >= left && std::min(x0, x1) - reach <= right && std::max(y0, y1) + reach >= top &&
             std::min(y0, y1) - reach <= bottom;
    }
  };

  bool Styled() const;
  void WidenAll(const std::vector<FlatPolygon>& lines, Pieces& pieces) const;
  void AddLine(const FlatPolygon& line, std::vector<POINTFIX>& pts, Pieces& pieces) const;
  void AddCircle(double x, double y, Pieces& pieces) const;
  void AddJoin(const POINTFIX& before, const POINTFIX& at, const POINTFIX& after, Pieces& pieces) const;
  static void AddOriented(Pieces& pieces);

  LINEATTRS m_attributes;
  double m_halfWidth;   // 28.4 units
  double m_scale;       // world to device, for style lengths
  double m_miterReach;  // farthest a join reaches from its point, 28.4 units
};
