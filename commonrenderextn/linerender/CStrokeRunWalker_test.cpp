/*
 * The walker is tested alone, with points given in whole pixels. A table fixes the exact
 * rectangles and their order for single shapes, while the later tests compare covered pixels or
 * whole sequences for directions, clipping and resuming. Walk collects the output of the repeated
 * Next calls for all of them.
 */
#include "commonrenderextn/linerender/CStrokeRunWalker.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// The points are taken by value because they are scaled to 28.4 in place, and the walker reads
// them from this copy until the function returns. The batch size sets how often the walk is
// interrupted, which must not affect the result.
std::vector<RECTL> Walk(std::vector<POINTL> pixels, const _TRunStroke& stroke, RECTL clip = {-1000, -1000, 1000, 1000},
                        ULONG batch = 31) {
  for (POINTL& point : pixels) point = {point.x * 16, point.y * 16};
  CStrokeRunWalker walker;
  walker.Start(pixels.data(), static_cast<ULONG>(pixels.size()), clip, stroke);
  std::vector<RECTL> all;
  std::vector<RECTL> chunk(batch);
  while (ULONG count = walker.Next(chunk.data(), batch)) all.insert(all.end(), chunk.begin(), chunk.begin() + count);
  return all;
}

// A set counts a pixel once even if two rectangles cover it, so its size is the number of distinct
// pixels.
std::set<std::pair<LONG, LONG>> Pixels(const std::vector<RECTL>& rectangles) {
  std::set<std::pair<LONG, LONG>> pixels;
  for (const RECTL& r : rectangles)
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) pixels.insert({x, y});
  return pixels;
}

