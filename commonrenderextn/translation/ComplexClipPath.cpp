/*
 * Strokes a path under a complex clip by drawing each visible run as a separate two-point segment.
 * DrawComplexClipPath wraps the engine's path in a clip-line source and passes it to
 * DrawClipLines, which first refuses the kinds of line it cannot cut. Segments then go straight to
 * a device that can stroke; otherwise a CLineRender gathers them and the result is filled at the
 * end. On the stroking route the whole enumeration is repeated for as long as EndStrokePath
 * answers VD_REPLAY.
 */
#include "commonrenderextn/translation/ComplexClipPath.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/source/CGraphEngine.h"
#include "commonrenderextn/linerender/CLineRender.h"
#include "commonrenderextn/translation/CPathObjClipLines.h"

namespace {

constexpr WCHAR kDrawComplexClipPath[] = u"CNTEngine::DrawComplexClipPath";
// The clip-line buffer the engine fills: room for five runs.
constexpr ULONG kClipLineBytes = 64;

// CLIPLINE ends in a run array declared with one element; the union gives it the full 64 bytes to
// extend into, suitably aligned.
union ClipLineBuffer {
  CLIPLINE line;
  BYTE bytes[kClipLineBytes];
};

// One visible run as a segment: the line's points at the run's first and last pixel.
void RunSegment(const CLIPLINE& line, LONG length, const RUN& run, POINTL segment[2]) {
  // Run positions count pixels along the line, while the points are in sixteenths of a pixel. For
  // a line from (0,0) to (160,0) the length is 10, and run 2 to 4 gives x = 160 * 2 / 10 = 32 and
  // 160 * 4 / 10 = 64. The length must not be zero, since it is the divisor.
  const LONG dx = line.ptfxB.x - line.ptfxA.x;
  const LONG dy = line.ptfxB.y - line.ptfxA.y;
  segment[0] = {line.ptfxA.x + MulDiv(dx, run.iStart, length), line.ptfxA.y + MulDiv(dy, run.iStart, length)};
  segment[1] = {line.ptfxA.x + MulDiv(dx, run.iStop, length), line.ptfxA.y + MulDiv(dy, run.iStop, length)};
}

}  // namespace

BOOL CNTEngine::DrawComplexClipPath(CVirtualDevice* device, CLIPOBJ* pco, SURFOBJ* pso, PATHOBJ* ppo,
                                    _TStrokeDescription* stroke, LINEATTRS* pla) {
  // Checked here because asking the clip lines for their flags reads through the path pointer.
  if (!ppo) return FALSE;
  CPathObjClipLines lines(ppo, pco, pso, pla);
  return DrawClipLines(device, &lines, stroke, pla);
}

