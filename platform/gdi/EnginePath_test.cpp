#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "EnginePath.h"
#include "standin/GdiEngine.h"
#include "winddi.h"

namespace {

struct Record {
  FLONG flags;
  std::vector<POINTFIX> points;
  BOOL more;
};

std::vector<Record> Records(PATHOBJ* ppo) {
  std::vector<Record> records;
  PATHOBJ_vEnumStart(ppo);
  BOOL more = TRUE;
  while (more) {
    PATHDATA pd{};
    more = PATHOBJ_bEnum(ppo, &pd);
    records.push_back(Record{pd.flags, std::vector<POINTFIX>(pd.pptfx, pd.pptfx + pd.count), more});
  }
  return records;
}

std::vector<LONG> Xs(const std::vector<POINTFIX>& points) {
  std::vector<LONG> xs;
  for (const POINTFIX& p : points) xs.push_back(p.x);
  return xs;
}

// A path of a million lines made a point at a time: each addition keeps the counts up to date
// without walking the path again (walking it made this take hours).
TEST(EnginePathTest, AMillionPointsAddedOneAtATimeKeepTheirCount) {
  constexpr ULONG kPoints = 1'000'000;
  PATHOBJ* path = EngCreatePath();
  ASSERT_TRUE(PATHOBJ_bMoveTo(path, POINTFIX{0, 0}));
  for (ULONG i = 1; i <= kPoints; ++i) {
    POINTFIX p{static_cast<FIX>(i % 1024) * 16, static_cast<FIX>(i / 1024) * 16};
    ASSERT_TRUE(PATHOBJ_bPolyLineTo(path, &p, 1));
  }
  POINTFIX curve[] = {{0, 0}, {16, 0}, {16, 16}};
  ASSERT_TRUE(PATHOBJ_bPolyBezierTo(path, curve, 3));
  EXPECT_EQ(path->cCurves, kPoints + 1);
  EXPECT_EQ(path->fl & PO_BEZIERS, static_cast<FLONG>(PO_BEZIERS));
  const std::vector<Record> records = Records(path);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].points.size(), kPoints + 1);
  EXPECT_EQ(Xs(records[1].points), (std::vector<LONG>{0, 16, 16}));
  EngDeletePath(path);
}

TEST(EnginePathTest, EnumeratesSubPathsAsRecordsOfOneKind) {
  PATHOBJ* path = EngCreatePath();
  POINTFIX lines[] = {{16, 0}, {32, 16}};
  POINTFIX curve[] = {{48, 0}, {64, 0}, {80, 16}};
  POINTFIX tail[] = {{112, 32}};
  ASSERT_TRUE(PATHOBJ_bMoveTo(path, POINTFIX{0, 0}));
  ASSERT_TRUE(PATHOBJ_bPolyLineTo(path, lines, 2));
  ASSERT_TRUE(PATHOBJ_bPolyBezierTo(path, curve, 3));
  ASSERT_TRUE(PATHOBJ_bCloseFigure(path));
  ASSERT_TRUE(PATHOBJ_bMoveTo(path, POINTFIX{96, 32}));
  ASSERT_TRUE(PATHOBJ_bPolyLineTo(path, tail, 1));
  EXPECT_FALSE(PATHOBJ_bPolyBezierTo(path, tail, 1));  // not three points per curve
  EXPECT_EQ(path->fl & PO_BEZIERS, static_cast<FLONG>(PO_BEZIERS));
  EXPECT_EQ(path->cCurves, 4u);
  for (int pass = 0; pass < 2; ++pass) {  // enumeration restarts
    const std::vector<Record> records = Records(path);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].flags, static_cast<FLONG>(PD_BEGINSUBPATH | PD_RESETSTYLE));
    EXPECT_EQ(Xs(records[0].points), (std::vector<LONG>{0, 16, 32}));
    EXPECT_TRUE(records[0].more);
    EXPECT_EQ(records[1].flags, static_cast<FLONG>(PD_BEZIERS | PD_ENDSUBPATH | PD_CLOSEFIGURE));
    EXPECT_EQ(Xs(records[1].points), (std::vector<LONG>{48, 64, 80}));
    EXPECT_EQ(records[2].flags, static_cast<FLONG>(PD_BEGINSUBPATH | PD_RESETSTYLE | PD_ENDSUBPATH));
    EXPECT_EQ(Xs(records[2].points), (std::vector<LONG>{96, 112}));
    EXPECT_FALSE(records[2].more);
  }
  RECTFX bounds{};
  PATHOBJ_vGetBounds(path, &bounds);
  EXPECT_EQ(bounds.xLeft, 0);
  EXPECT_EQ(bounds.xRight, 112);
  EXPECT_EQ(bounds.yBottom, 32);
  EngDeletePath(path);
}

