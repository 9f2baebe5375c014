/*
 * Checks the converter at three levels: fixed rows against expected bytes, whole matched rows
 * against the same pixels converted singly, and plain bitmaps that convert while handing out their
 * rows. Each test fills the converter's public fields and then calls ConvertRow or Match, or
 * passes the converter to a bitmap through its raster parameters. Colours are held as DWORDs with
 * red in the low byte, and many expected values rest on that order. The matching tests share one
 * helper that gives a matcher easily recognised curves.
 */
#include "commonrenderextn/bitmap/PixelConverter.h"

#include <gtest/gtest.h>
#include <winddi.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "BitmapTestSupport.h"
#include "EngineTestSupport.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "engine/color/CColorMatcher.h"
#include "engine/color/ColorValues.h"

namespace {

// Red is the low byte: entry 2, 0x0000FF, comes out as FF 00 00 in a red-first row. Entries 5 and
// 15 have three different channel bytes, so a swapped channel shows up in the expected bytes.
const DWORD kPalette[16] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x808080, 0x010203,
                            0x0A0B0C, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x778899};

struct ConvertCase {
  const char* name;
  BYTE input;
  // Formats with a single plane fill only the first vector; the others stay empty.
  std::vector<BYTE> planes[3];  // one row per plane
  LONG width;
  BYTE output;
  // Its size also tells the test where the row must end, so an empty vector means that not a
  // single byte may be written.
  std::vector<BYTE> expected;
};

class Conversion : public ::testing::TestWithParam<ConvertCase> {};

// The rows are copied because GetParam is const while ConvertRow takes pointers to writable bytes.
TEST_P(Conversion, WritesTheOutputFormatsBytes) {
  const ConvertCase& c = GetParam();
  _TPixelConverter converter;
  converter.bInput = c.input;
  converter.bOutput = c.output;
  converter.pPalette = kPalette;
  converter.cPalette = 16;
  std::vector<BYTE> rows[3] = {c.planes[0], c.planes[1], c.planes[2]};
  BYTE* planes[4] = {rows[0].data(), rows[1].data(), rows[2].data(), nullptr};
  // Four extra bytes of 0xEE follow the expected row. They make the check behind the row a legal
  // read, and they also give the case with no expected bytes something to look at: there out[0]
  // itself must still be 0xEE.
  std::vector<BYTE> out(c.expected.size() + 4, 0xEE);
  converter.ConvertRow(planes, c.width, out.data());
  EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + c.expected.size()), c.expected);
  EXPECT_EQ(out[c.expected.size()], 0xEE);  // nothing written past the row
}

// Packed input is read from the high bits down. 0x40 is 01 in its top two bits, so it gives index
// 0 (black) and then index 1 (white); 0x25 gives indexes 2 and 5. With three planes, the bytes
// 0x80, 0xC0 and 0x40 give pixel 0 the bits 1, 1, 0 (FF FF 00) and pixel 1 the bits 0, 1, 1 (00 FF
// FF). The 555 word 0x7C00 has its five red bits set, and they widen to 0xFF.
INSTANTIATE_TEST_SUITE_P(
    _TPixelConverter, Conversion,
    ::testing::Values(
        ConvertCase{"1bpp through the palette", 1, {{0x40}}, 2, 128, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF}},
        ConvertCase{"4bpp high nibble first", 2, {{0x25}}, 2, 128, {0xFF, 0x00, 0x00, 0x56, 0x34, 0x12}},
        ConvertCase{"8bpp", 3, {{4, 15}}, 2, 5, {0xFF, 0x00, 0x00, 0x77, 0x88, 0x99}},
        ConvertCase{"8bpp beyond the palette reads black", 3, {{200}}, 1, 128, {0x00, 0x00, 0x00}},
        ConvertCase{"16bpp 555 without translation", 4, {{0x00, 0x7C}}, 1, 128, {0xFF, 0x00, 0x00}},
        ConvertCase{"24bpp BGR to RGB", 5, {{0x01, 0x02, 0x03}}, 1, 128, {0x03, 0x02, 0x01}},
        ConvertCase{"24bpp BGR stays BGR", 5, {{0x01, 0x02, 0x03}}, 1, 5, {0x01, 0x02, 0x03}},
        ConvertCase{"RGB to 32bpp", 128, {{0x01, 0x02, 0x03}}, 1, 6, {0x01, 0x02, 0x03, 0x00}},
        ConvertCase{"32bpp BGRX without translation", 6, {{0x01, 0x02, 0x03, 0x00}}, 1, 128, {0x03, 0x02, 0x01}},
        ConvertCase{"gray 0x80", 129, {{0x80}}, 1, 128, {0x80, 0x80, 0x80}},
        ConvertCase{"gray to gray", 129, {{0x42}}, 1, 129, {0x42}},
        ConvertCase{"three planes", 130, {{0x80}, {0xC0}, {0x40}}, 2, 128, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}},
        ConvertCase{"unknown input is white", 7, {{0x00}}, 1, 128, {0xFF, 0xFF, 0xFF}},
        ConvertCase{"unknown output writes nothing", 128, {{1, 2, 3}}, 1, 3, {}}),
    enginetest::CaseName());

