// Walks the segments of one thin polyline (points in 28.4 fixed point) pixel by pixel and hands out
// the pixels it covers as rectangles: one rectangle per run of pixels on one row (lines closer to
// horizontal) or one column (lines closer to vertical), cut to a clip rectangle. Lines of width 2
// are one pixel wider on the minor axis; user styles alternate drawn and skipped runs. The walk can
// stop after any rectangle and resume where it stopped.
#pragma once

#include <windows.h>

// The stroke of one polyline as the walk reads it.
struct _TRunStroke {
  LONG lWidth = 1;        // pixels, 1 or 2
  LONG lStyleKind = 0;    // 0 solid, 4 user style beginning with a dash, 5 beginning with a gap
  LONG lStyleCount = 0;   // 0 to 20
  LONG alStyle[20] = {};  // lengths along the line in 1/32 pixel
};

class CStrokeRunWalker {
 public:
  static constexpr LONG kMaxStyleEntries = 20;

  // Starts a polyline: the points stay the caller's until the walk ends; clip is in pixels.
  void Start(const POINTL* points, ULONG count, const RECTL& clip, const _TRunStroke& stroke);
  // Writes up to capacity rectangles (pixels, right and bottom exclusive) and returns how many;
  // 0 once the polyline is done.
  ULONG Next(RECTL* rectangles, ULONG capacity);

 private:
  bool NextRect(RECTL& rectangle);
  bool StartSegment();
  void NextStyleRun();
  void RunRect(LONG first, LONG last, RECTL& rectangle) const;
  LONG MinorAt(LONG t) const;
  LONG NextMinorChange(LONG t) const;

  const POINTL* m_pPoints = nullptr;
  ULONG m_cPoints = 0;
  ULONG m_iSegment = 0;  // index of the segment's first point
  RECTL m_rclClip{};
  _TRunStroke m_stroke{};

  bool Styled() const;

  // Segment in pixels along its major and minor axes: pixel t (0 .. m_lCount - 1) lies at major
  // m_lMajor0 + m_lMajorStep * t; its own end point is left out.
  bool m_bInSegment = false;
  bool m_bXMajor = true;
  LONG m_lMajor0 = 0, m_lMinor0 = 0;
  LONG m_lMajorStep = 0, m_lMinorStep = 0;
  LONGLONG m_llMajorExtent = 0, m_llMinorExtent = 0;  // absolute, in pixels
  LONG m_lCount = 0;
  LONG m_tLow = 0, m_tHigh = 0;  // pixels whose major coordinate lies inside the clip
  LONGLONG m_llLength32 = 0;     // the segment's length in 1/32 pixel

  // Style state: the entry, how much of it is left (1/32 pixel), whether it draws, and how much of
  // the segment the finished runs took (1/32 pixel).
  LONG m_iStyle = 0;
  LONGLONG m_llStyleLeft = 0;
  bool m_bDrawing = true;
  LONGLONG m_llSegmentUsed = 0;

  // Current run inside the segment: pixels [m_lRunBegin, m_lRunEnd), next pixel m_t.
  bool m_bInRun = false;
  bool m_bRunDraws = true;
  LONG m_lRunBegin = 0, m_lRunEnd = 0, m_t = 0;
};
