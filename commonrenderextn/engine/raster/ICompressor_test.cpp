// The byte streams of both seed-row compressors, case by case.
#include "engine/raster/ICompressor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/raster/CBertCompressor.h"
#include "engine/raster/CTaosCompressor.h"

#include "EngineTestSupport.h"
namespace {

using Bytes = std::vector<BYTE>;
using Row = std::vector<DWORD>;

// Method 10 works on words whose lowest bit, in the blue byte, is clear. It sends a new colour as
// the word shifted right by one, in three bytes: 0x102030 goes out as 08 10 18.
constexpr DWORD kW10 = 0xFFFFFE;   // method-10 white
constexpr DWORD kW = 0xFFFFFF;     // method-12 BGRX white
constexpr DWORD kWx = 0xFFFFFF00;  // method-12 XRGB white

// Red goes in the second-lowest byte and the X byte stays 0: Xrgb(0x10, 0x20, 0x30) is 0x30201000,
// which lies in memory as 00 10 20 30.
DWORD Xrgb(BYTE r, BYTE g, BYTE b) { return DWORD{r} << 8 | DWORD{g} << 16 | DWORD{b} << 24; }

// One compressor codes all rows of a case in turn, so a later row meets the state the earlier ones
// left. expected[r] belongs to rows[r]; an empty entry means the row yields no bytes. Every row
// needs the length of the first, which sets the width.
struct CompressorCase {
  const char* name;
  DWORD method;
  const _TPixelLayout* layout;
  Row seed;  // given seed row; empty = the compressor's own, filled with 0xFF
  std::vector<Row> rows;
  std::vector<Bytes> expected;
};

// Any method but 10 gets the method-12 encoder, so a table entry with another number would be
// tested as method 12.
std::unique_ptr<ICompressor> MakeCompressor(DWORD method) {
  if (method == 10) return std::make_unique<CBertCompressor>();
  return std::make_unique<CTaosCompressor>();
}

// Row of n distinct BGRX colours, none white, none equal to its neighbour.
Row Distinct(DWORD n, DWORD first = 1) {
  Row row;
  for (DWORD i = 0; i < n; ++i) row.push_back(first + i);
  return row;
}

// The method-12 stream of Distinct(263) against a white seed. The command's length field is full
// at 8 pixels, so count bytes follow, and a count byte of 255 calls for another one: 8 + 255 + 0 =
// 263.
Bytes LongLiteral263() {
  Bytes out{0x07};
  for (DWORD i = 1; i <= 263; ++i) {
    out.insert(out.end(), {0x00, static_cast<BYTE>(i >> 8), static_cast<BYTE>(i)});
    // The first count byte sits right after the 8th pixel, not beside the command; the closing
    // 0x00 likewise follows the last pixel it covers.
    if (i == 8) out.push_back(0xFF);
  }
  out.push_back(0x00);
  return out;
}

Row WhiteRow(DWORD n, DWORD white) { return Row(n, white); }

// The method-12 stream of a white row against a white seed: everything is skipped except the last
// pixel, which is sent even though it equals the seed. Command 0x18 has a full offset field of 3,
// to which the extension bytes add: 0xFE gives 257, and 0xFF, 0x2D gives 3 + 255 + 45 = 303.
Bytes WhiteRow12(BYTE extension1, int extension2 = -1) {
  Bytes out{0x18, extension1};
  // -1 stands for no second byte, because 0x00 is a real one: an extension of 0xFF must be
  // followed by another byte even when nothing is left to add.
  if (extension2 >= 0) out.push_back(static_cast<BYTE>(extension2));
  out.insert(out.end(), {0xFF, 0xFF, 0xFF});
  return out;
}

// A command byte holds, from the top: one bit for a run, two for the first pixel's source (0 new,
// 1 west, 2 north-east, 3 cache), two for the offset and three for the length, less 2 for a run
// and less 1 for a literal. So 0x91 skips two pixels, then runs three of a new colour. Method 10
// can also send a pixel as a 16-bit difference from the seed: top bit set, then five bits each for
// red, green and half of blue. Against 0x102030, 0x132034 gives 3, 0, 2, hence 8C 02.
const CompressorCase kCompressorCases[] = {
    {"m10 run and literal taking the last pixel",
     10,
     &PixelLayoutBGRX,
     {},
     {{kW10, kW10, 0x102030, 0x102030, 0x102030, 0x112232, 0x804020, kW10}},
     {{0x91, 0x08, 0x10, 0x18, 0x02, 0x08, 0x91, 0x19, 0x40, 0x20, 0x10, 0x80, 0x00}}},
    {"m10 final equal pair is not a run",
     10,
     &PixelLayoutBGRX,
     {},
     {{kW10, kW10, 0x102030, 0x102030, 0x102030, 0x112232, 0x804020, 0x804020}},
     {{0x91, 0x08, 0x10, 0x18, 0x02, 0x08, 0x91, 0x19, 0x40, 0x20, 0x10, 0x40, 0x20, 0x10}}},
    {"m10 differences and a silent seed tail",
     10,
     &PixelLayoutBGRX,
     Row(6, 0x102030),
     {{0x102030, 0x132034, 0x0F1E2E, 0x0F1E2E, 0x0F1E2E, 0x102030}},
     {{0x08, 0x8C, 0x02, 0x81, 0xFF, 0xDF}}},
    {"m10 white row is empty", 10, &PixelLayoutBGRX, {}, {WhiteRow(8, kW10)}, {{}}},
    {"m10 one pixel equal is empty", 10, &PixelLayoutBGRX, {}, {{kW10}}, {{}}},
    // Row 2's first new colour is row 1's cached colour, yet it is sent as new data.
    {"m10 cache restarts at white on every row",
     10,
     &PixelLayoutBGRX,
     {},
     {{0x102030, 0x405060, kW10, kW10}, {0x102030, 0x405060, 0x102030, kW10}},
     {{0x01, 0x08, 0x10, 0x18, 0x20, 0x28, 0x30}, {0x11, 0x08, 0x10, 0x18, 0x80, 0x00}}},
    {"m10 one pixel differing", 10, &PixelLayoutBGRX, {}, {{0x102030}}, {{0x00, 0x08, 0x10, 0x18}}},
    {"m10 dB 30 is a difference", 10, &PixelLayoutBGRX, {0x404040}, {{0x40405E}}, {{0x00, 0x80, 0x0F}}},
    {"m10 dB 32 is a value", 10, &PixelLayoutBGRX, {0x404040}, {{0x404060}}, {{0x00, 0x20, 0x20, 0x30}}},
    {"m10 dR 16 is a value", 10, &PixelLayoutBGRX, {0x404040}, {{0x504040}}, {{0x00, 0x28, 0x20, 0x20}}},
    {"m10 dR -16 is a difference", 10, &PixelLayoutBGRX, {0x404040}, {{0x304040}}, {{0x00, 0xC0, 0x00}}},
    {"m10 cached white in the first row",
     10,
     &PixelLayoutBGRX,
     Row(3, 0),
     {{kW10, 0x102030, 0}},
     {{0x62, 0x08, 0x10, 0x18, 0x80, 0x00}}},
    {"m12 XRGB run and literal",
     12,
     &PixelLayoutXRGB,
     {},
     {{kWx, kWx, Xrgb(0x10, 0x20, 0x30), Xrgb(0x10, 0x20, 0x30), Xrgb(0x10, 0x20, 0x30), Xrgb(0x11, 0x22, 0x33),
       Xrgb(0x80, 0x40, 0x20), kWx},
      WhiteRow(8, kWx)},
     {{0x91, 0x10, 0x20, 0x30, 0x02, 0x11, 0x22, 0x33, 0x80, 0x40, 0x20, 0xFF, 0xFF, 0xFF},
      // Against the previous row as seed: offset 2, then white from the cache to the row end.
      {0xF4}}},
    {"m12 white row", 12, &PixelLayoutXRGB, {}, {WhiteRow(8, kWx)}, {{0x18, 0x04, 0xFF, 0xFF, 0xFF}}},
    {"m12 one pixel differing", 12, &PixelLayoutBGRX, {}, {{0x102030}}, {{0x00, 0x10, 0x20, 0x30}}},
    {"m12 one pixel equal", 12, &PixelLayoutBGRX, {}, {{kW}}, {{0x00, 0xFF, 0xFF, 0xFF}}},
    {"m12 offset 3", 12, &PixelLayoutBGRX, {}, {WhiteRow(4, kW)}, {WhiteRow12(0x00)}},
    {"m12 offset 257", 12, &PixelLayoutBGRX, {}, {WhiteRow(258, kW)}, {WhiteRow12(0xFE)}},
    {"m12 offset 258", 12, &PixelLayoutBGRX, {}, {WhiteRow(259, kW)}, {WhiteRow12(0xFF, 0x00)}},
    {"m12 offset 303", 12, &PixelLayoutBGRX, {}, {WhiteRow(304, kW)}, {WhiteRow12(0xFF, 0x2D)}},
    {"m12 run of 9",
     12,
     &PixelLayoutBGRX,
     {},
     {{0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, kW}},
     {{0x87, 0x10, 0x20, 0x30, 0x00, 0x00, 0xFF, 0xFF, 0xFF}}},
    {"m12 run of 8",
     12,
     &PixelLayoutBGRX,
     {},
     {{0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, kW}},
     {{0x86, 0x10, 0x20, 0x30, 0x00, 0xFF, 0xFF, 0xFF}}},
    {"m12 run taking the last pixel",
     12,
     &PixelLayoutBGRX,
     {},
     {{kW, 0x102030, 0x102030, 0x102030}},
     {{0x89, 0x10, 0x20, 0x30}}},
    {"m12 literal of 8", 12, &PixelLayoutBGRX, {}, {Distinct(8)}, {{0x07, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4,
                                                                    0,    0, 5, 0, 0, 6, 0, 0, 7, 0, 0, 8, 0x00}}},
    {"m12 literal of 263", 12, &PixelLayoutBGRX, {}, {Distinct(263)}, {LongLiteral263()}},
    {"m12 literal from the cache keeps its count byte after the 8th pixel",
     12,
     &PixelLayoutBGRX,
     {},
     {{kW, kW, kW, kW, kW, kW, kW, kW, kW, 0x000001}, Distinct(10)},
     {{0x18, 0x06, 0x00, 0x00, 0x01},
      {0x67, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0, 7, 0, 0, 8, 0x02, 0, 0, 9, 0, 0, 10}}},
    {"m12 west source",
     12,
     &PixelLayoutBGRX,
     {0x102030, kW, kW},
     {{0x102030, 0x102030, 0x405060}},
     {{0x29, 0x40, 0x50, 0x60}}},
    {"m12 north-east source",
     12,
     &PixelLayoutBGRX,
     {kW, 0x102030, kW},
     {{0x102030, 0x405060, kW}},
     {{0x42, 0x40, 0x50, 0x60, 0xFF, 0xFF, 0xFF}}},
    // The source tests run in the order cache, north-east, west.
    {"m12 cache before north-east",
     12,
     &PixelLayoutBGRX,
     {0x102030, kW, kW},
     {{kW, 0x102030, kW}},
     {{0x62, 0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF}}},
    {"m12 north-east before west",
     12,
     &PixelLayoutBGRX,
     {0x102030, kW, 0x102030, kW},
     {{0x102030, 0x102030, 0x405060, kW}},
     {{0x4A, 0x40, 0x50, 0x60, 0xFF, 0xFF, 0xFF}}},
    {"m12 KCMY channel order", 12, &PixelLayoutKCMY, {0}, {{0x44332211}}, {{0x00, 0x11, 0x22, 0x33, 0x44}}},
    {"m12 CMYK channel order", 12, &PixelLayoutCMYK, {0}, {{0x11443322}}, {{0x00, 0x11, 0x22, 0x33, 0x44}}},
};

class CompressorStream : public ::testing::TestWithParam<CompressorCase> {};

TEST_P(CompressorStream, EncodesExactBytes) {
  const CompressorCase& c = GetParam();
  const DWORD width = static_cast<DWORD>(c.rows.front().size());
  auto compressor = MakeCompressor(c.method);
  // A local copy keeps the shared const table out of the compressor's reach, and it outlives the
  // Release call below.
  Row seed = c.seed;
  ICompressor::_ICompressorData data;
  data.bSeedFill = 0xFF;
  data.pSeedRow = seed.empty() ? nullptr : seed.data();
  data.bKeepSeed = seed.empty();
  ASSERT_EQ(1u, compressor->Init(TRUE, *c.layout, width, data));

  for (size_t r = 0; r < c.rows.size(); ++r) {
    DWORD rowCount = 0, method = 0, length = 0;
    // Success is 0 here, whereas Init and Release report it as 1. The size is passed in bytes,
    // four for each working pixel.
    EXPECT_EQ(
        0u, compressor->CompressRow(reinterpret_cast<const BYTE*>(c.rows[r].data()), 0, width * 4, &rowCount, &method));
    EXPECT_EQ(1u, rowCount);
    EXPECT_EQ(c.method, method);
    // Holds for a row that compresses to nothing too: pending output is a state of its own, not a
    // length above 0.
    ASSERT_TRUE(compressor->HasCompressedData());
    const BYTE* bytes = compressor->GetCompressedData(&length);
    // Fetching the data clears the pending state, yet the bytes are still read through the pointer
    // afterwards.
    EXPECT_FALSE(compressor->HasCompressedData());
    EXPECT_EQ(c.expected[r], Bytes(bytes, bytes + length)) << "row " << r;
  }
  EXPECT_EQ(1u, compressor->Release());
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, CompressorStream, ::testing::ValuesIn(kCompressorCases),
                         enginetest::CaseName());

// The bound is 115% of the input, rounded up, plus 100: 4 bytes give 4.6, so 5 + 100 = 105. It is
// asked for without a prior Init.
TEST(CompressorLimits, MaxCompressedSize) {
  CBertCompressor bert;
  CTaosCompressor taos;
  // The casts give both list elements one type; without them the braced list has no common type to
  // deduce.
  for (ICompressor* c : {static_cast<ICompressor*>(&bert), static_cast<ICompressor*>(&taos)}) {
    EXPECT_EQ(105u, c->GetMaxCompressedSize(4));
    EXPECT_EQ(1250u, c->GetMaxCompressedSize(1000));
    EXPECT_EQ(100u, c->GetMaxCompressedSize(0));
  }
}

struct SeedFillCase {
  DWORD method;
  const _TPixelLayout* layout;
  BYTE fill;
  DWORD word;
};

// The fill byte is repeated over the channel bytes, and bits a working pixel cannot have are
// cleared. Fill 0x81 becomes 0x00818180 in method 10, which drops blue's lowest bit, and
// 0x81818100 in XRGB, whose X byte stays 0.
TEST(CompressorSeed, FillWordOfEveryLayout) {
  const SeedFillCase cases[] = {
      {10, &PixelLayoutBGRX, 0xFF, 0x00FFFFFE}, {10, &PixelLayoutBGRX, 0x81, 0x00818180},
      {12, &PixelLayoutBGRX, 0xFF, 0x00FFFFFF}, {12, &PixelLayoutXRGB, 0xFF, 0xFFFFFF00},
      {12, &PixelLayoutXRGB, 0x81, 0x81818100}, {12, &PixelLayoutCMYK, 0x00, 0x00000000},
      {12, &PixelLayoutKCMY, 0x81, 0x81818181},
  };
  for (const SeedFillCase& c : cases) {
    auto compressor = MakeCompressor(c.method);
    ICompressor::_ICompressorData data;
    data.bSeedFill = c.fill;
    ASSERT_EQ(1u, compressor->Init(TRUE, *c.layout, 5, data));
    // The cast is unchecked, so it relies on both classes MakeCompressor can return deriving from
    // CSeedRowCompressor.
    const DWORD* seed = static_cast<CSeedRowCompressor*>(compressor.get())->SeedRow();
    // Widened to int so that a failure prints the fill as a number instead of a character.
    EXPECT_EQ(Row(5, c.word), Row(seed, seed + 5)) << c.method << " fill " << int{c.fill};
  }
}

// Each refused Init must return 0, and the same object is then tried again, so a refusal may not
// spoil a later call.
TEST(CompressorLimits, RefusedLayoutsAllocateNothing) {
  ICompressor::_ICompressorData data;
  CBertCompressor bert;
  for (const _TPixelLayout* layout : {&PixelLayoutXRGB, &PixelLayoutCMYK, &PixelLayoutKCMY, &PixelLayoutBGR}) {
    EXPECT_EQ(0u, bert.Init(TRUE, *layout, 16, data));
  }
  CTaosCompressor taos;
  EXPECT_EQ(0u, taos.Init(TRUE, PixelLayoutRGB, 16, data));
  // Must run before the accepted Init below, since it shows that the refusal left no seed row
  // behind.
  EXPECT_EQ(nullptr, taos.SeedRow());
  // A copy of an accepted layout is accepted: layouts compare by value.
  const _TPixelLayout copy = PixelLayoutKCMY;
  EXPECT_EQ(1u, taos.Init(TRUE, copy, 16, data));
}

}  // namespace
