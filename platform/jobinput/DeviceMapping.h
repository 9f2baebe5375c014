// Page points to device pixels of a band: scaled by the resolution, then placed on the paper by
// the world transform the page is played under (the print processor's enlarging, reducing or
// turning; none by default), offset by the band's origin, and kept within what a 28.4 fixed-point
// coordinate holds, so that a far-away point of a hostile job cannot overflow the engine's
// arithmetic.
#pragma once

#include <vector>

#include "standin/PageModel.h"
#include "winddi.h"
#include "wingdi_draw.h"

struct DevicePoint {
  double x = 0;
  double y = 0;
};

// One flattened figure of a path, in device pixels.
struct DevicePolygon {
  std::vector<DevicePoint> points;
  bool closed = false;
};

class DeviceMapping {
 public:
  // The world transform maps device pixels of the page to device pixels of the paper.
  DeviceMapping(LONG dpiX, LONG dpiY, POINTL bandOrigin, const XFORM& world = Identity());

  static XFORM Identity() { return XFORM{1, 0, 0, 1, 0, 0}; }
  // Device pixels per point along the page's x and y axes, whatever way they lie on the paper.
  double ScaleX() const;
  double ScaleY() const;
  DevicePoint Map(standin::PagePoint p) const;
  // A distance and direction on the page (points) on the device, where no origin applies.
  DevicePoint MapVector(double x, double y) const;
  static POINTFIX Fix(DevicePoint p);
  // A path's figures, Béziers flattened to within a fraction of a pixel.
  std::vector<DevicePolygon> Flatten(const standin::PagePath& path) const;
  // A path as an engine path object (null when the path is empty or the engine has no memory).
  PATHOBJ* CreatePathObj(const standin::PagePath& path) const;

 private:
  double m_scaleX;
  double m_scaleY;
  double m_originX;
  double m_originY;
  XFORM m_world;
};
