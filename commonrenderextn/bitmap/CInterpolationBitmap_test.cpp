/*
 * Checks the block formula on single blocks and then the streamed enlargement over a plain bitmap.
 * The block tests call the static InterpolateBlock through Block, while the image tests set the
 * parameters, then the rectangle, and read the rows to the end.
 */
#include "commonrenderextn/bitmap/CInterpolationBitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "BitmapTestSupport.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"

namespace {

std::vector<std::vector<int>> Block(LONG n, int b, int c, int p, int q) {
  // The 0xEE filling makes a cell that the call leaves unwritten show up in a comparison.
  std::vector<BYTE> out(static_cast<size_t>(n * n), 0xEE);
  CInterpolationBitmap::InterpolateBlock(out.data(), n, 1, n, b, c, p, q, false);
  std::vector<std::vector<int>> rows(static_cast<size_t>(n));
  for (LONG i = 0; i < n; ++i)
    for (LONG k = 0; k < n; ++k) rows[static_cast<size_t>(i)].push_back(out[static_cast<size_t>(i * n + k)]);
  return rows;
}

// Both diagonals differ by 255, and the tie takes the one from b to q. Column 1 is (0 + 255) / 2 =
// 127 in either row, and column 0 stays at b = p = 0.
TEST(CInterpolationBitmap, DiagonalBlockOfTheWorkedExample) {
  EXPECT_EQ(Block(2, 0, 255, 0, 255), (std::vector<std::vector<int>>{{0, 127}, {0, 127}}));
}

TEST(CInterpolationBitmap, FlatAreaRepeatsItsValue) {
  for (LONG n : {2, 3, 4, 5})
    for (const auto& row : Block(n, 90, 90, 90, 90))
      for (int v : row) EXPECT_EQ(v, 90);
}

TEST(CInterpolationBitmap, VerticalGradientRunsDownTheLeftEdge) {
  // b = 0, p = 200 (no horizontal change): rows 0, 50, 100, 150
  const auto rows = Block(4, 0, 0, 200, 200);
  // The left edge is 200 * i / 4, and both horizontal gradients are 0.
  for (LONG i = 0; i < 4; ++i)
    for (int v : rows[static_cast<size_t>(i)]) EXPECT_EQ(v, 50 * i);
}

TEST(CInterpolationBitmap, WholeImageIsEnlargedByTheFactor) {
  for (LONG bpp : {8, 24}) {
    std::vector<BYTE> bits(static_cast<size_t>(8 * 6), 77);  // flat 6 x 6 (8 bytes a row), 8 or 24 bits
    bitmaptest::TestBits source(6, 6, bpp, 1, false);
    std::fill(source.bits.begin(), source.bits.end(), 77);
    CDrvPlainBitmap plain(SIZEL{6, 6}, bpp, 1, source.stride, source.bits.data());
    CInterpolationBitmap enlarged(&plain, 3);
    _TRasterParameters parameters;
    enlarged.SetRasterParameters(&parameters);
    ASSERT_TRUE(enlarged.SetSourceRect(nullptr));
    EXPECT_EQ(enlarged.OutputWidth(), 18);
    const auto rows = bitmaptest::ReadAll(enlarged, bpp, 18);
    ASSERT_EQ(rows.size(), 18u);
    // 77 is 0x4D, here once per channel.
    const DWORD flat = bpp == 8 ? 77u : 0x4D4D4Du;
    for (const auto& row : rows)
      for (DWORD v : row[0]) EXPECT_EQ(v, flat);
  }
}

TEST(CInterpolationBitmap, PartOfTheImageTakesOneSourcePixelMore) {
  bitmaptest::TestBits source(10, 10, 8, 1, false);
  CDrvPlainBitmap plain(SIZEL{10, 10}, 8, 1, source.stride, source.bits.data());
  CInterpolationBitmap enlarged(&plain, 2);
  _TRasterParameters parameters;
  enlarged.SetRasterParameters(&parameters);
  const RECTL part{4, 6, 10, 12};
  // In source pixels this asks for columns 2 to 6 and rows 3 to 7. The image goes on beyond that,
  // so column 5 and row 6 serve as neighbours only, and three block rows of 2 give the 6 rows.
  ASSERT_TRUE(enlarged.SetSourceRect(&part));
  EXPECT_EQ(plain.GetSourceRect().right, 6);  // 2..6: one pixel beyond 10 / 2
  const auto rows = bitmaptest::ReadAll(enlarged, 8, 6);
  ASSERT_EQ(rows.size(), 6u);
  // Even output positions sit on source pixels.
  for (LONG y = 0; y < 6; y += 2)
    for (LONG x = 0; x < 6; x += 2) EXPECT_EQ(rows[y][0][x], source.Pixel(2 + x / 2, 3 + y / 2, 0));
}

TEST(CInterpolationBitmap, RefusesWithoutInnerBitmap) {
  CInterpolationBitmap enlarged(nullptr, 2);
  EXPECT_FALSE(enlarged.SetSourceRect(nullptr));
  EXPECT_EQ(enlarged.GetNextRow(), nullptr);
}

}  // namespace