// The bytes 34 12 form the little-endian word 0x1234, which is used as the index into the table.
// The entry found there, 0x00ABCDEF, is written low byte first as EF CD AB.
TEST(_TPixelConverter, SixteenAndThirtyTwoBitPixelsGoThroughTheTranslation) {
  // There is one entry for every 16-bit value. All but one are zero, so a pixel looked up at a
  // wrong index would come out black and fail the test.
  ULONG table[0x10000] = {};
  table[0x1234] = 0x00ABCDEF;
  XLATEOBJ xlate{};
  xlate.flXlate = XO_TABLE;
  xlate.cEntries = 0x10000;
  xlate.pulXlate = table;
  _TPixelConverter converter;
  converter.bInput = 4;
  converter.bOutput = 128;
  converter.pxlo = &xlate;
  BYTE row[2] = {0x34, 0x12};
  BYTE* planes[1] = {row};
  BYTE out[3] = {};
  converter.ConvertRow(planes, 1, out);
  EXPECT_EQ(out[0], 0xEF);
  EXPECT_EQ(out[1], 0xCD);
  EXPECT_EQ(out[2], 0xAB);
}

// A tone-curve map: curve 0 inverts, curves 1 and 2 halve.
CColorMatcher* MatcherWithCurves(CColorMatcher& matcher, BOOL gray, WORD tables) {
  // Curve 0 differs from the other two so that results show which curve was used: an input of 0x20
  // becomes 0xDF through curve 0 but 0x10 through curve 1 or 2.
  auto* map = new _TColorMap();
  map->wTableCount = tables;
  for (int i = 0; i < 256; ++i) {
    map->abCurves[0][i] = static_cast<BYTE>(255 - i);
    map->abCurves[1][i] = static_cast<BYTE>(i / 2);
    map->abCurves[2][i] = static_cast<BYTE>(i / 2);
  }
  matcher.AttachColorMap(map, gray, FALSE);
  // The pointer is the caller's own matcher, so that object has to live as long as the converter
  // that uses it.
  return &matcher;
}

// Curve 0 would turn black into white and white into black, so unchanged values prove that both
// skip the curves. Red has gray index 64, which the curve inverts to 191, giving 0xBFBFBF.
TEST(_TPixelConverter, GrayMatchingPassesBlackAndWhiteOfAnRgbMap) {
  CColorMatcher matcher;
  _TPixelConverter converter;
  converter.pColorMatcher = MatcherWithCurves(matcher, TRUE, 3);
  EXPECT_EQ(converter.Match(0x000000), 0x000000u);
  EXPECT_EQ(converter.Match(0xFFFFFF), 0xFFFFFFu);
  // gray index of 0x0000FF (red 255): (0 + 0 + 255 x 25 + 50) / 100 = 64
  EXPECT_EQ(converter.Match(0x0000FF), (255u - 64u) * 0x010101u);
}

TEST(_TPixelConverter, ColourMatchingThroughAnRgbOrCmykMap) {
  CColorMatcher rgb;
  _TPixelConverter converter;
  converter.pColorMatcher = MatcherWithCurves(rgb, FALSE, 3);
  // Red 0x20 is inverted to 0xDF, green 0x40 is halved to 0x20 and blue 0x80 is halved to 0x40,
  // which together make 0x4020DF.
  EXPECT_EQ(converter.Match(0x804020), 0x4020DFu);  // curves per channel
  CColorMatcher cmyk;
  converter.pColorMatcher = MatcherWithCurves(cmyk, TRUE, 4);
  // Curve 0 sends index 255 to 0 and index 0 to 255. With four tables white and black therefore do
  // go through the curve, unlike in the three-table gray map.
  EXPECT_EQ(converter.Match(0xFFFFFF), 0x00000000u);  // gray CMYK: curve of gray index 255 in the top byte
  EXPECT_EQ(converter.Match(0x000000), 0xFF000000u);
}

