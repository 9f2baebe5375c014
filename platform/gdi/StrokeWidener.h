// Geometric strokes as the engine widens them: each flattened line, dashed by its style, becomes
// polygons for its segments, joins (round, bevel or miter within the miter limit) and end caps
// (round, square or butt), all wound the same way, so that a winding fill of them paints the
// stroke once.
#pragma once

#include <vector>

#include "EnginePath.h"
#include "winddi.h"

class StrokeWidener {
 public:
  StrokeWidener(const LINEATTRS& attributes, const XFORML& xform);

  std::vector<Polygon> Widen(const std::vector<Polygon>& lines) const;
  // The dashes of a line under the style (the line itself when unstyled).
  std::vector<Polygon> Dash(const std::vector<Polygon>& lines) const;

 private:
  void AddLine(const Polygon& line, std::vector<Polygon>& out) const;
  void AddCircle(double x, double y, std::vector<Polygon>& out) const;
  void AddJoin(const POINTFIX& before, const POINTFIX& at, const POINTFIX& after, std::vector<Polygon>& out) const;

  LINEATTRS m_attributes;
  double m_halfWidth;  // 28.4 units
  double m_scale;      // world to device, for style lengths
};
