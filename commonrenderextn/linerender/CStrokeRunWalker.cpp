/*
 * Next calls NextRect until the buffer is full or the points run out. NextRect works on three
 * levels, each kept in members so that it can resume: StartSegment sets up a segment and its
 * clipped pixel range, NextStyleRun splits it into drawn and skipped runs, and RunRect turns the
 * part of a run on one row or column into a rectangle. Style state outlives the segment, so a
 * pattern continues round corners.
 */
#include "commonrenderextn/linerender/CStrokeRunWalker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// A 28.4 coordinate rounded to the pixel grid, in pixels.
LONG ToPixel(LONG fixed) { return static_cast<LONG>((static_cast<LONGLONG>(fixed) + 8) >> 4); }

constexpr LONG kNoChange = 0x7FFFFFFF;

LONG Sign(LONGLONG value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// Integer square root of a 64-bit value.
LONGLONG IntegerSqrt(ULONGLONG value) {
  // A double can't hold every 64-bit value exactly, so the estimate may be slightly off; the loops
  // below correct it in either direction.
  ULONGLONG root = static_cast<ULONGLONG>(std::sqrt(static_cast<double>(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return static_cast<LONGLONG>(root);
}

// Cuts a down to b and returns false when nothing is left. Rectangles that only touch count as
// empty, since right and bottom are exclusive.
bool Intersect(RECTL& a, const RECTL& b) {
  a.left = std::max(a.left, b.left);
  a.top = std::max(a.top, b.top);
  a.right = std::min(a.right, b.right);
  a.bottom = std::min(a.bottom, b.bottom);
  return a.left < a.right && a.top < a.bottom;
}

}  // namespace

bool CStrokeRunWalker::Styled() const {
  return (m_stroke.lStyleKind == 4 || m_stroke.lStyleKind == 5) && m_stroke.lStyleCount > 0;
}

void CStrokeRunWalker::Start(const POINTL* points, ULONG count, const RECTL& clip, const _TRunStroke& stroke) {
  m_pPoints = points;
  m_cPoints = points ? count : 0;
  m_iSegment = 0;
  m_rclClip = clip;
  m_stroke = stroke;
  // The count is used as the modulus for indexing alStyle, so it must not exceed the array.
  m_stroke.lStyleCount = std::clamp<LONG>(m_stroke.lStyleCount, 0, kMaxStyleEntries);
  m_bInSegment = false;
  m_bInRun = false;
  m_iStyle = 0;
  m_bDrawing = m_stroke.lStyleKind != 5;
  m_llStyleLeft = Styled() ? m_stroke.alStyle[0] : 0;
}

ULONG CStrokeRunWalker::Next(RECTL* rectangles, ULONG capacity) {
  ULONG produced = 0;
  while (produced < capacity && NextRect(rectangles[produced])) ++produced;
  return produced;
}

bool CStrokeRunWalker::StartSegment() {
  // A polyline of fewer than two points has no segment and gives nothing.
  while (m_iSegment + 1 < m_cPoints) {
    const POINTL& from = m_pPoints[m_iSegment];
    const POINTL& to = m_pPoints[m_iSegment + 1];
    // Advanced before the clip test, so that skipping a segment below moves on to the next one.
    ++m_iSegment;
    const LONG x0 = ToPixel(from.x), y0 = ToPixel(from.y);
    const LONGLONG dx = static_cast<LONGLONG>(ToPixel(to.x)) - x0;
    const LONGLONG dy = static_cast<LONGLONG>(ToPixel(to.y)) - y0;
    // A tie counts as x-major, so a diagonal is walked along x.
    m_bXMajor = std::llabs(dx) >= std::llabs(dy);
    m_lMajor0 = m_bXMajor ? x0 : y0;
    m_lMinor0 = m_bXMajor ? y0 : x0;
    m_lMajorStep = Sign(m_bXMajor ? dx : dy);
    m_lMinorStep = Sign(m_bXMajor ? dy : dx);
    m_llMajorExtent = std::llabs(m_bXMajor ? dx : dy);
    m_llMinorExtent = std::llabs(m_bXMajor ? dy : dx);
    // A segment whose ends round to the same pixel still gets one pixel.
    m_lCount = static_cast<LONG>(std::max<LONGLONG>(m_llMajorExtent, 1));
    // Scaling by 256 before the root keeps 1/16 pixel of precision, and doubling gives 1/32. For
    // dx 3 and dy 4, the root of 6400 is 80, and the length is 160, or 5 pixels.
    m_llLength32 = 2 * IntegerSqrt(static_cast<ULONGLONG>(dx * dx + dy * dy) * 256);
    m_llSegmentUsed = 0;

    // Pixels whose major coordinate lies inside the clip (the minor axis is cut per rectangle).
    const LONG low = m_bXMajor ? m_rclClip.left : m_rclClip.top;
    const LONG high = m_bXMajor ? m_rclClip.right : m_rclClip.bottom;
    if (m_lMajorStep > 0) {
      m_tLow = low - m_lMajor0;
      m_tHigh = high - m_lMajor0;
    } else if (m_lMajorStep < 0) {
      // Walking backwards swaps the clip edges, and the added 1 keeps high exclusive and low
      // inclusive. From 8 with a clip of 0 to 5, t runs from 4 up to but not including 9, which is
      // pixels 4 down to 0.
      m_tLow = m_lMajor0 - high + 1;
      m_tHigh = m_lMajor0 - low + 1;
    } else {
      const bool inside = m_lMajor0 >= low && m_lMajor0 < high;
      m_tLow = 0;
      m_tHigh = inside ? 1 : 0;
    }
    m_tLow = std::max<LONG>(m_tLow, 0);
    m_tHigh = std::min<LONG>(m_tHigh, m_lCount);
    // A solid segment whose pixels all lie outside the clip has nothing to give.
    if (!Styled() && m_tLow >= m_tHigh) continue;
    // A styled segment gets here even when it lies wholly outside the clip, because its length
    // must still be used up from the pattern.
    m_bInSegment = true;
    m_bInRun = false;
    m_lRunEnd = 0;
    return true;
  }
  return false;
}

// Sets the next run of the segment and moves the style on. A run that reaches the segment's end
// keeps the rest of its entry for the next segment.
void CStrokeRunWalker::NextStyleRun() {
  m_lRunBegin = m_lRunEnd;
  // Read before the toggle at the end, which already applies to the following run.
  m_bRunDraws = m_bDrawing;
  // The length is a divisor below, so a styled point takes its one pixel here and leaves the
  // pattern where it was.
  if (!Styled() || m_llLength32 == 0) {
    m_lRunEnd = m_lCount;
    return;
  }
  // The entry ends at its cumulative position along the segment, projected on the major axis and
  // rounded to whole pixels; every run takes at least one pixel.
  const LONGLONG endAlong = m_llSegmentUsed + m_llStyleLeft;
  // Worked in 1/16 pixel so that the next line can round. On a segment from (0,0) to (6,8), 5
  // pixels along is 160 * 8 * 16 / 320 = 64, which is major pixel 4.
  const LONGLONG endMajor16 = endAlong * m_llMajorExtent * 16 / m_llLength32;
  const LONGLONG endPixel = std::max<LONGLONG>((endMajor16 + 8) >> 4, m_lRunBegin + 1);
  if (endPixel >= m_lCount) {
    // The run goes on into the next segment with what is left of the entry.
    m_lRunEnd = m_lCount;
    // A dash of 4 pixels on a segment of 3 leaves 128 - 96 = 32, so one more pixel is drawn after
    // the corner. When nothing is left, the next entry is taken up at once.
    m_llStyleLeft = std::max<LONGLONG>(endAlong - m_llLength32, 0);
    if (m_llStyleLeft > 0) return;
  } else {
    m_lRunEnd = static_cast<LONG>(endPixel);
    // The unrounded position is kept, so rounding errors don't add up over many runs.
    m_llSegmentUsed = endAlong;
  }
  // The index wraps separately from the drawing flag, so with an odd count an entry that draws on
  // one round is skipped on the next.
  m_iStyle = (m_iStyle + 1) % m_stroke.lStyleCount;
  m_llStyleLeft = m_stroke.alStyle[m_iStyle];
  m_bDrawing = !m_bDrawing;
}

LONG CStrokeRunWalker::MinorAt(LONG t) const {
  if (m_llMinorExtent == 0) return m_lMinor0;
  // Rounds t * minor / major to the nearest pixel, halves upward. With extents 8 and 2, t 1 gives
  // 12 / 16 = 0 and t 2 gives 16 / 16 = 1. The divisor can't be 0, as the major extent is at least
  // the minor one.
  const LONGLONG steps = (2 * t * m_llMinorExtent + m_llMajorExtent) / (2 * m_llMajorExtent);
  return static_cast<LONG>(m_lMinor0 + m_lMinorStep * steps);
}

// Finds the first t at which MinorAt gives another value, by solving its rounding for one more
// step. With extents 8 and 2, t 0 needs 8, and (8 + 3) / 4 gives 2; from t 2 the answer is 6.
LONG CStrokeRunWalker::NextMinorChange(LONG t) const {
  if (m_llMinorExtent == 0) return kNoChange;
  const LONGLONG steps = (2 * t * m_llMinorExtent + m_llMajorExtent) / (2 * m_llMajorExtent);
  const LONGLONG needed = 2 * m_llMajorExtent * (steps + 1) - m_llMajorExtent;
  const LONGLONG next = (needed + 2 * m_llMinorExtent - 1) / (2 * m_llMinorExtent);
  return static_cast<LONG>(std::min<LONGLONG>(std::max<LONGLONG>(next, t + 1), kNoChange));
}

// Both ends are inclusive and must share one minor coordinate, as only the first is looked up.
// Going left from 8 with t 0 to 5, the ends are 8 and 3, giving 3 to 9.
void CStrokeRunWalker::RunRect(LONG first, LONG last, RECTL& rectangle) const {
  const LONG majorA = m_lMajor0 + m_lMajorStep * first;
  const LONG majorB = m_lMajor0 + m_lMajorStep * last;
  LONG majorLow = std::min(majorA, majorB), majorHigh = std::max(majorA, majorB) + 1;
  LONG minorLow = MinorAt(first), minorHigh = minorLow + 1;
  if (m_stroke.lWidth >= 2) {
    // One more pixel on the minor axis, on the side away from the minor step.
    if (m_lMinorStep <= 0)
      ++minorHigh;
    else
      --minorLow;
  }
  if (m_bXMajor)
    rectangle = {majorLow, minorLow, majorHigh, minorHigh};
  else
    rectangle = {minorLow, majorLow, minorHigh, majorHigh};
}

bool CStrokeRunWalker::NextRect(RECTL& rectangle) {
  for (;;) {
    if (!m_bInSegment && !StartSegment()) return false;
    if (!m_bInRun) {
      if (m_lRunEnd >= m_lCount) {
        m_bInSegment = false;
        continue;
      }
      NextStyleRun();
      m_bInRun = true;
      // Pixels before the clip are jumped over, not walked.
      m_t = std::max(m_lRunBegin, m_tLow);
    }
    const LONG stop = std::min(m_lRunEnd, m_tHigh);
    // Skipped runs and runs outside the clip end here, after NextStyleRun has already counted them
    // in the pattern.
    if (!m_bRunDraws || m_t >= stop) {
      m_bInRun = false;
      continue;
    }
    const LONG last = std::min(NextMinorChange(m_t), stop) - 1;
    RunRect(m_t, last, rectangle);
    // Moved on before returning, so the next call continues behind this rectangle.
    m_t = last + 1;
    // Only here is the minor axis cut; a rectangle wholly outside is dropped and the loop goes on.
    if (Intersect(rectangle, m_rclClip)) return true;
  }
}
