// Page points to device pixels of a band: scaled by the resolution, offset by the band's origin,
// and kept within what a 28.4 fixed-point coordinate holds, so that a far-away point of a hostile
// job cannot overflow the engine's arithmetic.
#pragma once

#include <vector>

#include "standin/PageModel.h"
#include "winddi.h"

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
  DeviceMapping(LONG dpiX, LONG dpiY, POINTL bandOrigin);

  double ScaleX() const { return m_scaleX; }
  double ScaleY() const { return m_scaleY; }
  DevicePoint Map(standin::PagePoint p) const;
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
};
