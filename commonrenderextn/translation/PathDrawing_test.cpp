// Paths walked onto the recording device: each case a list of path records and the device calls
// they must give.
#include "commonrenderextn/translation/PathDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "common/diagnostics/testing/ZLogTestSupport.h"
#include "commonrenderextn/translation/IPathRecords.h"

namespace {

using devicetest::CRecordingVirtualDevice;

// A record of a test path: flags and points in whole pixels.
struct Record {
  // PD_* flags of this record; the points are scaled by 16 when the list is built.
  FLONG flags;
  std::vector<POINTL> pixels;
};

// An in-memory path that can be walked repeatedly, as replayed passes require. The records handed
// out point into its own vectors, so the list has to outlive the walk.
class CRecordList : public IPathRecords {
 public:
  // The flags argument is the path's own (such as PO_BEZIERS), separate from the flags of the
  // single records.
  CRecordList(std::vector<Record> records, FLONG flags) : m_flags(flags) {
    for (const Record& record : records) {
      std::vector<POINTFIX> points;
      for (const POINTL& p : record.pixels) points.push_back({p.x * 16, p.y * 16});
      m_points.push_back(points);
      m_flagsOf.push_back(record.flags);
    }
  }
  FLONG Flags() const override { return m_flags; }
  void Restart() override { m_next = 0; }
  BOOL Next(PATHDATA* record) override {
    // Past the end, or with an empty list, the record comes back cleared, so the walk sees no
    // points.
    if (m_next >= m_points.size()) {
      *record = {};
      return FALSE;
    }
    record->flags = m_flagsOf[m_next];
    record->count = static_cast<ULONG>(m_points[m_next].size());
    record->pptfx = m_points[m_next].data();
    ++m_next;
    // Compared after the step, so the last record is delivered together with FALSE. With two
    // records the answers are TRUE, then FALSE, and both carry points.
    return m_next < m_points.size();
  }

 private:
  FLONG m_flags;
  // Shares its index with m_flagsOf: entry i of both makes up record i.
  std::vector<std::vector<POINTFIX>> m_points;
  std::vector<FLONG> m_flagsOf;
  size_t m_next = 0;
};

constexpr FLONG kBegin = PD_BEGINSUBPATH;
constexpr FLONG kEnd = PD_ENDSUBPATH;
// Includes PD_ENDSUBPATH, because the walk checks the distance to the start on records that end a
// subpath.
constexpr FLONG kClose = PD_ENDSUBPATH | PD_CLOSEFIGURE;

// The test fills in colour and rop4; the pass comes from the walk, and the remaining values are
// the description's defaults. kFill2 differs just in its pass.
const char kFill[] = "pass=1 colour=0xFF brush=none origin=(0,0) rop4=0xF0F0 mode=1";
const char kFill2[] = "pass=2 colour=0xFF brush=none origin=(0,0) rop4=0xF0F0 mode=1";
// Here bezier=0 follows from the path flags of 0 given to the record list.
const char kStroke[] =
    "pass=1 colour=0xFF00 brush=none origin=(0,0) rop4=0xF0F0 mode=1 join=4 end=4 width=1 miter=10000 style=0 "
    "bezier=0";

enum What { kFillOnly, kStrokeOnly, kBoth };

struct PathCase {
  const char* name;
  std::vector<Record> records;
  What what;
  DWORD caps;
  // Answers for the successive end calls. The replay case uses 1, then 0: the first asks for
  // another pass, the second finishes.
  std::vector<LONG> endAnswers;
  // In pixels, while the points in the expected calls are in sixteenths.
  POINTL offset;
  std::vector<std::string> expected;
  BOOL result;
};

std::string Join(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) text += part;
  return text;
}

// Includes VDCAPS_STROKES, so strokes in the table reach the device directly and not through the
// line renderer.
constexpr DWORD kVector = VDCAPS_VECTOR | VDCAPS_STROKES | VDCAPS_BEZIERS;

// Shared by two cases: three points with a closing flag, and four points that already return to
// the start. Both must give one start call with the start point at its end, not doubled.
std::vector<std::string> ClosedTriangle() {
  return {Join({"StartFillPath ", kFill, " clip=(0,0,100,100) points=(16,16) (160,16) (160,160) (16,16) -> 2"}),
          "EndFillPath -> 0"};
}

class PathDrawingTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathDrawingTest, SendsTheExpectedDeviceCalls) {
  const PathCase& c = GetParam();
  CRecordingVirtualDevice device(c.caps);
  device.endAnswers.assign(c.endAnswers.begin(), c.endAnswers.end());
  CDrvClipping clipping(RECTL{0, 0, 100, 100});
  CRecordList path(c.records, 0);
  _TFillDescription fill;
  fill.dwColor = 0xFF;
  fill.dwRop4 = 0xF0F0;
  _TStrokeDescription stroke;
  stroke.dwColor = 0xFF00;
  stroke.dwRop4 = 0xF0F0;
  stroke.lWidth = 1;
  stroke.lMiterLimit = 10000;
  // The description that the case does not use is passed as null, which is how the walk tells
  // fill, stroke and both apart.
  const BOOL result = CNTEngine::DrawPathRecords(&device, &clipping, &path, c.what == kStrokeOnly ? nullptr : &fill,
                                                 c.what == kFillOnly ? nullptr : &stroke, c.offset);
  EXPECT_EQ(result, c.result);
  // The full list is compared, so an extra, absent or misplaced call fails the case.
  EXPECT_EQ(device.TakeCalls(), c.expected);
}

