// A region of device pixels as drawing contexts use it: non-overlapping rectangles (right and
// bottom exclusive) in bands from top to bottom, left to right within a band, with the boolean
// combinations, made from rectangles or from the filled spans of a shape.
#pragma once

#include <functional>
#include <vector>

#include "winddi.h"

class GdiRegion {
 public:
  GdiRegion() = default;
  explicit GdiRegion(const RECTL& rect);
  // The rows of a shape, span(y, x0, x1) for each filled run, in rising rows.
  static GdiRegion FromSpans(const std::function<void(const std::function<void(LONG, LONG, LONG)>&)>& produce);
  // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a without b) or RGN_COPY (a).
  static GdiRegion Combine(const GdiRegion& a, const GdiRegion& b, int mode);

  const std::vector<RECTL>& Rects() const { return m_rects; }
  bool IsEmpty() const { return m_rects.empty(); }
  // The smallest rectangle around it ({0,0,0,0} when empty).
  RECTL Box() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  bool Contains(LONG x, LONG y) const;
  void Offset(LONG dx, LONG dy);
  bool operator==(const GdiRegion& other) const;

 private:
  // Joins bands of equal spans that touch, so that one region has one form.
  void Coalesce();
  std::vector<RECTL> m_rects;
};
