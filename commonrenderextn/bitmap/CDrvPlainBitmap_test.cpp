/*
 * Reads small generated bitmaps through CDrvPlainBitmap and compares what comes out with the
 * source pixels. A parameterised suite crosses pixel formats, orientations, rectangles and row
 * orders and runs each combination twice, once with the bits in place and once with rows supplied
 * by a callback; both runs end in the same comparison. Single tests then pin down byte packing,
 * band sizes, pointers into the bits, refusals, and the helpers that copy rows or walk them one by
 * one. Tests that read pixels set the raster parameters first, then select a rectangle, then fetch
 * rows.
 */
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BitmapTestSupport.h"
#include "EngineTestSupport.h"

namespace {

using bitmaptest::PixelOf;
using bitmaptest::ReadAll;
using bitmaptest::TestBits;

// The rectangle may reach outside the bitmap. mirror and flip are 0 or 1, rotation is 0 or 90.
// name is a borrowed pointer, so its text must outlive the case.
struct ReadCase {
  const char* name;
  LONG bpp;
  LONG planes;
  bool bottomUp;
  RECTL rect;
  DWORD mirror;
  DWORD flip;
  DWORD rotation;
};

class BitmapRead : public ::testing::TestWithParam<ReadCase> {};

// The read's rectangle within the bitmap.
RECTL WithinBitmap(const RECTL& rect, const TestBits& source) {
  // The rectangle {-4, 40, 50, 60} on a 37 x 45 bitmap becomes {0, 40, 37, 45}. The explicit LONG
  // is needed because the literal 0 is an int and std::max wants one type.
  return RECTL{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min(rect.right, source.width),
               std::min(rect.bottom, source.height)};
}

// Every handed-out pixel is the source pixel the parameters put there.
void ExpectSourcePixels(CDrvPlainBitmap& bitmap, const ReadCase& c, const TestBits& source) {
  const RECTL r = WithinBitmap(c.rect, source);
  // A quarter turn hands out columns as rows, so the extents swap: a rectangle 27 wide and 39 high
  // gives 27 rows of 39 pixels.
  const bool rotated = c.rotation == 90;
  const LONG width = rotated ? r.bottom - r.top : r.right - r.left;
  const LONG height = rotated ? r.right - r.left : r.bottom - r.top;
  EXPECT_EQ(bitmap.OutputWidth(), width);
  // Has to be checked before ReadAll, which uses up the rows.
  EXPECT_EQ(bitmap.GetRowsRemaining(), height);
  const auto rows = ReadAll(bitmap, c.bpp, width);
  // A fatal check leaves this function, so the loops below can't index past the rows that came
  // out.
  ASSERT_EQ(static_cast<LONG>(rows.size()), height);
  for (LONG k = 0; k < height; ++k) {
    ASSERT_EQ(static_cast<LONG>(rows[k].size()), c.planes);
    for (LONG p = 0; p < c.planes; ++p)
      for (LONG i = 0; i < width; ++i) {
        const POINTL at = bitmaptest::SourcePosition(r, c.mirror, c.flip, rotated, k, i);
        ASSERT_EQ(rows[k][p][i], source.Pixel(at.x, at.y, p)) << "row " << k << " pixel " << i << " plane " << p;
      }
  }
  EXPECT_EQ(bitmap.GetNextRow(), nullptr);
}

TEST_P(BitmapRead, HandsOutTheSourcePixelsInPlace) {
  const ReadCase& c = GetParam();
  // 37 and 45 are multiples of neither 8 nor 16, so at 1 bit per pixel a row ends inside a byte,
  // and bands of 16 rows end with a short one.
  TestBits source(37, 45, c.bpp, c.planes, c.bottomUp);
  CDrvPlainBitmap bitmap(SIZEL{source.width, source.height}, c.bpp, c.planes, source.stride, source.bits.data());
  _TRasterParameters parameters{c.mirror, c.flip, c.rotation, nullptr};
  bitmap.SetRasterParameters(&parameters);
  ASSERT_TRUE(bitmap.SetSourceRect(&c.rect));
  ExpectSourcePixels(bitmap, c, source);
}

// Rows drawn on demand, their bits blank until asked for: the same pixels. A read from the top
// down in one plane asks for strips of 16 rows as it reaches them, each in memory of its own; a
// turned, flipped or planar read asks for the whole bitmap, in its own bits, before its first row.
TEST_P(BitmapRead, HandsOutTheSamePixelsDrawnOnDemand) {
  const ReadCase& c = GetParam();
  const TestBits source(37, 45, c.bpp, c.planes, c.bottomUp);
  TestBits blank = source;
  // A row read before it was asked for would show these zeros instead of the source pixels.
  std::fill(blank.bits.begin(), blank.bits.end(), BYTE{0});
  const size_t magnitude = static_cast<size_t>(std::abs(source.stride));
  CDrvPlainBitmap bitmap(SIZEL{blank.width, blank.height}, c.bpp, c.planes, blank.stride, blank.bits.data());
  std::vector<std::pair<LONG, LONG>> asks;
  std::vector<BYTE> strip;
  bitmap.DrawRowsOnDemand(
      [&](LONG top, LONG bottom) -> BYTE* {
        asks.emplace_back(top, bottom);
        // A strip is at most kBandRows high, so a taller request is the one for all 45 rows. Equal
        // sizes let the assignment refill the storage the bitmap already points into. The address
        // returned is that of the top row, which lies last in memory when the stride is negative,
        // 44 strides in.
        if (bottom - top > CDrvPlainBitmap::kBandRows) {
          blank.bits = source.bits;
          return blank.bits.data() + (source.stride < 0 ? magnitude * static_cast<size_t>(source.height - 1) : 0);
        }
        // The strip begins with row top, not with row 0 of the bitmap. The vector is reused, so
        // each request overwrites the strip before it, and a band must be finished with before the
        // next one is asked for.
        strip.assign(source.bits.begin() + static_cast<ptrdiff_t>(magnitude * static_cast<size_t>(top)),
                     source.bits.begin() + static_cast<ptrdiff_t>(magnitude * static_cast<size_t>(bottom)));
        return strip.data();
      },
      CDrvPlainBitmap::kBandRows);
  _TRasterParameters parameters{c.mirror, c.flip, c.rotation, nullptr};
  bitmap.SetRasterParameters(&parameters);
  ASSERT_TRUE(bitmap.SetSourceRect(&c.rect));
  ExpectSourcePixels(bitmap, c, source);
  std::vector<std::pair<LONG, LONG>> expected{{0, source.height}};
  // Mirroring is not in the condition: it reorders pixels within a row and still allows strips.
  // Strips start at the rectangle's top, not at multiples of 16, so rows 5 to 44 are asked for as
  // {5, 21}, {21, 37}, {37, 44}.
  if (!c.flip && c.rotation != 90 && c.planes == 1 && !c.bottomUp) {
    const RECTL r = WithinBitmap(c.rect, source);
    expected.clear();
    for (LONG top = r.top; top < r.bottom; top += CDrvPlainBitmap::kBandRows)
      expected.emplace_back(top, std::min(top + CDrvPlainBitmap::kBandRows, r.bottom));
  }
  EXPECT_EQ(asks, expected);
  EXPECT_FALSE(bitmap.RowsMissing());
}

// Crosses 9 formats, 8 orientations, 3 rectangles and 2 row orders into 432 cases.
std::vector<ReadCase> ReadCases() {
  struct Format {
    const char* name;
    LONG bpp, planes;
  };
  const Format formats[] = {{"1bpp", 1, 1},   {"2bpp", 2, 1},   {"4bpp", 4, 1},    {"8bpp", 8, 1},   {"16bpp", 16, 1},
                            {"24bpp", 24, 1}, {"32bpp", 32, 1}, {"3planes", 1, 3}, {"4planes", 1, 4}};
  struct Way {
    const char* name;
    DWORD mirror, flip, rotation;
  };
  const Way ways[] = {{"plain", 0, 0, 0},          {"mirrored", 1, 0, 0},   {"flipped", 0, 1, 0},
                      {"both", 1, 1, 0},           {"turned", 0, 0, 90},    {"turnedmirrored", 1, 0, 90},
                      {"turnedflipped", 0, 1, 90}, {"turnedboth", 1, 1, 90}};
  // The clipped rectangle starts at x = 3, inside a byte for formats below 8 bits. The overhanging
  // one passes the left, right and bottom edges.
  const struct {
    const char* name;
    RECTL rect;
  } rects[] = {{"whole", {0, 0, 37, 45}}, {"clipped", {3, 5, 30, 44}}, {"overhanging", {-4, 40, 50, 60}}};
  // The cases keep raw pointers into these strings, so the strings have to live as long as the
  // test program.
  static std::vector<std::string> names;
  std::vector<ReadCase> cases;
  // Without the reserve a growing vector would move its strings and leave earlier name pointers
  // dangling. The 2 stands for the two row orders, and the space is enough for one call.
  names.reserve(2 * std::size(formats) * std::size(ways) * std::size(rects));
  for (const Format& f : formats)
    for (const Way& w : ways)
      for (const auto& r : rects)
        for (bool bottomUp : {false, true}) {
          // Gives names such as 1bpp_clipped-free "1bpp_plain_whole_bottomup", unique per case and
          // made of letters, digits and underscores, which GoogleTest accepts in a parameter name.
          names.push_back(std::string(f.name) + "_" + w.name + "_" + r.name + (bottomUp ? "_bottomup" : ""));
          cases.push_back({names.back().c_str(), f.bpp, f.planes, bottomUp, r.rect, w.mirror, w.flip, w.rotation});
        }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(CDrvPlainBitmap, BitmapRead, ::testing::ValuesIn(ReadCases()), enginetest::CaseName());

// Thirteen pixels are read from bit 3 on, so the bits have to be shifted left by three: 1 1010 110
// fills the first output byte.
TEST(CDrvPlainBitmap, OneBitRowReadFromXThreeStartsOnTheByte) {
  BYTE bits[4] = {0x1A, 0xC0, 0, 0};  // 0001 1010 1100 ...
  CDrvPlainBitmap bitmap(SIZEL{16, 1}, 1, 1, 4, bits);
  _TRasterParameters parameters;
  bitmap.SetRasterParameters(&parameters);
  const RECTL rect{3, 0, 16, 1};
  ASSERT_TRUE(bitmap.SetSourceRect(&rect));
  _TRasterRows* band = bitmap.GetNextRow();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->apbPlanes[0][0], 0xD6);  // 1101 0110
  // Five of the thirteen pixels land in the second byte; the mask leaves out the three bits behind
  // them.
  EXPECT_EQ(band->apbPlanes[0][1] & 0xF8, 0x00);
}

struct MirrorCase {
  LONG bpp;
  BYTE in;
  BYTE out;
};

// Each bitmap is exactly one byte wide. At 2 bits, 0x1B holds pixels 0, 1, 2, 3 and comes out as
// 3, 2, 1, 0, which is 0xE4; at 4 bits the two halves swap.
TEST(CDrvPlainBitmap, MirroredBytesReverseTheirPixels) {
  for (const MirrorCase& c : {MirrorCase{1, 0x01, 0x80}, MirrorCase{2, 0x1B, 0xE4}, MirrorCase{4, 0x12, 0x21}}) {
    BYTE bits[4] = {c.in, 0, 0, 0};
    CDrvPlainBitmap bitmap(SIZEL{8 / c.bpp, 1}, c.bpp, 1, 4, bits);
    _TRasterParameters parameters{1, 0, 0, nullptr};
    bitmap.SetRasterParameters(&parameters);
    ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
    EXPECT_EQ(bitmap.GetNextRow()->apbPlanes[0][0], c.out) << c.bpp;
  }
}

// With nothing to convert or reorder, no copy is made: the band starts two strides and eight
// one-byte pixels into the caller's memory and covers rows 2 to 40 at once.
TEST(CDrvPlainBitmap, UntouchedRowsPointIntoTheBits) {
  TestBits source(64, 40, 8, 1, false);
  CDrvPlainBitmap bitmap(SIZEL{64, 40}, 8, 1, source.stride, source.bits.data());
  _TRasterParameters parameters;
  bitmap.SetRasterParameters(&parameters);
  const RECTL rect{8, 2, 60, 40};
  ASSERT_TRUE(bitmap.SetSourceRect(&rect));
  _TRasterRows* band = bitmap.GetNextRow();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->lCount, 38);  // one band for all rows
  EXPECT_EQ(band->apbPlanes[0], source.bits.data() + 2 * source.stride + 8);
  EXPECT_EQ(bitmap.GetNextRow(), nullptr);
}

