// Conversions of every input layout into its working layout.
#include "engine/raster/CNormalizer.h"

#include <gtest/gtest.h>

#include <vector>

#include "EngineTestSupport.h"
namespace {

using Row = std::vector<DWORD>;
using Bytes = std::vector<BYTE>;

// The size of expected sets the row width, so source must hold that many input pixels.
struct NormalizerCase {
  const char* name;
  const _TPixelLayout* input;
  DWORD mode;
  DWORD swap;
  Bytes source;
  const _TPixelLayout* working;
  Row expected;
};

// Source bytes are listed in memory order, while the words show the lowest byte last. Modes 0x0A
// and 0x1A both mean method 10, as the high nibble plays no part in the method. With 0x1A, bytes
// 01 02 03 make 0x00030201, and clearing bit 0 leaves 0x00030200. The RGB and CMYK cases set swap
// to show that it has no effect there.
const NormalizerCase kNormalizerCases[] = {
    {"BGR for method 12",
     &PixelLayoutBGR,
     0x0C,
     0,
     {0x11, 0x22, 0x33, 0xFF, 0xFE, 0x01},
     &PixelLayoutBGRX,
     {0x00332211, 0x0001FEFF}},
    {"BGR swapped for method 12", &PixelLayoutBGR, 0x0C, 1, {0x11, 0x22, 0x33}, &PixelLayoutBGRX, {0x00112233}},
    {"BGR swapped for method 10 clears bit 0 of blue",
     &PixelLayoutBGR,
     0x0A,
     1,
     {0x11, 0x22, 0x33},
     &PixelLayoutBGRX,
     {0x00112232}},
    {"BGR for method 10",
     &PixelLayoutBGR,
     0x1A,
     0,
     {0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03},
     &PixelLayoutBGRX,
     {0x00FFFFFE, 0x00030200}},
    {"BGRX drops the fourth byte", &PixelLayoutBGRX, 0x0C, 0, {0x11, 0x22, 0x33, 0x99}, &PixelLayoutBGRX, {0x00332211}},
    {"RGB to XRGB", &PixelLayoutRGB, 0x0C, 1, {0x11, 0x22, 0x33}, &PixelLayoutXRGB, {0x33221100}},
    {"XRGB takes the last three bytes",
     &PixelLayoutXRGB,
     0x0C,
     0,
     {0x99, 0x11, 0x22, 0x33},
     &PixelLayoutXRGB,
     {0x33221100}},
    {"CMYK copied", &PixelLayoutCMYK, 0x0C, 1, {0x01, 0x02, 0x03, 0x04}, &PixelLayoutCMYK, {0x04030201}},
    {"KCMY copied", &PixelLayoutKCMY, 0x1C, 0, {0x01, 0x02, 0x03, 0x04}, &PixelLayoutKCMY, {0x04030201}},
};

class NormalizerConversion : public ::testing::TestWithParam<NormalizerCase> {};

TEST_P(NormalizerConversion, ConvertsIntoTheWorkingLayout) {
  const NormalizerCase& c = GetParam();
  const DWORD width = static_cast<DWORD>(c.expected.size());
  CNormalizer normalizer;
  CNormalizer::_TNormalizerData data;
  data.dwMode = c.mode;
  data.dwSwapRB = c.swap;
  ASSERT_EQ(1u, normalizer.Init(*c.input, width, data));
  _TPixelLayout working{};
  normalizer.GetOutputFormat(&working);
  EXPECT_EQ(*c.working, working);
  // Every working layout takes 4 bytes per pixel, even when the input takes 3.
  EXPECT_EQ(width * 4, normalizer.GetOutputRowBytes());
  // The filler makes a word that the converter failed to write show up in the comparison.
  Row out(width, 0xDEADBEEF);
  normalizer.NormalizeRow(c.source.data(), out.data(), 0);
  EXPECT_EQ(c.expected, out);
  EXPECT_EQ(1u, normalizer.Release());
}

INSTANTIATE_TEST_SUITE_P(Layouts, NormalizerConversion, ::testing::ValuesIn(kNormalizerCases), enginetest::CaseName());

// A forward loop would fail here: the first word covers bytes 0 to 3, and byte 3 is the first byte
// of the second pixel. Going backwards, the last word goes to bytes 8 to 11 after its pixel, bytes
// 6 to 8, has been read.
TEST(NormalizerInPlace, RgbRowConvertsOverItself) {
  // Three pixels of 3 bytes in a buffer big enough for three words.
  Row buffer(3, 0);
  BYTE* bytes = reinterpret_cast<BYTE*>(buffer.data());
  const BYTE rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::copy(std::begin(rgb), std::end(rgb), bytes);
  CNormalizer normalizer;
  ASSERT_EQ(1u, normalizer.Init(PixelLayoutRGB, 3, CNormalizer::_TNormalizerData{}));
  normalizer.NormalizeRow(bytes, buffer.data(), 0);
  EXPECT_EQ((Row{0x03020100, 0x06050400, 0x09080700}), buffer);
}

// An empty row may come without buffers; no converter touches them (the sanitizers watch).
TEST(NormalizerEmptyRow, ConvertsNothingWithoutBuffers) {
  // These layouts reach all three converters, with the 3-byte form of the two that reorder bytes.
  for (const _TPixelLayout* layout : {&PixelLayoutBGR, &PixelLayoutRGB, &PixelLayoutCMYK, &PixelLayoutKCMY}) {
    CNormalizer normalizer;
    ASSERT_EQ(1u, normalizer.Init(*layout, 0, CNormalizer::_TNormalizerData{}));
    normalizer.NormalizeRow(nullptr, nullptr, 0);
    EXPECT_EQ(0u, normalizer.GetOutputRowBytes());
  }
}

// Changing one field of a known layout is enough for the lookup to miss, and Init must then report
// 0.
TEST(NormalizerRefusal, UnknownLayout) {
  _TPixelLayout twoChannels = PixelLayoutRGB;
  twoChannels.dwChannelCount = 2;
  CNormalizer normalizer;
  EXPECT_EQ(0u, normalizer.Init(twoChannels, 4, CNormalizer::_TNormalizerData{}));
  EXPECT_EQ(nullptr, CNormalizer::FindConversion(twoChannels));
}

}  // namespace
