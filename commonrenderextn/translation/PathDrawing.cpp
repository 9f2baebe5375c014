/*
 * Walks a path's records and replays them as start, move, line, curve, close and end calls.
 * DrawPathRecords holds the walk and its state, CPointBuffer supplies the shifted points and
 * CPathTarget picks the receiver of the calls. The walk is repeated from the first record as long
 * as the end call answers VD_REPLAY. When a line renderer takes the strokes, the walk just feeds
 * it, and CGraphEngine::FillClipObject draws the result afterwards.
 */
#include "commonrenderextn/translation/PathDrawing.h"

#include <memory>
#include <new>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/source/CGraphEngine.h"
#include "commonrenderextn/linerender/CLineRender.h"
#include "commonrenderextn/translation/CPathObjRecords.h"

namespace {

constexpr WCHAR kDrawPathObject[] = u"CNTEngine::DrawPathObject";

bool SamePoint(const POINTL& a, const POINTL& b) { return a.x == b.x && a.y == b.y; }

// Where the walk sends the path: the device, or the line renderer standing in for its strokes.
class CPathTarget {
 public:
  // The pointers are borrowed. A line renderer is passed just for a stroke without a fill, so the
  // order of the tests in Start and End cannot hide it.
  CPathTarget(CVirtualDevice* device, CLineRender* lines, _TFillDescription* fill, _TStrokeDescription* stroke)
      : m_device(device), m_lines(lines), m_fill(fill), m_stroke(stroke) {}

  LONG Start(const RECTL* bounds, ULONG count, const POINTL* points) {
    if (m_fill && m_stroke) return m_device->StartStrokeAndFillPath(m_stroke, m_fill, bounds, count, points);
    if (m_fill) return m_device->StartFillPath(m_fill, bounds, count, points);
    if (m_lines) return m_lines->StartStrokePath(m_stroke, bounds, count, points);
    return m_device->StartStrokePath(m_stroke, bounds, count, points);
  }
  void MoveTo(const POINTL& point) {
    if (m_lines)
      m_lines->SetPendingStart(point);
    else
      m_device->MoveTo(point);
  }
  void PolyLineTo(ULONG count, const POINTL* points) {
    if (m_lines)
      m_lines->AddPolyline(count, points, nullptr, nullptr);
    else
      m_device->PolyLineTo(count, points);
  }
  void PolyBezierTo(ULONG count, const POINTL* points) {
    if (!m_lines) {
      m_device->PolyBezierTo(count, points);
      return;
    }
    // The control points are handed on as ordinary polyline points, after this warning.
    ZLogMessage(LogLevel::Warning, kDrawPathObject, __LINE__, u"CLineRender can't render Bezier lines.");
    m_lines->AddPolyline(count, points, nullptr, nullptr);
  }
  void CloseFigure() {
    if (m_lines)
      m_lines->ResetPendingStart();
    else
      m_device->CloseFigure();
  }
  LONG End() {
    if (m_fill && m_stroke) return m_device->EndStrokeAndFillPath();
    if (m_fill) return m_device->EndFillPath();
    // The renderer has no passes of its own; 0 is not VD_REPLAY, so the walk ends after one round.
    if (m_lines) return 0;
    return m_device->EndStrokePath();
  }

 private:
  CVirtualDevice* m_device;
  CLineRender* m_lines;
  _TFillDescription* m_fill;
  _TStrokeDescription* m_stroke;
};

// The path's points in band pixels x 16, in the device's buffer or, for a longer record, in one of
// its own.
class CPointBuffer {
 public:
  explicit CPointBuffer(CVirtualDevice* device)
      : m_points(device->GetPointBuffer()), m_capacity(static_cast<ULONG>(device->GetPointBufferCapacity())) {}

  // Room for count points and one more; null when that cannot be had.
  POINTL* Hold(ULONG count) {
    // The test is >= so that one slot stays free for a closing point: 20 points in a buffer of 20
    // move to an own array of 21. Earlier contents are not carried over, so the returned points
    // are good until the next Hold.
    if (count >= m_capacity || !m_points) {
      m_own.reset(new (std::nothrow) POINTL[count + 1]);
      m_points = m_own.get();
      m_capacity = m_own ? count + 1 : 0;
    }
    return m_points;
  }

 private:
  // Points either into the device's buffer, which is not freed here, or into m_own.
  POINTL* m_points;
  ULONG m_capacity;
  std::unique_ptr<POINTL[]> m_own;
};

}  // namespace

BOOL CNTEngine::DrawPathObject(CVirtualDevice* device, CDrvClipping* clipping, PATHOBJ* ppo, _TFillDescription* fill,
                               _TStrokeDescription* stroke, POINTL offset) {
  if (!ppo) return FALSE;
  CPathObjRecords records(ppo);
  return DrawPathRecords(device, clipping, &records, fill, stroke, offset);
}