// The constructor takes the lowest address even for a negative stride. The top row of five is
// therefore found 4 * 16 bytes in, and the band walks down in memory from there.
TEST(CDrvPlainBitmap, NegativeStrideHandsOutTheLastRowInMemoryFirst) {
  TestBits source(16, 5, 8, 1, true);
  CDrvPlainBitmap bitmap(SIZEL{16, 5}, 8, 1, source.stride, source.bits.data());
  _TRasterParameters parameters;
  bitmap.SetRasterParameters(&parameters);
  ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
  _TRasterRows* band = bitmap.GetNextRow();
  EXPECT_EQ(band->apbPlanes[0], source.bits.data() + 4 * 16);
  EXPECT_EQ(band->lStride, -16);
}

TEST(CDrvPlainBitmap, WorkBandsHoldSixteenRowsOrThirtyTwoColumns) {
  TestBits source(100, 50, 8, 1, false);
  for (DWORD rotation : {0u, 90u}) {
    CDrvPlainBitmap bitmap(SIZEL{100, 50}, 8, 1, source.stride, source.bits.data());
    // Mirroring changes the pixel order, so the rows can't be handed out in place and pass through
    // work memory in bands.
    _TRasterParameters parameters{1, 0, rotation, nullptr};
    bitmap.SetRasterParameters(&parameters);
    ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
    std::vector<LONG> counts;
    while (_TRasterRows* band = bitmap.GetNextRow()) counts.push_back(band->lCount);
    // Turned, the 100 columns become rows: 32 + 32 + 32 + 4. Upright, the 50 rows split into 16 +
    // 16 + 16 + 2.
    EXPECT_EQ(counts, rotation ? (std::vector<LONG>{32, 32, 32, 4}) : (std::vector<LONG>{16, 16, 16, 2}));
  }
}

