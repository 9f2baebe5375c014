// A path of the engine: sub-paths of lines and cubic Béziers in 28.4 device coordinates, enumerated
// as PATHDATA records (one per run of lines or of Béziers) and as clipped cosmetic lines.
#pragma once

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
  void UpdateFlags();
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

// The pixels of a cosmetic line from a to b (28.4), as the engine draws it: len = max(|dx|, |dy|)
// / 16 pixels, pixel i at a + (b - a) * i / len rounded to the nearest pixel; the end pixel is left
// out. Calls visit(i, x, y) for each.
template <typename Visit>
void ForEachLinePixel(POINTFIX a, POINTFIX b, Visit visit) {
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  const int64_t len = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy) ? (dx < 0 ? -dx : dx) / 16 : (dy < 0 ? -dy : dy) / 16;
  const auto round = [](int64_t num, int64_t den) {
    // floor(num / den + 1/2) for den > 0.
    const int64_t twice = 2 * num + den;
    const int64_t d = 2 * den;
    return twice >= 0 ? twice / d : -((-twice + d - 1) / d);
  };
  for (int64_t i = 0; i < len; ++i) {
    const int64_t fx = a.x * len + dx * i;  // 28.4 times len
    const int64_t fy = a.y * len + dy * i;
    visit(static_cast<LONG>(i), static_cast<LONG>(round(fx, 16 * len)), static_cast<LONG>(round(fy, 16 * len)));
  }
}

// Flattens Béziers into lines the way the engine strokes and fills them (subdivision until the
// control points lie within a third of a pixel of the chord). The polygons keep their closed flag.
struct Polygon {
  std::vector<POINTFIX> points;
  bool closed = false;
};
std::vector<Polygon> FlattenPath(const EnginePath& path);
