/*
 * Polylines are stored as nodes while the path is described, and turned into rectangles only when
 * the clipping is enumerated. StartStrokePath must come first, because it opens the node that
 * carries the clip and stroke; later AddPolyline calls extend that node until SetPendingStart or
 * ResetPendingStart breaks the chain. StartEnum then rewinds, and EnumRects drives one walker
 * through the nodes in order, filling a batch from as many nodes as fit.
 */
#include "commonrenderextn/linerender/CLineRender.h"

#include <algorithm>

#include "common/diagnostics/ZLog.h"

namespace {

// Style lengths are kept in 1/32 pixel along the line.
constexpr LONG kStyleUnitsPerPixel = 32;

// Copies the style entries by value, so a node doesn't depend on the caller's array. A styled
// stroke without an array gets a count of 0, so no entry is read from it.
_TRunStroke RunStrokeOf(const _TStrokeDescription& stroke) {
  _TRunStroke run;
  run.lWidth = stroke.lWidth;
  run.lStyleKind = stroke.lStyleKind;
  run.lStyleCount = std::clamp<LONG>(stroke.lStyleCount, 0, STROKE_MAX_STYLE);
  const bool styled = stroke.lStyleKind == STROKE_STYLE_DASH_FIRST || stroke.lStyleKind == STROKE_STYLE_GAP_FIRST;
  if (!styled || !stroke.plStyle) {
    if (styled) run.lStyleCount = 0;
    return run;
  }
  // Lengths become 1/32 pixel, so an entry of 2 is stored as 64; negative entries become 0.
  for (LONG i = 0; i < run.lStyleCount; ++i)
    run.alStyle[i] = std::max<LONG>(stroke.plStyle[i] * kStyleUnitsPerPixel, 0);
  return run;
}

}  // namespace

LONG CLineRender::StartStrokePath(_TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count,
                                  const POINTL* points) {
  if (!stroke) return 0;
  // Refusal comes before any state changes, so nodes collected earlier stay as they were.
  if (stroke->dwBezier || stroke->lWidth > kWidestStroke) {
    ZLogMessage(LogLevel::Error, u"CLineRender::StartStrokePath", __LINE__,
                u"Stroke rendering not supported: bezier %d, width %d. (GDI simulated)",
                static_cast<int>(stroke->dwBezier), static_cast<int>(stroke->lWidth));
    return 0;
  }
  SetClipping(clipBounds, nullptr);
  // Both flags are cleared so that the first points open a node of their own instead of joining an
  // earlier one.
  m_bAppend = FALSE;
  m_bPendingStart = FALSE;
  AddPolyline(count, points, clipBounds, stroke);
  return VD_TAKEN;
}

void CLineRender::AddPolyline(ULONG count, const POINTL* points, const RECTL* clip, const _TStrokeDescription* stroke) {
  if (!points) count = 0;
  // On this path clip and stroke are ignored: the points join the last node and are drawn with its
  // settings.
  if (m_bAppend && !m_nodes.empty()) {
    m_nodes.back().points.insert(m_nodes.back().points.end(), points, points + count);
    return;
  }
  Node node;
  node.points.reserve(count + 1);
  // The flag stays set, but the start point isn't added again while points are being appended to
  // this node.
  if (m_bPendingStart) node.points.push_back(m_ptPendingStart);
  node.points.insert(node.points.end(), points, points + count);
  if (clip) {
    node.hasClip = true;
    node.clip = *clip;
  }
  if (stroke) {
    node.hasStroke = true;
    node.stroke = RunStrokeOf(*stroke);
  }
  m_nodes.push_back(std::move(node));
  m_bAppend = TRUE;
}

void CLineRender::SetPendingStart(const POINTL& point) {
  m_ptPendingStart = point;
  m_bPendingStart = TRUE;
  m_bAppend = FALSE;
}

void CLineRender::ResetPendingStart() {
  m_bPendingStart = FALSE;
  m_bAppend = FALSE;
}

ULONG CLineRender::StartEnum() {
  // The nodes stay until the object goes, so that a device asking for a second pass gets the same
  // rectangles again.
  m_nNextNode = 0;
  m_bWalking = false;
  return 16;
}

BOOL CLineRender::EnumRects() {
  m_enum.c = 0;
  while (m_enum.c < kRectsPerBatch) {
    if (!m_bWalking) {
      if (m_nNextNode >= m_nodes.size()) break;
      const Node& node = m_nodes[m_nNextNode];
      // A node from a MoveTo usually has no settings of its own, so it is drawn with those left by
      // the nodes before it.
      if (node.hasClip) m_rclCurrentClip = node.clip;
      if (node.hasStroke) m_currentStroke = node.stroke;
      // The walker keeps the pointer, so this node's points must not change until its walk is
      // over.
      m_walker.Start(node.points.data(), static_cast<ULONG>(node.points.size()), m_rclCurrentClip, m_currentStroke);
      m_bWalking = true;
    }
    const ULONG produced = m_walker.Next(m_enum.arcl + m_enum.c, kRectsPerBatch - m_enum.c);
    // The capacity passed is at least 1 here, so 0 can only mean that the node is finished.
    if (produced == 0) {
      m_bWalking = false;
      ++m_nNextNode;
      continue;
    }
    m_enum.c += produced;
  }
  return m_enum.c > 0;
}