BOOL CNTEngine::DrawPathRecords(CVirtualDevice* device, CDrvClipping* clipping, IPathRecords* path,
                                _TFillDescription* fill, _TStrokeDescription* stroke, POINTL offset) {
  if (!device || !clipping || !path || (!fill && !stroke)) return FALSE;
  const RECTL bounds = clipping->GetBounds();
  std::unique_ptr<CLineRender> lines;
  // A stroke combined with a fill still goes to the device, whatever its stroke capability.
  if (stroke && !fill && !(device->GetCaps() & VDCAPS_STROKES)) {
    lines.reset(new (std::nothrow) CLineRender);
    if (!lines) return FALSE;
  }
  // The pass is raised at the start of each round, so the device sees 1 first, then 2 on a replay.
  if (fill) fill->lPass = 0;
  if (stroke) {
    stroke->lPass = 0;
    stroke->dwBezier = (path->Flags() & PO_BEZIERS) ? 1 : 0;
  }
  CPathTarget target(device, lines.get(), fill, stroke);
  CPointBuffer buffer(device);
  // Path points are fixed-point numbers with 4 fraction bits, so a pixel is 16 units: an offset of
  // 10 moves x from 16 to 176.
  const LONG dx = offset.x * 16;
  const LONG dy = offset.y * 16;

  for (;;) {
    path->Restart();
    if (fill) ++fill->lPass;
    if (stroke) ++stroke->lPass;
    bool first = true;
    bool needsClosing = false;
    // Kept as a copy, because the next record overwrites the point buffer.
    POINTL start{};
    BOOL more;
    do {
      PATHDATA record{};
      // FALSE comes together with the last record, not after it, so that record must still be
      // handled before the loop ends.
      more = path->Next(&record);
      ZLogMessage(LogLevel::General, kDrawPathObject, __LINE__, u"PATHOBJ_bEnum returns %d, flags 0x%lX, count %d.",
                  static_cast<int>(more), static_cast<ULONG>(record.flags), static_cast<int>(record.count));
      const ULONG count = record.pptfx ? record.count : 0;
      POINTL* points = buffer.Hold(count);
      if (!points) return FALSE;
      for (ULONG i = 0; i < count; ++i) points[i] = {record.pptfx[i].x + dx, record.pptfx[i].y + dy};
      if ((record.flags & PD_BEGINSUBPATH) && count > 0) {
        start = points[0];
        needsClosing = false;
      }
      // Also set for open figures, but acted on just when the record closes the figure; the next
      // subpath clears it.
      if ((record.flags & PD_ENDSUBPATH) && count > 0 && !SamePoint(points[count - 1], start)) needsClosing = true;
      const bool closes = (record.flags & PD_CLOSEFIGURE) != 0;
      const bool beziers = (record.flags & PD_BEZIERS) != 0;

      ULONG used = 0;
      if (first) {
        first = false;
        // Returning here is possible because the device has not been started in this pass, so no
        // end call is owed.
        if (count == 0) return TRUE;  // an empty path: nothing to draw
        // A curve record starts the path with its first point alone, and the rest follows as a
        // Bezier call. A line record goes in whole, with the closing point in the spare slot from
        // Hold.
        ULONG startCount = beziers ? 1 : count;
        if (!beziers && closes && needsClosing) {
          points[startCount++] = start;
          needsClosing = false;
        }
        if (target.Start(&bounds, startCount, points) != VD_TAKEN) {
          ZLogMessage(LogLevel::Error, kDrawPathObject, __LINE__, u"The virtual device can't handle the path.");
          return FALSE;
        }
        used = beziers ? 1 : count;
      } else if ((record.flags & PD_BEGINSUBPATH) && count > 0) {
        target.MoveTo(points[0]);
        used = 1;
      }

      // A record that continues a subpath has used = 0, so its points are drawn on from the
      // current position.
      const ULONG rest = count - used;
      if (rest > 0 && beziers) {
        // A cubic curve takes three points: two controls and an end. Another count is logged and
        // left out, and the walk goes on.
        if (rest % 3 != 0)
          ZLogMessage(LogLevel::Error, kDrawPathObject, __LINE__, u"Invalid number of points for Bezier: %d.",
                      static_cast<int>(rest));
        else
          target.PolyBezierTo(rest, points + used);
      } else if (rest > 0) {
        target.PolyLineTo(rest, points + used);
      }

      if (closes) {
        // Reached when the closing point was not part of the start call, as for curves and later
        // figures.
        if (needsClosing) target.PolyLineTo(1, &start);
        needsClosing = false;
        // A stroke is told of its last figure's close too: a closed figure is joined at its start.
        if (more || !fill) target.CloseFigure();
      }
    } while (more);

    if (target.End() != VD_REPLAY) break;
  }

  if (!lines) return TRUE;
  return CGraphEngine::FillClipObject(device, lines.get(), stroke);
}