// Some expected values traced: a later closing record ending at (48,16) gets a line back to
// (16,16); pixel (1,1) moved by (10,-1) is (11,0), hence (176,0); and a curve record of four
// points inside a subpath leaves a remainder of 1 when divided by 3, so it is left out while the
// path still succeeds. The stroke cases expect CloseFigure even after the last figure, whereas the
// fill cases do not.
INSTANTIATE_TEST_SUITE_P(
    Table, PathDrawingTest,
    ::testing::Values(
        PathCase{"closedFigureGetsItsClosingPoint",
                 {{kBegin | kClose, {{1, 1}, {10, 1}, {10, 10}}}},
                 kFillOnly,
                 kVector,
                 {},
                 {0, 0},
                 ClosedTriangle(),
                 TRUE},
        PathCase{"closedFigureEndingOnItsStartGetsNone",
                 {{kBegin | kClose, {{1, 1}, {10, 1}, {10, 10}, {1, 1}}}},
                 kFillOnly,
                 kVector,
                 {},
                 {0, 0},
                 ClosedTriangle(),
                 TRUE},
        PathCase{
            "secondFigureMovesAndTheFirstCloses",
            {{kBegin | kClose, {{1, 1}, {5, 1}, {5, 5}}}, {kBegin | kEnd, {{8, 8}, {9, 9}}}},
            kStrokeOnly,
            kVector,
            {},
            {0, 0},
            {Join({"StartStrokePath ", kStroke, " clip=(0,0,100,100) points=(16,16) (80,16) (80,80) (16,16) -> 2"}),
             "CloseFigure", "MoveTo (128,128)", "PolyLineTo (144,144)", "EndStrokePath -> 0"},
            TRUE},
        PathCase{
            "aStrokesLastFigureClosesToo",
            {{kBegin | kEnd | kClose, {{1, 1}, {5, 1}, {5, 5}}}},
            kStrokeOnly,
            kVector,
            {},
            {0, 0},
            {Join({"StartStrokePath ", kStroke, " clip=(0,0,100,100) points=(16,16) (80,16) (80,80) (16,16) -> 2"}),
             "CloseFigure", "EndStrokePath -> 0"},
            TRUE},
        PathCase{"openFigureThenClosedFigure",
                 {{kBegin, {{1, 1}, {2, 2}}}, {kClose, {{3, 1}}}},
                 kFillOnly,
                 kVector,
                 {},
                 {0, 0},
                 {Join({"StartFillPath ", kFill, " clip=(0,0,100,100) points=(16,16) (32,32) -> 2"}),
                  "PolyLineTo (48,16)", "PolyLineTo (16,16)", "EndFillPath -> 0"},
                 TRUE},
        PathCase{
            "replayedWithTheNextPass",
            {{kBegin | kEnd, {{1, 1}, {2, 2}}}},
            kFillOnly,
            kVector,
            {1, 0},
            {0, 0},
            {Join({"StartFillPath ", kFill, " clip=(0,0,100,100) points=(16,16) (32,32) -> 2"}), "EndFillPath -> 1",
             Join({"StartFillPath ", kFill2, " clip=(0,0,100,100) points=(16,16) (32,32) -> 2"}), "EndFillPath -> 0"},
            TRUE},
        PathCase{"bezierBeginningASubpath",
                 {{kBegin | kEnd | PD_BEZIERS, {{1, 1}, {2, 5}, {6, 5}, {7, 1}}}},
                 kFillOnly,
                 kVector,
                 {},
                 {0, 0},
                 {Join({"StartFillPath ", kFill, " clip=(0,0,100,100) points=(16,16) -> 2"}),
                  "PolyBezierTo (32,80) (96,80) (112,16)", "EndFillPath -> 0"},
                 TRUE},
        PathCase{
            "bezierOfFourPointsInsideASubpathIsSkipped",
            {{kBegin, {{1, 1}, {2, 2}}}, {kEnd | PD_BEZIERS, {{2, 5}, {6, 5}, {7, 1}, {8, 1}}}},
            kFillOnly,
            kVector,
            {},
            {0, 0},
            {Join({"StartFillPath ", kFill, " clip=(0,0,100,100) points=(16,16) (32,32) -> 2"}), "EndFillPath -> 0"},
            TRUE},
        PathCase{
            "offsetMovesEveryPoint",
            {{kBegin | kEnd, {{1, 1}, {2, 2}}}},
            kFillOnly,
            kVector,
            {},
            {10, -1},
            {Join({"StartFillPath ", kFill, " clip=(0,0,100,100) points=(176,0) (192,16) -> 2"}), "EndFillPath -> 0"},
            TRUE},
        PathCase{"strokeAndFillTogether",
                 {{kBegin | kEnd, {{1, 1}, {2, 2}}}},
                 kBoth,
                 kVector,
                 {},
                 {0, 0},
                 {Join({"StartStrokeAndFillPath stroke: ", kStroke, " fill: ", kFill,
                        " clip=(0,0,100,100) points=(16,16) (32,32) -> 2"}),
                  "EndStrokeAndFillPath -> 0"},
                 TRUE},
        PathCase{"emptyPathDrawsNothing", {{kBegin | kEnd, {}}}, kFillOnly, kVector, {}, {0, 0}, {}, TRUE}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(PathDrawingRecordTest, ALongRecordReachesTheDeviceWhole) {
  std::vector<POINTL> pixels;
  // The last point is (29,2), or (464,32) in sixteenths. It differs from the start, so the closing
  // flag must add (0,0) as a 31st point.
  for (LONG i = 0; i < 30; ++i) pixels.push_back({i, i % 3});
  CRecordingVirtualDevice device(kVector);
  CDrvClipping clipping(RECTL{0, 0, 100, 100});
  CRecordList path({{kBegin | kClose, pixels}}, 0);
  _TFillDescription fill;
  ASSERT_TRUE(CNTEngine::DrawPathRecords(&device, &clipping, &path, &fill, nullptr, POINTL{0, 0}));
  const std::vector<std::string> calls = device.TakeCalls();
  // One start and one end: the long record must not be split into further line calls.
  ASSERT_EQ(calls.size(), 2u);
  // 30 points and the closing one.
  EXPECT_NE(calls[0].find("(464,32) (0,0) -> 2"), std::string::npos) << calls[0];
}

TEST(PathDrawingRecordTest, ARefusedPathFailsWithItsLogLine) {
  CRecordingVirtualDevice device(kVector);
  // An answer other than VD_TAKEN refuses the path at its start call.
  device.startPath = 0;
  CDrvClipping clipping(RECTL{0, 0, 100, 100});
  CRecordList path({{kBegin | kEnd, {{1, 1}, {2, 2}}}}, 0);
  _TFillDescription fill;
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CNTEngine::DrawPathRecords(&device, &clipping, &path, &fill, nullptr, POINTL{0, 0}));
  bool logged = false;
  // The walk also logs a line for each record, so the message is searched for rather than expected
  // at a fixed place.
  for (const auto& record : zlogtest::TakeProcessLog())
    logged |= record.message == u"The virtual device can't handle the path.";
  EXPECT_TRUE(logged);
}

TEST(PathDrawingRecordTest, ThinStrokesOnADeviceThatCannotStrokeBecomeRectangles) {
  // Without VDCAPS_STROKES a stroke that has no fill goes through the line renderer.
  CRecordingVirtualDevice device(VDCAPS_VECTOR);
  CDrvClipping clipping(RECTL{0, 0, 100, 100});
  // The line from (2,3) to (8,3) becomes the rectangle (2,3,8,4), one pixel high with its right
  // edge exclusive; the upright line at x = 5 becomes (5,1,6,4). Both must arrive in a single
  // StartFillRects call.
  CRecordList path({{kBegin | kEnd, {{2, 3}, {8, 3}}}, {kBegin | kEnd, {{5, 1}, {5, 4}}}}, 0);
  _TStrokeDescription stroke;
  stroke.lWidth = 1;
  stroke.dwRop4 = 0xF0F0;
  ASSERT_TRUE(CNTEngine::DrawPathRecords(&device, &clipping, &path, nullptr, &stroke, POINTL{0, 0}));
  EXPECT_EQ(
      device.TakeCalls(),
      (std::vector<std::string>{
          "StartFillRects pass=1 colour=0x0 brush=none origin=(0,0) rop4=0xF0F0 mode=1 rects=(2,3,8,4) (5,1,6,4) -> 2",
          "EndFillRects -> 0"}));
}

TEST(PathDrawingRecordTest, AWideStrokeOnADeviceThatCannotStrokeIsLeftToThePlatform) {
  CRecordingVirtualDevice device(VDCAPS_VECTOR);
  CDrvClipping clipping(RECTL{0, 0, 100, 100});
  CRecordList path({{kBegin | kEnd, {{2, 3}, {8, 3}}}}, 0);
  _TStrokeDescription stroke;
  // The width alone makes the difference from the test above: the renderer refuses 3, so the walk
  // returns FALSE before the device has received a call.
  stroke.lWidth = 3;
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CNTEngine::DrawPathRecords(&device, &clipping, &path, nullptr, &stroke, POINTL{0, 0}));
  EXPECT_TRUE(device.TakeCalls().empty());
  bool logged = false;
  // The method name is checked as well, to show that the refusal came from the line renderer's
  // start and not from the device.
  for (const auto& record : zlogtest::TakeProcessLog())
    logged |= record.message == u"Stroke rendering not supported: bezier 0, width 3. (GDI simulated)" &&
              record.classAndMethod == u"CLineRender::StartStrokePath";
  EXPECT_TRUE(logged);
}

}  // namespace