// Rows of pixels, each a palette index (the palette starts with kRowColours): runs, alternating pixels, white beside
// near-white, a value coming back after others. A matched row equals its pixels matched one by one.
const DWORD kRowColours[] = {0xFFFFFF, 0xFEFFFF, 0xFFFFFE, 0xFEFEFE, 0x000000, 0x000001,
                             0x808080, 0x0000FF, 0x123456, 0x7F7F80, 0x010101};

struct MatchedRowCase {
  const char* name;
  std::vector<BYTE> colours;  // palette indexes
};

// Runs of the given palette indexes and lengths, one after the other.
std::vector<BYTE> Runs(std::initializer_list<std::pair<BYTE, size_t>> runs) {
  std::vector<BYTE> row;
  // This is the insert overload that takes a count and a value, so the length comes before the
  // index.
  for (const auto& [index, length] : runs) row.insert(row.end(), length, index);
  return row;
}

class MatchedRow : public ::testing::TestWithParam<MatchedRowCase> {};

// Every row is tried with four maps, four input formats and four output formats. The reference is
// the same converter called with a width of 1, where a pixel has no neighbours in its row that
// could influence the result.
TEST_P(MatchedRow, EqualsItsPixelsMatchedOneByOne) {
  using Format = _TDriverRasterFormat;
  const std::vector<BYTE>& colours = GetParam().colours;
  const LONG width = static_cast<LONG>(colours.size());
  // The palette holds the row colours first and a ramp after them, up to its last entry.
  DWORD palette[256];
  for (DWORD i = 0; i < 256; ++i) palette[i] = i < std::size(kRowColours) ? kRowColours[i] : i * 0x010203u & kWhite;
  // The same pixels in four encodings. The gray row takes just the red byte of each colour, so its
  // pixels are not the grays of the colours in the other rows.
  std::vector<BYTE> rgb, bgr, indexes, grey;
  for (BYTE index : colours) {
    const DWORD c = palette[index];
    const BYTE r = static_cast<BYTE>(c), g = static_cast<BYTE>(c >> 8), b = static_cast<BYTE>(c >> 16);
    rgb.insert(rgb.end(), {r, g, b});
    bgr.insert(bgr.end(), {b, g, r});
    indexes.push_back(index);
    grey.push_back(r);
  }
  const std::pair<BYTE, std::vector<BYTE>*> inputs[] = {
      {Format::k24BppRGB, &rgb}, {Format::k24Bpp, &bgr}, {Format::k8Bpp, &indexes}, {Format::k8BppGray, &grey}};
  const std::pair<BOOL, WORD> maps[] = {{TRUE, 3}, {FALSE, 3}, {TRUE, 4}, {FALSE, 4}};
  for (const auto& [gray, tables] : maps) {
    CColorMatcher matcher;
    CColorMatcher* const matching = MatcherWithCurves(matcher, gray, tables);
    for (const auto& [input, row] : inputs) {
      for (BYTE output : {Format::k24BppRGB, Format::k24Bpp, Format::k32Bpp, Format::k8BppGray}) {
        // The formats are widened to int because a BYTE would be printed as a character.
        SCOPED_TRACE(testing::Message() << "gray " << gray << ", tables " << tables << ", input " << int{input}
                                        << ", output " << int{output});
        _TPixelConverter converter;
        converter.bInput = input;
        converter.bOutput = output;
        converter.pPalette = palette;
        converter.cPalette = 256;
        converter.pColorMatcher = matching;
        const size_t pixelBytes = static_cast<size_t>(converter.OutputBitsPerPixel() / 8);
        // Comes to 3 for the two 24-bit rows and 1 for the index and gray rows, so the loop below
        // can step to pixel x in any of them.
        const size_t inputBytes = row->size() / colours.size();
        std::vector<BYTE> whole(pixelBytes * width), oneByOne(pixelBytes * width);
        BYTE* planes[1] = {row->data()};
        converter.ConvertRow(planes, width, whole.data());
        for (LONG x = 0; x < width; ++x) {
          BYTE* pixel[1] = {row->data() + inputBytes * x};
          converter.ConvertRow(pixel, 1, oneByOne.data() + pixelBytes * x);
          // The narrower outputs have no room for the top byte, where a four-table map can put its
          // result, so they are compared only as whole rows.
          if (output != Format::k32Bpp) continue;
          // 32 bits carry the whole match, so the plain match of the pixel read shows in them.
          const DWORD matched = converter.Match(converter.ReadPixel(planes, x));
          EXPECT_EQ(0, std::memcmp(oneByOne.data() + 4 * x, &matched, 4)) << "pixel " << x;
        }
        EXPECT_EQ(whole, oneByOne);
      }
    }
  }
}