TEST(EnginePathTest, EnumeratesClipLinesAsRunsAlongTheMajorAxis) {
  PATHOBJ* path = EngCreatePath();
  POINTFIX points[] = {{160, 0}, {160, 64}};
  PATHOBJ_bMoveTo(path, POINTFIX{0, 0});
  PATHOBJ_bPolyLineTo(path, points, 2);
  CLIPOBJ* clip = EngCreateClip();
  const RECTL visible[] = {{0, 0, 3, 1}, {5, 0, 7, 1}, {8, 0, 20, 1}};
  standin::SetClipRegion(clip, visible, 3);
  // Room for two runs per call: the first line comes in two calls.
  union {
    CLIPLINE line;
    BYTE bytes[offsetof(CLIPLINE, arun) + 2 * sizeof(RUN)];
  } buffer{};
  const RUN* runs = buffer.line.arun;
  PATHOBJ_vEnumStartClipLines(path, clip, nullptr, nullptr);
  EXPECT_TRUE(PATHOBJ_bEnumClipLines(path, sizeof(buffer), &buffer.line));
  EXPECT_EQ(buffer.line.ptfxB.x, 160);
  ASSERT_EQ(buffer.line.c, 2u);
  EXPECT_EQ(runs[0].iStart, 0);
  EXPECT_EQ(runs[0].iStop, 2);
  EXPECT_EQ(runs[1].iStart, 5);
  EXPECT_EQ(runs[1].iStop, 6);
  EXPECT_TRUE(PATHOBJ_bEnumClipLines(path, sizeof(buffer), &buffer.line));
  ASSERT_EQ(buffer.line.c, 1u);
  EXPECT_EQ(runs[0].iStart, 8);
  EXPECT_EQ(runs[0].iStop, 9);
  // The vertical line shows only its first pixel; its style state counts the pixels before it.
  EXPECT_FALSE(PATHOBJ_bEnumClipLines(path, sizeof(buffer), &buffer.line));
  EXPECT_EQ(buffer.line.ptfxA.x, 160);
  EXPECT_EQ(buffer.line.lStyleState, 10);
  ASSERT_EQ(buffer.line.c, 1u);
  EXPECT_EQ(runs[0].iStart, 0);
  EXPECT_EQ(runs[0].iStop, 0);
  EngDeleteClip(clip);
  EngDeletePath(path);
}

TEST(EnginePathTest, TransformsClassifyAndApply) {
  const struct {
    XFORML xform;
    ULONG kind;
  } cases[] = {
      {{1, 0, 0, 1, 0, 0}, GX_IDENTITY},
      {{1, 0, 0, 1, 5, 0}, GX_OFFSET},
      {{2, 0, 0, 3, 0, 0}, GX_SCALE},
      {{0, 1, -1, 0, 0, 0}, GX_GENERAL},
  };
  for (const auto& test : cases) {
    XFORMOBJ* pxo = standin::CreateXformObj(test.xform);
    XFORML out{};
    EXPECT_EQ(XFORMOBJ_iGetXform(pxo, &out), test.kind);
    EXPECT_EQ(out.eM11, test.xform.eM11);
    standin::DeleteXformObj(pxo);
  }
  XFORMOBJ* scale = standin::CreateXformObj(XFORML{2, 0, 0, 3, 1, 1});
  POINTL in{10, 10}, out{};
  ASSERT_TRUE(XFORMOBJ_bApplyXform(scale, XF_LTOL, 1, &in, &out));
  EXPECT_EQ(out.x, 21);
  EXPECT_EQ(out.y, 31);
  POINTFIX fix{};
  ASSERT_TRUE(XFORMOBJ_bApplyXform(scale, XF_LTOFX, 1, &in, &fix));
  EXPECT_EQ(fix.x, 21 * 16);
  EXPECT_EQ(XFORMOBJ_iGetXform(nullptr, nullptr), DDI_ERROR);
  standin::DeleteXformObj(scale);
}

