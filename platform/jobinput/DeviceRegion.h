// A visible area of a band in device pixels, as spans of each row: a clip path rasterised at pixel
// centres by its fill rule, intersected with others, and handed to the engine as rectangles.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "DeviceMapping.h"
#include "winddi.h"

class DeviceRegion {
 public:
  // Every pixel of bounds.
  explicit DeviceRegion(RECTL bounds);
  // The pixels of bounds whose centres lie inside the figures (each one closed) by the fill rule.
  DeviceRegion(RECTL bounds, const std::vector<DevicePolygon>& figures, bool winding);

  // When the figures are one axis-aligned rectangle: its pixels within bounds, as one rectangle
  // (the same pixels the constructor above would give), found without a row of spans.
  static std::optional<RECTL> AlignedRectangle(RECTL bounds, const std::vector<DevicePolygon>& figures);

  void Intersect(const DeviceRegion& other);
  bool Empty() const;
  // The smallest rectangle holding every pixel (empty when there are none).
  RECTL Bounds() const;
  // Whether it is the whole of its bounds' rectangle (one rectangle).
  bool IsRectangle() const;
  // Rectangles covering it exactly, equal consecutive rows merged.
  std::vector<RECTL> Rectangles() const;
  // Memory it holds, roughly, in bytes.
  size_t Bytes() const;

 private:
  using Spans = std::vector<std::pair<LONG, LONG>>;  // [left, right) in order
  RECTL m_area;
  std::vector<Spans> m_rows;  // one per row of m_area
};