// RECTL is a plain structure without a comparison operator.
bool Same(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

_TRunStroke Solid(LONG width = 1) {
  _TRunStroke stroke;
  stroke.lWidth = width;
  return stroke;
}

_TRunStroke Styled(LONG kind, std::vector<LONG> pixelLengths) {
  _TRunStroke stroke;
  stroke.lStyleKind = kind;
  stroke.lStyleCount = static_cast<LONG>(pixelLengths.size());
  // Goes straight to the walker's unit of 1/32 pixel, so {2, 3} is stored as 64 and 96.
  for (size_t i = 0; i < pixelLengths.size(); ++i) stroke.alStyle[i] = pixelLengths[i] * 32;
  return stroke;
}

struct RunCase {
  const char* name;
  std::vector<POINTL> points;
  _TRunStroke stroke;
  std::vector<RECTL> expected;
};

class StrokeRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(StrokeRunTest, GivesTheRunsOfThePolyline) {
  const RunCase& c = GetParam();
  const std::vector<RECTL> got = Walk(c.points, c.stroke);
  // Asserted first, so that the loop never indexes past the expected rectangles.
  ASSERT_EQ(got.size(), c.expected.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(Same(got[i], c.expected[i]))
        << i << ": " << got[i].left << "," << got[i].top << "," << got[i].right << "," << got[i].bottom;
}

// Order matters as well as shape: rectangles come in walking order. In wideShallowDown the row
// changes at t 2, since (2 * 2 * 1 + 4) / 8 = 1, and the extra pixel lies above because the line
// steps down. In dashAcrossCorner the dash of 4 spends 3 pixels before the corner and 1 after it,
// then a gap of 2 is followed by a new dash from y 3 to the end.
INSTANTIATE_TEST_SUITE_P(
    Table, StrokeRunTest,
    ::testing::Values(
        // A horizontal or vertical segment is one rectangle; its end point is left out.
        RunCase{"horizontal", {{2, 3}, {8, 3}}, Solid(), {{2, 3, 8, 4}}},
        RunCase{"horizontalLeftward", {{8, 3}, {2, 3}}, Solid(), {{3, 3, 9, 4}}},
        RunCase{"vertical", {{5, 1}, {5, 6}}, Solid(), {{5, 1, 6, 6}}},
        RunCase{"verticalUpward", {{5, 6}, {5, 1}}, Solid(), {{5, 2, 6, 7}}},
        // A diagonal gives one pixel per row.
        RunCase{"diagonal", {{0, 0}, {3, 3}}, Solid(), {{0, 0, 1, 1}, {1, 1, 2, 2}, {2, 2, 3, 3}}},
        // x-major: one run per row.
        RunCase{"shallow", {{0, 0}, {8, 2}}, Solid(), {{0, 0, 2, 1}, {2, 1, 6, 2}, {6, 2, 8, 3}}},
        // y-major: one run per column.
        RunCase{"steep", {{0, 0}, {2, 8}}, Solid(), {{0, 0, 1, 2}, {1, 2, 2, 6}, {2, 6, 3, 8}}},
        // Width 2: one pixel more on the minor axis, away from the minor step.
        RunCase{"wideHorizontal", {{2, 3}, {8, 3}}, Solid(2), {{2, 3, 8, 5}}},
        RunCase{"wideShallowDown", {{0, 0}, {4, 1}}, Solid(2), {{0, -1, 2, 1}, {2, 0, 4, 2}}},
        RunCase{"wideVertical", {{5, 1}, {5, 4}}, Solid(2), {{5, 1, 7, 4}}},
        RunCase{"wideSteepRight", {{0, 0}, {1, 4}}, Solid(2), {{-1, 0, 1, 2}, {0, 2, 2, 4}}},
        // Styles: kind 4 begins with a dash, kind 5 with a gap.
        RunCase{"dashFirst", {{0, 0}, {10, 0}}, Styled(4, {2, 3}), {{0, 0, 2, 1}, {5, 0, 7, 1}}},
        RunCase{"gapFirst", {{0, 0}, {10, 0}}, Styled(5, {2, 3}), {{2, 0, 5, 1}, {7, 0, 10, 1}}},
        RunCase{"alternate", {{0, 0}, {6, 0}}, Styled(4, {1, 1}), {{0, 0, 1, 1}, {2, 0, 3, 1}, {4, 0, 5, 1}}},
        // A dash cut at the end of a segment goes on into the next one.
        RunCase{"dashAcrossCorner",
                {{0, 0}, {3, 0}, {3, 6}},
                Styled(4, {4, 2}),
                {{0, 0, 3, 1}, {3, 0, 4, 1}, {3, 3, 4, 6}}},
        // A point: one pixel.
        RunCase{"point", {{4, 4}, {4, 4}}, Solid(), {{4, 4, 5, 5}}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(StrokeRunWalkerTest, CoversTheBresenhamPixelsOfAnyDirection) {
  // One end point for each octant: both choices of major axis with each combination of signs.
  const std::vector<POINTL> ends = {{7, 3}, {-7, 3}, {7, -3}, {-7, -3}, {3, 7}, {-3, 7}, {3, -7}, {-3, -7}};
  for (const POINTL& end : ends) {
    const auto pixels = Pixels(Walk({{0, 0}, end}, Solid()));
    // The major extent is 7 in all eight directions, and each step along it gives one pixel. The
    // start is covered and the end isn't, whichever way the line runs.
    EXPECT_EQ(pixels.size(), 7u) << end.x << "," << end.y;
    EXPECT_TRUE(pixels.count({0, 0}));
    EXPECT_FALSE(pixels.count({end.x, end.y}));
  }
}

TEST(StrokeRunWalkerTest, CutsToTheClipAndSkipsSegmentsOutsideIt) {
  // The x range lies inside the clip, so the segment itself isn't skipped; its row 0 is dropped
  // when the rectangle is cut to rows 5 to 10.
  EXPECT_TRUE(Walk({{0, 0}, {20, 0}}, Solid(), {0, 5, 50, 10}).empty());
  // The line is x-major with one pixel per column, so columns 5 to 8 leave exactly four pixels.
  const std::vector<RECTL> cut = Walk({{0, 0}, {20, 10}}, Solid(), {5, 0, 9, 100});
  const auto pixels = Pixels(cut);
  for (const auto& pixel : pixels) EXPECT_TRUE(pixel.first >= 5 && pixel.first < 9);
  EXPECT_EQ(pixels.size(), 4u);
}

TEST(StrokeRunWalkerTest, ResumesBetweenBatchesWithTheSameRectangles) {
  // The segments are x-major, y-major and x-major again, the second running leftward, so the
  // pattern has to carry over corners where the axes swap.
  const std::vector<POINTL> zigzag = {{0, 0}, {40, 13}, {3, 60}, {90, 61}};
  const std::vector<RECTL> whole = Walk(zigzag, Styled(4, {3, 2, 1, 2}), {-1000, -1000, 1000, 1000}, 1000);
  // With room for one rectangle, the walk stops after each one, so a run, segment or style state
  // lost between calls would show as a difference.
  const std::vector<RECTL> pieces = Walk(zigzag, Styled(4, {3, 2, 1, 2}), {-1000, -1000, 1000, 1000}, 1);
  ASSERT_EQ(whole.size(), pieces.size());
  for (size_t i = 0; i < whole.size(); ++i) EXPECT_TRUE(Same(whole[i], pieces[i]));
}

}  // namespace
