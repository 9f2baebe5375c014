/*
 * Checks the glyph scaler from its weight tables up to whole pictures. Each picture test builds a
 * Glyph, whose plain bitmap is already positioned, puts a scaler over it, positions that with
 * SetSourceRect and reads it through Picture as lines of text. The expected results can be worked
 * out by hand: solid areas, a lone pixel, a staircase and plain replication.
 */
#include "commonrenderextn/bitmap/CDrvTextScalingBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapTestSupport.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"

namespace {

// Rows of a 1-bit glyph as '#' and '.'.
std::vector<std::string> Picture(CDrvBitmap& bitmap) {
  std::vector<std::string> picture;
  for (const auto& row : bitmaptest::ReadAll(bitmap, 1, bitmap.OutputWidth())) {
    std::string line;
    for (DWORD v : row[0]) line += v ? '#' : '.';
    picture.push_back(line);
  }
  return picture;
}

// Keeps a glyph's bytes and the bitmap over them together. The order of the fields matters:
// members are initialised as declared, so bits owns the bytes before bitmap is given bits.data().
struct Glyph {
  std::vector<BYTE> bits;
  LONG width, height;
  CDrvPlainBitmap bitmap;
  Glyph(std::vector<BYTE> rows, LONG w, LONG h)
      : bits(std::move(rows)), width(w), height(h), bitmap(SIZEL{w, h}, 1, 1, (w + 7) / 8, bits.data()) {
    _TRasterParameters parameters;
    bitmap.SetRasterParameters(&parameters);
    EXPECT_TRUE(bitmap.SetSourceRect(nullptr));
  }
};

TEST(CDrvTextScalingBitmap, WeightTablesKeepBackgroundAndInk) {
  for (LONG f = 2; f <= 4; ++f)
    for (LONG r = 0; r < f; ++r)
      for (LONG a = 0; a < f; ++a) {
        // A window of background alone must sum to 2^31, which is 0.5 in units of 2^-32 and above
        // the threshold of 0.28; a window of solid ink must sum to 0. The tolerance of 8 leaves
        // room for rounding in the five table entries.
        DWORD background = 0, ink = 0;
        for (LONG t = 0; t < 5; ++t) {
          background += CDrvTextScalingBitmap::Weight(f, r, a, t, 0);
          ink += CDrvTextScalingBitmap::Weight(f, r, a, t, 31);
        }
        EXPECT_NEAR(static_cast<double>(background), 2147483648.0, 8.0);
        EXPECT_EQ(ink, 0u);
      }
}

TEST(CDrvTextScalingBitmap, FactorOutsideTwoToFourProducesNothing) {
  Glyph glyph({0xFF}, 8, 1);
  CDrvTextScalingBitmap scaled(&glyph.bitmap, 5, CDrvTextScalingBitmap::kSmoothing);
  EXPECT_FALSE(scaled.SetSourceRect(nullptr));
  EXPECT_EQ(scaled.GetNextRow(), nullptr);
}

TEST(CDrvTextScalingBitmap, SmoothingKeepsSolidInkAndBackgroundAndGivesFactorTimesTheRows) {
  for (LONG f = 2; f <= 4; ++f)
    for (LONG h : {1, 2, 9}) {
      std::vector<BYTE> rows(static_cast<size_t>(2 * h), 0);
      for (LONG y = 0; y < h; ++y) rows[static_cast<size_t>(2 * y)] = 0xFF;  // left 8 columns ink
      Glyph glyph(rows, 16, h);
      CDrvTextScalingBitmap scaled(&glyph.bitmap, f, CDrvTextScalingBitmap::kSmoothing);
      ASSERT_TRUE(scaled.SetSourceRect(nullptr));
      const auto picture = Picture(scaled);
      ASSERT_EQ(static_cast<LONG>(picture.size()), f * h) << f << " " << h;
      for (const std::string& line : picture) {
        ASSERT_EQ(static_cast<LONG>(line.size()), 16 * f);
        // From source column 10 on, the window starts at column 8 or later and so sees no ink.
        EXPECT_EQ(line.substr(static_cast<size_t>(10 * f)), std::string(static_cast<size_t>(6 * f), '.'));
        // Source columns 2 to 5 see columns 0 to 7 alone, which are all ink. Near the edge at
        // column 8 the result is left open.
        if (h == 9) {
          EXPECT_EQ(line.substr(static_cast<size_t>(2 * f), static_cast<size_t>(4 * f)),
                    std::string(static_cast<size_t>(4 * f), '#'));
        }
      }
    }
}

TEST(CDrvTextScalingBitmap, SmoothingTurnsAStairIntoASlope) {
  // A thick diagonal: the tripled glyph's steps are filled in at their inner corners, and a
  // single pixel stays.
  Glyph glyph({0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07}, 8, 6);
  CDrvTextScalingBitmap scaled(&glyph.bitmap, 3, CDrvTextScalingBitmap::kSmoothing);
  ASSERT_TRUE(scaled.SetSourceRect(nullptr));
  const auto smooth = Picture(scaled);
  Glyph again({0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07}, 8, 6);
  CDrvTextScalingBitmap replicated(&again.bitmap, 3, 0);
  ASSERT_TRUE(replicated.SetSourceRect(nullptr));
  const auto plain = Picture(replicated);
  ASSERT_EQ(smooth.size(), plain.size());
  // Each step's outer corner is cut and its inner corner filled: the edges slope.
  EXPECT_EQ(plain[2].substr(0, 12), "#########...");
  // Row 2 is the last one of source row 0 and row 3 the first one of source row 1. Row 2 loses
  // column 0 and gains column 9, while row 3 gains column 2.
  EXPECT_EQ(smooth[2].substr(0, 12), ".#########..");
  EXPECT_EQ(plain[3].substr(0, 12), "...#########");
  EXPECT_EQ(smooth[3].substr(0, 12), "..##########");
  Glyph dot({0x00, 0x10, 0x00}, 8, 3);
  CDrvTextScalingBitmap doubled(&dot.bitmap, 2, CDrvTextScalingBitmap::kSmoothing);
  ASSERT_TRUE(doubled.SetSourceRect(nullptr));
  EXPECT_EQ(Picture(doubled), (std::vector<std::string>{"................", "................", "......##........",
                                                        "......##........", "................", "................"}));
}

TEST(CDrvTextScalingBitmap, OtherModesReplicatePixels) {
  Glyph glyph({0xA0, 0x40}, 3, 2);  // #.#  /  .#.
  CDrvTextScalingBitmap scaled(&glyph.bitmap, 2, 0);
  ASSERT_TRUE(scaled.SetSourceRect(nullptr));
  EXPECT_EQ(Picture(scaled), (std::vector<std::string>{"##..##", "##..##", "..##..", "..##.."}));
}

}  // namespace