// A line walked within an area visits every pixel of the whole walk that lies in the area, at the
// same index, and little else, however long the line.
TEST(EnginePathTest, LinePixelsWithinAnAreaAreThoseOfTheWholeLine) {
  using Pixel = std::tuple<LONG, LONG, LONG>;
  const RECTL area{10, 20, 58, 68};
  const POINTFIX lines[][2] = {
      {{0, 0}, {1000, 1000}},     {{1000, 1000}, {0, 0}},         {{-160, 400}, {1600, 410}},
      {{400, -160}, {405, 1600}}, {{933, 50}, {-77, 1213}},       {{160, 320}, {928, 1088}},
      {{500, 500}, {500, 500}},   {{-3000, 5000}, {4000, -2000}}, {{2000, 2000}, {3000, 3100}},
      {{-1000, 350}, {-10, 352}},
  };
  for (const auto& line : lines) {
    std::set<Pixel> whole, within;
    const int64_t len = ForEachLinePixel(line[0], line[1], kEverywhere, [&](LONG i, LONG x, LONG y) {
      if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) whole.insert({i, x, y});
    });
    size_t visited = 0;
    EXPECT_EQ(ForEachLinePixel(line[0], line[1], area,
                               [&](LONG i, LONG x, LONG y) {
                                 ++visited;
                                 if (x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                                   within.insert({i, x, y});
                               }),
              len);
    EXPECT_EQ(within, whole) << line[0].x << "," << line[0].y << " to " << line[1].x << "," << line[1].y;
    EXPECT_LE(visited, whole.size() + 6);
  }
  size_t visited = 0;
  EXPECT_EQ(
      ForEachLinePixel(POINTFIX{INT32_MIN, -7}, POINTFIX{INT32_MAX, 900}, area, [&](LONG, LONG, LONG) { ++visited; }),
      // From the pixel nearest the start to the one nearest the end.
      int64_t{1} << 28);
  EXPECT_LE(visited, 60u);
}

// A segment shorter than a pixel sets the pixel nearest its start (a point sets none), and a segment
// reaching into the next pixel but one sets the pixel between too, so that the short chords of a
// flattened curve leave no gap in its outline.
TEST(EnginePathTest, ShortSegmentsSetThePixelsUpToTheOneTheyEndIn) {
  using Pixel = std::tuple<LONG, LONG, LONG>;
  struct Row {
    POINTFIX a;
    POINTFIX b;
    int64_t len;
    std::vector<Pixel> expected;
  };
  const Row rows[] = {
      {{160, 320}, {164, 323}, 0, {{0, 10, 20}}},             // within one pixel
      {{167, 327}, {180, 329}, 1, {{0, 10, 20}}},             // ending in the next one
      {{168, 328}, {160, 320}, 1, {{0, 11, 21}}},             // starting on the rounding edge
      {{-9, -25}, {-1, -20}, 1, {{0, -1, -2}}},               // left of and above the origin
      {{160, 118}, {166, 148}, 2, {{0, 10, 7}, {1, 10, 8}}},  // 1.9 pixels down, from 7 into 9
      {{160, 320}, {160, 320}, 0, {}},                        // a point
  };
  for (const Row& row : rows) {
    std::vector<Pixel> visited;
    EXPECT_EQ(ForEachLinePixel(row.a, row.b, kEverywhere,
                               [&](LONG i, LONG x, LONG y) {
                                 visited.push_back({i, x, y});
                               }),
              row.len);
    EXPECT_EQ(visited, row.expected) << row.a.x << "," << row.a.y;
  }
  size_t visited = 0;
  ForEachLinePixel(POINTFIX{160, 320}, POINTFIX{164, 323}, RECTL{100, 100, 200, 200},
                   [&](LONG, LONG, LONG) { ++visited; });
  EXPECT_EQ(visited, 0u);
}

}  // namespace
