/*
 * Checks the engine's blits and gradient fills by drawing on tiny surfaces and comparing the
 * result with values worked out by hand. Pixels are set and read back either as raw numbers,
 * through Row and SetRow, or as strings in which a character stands for a value. Each test builds
 * its own surfaces, so the tests can run in any order. Several of them leave a row or column
 * outside the drawn area and check that it keeps its old contents.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "standin/GdiEngine.h"
#include "winddi.h"

using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

// Returns raw values in the surface's own format, with no colour conversion, so palette indexes
// compare directly.
std::vector<ULONG> Row(SURFOBJ* pso, LONG y = 0) {
  std::vector<ULONG> values;
  for (LONG x = 0; x < pso->sizlBitmap.cx; ++x) values.push_back(standin::ReadPixel(pso, x, y));
  return values;
}

void SetRow(SURFOBJ* pso, const std::vector<ULONG>& values, LONG y = 0) {
  for (size_t x = 0; x < values.size(); ++x) standin::WritePixel(pso, static_cast<LONG>(x), y, values[x]);
}

// Runs each raster operation in each pixel depth against a lambda that computes the same result
// bit by bit from pattern, source and destination.
TEST(EngBltTest, AppliesRopsBitwiseInEveryFormat) {
  struct Rop {
    ROP4 rop4;
    ULONG (*expected)(ULONG p, ULONG s, ULONG d);
  };
  const Rop rops[] = {
      {0xCCCC, [](ULONG, ULONG s, ULONG) { return s; }},
      {0x6666, [](ULONG, ULONG s, ULONG d) { return s ^ d; }},
      {0x8888, [](ULONG, ULONG s, ULONG d) { return s & d; }},
      {0xEEEE, [](ULONG, ULONG s, ULONG d) { return s | d; }},
      {0x3333, [](ULONG, ULONG s, ULONG) { return ~s; }},
      {0x5A5A, [](ULONG p, ULONG, ULONG d) { return p ^ d; }},
      {0x5555, [](ULONG, ULONG, ULONG d) { return ~d; }},
      {0xB8B8, [](ULONG p, ULONG s, ULONG d) { return (~s & p) | (s & d); }},
      {0xE2E2, [](ULONG p, ULONG s, ULONG d) { return (s & p) | (~s & d); }},
      {0x0000, [](ULONG, ULONG, ULONG) { return 0u; }},
      {0xFFFF, [](ULONG, ULONG, ULONG) { return 0xFFFFFFFFu; }},
  };
  // The mask holds the bits a pixel of that depth can store.
  const struct {
    ULONG format;
    ULONG mask;
  } formats[] = {{BMF_1BPP, 1},       {BMF_4BPP, 0xF},       {BMF_8BPP, 0xFF},
                 {BMF_16BPP, 0xFFFF}, {BMF_24BPP, 0xFFFFFF}, {BMF_32BPP, 0xFFFFFFFF}};
  const std::vector<ULONG> source = {0x00000000, 0xFFFFFFFF, 0x5A5A5A5A, 0x12345678, 0xA5A5A5A5};
  const std::vector<ULONG> destination = {0xFFFFFFFF, 0x0F0F0F0F, 0x33333333, 0x87654321, 0x00000000};
  const ULONG pattern = 0x3C3C3C3C;
  for (const auto& f : formats) {
    for (const bool topDown : {true, false}) {
      for (const Rop& rop : rops) {
        // Source and target run in opposite row directions, so a blit that ignored the direction
        // would read or write the wrong row.
        TestSurface src(f.format, 5, 2, topDown), dst(f.format, 5, 2, !topDown);
        SetRow(src.Get(), source, 1);
        SetRow(dst.Get(), destination, 1);
        gditest::OwnedBrush brush(standin::CreateSolidBrushObj(pattern & f.mask));
        RECTL area{0, 1, 5, 2};
        POINTL from{0, 1};
        ASSERT_TRUE(EngBitBlt(dst.Get(), src.Get(), nullptr, nullptr, nullptr, &area, &from, nullptr, brush.get(),
                              nullptr, rop.rop4));
        std::vector<ULONG> expected;
        for (size_t i = 0; i < source.size(); ++i) {
          // Masked again at the end because an inversion sets bits above the pixel's depth: at 4
          // bits, ~0xA is 0xFFFFFFF5 and has to compare as 5.
          expected.push_back(rop.expected(pattern, source[i] & f.mask, destination[i] & f.mask) & f.mask);
        }
        EXPECT_EQ(Row(dst.Get(), 1), expected) << "format " << f.format << " rop " << std::hex << rop.rop4;
        EXPECT_EQ(Row(dst.Get(), 0), std::vector<ULONG>(5, 0)) << "row above untouched";
      }
    }
  }
}

TEST(EngBltTest, Rop4TakesTheMaskAndOverlappingCopiesStayWhole) {
  TestSurface dst(BMF_8BPP, 4, 2), src(BMF_8BPP, 4, 2), mask(BMF_1BPP, 4, 2);
  dst.SetRows({"....", "...."}, {{'.', 0}});
  src.SetRows({"abcd", "abcd"}, {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 4}});
  mask.SetRows({"#..#", ".##."}, {{'#', 1}, {'.', 0}});
  RECTL all{0, 0, 4, 2};
  POINTL origin{0, 0};
  // Source where the mask is 1, the destination kept where it is 0.
  ASSERT_TRUE(
      EngBitBlt(dst.Get(), src.Get(), mask.Get(), nullptr, nullptr, &all, &origin, &origin, nullptr, nullptr, 0xAACC));
  // The first mask row is set in columns 0 and 3, so only a and d arrive there.
  EXPECT_EQ(dst.Rows({{0, '.'}, {1, 'a'}, {2, 'b'}, {3, 'c'}, {4, 'd'}}), (Rows{"a..d", ".bc."}));
  // A copy within one surface, moved right by one, reads the source before writing.
  RECTL moved{1, 0, 4, 1};
  // Columns 0 to 2 go to 1 to 3, giving aabc. Copying left to right without a snapshot would smear
  // the first pixel into aaaa.
  ASSERT_TRUE(EngCopyBits(src.Get(), src.Get(), nullptr, nullptr, &moved, &origin));
  EXPECT_EQ(src.Rows({{1, 'a'}, {2, 'b'}, {3, 'c'}, {4, 'd'}}), (Rows{"aabc", "abcd"}));
}

TEST(EngBltTest, CopyOntoA24BitSurfaceTranslatesEachPixelAndKeepsWhatTheSourceDoesNotReach) {
  // Blue in the low byte to red in the low byte, runs of alike pixels among them.
  HPALETTE bgr = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0), rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  XLATEOBJ* xlate = standin::CreateXlateObj(bgr, rgb);
  ASSERT_NE(xlate, nullptr);
  TestSurface src(BMF_24BPP, 4, 2), dst(BMF_24BPP, 6, 2);
  SetRow(src.Get(), {0x112233, 0x112233, 0x0000FF, 0x0000FF}, 1);
  SetRow(dst.Get(), std::vector<ULONG>(6, 0xABCDEF), 1);
  // The source's columns 1 to 3 land on 0 to 2; the target's columns 3 and 4 lie beyond the source.
  RECTL area{0, 1, 5, 2};
  POINTL from{1, 1};
  ASSERT_TRUE(
      EngBitBlt(dst.Get(), src.Get(), nullptr, nullptr, xlate, &area, &from, nullptr, nullptr, nullptr, 0xCCCC));
  // Target column 0 takes source column 1, 0x112233 with its outer bytes exchanged, and columns 1
  // and 2 take the two 0x0000FF pixels. Columns 3 and 4 would need source columns 4 and 5, which
  // do not exist, and column 5 is outside the area.
  EXPECT_EQ(Row(dst.Get(), 1), (std::vector<ULONG>{0x332211, 0xFF0000, 0xFF0000, 0xABCDEF, 0xABCDEF, 0xABCDEF}));
  EXPECT_EQ(Row(dst.Get(), 0), std::vector<ULONG>(6, 0)) << "row above untouched";
  standin::DeleteXlateObj(xlate);
  EngDeletePalette(bgr);
  EngDeletePalette(rgb);
}

TEST(EngBltTest, StretchesWithEachMode) {
  // Halving 255, 0, 0, 255 tells the modes apart: COLORONCOLOR keeps columns 1 and 3, BLACKONWHITE
  // combines each pair with AND, and WHITEONBLACK with OR. The destination with left = 4 and right
  // = 0 checks mirroring.
  const struct {
    std::vector<ULONG> source;
    RECTL dst;
    ULONG mode;
    std::vector<ULONG> expected;
  } cases[] = {
      {{255, 0, 0, 255}, {0, 0, 2, 1}, COLORONCOLOR, {0, 255}},
      {{255, 0, 0, 255}, {0, 0, 2, 1}, BLACKONWHITE, {0, 0}},
      {{255, 0, 0, 255}, {0, 0, 2, 1}, WHITEONBLACK, {255, 255}},
      {{10, 20, 30, 40}, {0, 0, 4, 1}, COLORONCOLOR, {10, 20, 30, 40}},
      {{10, 20, 30, 40}, {4, 0, 0, 1}, COLORONCOLOR, {40, 30, 20, 10}},
      {{10, 20, 0, 0}, {0, 0, 4, 1}, COLORONCOLOR, {10, 10, 20, 20}},
  };
  for (const auto& test : cases) {
    TestSurface src(BMF_8BPP, 4, 1), dst(BMF_8BPP, 4, 1);
    SetRow(src.Get(), test.source);
    RECTL dstRect = test.dst;
    // Just the last case matches this condition, four expected values and a zero in the third
    // source pixel, so it stretches two source columns to four. The others use the full width of
    // 4.
    RECTL srcRect{0, 0, test.expected.size() == 4 && test.source[2] == 0 ? 2 : 4, 1};
    ASSERT_TRUE(EngStretchBlt(dst.Get(), src.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, &dstRect, &srcRect,
                              nullptr, test.mode));
    std::vector<ULONG> got = Row(dst.Get());
    // Shrinking cases fill two of the four target pixels, so the rest is cut off before comparing.
    got.resize(test.expected.size());
    EXPECT_EQ(got, test.expected) << test.mode;
  }
  // HALFTONE averages the pixels a destination pixel covers.
  TestSurface src(BMF_32BPP, 4, 1), dst(BMF_32BPP, 2, 1);
  SetRow(src.Get(), {0xFFFFFF, 0x000000, 0x000000, 0x0000FF});
  RECTL dstRect{0, 0, 2, 1}, srcRect{0, 0, 4, 1};
  ASSERT_TRUE(EngStretchBlt(dst.Get(), src.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, &dstRect, &srcRect,
                            nullptr, HALFTONE));
  const std::vector<ULONG> averaged = Row(dst.Get());
  // White and black average to 127.5, so the tolerance of 1 accepts rounding either way.
  EXPECT_NEAR(static_cast<int>(averaged[0] & 0xFF), 0x80, 1);
  EXPECT_NEAR(static_cast<int>((averaged[0] >> 16) & 0xFF), 0x80, 1);
  EXPECT_NEAR(static_cast<int>(averaged[1] & 0xFF), 0x80, 1);
  EXPECT_EQ(averaged[1] >> 8, 0u);
  // A zero-sized destination is refused, not divided by.
  RECTL empty{0, 0, 0, 1};
  EXPECT_FALSE(EngStretchBlt(dst.Get(), src.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, &empty, &srcRect,
                             nullptr, COLORONCOLOR));
}

TEST(EngBltTest, TransparentAndAlphaBlits) {
  TestSurface src(BMF_8BPP, 4, 1), dst(BMF_8BPP, 4, 1);
  SetRow(src.Get(), {1, 2, 1, 3});
  SetRow(dst.Get(), {9, 9, 9, 9});
  RECTL rect{0, 0, 4, 1};
  ASSERT_TRUE(EngTransparentBlt(dst.Get(), src.Get(), nullptr, nullptr, &rect, &rect, 1, 0));
  // Value 1 is the transparent one, so the 9s under columns 0 and 2 remain.
  EXPECT_EQ(Row(dst.Get()), (std::vector<ULONG>{9, 2, 9, 3}));

  TestSurface from(BMF_32BPP, 2, 1), onto(BMF_32BPP, 2, 1);
  // The first pixel has a zero alpha byte, which must be ignored when only the constant alpha is
  // asked for. The second is white at half coverage with its colour already multiplied by its
  // alpha.
  SetRow(from.Get(), {0x00FFFFFF, 0x80808080});
  SetRow(onto.Get(), {0x000000, 0xFFFFFF});
  RECTL one{0, 0, 1, 1}, two{1, 0, 2, 1};
  BLENDOBJ half{{AC_SRC_OVER, 0, 128, 0}};
  ASSERT_TRUE(EngAlphaBlend(onto.Get(), from.Get(), nullptr, nullptr, &one, &one, &half));
  // Premultiplied white at half coverage over white stays white.
  BLENDOBJ perPixel{{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}};
  ASSERT_TRUE(EngAlphaBlend(onto.Get(), from.Get(), nullptr, nullptr, &two, &two, &perPixel));
  const std::vector<ULONG> blended = Row(onto.Get());
  // White at 128 of 255 over black gives 0x80 in each channel.
  EXPECT_EQ(blended[0] & 0xFFFFFF, 0x808080u);
  // The source adds 0x80 and the white below keeps 127 of 255, or 0x7F, which sum to 0xFF.
  EXPECT_EQ(blended[1] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(EngBltTest, PlgBltRotatesAQuarterTurn) {
  TestSurface src(BMF_8BPP, 2, 2), dst(BMF_8BPP, 4, 2);
  src.SetRows({"12", "34"}, {{'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}});
  // The corners are in sixteenths of a pixel, so 32 is pixel 2. The source's top edge runs down
  // the target and its left edge runs leftwards.
  POINTFIX corners[3] = {{32, 0}, {32, 32}, {0, 0}};  // upper left, upper right, lower left
  RECTL whole{0, 0, 2, 2};
  ASSERT_TRUE(EngPlgBlt(dst.Get(), src.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, corners, &whole, nullptr,
                        COLORONCOLOR));
  // The source's top row, 1 then 2, reads downwards in column 2, and its second row, 3 then 4, in
  // column 1. Columns 0 and 3 fall outside the parallelogram.
  EXPECT_EQ(dst.Rows({{0, '.'}, {1, '1'}, {2, '2'}, {3, '3'}, {4, '4'}}), (Rows{".31.", ".42."}));
}

TEST(EngBltTest, FillsGradientRectanglesAndTriangles) {
  TestSurface rect(BMF_32BPP, 4, 1);
  // Vertex colours have 16 bits per channel, so 0xFF00 is full red in the high byte.
  TRIVERTEX ends[2] = {{0, 0, 0, 0, 0, 0}, {4, 1, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT mesh{0, 1};
  ASSERT_TRUE(EngGradientFill(rect.Get(), nullptr, nullptr, ends, 2, &mesh, 1, nullptr, nullptr, GRADIENT_FILL_RECT_H));
  // Red rises by 0x3FC0 a pixel and the high byte is kept: 0x3F, 0x7F, 0xBF. The end colour
  // belongs to x = 4, just past the last pixel.
  EXPECT_EQ(Row(rect.Get()), (std::vector<ULONG>{0x000000, 0x3F0000, 0x7F0000, 0xBF0000}));

  TestSurface triangle(BMF_8BPP, 4, 4);
  // With the same white at all three corners the colour is constant, so this part checks only
  // which pixels are covered.
  TRIVERTEX corners[3] = {
      {0, 0, 0xFF00, 0xFF00, 0xFF00, 0}, {4, 0, 0xFF00, 0xFF00, 0xFF00, 0}, {0, 4, 0xFF00, 0xFF00, 0xFF00, 0}};
  GRADIENT_TRIANGLE tri{0, 1, 2};
  ASSERT_TRUE(
      EngGradientFill(triangle.Get(), nullptr, nullptr, corners, 3, &tri, 1, nullptr, nullptr, GRADIENT_FILL_TRIANGLE));
  // The slanted edge joins (4, 0) and (0, 4), so row y has 4 - y pixels.
  EXPECT_EQ(triangle.Rows({{0, '.'}, {255, '#'}}), (Rows{"####", "###.", "##..", "#..."}));
  // Mode 3 is none of the fill modes, which run from 0 to 2, and has to be refused.
  EXPECT_FALSE(EngGradientFill(triangle.Get(), nullptr, nullptr, corners, 3, &tri, 1, nullptr, nullptr, 3));
}

}  // namespace
