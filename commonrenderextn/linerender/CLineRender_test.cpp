/*
 * These tests feed strokes in as a path would and compare the rectangles that come out of the clip
 * enumeration as text. They cover the joining and splitting of polylines, batch limits, the
 * copying of styles, and refusal with its log message.
 */
#include "commonrenderextn/linerender/CLineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/diagnostics/testing/ZLogTestSupport.h"

namespace {

std::string Text(const RECTL& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Every batch the clipping hands out, one text per batch.
std::vector<std::string> Batches(CLineRender& lines) {
  // One string per batch keeps the batch borders visible to the tests. BeginEnum is called each
  // time, so a second call on the same object checks that the walk can be repeated.
  std::vector<std::string> batches;
  lines.BeginEnum();
  while (const _TClipRects* batch = lines.NextBatch()) {
    std::string text;
    for (ULONG i = 0; i < batch->c; ++i) text += (i ? " " : "") + Text(batch->arcl[i]);
    batches.push_back(text);
  }
  return batches;
}

// Pixels to 28.4 fixed point: 3 becomes 48.
POINTL Fix(LONG x, LONG y) { return {x * 16, y * 16}; }

_TStrokeDescription Stroke(LONG width) {
  _TStrokeDescription stroke;
  stroke.lWidth = width;
  return stroke;
}

TEST(LineRenderTest, SubpathsBecomeRunsCutToTheClipBounds) {
  CLineRender lines;
  const RECTL bounds{0, 0, 20, 20};
  _TStrokeDescription stroke = Stroke(1);
  const POINTL first[] = {Fix(2, 3), Fix(8, 3)};
  ASSERT_EQ(lines.StartStrokePath(&stroke, &bounds, 2, first), VD_TAKEN);
  // One point is enough here, since the segment runs from the last stored point, (8,3), down to
  // (8,6).
  const POINTL down[] = {Fix(8, 6)};
  lines.AddPolyline(1, down, nullptr, nullptr);  // continues the polyline
  lines.SetPendingStart(Fix(15, 1));
  const POINTL across[] = {Fix(25, 1)};
  lines.AddPolyline(1, across, nullptr, nullptr);  // a new one from the pending start
  EXPECT_EQ(lines.NodeCount(), 2u);
  // Pixel (8,3) is left out of the first run as its end point and drawn by the second as its
  // start. The third run would reach x 25 but stops at 20, because its node has no clip of its own
  // and uses the first node's bounds. All three share one batch although they come from two nodes.
  EXPECT_EQ(Batches(lines), std::vector<std::string>{"(2,3,8,4) (8,3,9,6) (15,1,20,2)"});
  // Asked again (a second pass), the same rectangles come again.
  EXPECT_EQ(Batches(lines), std::vector<std::string>{"(2,3,8,4) (8,3,9,6) (15,1,20,2)"});
}

TEST(LineRenderTest, HandsOutAtMostThirtyOneRectanglesPerBatch) {
  CLineRender lines;
  const RECTL bounds{0, 0, 100, 100};
  _TStrokeDescription stroke = Stroke(1);
  // A diagonal gives one rectangle per pixel, so 40 pixels fill one batch of 31 and leave 9 for
  // the next.
  const POINTL diagonal[] = {Fix(0, 0), Fix(40, 40)};
  ASSERT_EQ(lines.StartStrokePath(&stroke, &bounds, 2, diagonal), VD_TAKEN);
  const std::vector<std::string> batches = Batches(lines);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(std::count(batches[0].begin(), batches[0].end(), '('), 31);
  EXPECT_EQ(std::count(batches[1].begin(), batches[1].end(), '('), 9);
}

TEST(LineRenderTest, StylesAreCopiedWithTheNode) {
  CLineRender lines;
  const RECTL bounds{0, 0, 100, 100};
  LONG style[] = {2, 3};
  _TStrokeDescription stroke = Stroke(1);
  stroke.lStyleKind = STROKE_STYLE_GAP_FIRST;
  stroke.lStyleCount = 2;
  stroke.plStyle = style;
  const POINTL line[] = {Fix(0, 0), Fix(10, 0)};
  ASSERT_EQ(lines.StartStrokePath(&stroke, &bounds, 2, line), VD_TAKEN);
  // Had the node kept the pointer, the first gap would now be 9 pixels long. With the copied
  // values the line skips 0 to 2, draws 2 to 5, skips 5 to 7 and draws 7 to 10.
  style[0] = 9;  // the caller's buffer may change afterwards
  EXPECT_EQ(Batches(lines), std::vector<std::string>{"(2,0,5,1) (7,0,10,1)"});
}

// Each case breaks one limit only: a curve of permitted width, and a straight line one pixel wider
// than the widest stroke taken.
TEST(LineRenderTest, RefusesBeziersAndWideStrokes) {
  struct Case {
    DWORD bezier;
    LONG width;
    const char16_t* message;
  } cases[] = {
      {1, 1, u"Stroke rendering not supported: bezier 1, width 1. (GDI simulated)"},
      {0, 3, u"Stroke rendering not supported: bezier 0, width 3. (GDI simulated)"},
  };
  for (const Case& c : cases) {
    CLineRender lines;
    const RECTL bounds{0, 0, 100, 100};
    _TStrokeDescription stroke = Stroke(c.width);
    stroke.dwBezier = c.bezier;
    const POINTL line[] = {Fix(0, 0), Fix(10, 0)};
    // Taken once before the call so that only the message of this case is counted below.
    zlogtest::TakeProcessLog();
    EXPECT_EQ(lines.StartStrokePath(&stroke, &bounds, 2, line), 0);
    const auto log = zlogtest::TakeProcessLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, c.message);
    EXPECT_EQ(log[0].classAndMethod, u"CLineRender::StartStrokePath");
  }
}

}  // namespace