TEST(CDrvPlainBitmap, EmptyIntersectionReadsNothing) {
  TestBits source(10, 10, 8, 1, false);
  CDrvPlainBitmap bitmap(SIZEL{10, 10}, 8, 1, source.stride, source.bits.data());
  // Right and bottom edges are exclusive, so a rectangle starting at x = 10 only touches a bitmap
  // 10 wide.
  const RECTL rect{10, 0, 20, 10};
  EXPECT_FALSE(bitmap.SetSourceRect(&rect));
  EXPECT_EQ(bitmap.GetNextRow(), nullptr);
}

TEST(CDrvPlainBitmap, MissingBitsReadNothing) {
  CDrvPlainBitmap bitmap(SIZEL{10, 10}, 8, 1, 12, nullptr);
  EXPECT_FALSE(bitmap.SetSourceRect(nullptr));
  EXPECT_EQ(bitmap.GetNextRow(), nullptr);
}

// Ten pixels of 4 bits make 5 bytes. The copy uses a stride of 8, leaving 3 filler bytes per row
// that must keep their 0xEE.
TEST(CDrvBitmap, RowBytesAndCopyAllRows) {
  TestBits source(10, 4, 4, 1, false);
  CDrvPlainBitmap bitmap(SIZEL{10, 4}, 4, 1, source.stride, source.bits.data());
  _TRasterParameters parameters;
  bitmap.SetRasterParameters(&parameters);
  ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
  EXPECT_EQ(bitmap.RowBytes(nullptr), 5);
  std::vector<BYTE> copy(4 * 8, 0xEE);
  EXPECT_EQ(bitmap.CopyAllRows(copy.data(), 5, 8), 4);
  for (LONG y = 0; y < 4; ++y)
    for (LONG x = 0; x < 10; ++x) EXPECT_EQ(PixelOf(copy.data() + 8 * y, x, 4), source.Pixel(x, y, 0));
  EXPECT_EQ(copy[5], 0xEE);  // the stride's gap is left alone
  // Selecting again makes the rows available once more, so the 0 below comes from the stride of 4
  // and not from a bitmap already read to its end.
  ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
  EXPECT_EQ(bitmap.CopyAllRows(copy.data(), 5, 4), 0);  // stride below the row bytes
}

TEST(_TRowReader, WalksEveryRowAcrossBands) {
  TestBits source(20, 40, 8, 1, false);
  CDrvPlainBitmap bitmap(SIZEL{20, 40}, 8, 1, source.stride, source.bits.data());
  _TRasterParameters parameters{1, 0, 0, nullptr};  // mirrored: bands of 16
  bitmap.SetRasterParameters(&parameters);
  ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
  _TRowReader reader;
  StartRowReader(&reader, &bitmap);
  EXPECT_EQ(reader.lWidth, 20);
  EXPECT_EQ(reader.lHeight, 40);
  LONG rows = 0;
  // The reader holds the first row as soon as it is started, and NextRow gives the following ones
  // until null. Forty rows cross bands of 16, 16 and 8; mirrored, the first pixel out is source
  // column 19.
  for (const _TRasterRows* row = &reader.row; row; row = reader.NextRow(), ++rows)
    EXPECT_EQ(row->apbPlanes[0][0], source.Pixel(19, rows, 0)) << rows;
  EXPECT_EQ(rows, 40);
}

}  // namespace
