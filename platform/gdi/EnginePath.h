// A path of the engine: sub-paths of lines and cubic Béziers in 28.4 device coordinates, enumerated
// as PATHDATA records (one per run of lines or of Béziers) and as clipped cosmetic lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "winddi.h"

struct SubPath {
  std::vector<POINTFIX> points;  // the start point, then the end points and control points
  std::vector<BYTE> bezier;      // per point after the start: part of a Bézier (3 per curve)
  bool closed = false;
};

class EnginePath {
 public:
  EnginePath();

  static EnginePath* FromObject(PATHOBJ* ppo);
  static PATHOBJ* Create();
  static bool Delete(PATHOBJ* ppo);
  // A new path: this one's sub-paths moved by `by` (28.4); null when out of memory.
  PATHOBJ* CreateMoved(POINTFIX by) const;

  PATHOBJ* Object() { return &m_po; }
  const std::vector<SubPath>& SubPaths() const { return m_subpaths; }

  bool MoveTo(POINTFIX pt);
  bool LineTo(const POINTFIX* ppt, ULONG c);
  bool BezierTo(const POINTFIX* ppt, ULONG c);
  bool CloseFigure();
  void AddPolygon(const std::vector<POINTFIX>& points);

  void StartEnumeration();
  bool NextRecord(PATHDATA* ppd);
  RECTFX Bounds() const;

  // Clipped cosmetic lines: each line's visible pixel runs under a clip object.
  void StartClipLines(CLIPOBJ* pco);
  bool NextClipLine(ULONG cb, CLIPLINE* pcl);

 private:
  struct Line {
    POINTFIX a;
    POINTFIX b;
    LONG styleState;
    std::vector<RUN> runs;
  };
  // The path object's count of lines and curves and its flags follow each addition, so that a
  // path made a point at a time costs time in proportion to its points.
  void Count(ULONG curves, bool beziers);
  void BuildClipLines(CLIPOBJ* pco);

  PATHOBJ m_po{};
  std::vector<SubPath> m_subpaths;
  // Enumeration: the sub-path and the point where the next record starts.
  size_t m_enumSub = 0;
  size_t m_enumPoint = 0;
  std::vector<POINTFIX> m_record;
  // Clip-line enumeration.
  std::vector<Line> m_lines;
  size_t m_lineIndex = 0;
  size_t m_runIndex = 0;
};

// The pixels of a cosmetic line from a to b (28.4), as the engine draws it: len pixels, the larger
// of max(|dx|, |dy|) / 16 and the number of pixels between the pixels nearest a and b along the
// major axis, pixel i at a + (b - a) * i / len rounded to the nearest pixel; the end pixel is left
// out, for the next segment to draw. Counting by the nearest pixels keeps a segment that crosses
// into a pixel from leaving its predecessor's out, and a segment shorter than a pixel (but not a
// point) still sets the pixel it starts in: the short chords of a flattened curve would otherwise
// leave gaps in its outline. Calls visit(i, x, y) for each pixel that can lie within `area` (a few
// just outside may be visited too), so a line far longer than the surface costs only what crosses
// it. Answers len, so a caller can keep its place along a styled line.
template <typename Visit>
int64_t ForEachLinePixel(POINTFIX a, POINTFIX b, const RECTL& area, Visit visit) {
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  // floor(v / 16 + 1/2), the nearest pixel.
  const auto nearest = [](int64_t v) { return (v + 8) >= 0 ? (v + 8) / 16 : -((-(v + 8) + 15) / 16); };
  const int64_t across = std::max(nearest(b.x) - nearest(a.x), nearest(a.x) - nearest(b.x));
  const int64_t down = std::max(nearest(b.y) - nearest(a.y), nearest(a.y) - nearest(b.y));
  const int64_t len = std::max(std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy) / 16, std::max(across, down));
  if (len == 0) {
    if (dx == 0 && dy == 0) return 0;
    const int64_t x = nearest(a.x), y = nearest(a.y);
    if (x >= int64_t{area.left} - 1 && x <= area.right && y >= int64_t{area.top} - 1 && y <= area.bottom) {
      visit(0, static_cast<LONG>(x), static_cast<LONG>(y));
    }
    return 0;
  }
  int64_t first = 0, last = len;  // the indexes to visit: [first, last)
  // Keeps the indexes whose coordinate from + delta * i / len lies within a pixel of [low, high).
  const auto narrow = [&](int64_t from, int64_t delta, LONG low, LONG high) {
    const int64_t lo = 16 * (static_cast<int64_t>(low) - 1), hi = 16 * (static_cast<int64_t>(high) + 1);
    if (delta == 0) {
      if (from < lo || from > hi) last = first;
      return;
    }
    // Clamped to the line's own span, so that the products below stay within 64 bits.
    const int64_t begin = std::clamp(delta > 0 ? lo : hi, std::min(from, from + delta), std::max(from, from + delta));
    const int64_t end = std::clamp(delta > 0 ? hi : lo, std::min(from, from + delta), std::max(from, from + delta));
    first = std::max(first, (begin - from) * len / delta - 1);
    last = std::min(last, (end - from) * len / delta + 2);
  };
  narrow(a.x, dx, area.left, area.right);
  narrow(a.y, dy, area.top, area.bottom);
  const auto round = [](int64_t num, int64_t den) {
    // floor(num / den + 1/2) for den > 0.
    const int64_t twice = 2 * num + den;
    const int64_t d = 2 * den;
    return twice >= 0 ? twice / d : -((-twice + d - 1) / d);
  };
  for (int64_t i = std::max<int64_t>(first, 0); i < last; ++i) {
    const int64_t fx = a.x * len + dx * i;  // 28.4 times len
    const int64_t fy = a.y * len + dy * i;
    visit(static_cast<LONG>(i), static_cast<LONG>(round(fx, 16 * len)), static_cast<LONG>(round(fy, 16 * len)));
  }
  return len;
}

// Everywhere a line can reach.
constexpr RECTL kEverywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

// Flattens Béziers into lines the way the engine strokes and fills them (subdivision until the
// control points lie within a third of a pixel of the chord). The polygons keep their closed flag.
struct FlatPolygon {
  std::vector<POINTFIX> points;
  bool closed = false;
};
std::vector<FlatPolygon> FlattenPath(const EnginePath& path);