BOOL CNTEngine::DrawClipLines(CVirtualDevice* device, IClipLines* clipLines, _TStrokeDescription* stroke,
                              const LINEATTRS* pla) {
  if (!device || !clipLines || !pla || !stroke) return FALSE;
  // Runs are placed by straight interpolation between two end points, which does not hold for
  // curves.
  if (clipLines->Flags() & PO_BEZIERS) {
    ZLogMessage(LogLevel::Error, kDrawComplexClipPath, __LINE__, u"Can't handle complex clipping of Beziers.");
    return FALSE;
  }
  const bool geometric = (pla->fl & LA_GEOMETRIC) != 0;
  if (geometric && (pla->fl & LA_STYLED)) {
    ZLogMessage(LogLevel::Error, kDrawComplexClipPath, __LINE__,
                u"Can't handle complex clipping, geometric styled lines.");
    return FALSE;
  }
  if (geometric && !(device->GetCaps() & VDCAPS_VECTORFONT)) {
    ZLogMessage(LogLevel::Error, kDrawComplexClipPath, __LINE__, u"Can't handle wide lines with complex clipping.");
    return FALSE;
  }
  // Cut on its centre line, a wide line would end square to itself across the clip's edges, with
  // ink outside them and some missing inside: the platform widens it and fills what lies inside.
  if (geometric && stroke->lWidth > 1) {
    ZLogMessage(LogLevel::General, kDrawComplexClipPath, __LINE__,
                u"A wide line with complex clipping is filled as its area.");
    return FALSE;
  }
  std::unique_ptr<CLineRender> lines;
  // Without stroke support the runs are collected here and reach the device as a fill after the
  // loop.
  if (!(device->GetCaps() & VDCAPS_STROKES)) {
    lines.reset(new (std::nothrow) CLineRender);
    if (!lines) return FALSE;
  }
  const RECTL bounds = device->GetBandRect();
  // Raised at the start of each pass, so the first pass is number 1.
  stroke->lPass = 0;
  stroke->dwBezier = 0;

  bool sentAny = false;
  for (;;) {
    clipLines->Restart();
    ++stroke->lPass;
    bool sentThisPass = false;
    // Zeroed, so a source that writes nothing yields a line of length 0, which is skipped.
    ClipLineBuffer buffer{};
    BOOL more;
    do {
      // FALSE means that no more lines follow, not that this one is empty, so the line is drawn
      // before the result is tested.
      more = clipLines->Next(kClipLineBytes, &buffer.line);
      const CLIPLINE& line = buffer.line;
      // The longer of the two extents, in whole pixels: 160 sixteenths across and 0 down make 10.
      const LONG length = std::max(std::abs(line.ptfxB.x - line.ptfxA.x), std::abs(line.ptfxB.y - line.ptfxA.y)) / 16;
      ZLogMessage(LogLevel::General, kDrawComplexClipPath, __LINE__,
                  u"Stroke with complex clipping: runs=%d, distance %d", static_cast<int>(line.c),
                  static_cast<int>(length));
      // A line shorter than a pixel is dropped, which also keeps zero from becoming the divisor;
      // continue still goes through the test of more.
      if (length < 1) continue;
      // The count is held to what the buffer can contain: (64 - 24) / 8 = 5 runs.
      const ULONG runs = std::min<ULONG>(line.c, (kClipLineBytes - offsetof(CLIPLINE, arun)) / sizeof(RUN));
      for (ULONG i = 0; i < runs; ++i) {
        POINTL segment[2];
        RunSegment(line, length, line.arun[i], segment);
        // The first segment of a pass opens the stroke path with both its points; later ones move
        // to their start and add one line.
        if (!sentThisPass) {
          const LONG taken = lines ? lines->StartStrokePath(stroke, &bounds, 2, segment)
                                   : device->StartStrokePath(stroke, &bounds, 2, segment);
          if (taken != VD_TAKEN) {
            ZLogMessage(LogLevel::Warning, kDrawComplexClipPath, __LINE__, u"Complex stroke path not supported.");
            return FALSE;
          }
        } else if (lines) {
          lines->SetPendingStart(segment[0]);
          lines->AddPolyline(1, segment + 1, nullptr, nullptr);
        } else {
          device->MoveTo(segment[0]);
          device->PolyLineTo(1, segment + 1);
        }
        // Ends the figure after each run, so the next does not join on across the hidden gap.
        if (lines)
          lines->ResetPendingStart();
        else
          device->CloseFigure();
        sentThisPass = true;
        sentAny = true;
      }
    } while (more);
    // EndStrokePath is reached only if this pass opened a path on the device; a pass that sent
    // nothing, or one that went to the CLineRender, ends the loop without it.
    if (!sentThisPass || lines || device->EndStrokePath() != VD_REPLAY) break;
  }

  if (lines && sentAny && !CGraphEngine::FillClipObject(device, lines.get(), stroke)) return FALSE;
  // Nothing visible counts as success for a cosmetic line but as a refusal for a geometric one.
  if (!sentAny && geometric) {
    ZLogMessage(LogLevel::Error, kDrawComplexClipPath, __LINE__, u"Stroke with complex clipping - return FALSE");
    return FALSE;
  }
  return TRUE;
}
