// A clip object of the engine: a region kept as non-overlapping rectangles in bands (top to bottom,
// left to right within a band), enumerated in any of the four directions and in batches.
#pragma once

#include <functional>
#include <vector>

#include "winddi.h"

class ClipRegion {
 public:
  ClipRegion();

  static ClipRegion* FromObject(CLIPOBJ* pco);
  static CLIPOBJ* Create();
  static bool Delete(CLIPOBJ* pco);

  CLIPOBJ* Object() { return &m_co; }
  // The union of the rectangles; empty ones are dropped.
  void SetRectangles(const RECTL* prcl, ULONG c);
  void SetBoundsOnly(const RECTL& rcl, BYTE iDComplexity);

  ULONG StartEnumeration(ULONG iDirection, ULONG cLimit);
  // Fills a batch of at most `room` rectangles; true while more follow.
  bool NextBatch(ULONG room, ULONG* pc, RECTL* prcl);
  const std::vector<RECTL>& Rectangles() const { return m_rects; }

 private:
  CLIPOBJ m_co{};
  std::vector<RECTL> m_rects;
  std::vector<size_t> m_order;
  size_t m_next = 0;
};

// The visible rectangles of a drawing area under a clip object (null or DC_TRIVIAL: the area
// itself), in CD_RIGHTDOWN order, each cut to the area.
void ForEachClipRect(CLIPOBJ* pco, const RECTL& area, const std::function<void(const RECTL&)>& visit);
// Whether a pixel is visible under the clip object.
bool ClipContains(CLIPOBJ* pco, LONG x, LONG y);
bool IntersectRect(RECTL* out, const RECTL& a, const RECTL& b);
// The part of a surface a drawing under a clip object can change: the surface within the clip's
// bounds (empty when they do not meet).
RECTL DrawableArea(const SURFOBJ* pso, const CLIPOBJ* pco);