// The numbers are indexes into the test's palette: 0 is white, 4 is black, 1 to 3 are near-white,
// 5 and 10 near-black, and 254 and 255 lie at the end of the ramp. The long case joins seven runs
// into 499 pixels.
INSTANTIATE_TEST_SUITE_P(
    _TPixelConverter, MatchedRow,
    ::testing::Values(MatchedRowCase{"one pixel", {8}}, MatchedRowCase{"white", std::vector<BYTE>(40, 0)},
                      MatchedRowCase{"runs", {6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 8, 6, 6, 6, 6, 6, 6, 6, 6, 6}},
                      MatchedRowCase{"alternating pixels", {4, 0, 4, 0, 4, 0, 4, 0, 9, 6, 9, 6, 9, 6}},
                      MatchedRowCase{"white beside near-white", {0, 1, 0, 2, 0, 0, 3, 3, 0, 1, 1, 2}},
                      MatchedRowCase{"black beside near-black", {4, 5, 4, 10, 10, 4, 5, 5}},
                      MatchedRowCase{"a value coming back after others", {7, 8, 7, 6, 7, 0, 7}},
                      MatchedRowCase{"palette edges", {0, 255, 255, 254, 0, 255}},
                      // Runs longer than the widest vector, ending on and off its edges.
                      MatchedRowCase{"long runs",
                                     Runs({{0, 70}, {6, 129}, {0, 1}, {7, 64}, {3, 2}, {8, 200}, {0, 33}})},
                      MatchedRowCase{"one long run", Runs({{6, 300}})}),
    enginetest::CaseName());

// Output format 128 writes red first and ReadAll puts the first byte in the low bits, so a 24-bit
// pixel read back equals its palette entry directly. The source has 21 by 37 pixels; unequal sides
// make exchanged axes visible when rotated.
TEST(_TPixelConverter, ConvertsAPlainBitmapsBandInPlace) {
  bitmaptest::TestBits source(21, 37, 8, 1, false);
  DWORD palette[256];
  // The mask keeps entries to 24 bits, the size of what is read back: entry 255 would be
  // 0x010100FD and becomes 0x0100FD.
  for (DWORD i = 0; i < 256; ++i) palette[i] = i * 0x010203u & 0xFFFFFF;
  _TPixelConverter converter;
  converter.bInput = 3;
  converter.bOutput = 128;
  converter.pPalette = palette;
  converter.cPalette = 256;
  for (DWORD rotation : {0u, 90u}) {
    CDrvPlainBitmap bitmap(SIZEL{21, 37}, 8, 1, source.stride, source.bits.data());
    _TRasterParameters parameters{0, 0, rotation, &converter};
    bitmap.SetRasterParameters(&parameters);
    ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
    EXPECT_EQ(bitmap.RowBytes(&converter), 3 * bitmap.OutputWidth());
    const auto rows = bitmaptest::ReadAll(bitmap, 24, bitmap.OutputWidth());
    ASSERT_EQ(static_cast<LONG>(rows.size()), bitmap.OutputHeight());
    for (size_t k = 0; k < rows.size(); ++k)
      for (size_t i = 0; i < rows[k][0].size(); ++i) {
        // Turned by 90 degrees, row k is a source column counted from the right: row 0 is column
        // 20, and its pixel i lies in source row i.
        const LONG x = rotation ? 20 - static_cast<LONG>(k) : static_cast<LONG>(i);
        const LONG y = rotation ? static_cast<LONG>(i) : static_cast<LONG>(k);
        ASSERT_EQ(rows[k][0][i], palette[source.Pixel(x, y, 0)]) << rotation << " " << k << " " << i;
      }
  }
}

// The first output byte tells the two outcomes apart: 0x10 means the row came out as stored, 0x30
// means red and blue were exchanged.
TEST(_TPixelConverter, RgbSourcesAreLeftAloneUnlessGrayOrForced) {
  BYTE bits[4] = {0x10, 0x20, 0x30, 0};
  _TPixelConverter converter;
  converter.bInput = 128;
  converter.bOutput = 5;
  CDrvPlainBitmap bitmap(SIZEL{1, 1}, 24, 1, 4, bits);
  _TRasterParameters parameters{0, 0, 0, &converter};
  bitmap.SetRasterParameters(&parameters);
  ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
  EXPECT_EQ(bitmap.GetNextRow()->apbPlanes[0][0], 0x10);
  bitmap.SetForceConversion(TRUE);
  // The only row has already been handed out, so the bitmap is positioned again before the second
  // read.
  ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
  EXPECT_EQ(bitmap.GetNextRow()->apbPlanes[0][0], 0x30);
}

}  // namespace
