// Strokes for devices that cannot stroke, and strokes under complex clipping: the path's polylines
// are collected as nodes (points, clip rectangle, stroke) and then handed out, like the rectangles
// of a clip region, as the runs of pixels they cover, so that the drawing translation fills them
// as rectangles. Only thin, straight strokes are taken; wider or curved ones are refused and left
// to the platform's simulation.
#pragma once

#include <windows.h>

#include <vector>

#include "commonrenderextn/device/CDrvClipping.h"
#include "commonrenderextn/device/DrawingDescriptions.h"
#include "commonrenderextn/linerender/CStrokeRunWalker.h"

class CLineRender : public CDrvClipping {
 public:
  // Rectangles per enumeration batch: one fewer than the batch holds.
  static constexpr ULONG kRectsPerBatch = kBatchSize - 1;
  static constexpr LONG kWidestStroke = 2;

  CLineRender() = default;
  ~CLineRender() override = default;

  [[nodiscard]] BOOL HasClipObject() const override { return TRUE; }
  // Restarts the walk over every node from the first.
  ULONG StartEnum() override;
  [[nodiscard]] BOOL IntersectClipObject(_CLIPOBJ*) override { return FALSE; }
  // Up to kRectsPerBatch rectangles into the enumeration buffer; nonzero while it produced any.
  [[nodiscard]] BOOL EnumRects() override;

  // VD_TAKEN when the stroke is taken (its first points stored with the clip bounds), 0 when it is
  // refused: Béziers or wider than two pixels.
  LONG StartStrokePath(_TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count, const POINTL* points);
  // Appends points (28.4) to the current polyline, or starts a new one (from the pending start
  // point when there is one) with its own clip rectangle and stroke when given.
  void AddPolyline(ULONG count, const POINTL* points, const RECTL* clip, const _TStrokeDescription* stroke);
  // The path's MoveTo: the next polyline starts at this point.
  void SetPendingStart(const POINTL& point);
  // The path's CloseFigure: the next polyline starts afresh.
  void ResetPendingStart();

  size_t NodeCount() const { return m_nodes.size(); }

 private:
  struct Node {
    std::vector<POINTL> points;
    bool hasClip = false;
    RECTL clip{};  // pixels
    bool hasStroke = false;
    _TRunStroke stroke{};
  };

  BOOL m_bAppend = FALSE;
  BOOL m_bPendingStart = FALSE;
  POINTL m_ptPendingStart{};

  // The walk: the settings of the current node (a node without its own keeps the previous ones).
  RECTL m_rclCurrentClip{};
  _TRunStroke m_currentStroke{};
  CStrokeRunWalker m_walker;
  size_t m_nNextNode = 0;
  bool m_bWalking = false;

  std::vector<Node> m_nodes;
};
