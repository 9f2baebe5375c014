/*
 * Checks the scaling arithmetic first with literal values, then whole scaled images pixel by
 * pixel, the row repeat counts and the refusals. The image test computes its expectations with
 * SourcePixel itself, so it depends on the literal values to show that the choice of pixel is
 * right. A final table test covers CRectMapping, which converts rectangles between source and
 * destination coordinates.
 */
#include "commonrenderextn/bitmap/CDrvScalingBitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "BitmapTestSupport.h"
#include "DeviceTestSupport.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/bitmap/CRectMapping.h"
#include "commonrenderextn/device/IntersectRectl.h"

namespace {

using bitmaptest::ReadAll;
using bitmaptest::TestBits;

// Lists the source pixel chosen for each destination pixel in turn.
std::vector<LONG> Picks(LONG source, LONG destination) {
  std::vector<LONG> picks;
  for (LONG j = 0; j < destination; ++j) picks.push_back(CDrvScalingBitmap::SourcePixel(j, source, destination));
  return picks;
}

TEST(CDrvScalingBitmap, NearestSourcePixels) {
  // Reducing looks at the right edge, not the middle: (6 - 1 - 1) / 2 = 2, the last of three
  // pixels.
  EXPECT_EQ(Picks(3, 1), (std::vector<LONG>{2}));
  EXPECT_EQ(Picks(5, 2), (std::vector<LONG>{1, 4}));
  // The centres fall at 0.2, 0.6, 1.0, 1.4 and 1.8 source pixels; 1.0 already belongs to pixel 1.
  EXPECT_EQ(Picks(2, 5), (std::vector<LONG>{0, 0, 1, 1, 1}));
  EXPECT_EQ(Picks(4, 4), (std::vector<LONG>{0, 1, 2, 3}));
}

// source lies within the 20 x 15 test bitmap. width and height describe the destination before any
// turn.
struct ScaleCase {
  LONG bpp;
  RECTL source;
  LONG width, height;
  DWORD mirror, flip, rotation;
};

// Scaled rows hold the nearest source pixel of every destination pixel, for the whole
// destination and for any part of it.
TEST(CDrvScalingBitmap, EveryDestinationPixelIsItsNearestSourcePixel) {
  // Several cases enlarge in one direction while reducing in the other, such as 15 x 11 to 9 x 30,
  // so a mix-up of the two axes shows.
  const ScaleCase cases[] = {{8, {0, 0, 20, 15}, 47, 31, 0, 0, 0},  {24, {2, 3, 17, 14}, 9, 30, 0, 0, 0},
                             {1, {0, 0, 19, 13}, 50, 7, 0, 0, 0},   {4, {1, 1, 20, 15}, 33, 40, 1, 0, 0},
                             {32, {0, 0, 20, 15}, 13, 29, 0, 1, 0}, {8, {0, 0, 20, 15}, 41, 23, 0, 0, 90},
                             {1, {3, 2, 20, 15}, 28, 45, 1, 1, 90}, {24, {0, 0, 20, 15}, 60, 3, 0, 1, 90}};
  // The first part exceeds each destination and is cut to the whole of it; the last is a single
  // pixel.
  const RECTL parts[] = {{0, 0, 1000, 1000}, {3, 2, 8, 11}, {1, 5, 2, 6}};
  for (const ScaleCase& c : cases) {
    TestBits source(20, 15, c.bpp, 1, false);
    for (const RECTL& wanted : parts) {
      CDrvPlainBitmap plain(SIZEL{20, 15}, c.bpp, 1, source.stride, source.bits.data());
      CDrvScalingBitmap scaling(&plain, c.source, c.width, c.height, c.bpp);
      _TRasterParameters parameters{c.mirror, c.flip, c.rotation, nullptr};
      scaling.SetRasterParameters(&parameters);
      RECTL part = wanted;
      const RECTL whole{0, 0, c.width, c.height};
      // Taken by the last case, whose destination is 3 rows high while the single-pixel part lies
      // in row 5.
      if (!IntersectRectl(&part, &whole)) {
        EXPECT_FALSE(scaling.SetSourceRect(&wanted));
        continue;
      }
      ASSERT_TRUE(scaling.SetSourceRect(&wanted));
      const bool rotated = c.rotation == 90;
      // The part is given in unturned destination pixels, so its extents swap for a turned read.
      const LONG width = rotated ? part.bottom - part.top : part.right - part.left;
      const LONG height = rotated ? part.right - part.left : part.bottom - part.top;
      const auto rows = ReadAll(scaling, c.bpp, width);
      ASSERT_EQ(static_cast<LONG>(rows.size()), height);
      const LONG sw = c.source.right - c.source.left, sh = c.source.bottom - c.source.top;
      for (LONG k = 0; k < height; ++k)
        for (LONG i = 0; i < width; ++i) {
          // Two steps lead back to the source: from output position to destination pixel, undoing
          // turn, mirror and flip, and from there to the nearest source pixel, offset by the
          // source rectangle's origin.
          const POINTL d = bitmaptest::SourcePosition(part, c.mirror, c.flip, rotated, k, i);
          const LONG sx = c.source.left + CDrvScalingBitmap::SourcePixel(d.x, sw, c.width);
          const LONG sy = c.source.top + CDrvScalingBitmap::SourcePixel(d.y, sh, c.height);
          ASSERT_EQ(rows[k][0][i], source.Pixel(sx, sy, 0))
              << "bpp " << c.bpp << " rotation " << c.rotation << " row " << k << " pixel " << i;
        }
    }
  }
}

// Five destination rows from two source rows take pixels 0, 0, 1, 1, 1, hence two bands counting 2
// and 3 rows. The stride of 0 repeats the same row in memory.
TEST(CDrvScalingBitmap, RowsAreHandedOutOnceWithTheirRepeatCount) {
  TestBits source(2, 2, 8, 1, false);
  CDrvPlainBitmap plain(SIZEL{2, 2}, 8, 1, source.stride, source.bits.data());
  CDrvScalingBitmap scaling(&plain, RECTL{0, 0, 2, 2}, 4, 5, 8);
  _TRasterParameters parameters;
  scaling.SetRasterParameters(&parameters);
  ASSERT_TRUE(scaling.SetSourceRect(nullptr));
  std::vector<LONG> counts;
  while (_TRasterRows* band = scaling.GetNextRow()) {
    EXPECT_EQ(band->lStride, 0);
    counts.push_back(band->lCount);
  }
  EXPECT_EQ(counts, (std::vector<LONG>{2, 3}));
}

// Covers a null inner bitmap, a destination of zero width, and a rectangle wholly outside the 4 x
// 4 destination.
TEST(CDrvScalingBitmap, RefusesWithoutInnerBitmapOrDestination) {
  TestBits source(2, 2, 8, 1, false);
  CDrvPlainBitmap plain(SIZEL{2, 2}, 8, 1, source.stride, source.bits.data());
  CDrvScalingBitmap noInner(nullptr, RECTL{0, 0, 2, 2}, 4, 4, 8);
  EXPECT_FALSE(noInner.SetSourceRect(nullptr));
  EXPECT_EQ(noInner.GetNextRow(), nullptr);
  CDrvScalingBitmap empty(&plain, RECTL{0, 0, 2, 2}, 0, 4, 8);
  EXPECT_FALSE(empty.SetSourceRect(nullptr));
  CDrvScalingBitmap outside(&plain, RECTL{0, 0, 2, 2}, 4, 4, 8);
  const RECTL away{10, 10, 20, 20};
  EXPECT_FALSE(outside.SetSourceRect(&away));
}

// in is mapped separately in each direction; the second result is not the first one mapped back.
struct MappingCase {
  RECTL source, destination, in;
  RECTL toDestination, toSource;
};

TEST(CRectMapping, MapsBothWays) {
  // In the doubled case, {3, 5, 7, 9} halves to 1.5, 2.5, 3.5, 4.5; left and top round down, right
  // and bottom round up, giving {1, 2, 4, 5}. Reduced by three, {4, 5, 16, 29} becomes 1.33, 1.67,
  // 5.33, 9.67 and rounds to {1, 2, 5, 10}.
  const MappingCase cases[] = {
      // equal extents: moved by the origins' difference
      {{0, 0, 10, 10}, {100, 50, 110, 60}, {2, 3, 5, 7}, {102, 53, 105, 57}, {-98, -47, -95, -43}},
      // doubled: to destination to nearest, back to source outwards
      {{0, 0, 10, 10}, {0, 0, 20, 20}, {1, 1, 3, 3}, {2, 2, 6, 6}, {0, 0, 2, 2}},
      {{0, 0, 10, 10}, {0, 0, 20, 20}, {3, 5, 7, 9}, {6, 10, 14, 18}, {1, 2, 4, 5}},
      // reduced by three: rounding to nearest
      {{0, 0, 30, 30}, {0, 0, 10, 10}, {4, 5, 16, 29}, {1, 2, 5, 10}, {12, 15, 48, 87}},
  };
  for (const MappingCase& c : cases) {
    CRectMapping mapping(c.source, c.destination);
    RECTL r = c.in;
    mapping.SourceToDestination(&r);
    EXPECT_EQ(devicetest::Text(r), devicetest::Text(c.toDestination));
    // The mapping changes the rectangle in place, so the input is restored for the other
    // direction.
    r = c.in;
    mapping.DestinationToSource(&r);
    EXPECT_EQ(devicetest::Text(r), devicetest::Text(c.toSource));
  }
}

}  // namespace
