// Method 12 decodes what it encodes, in every layout, and stays within its worst case.
#include "engine/raster/CTaosCompressor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Row = std::vector<DWORD>;

// Rows that exercise every command: seed copies, runs, cached colours, west and north-east
// sources, literals long enough for count bytes, and plain noise.
std::vector<Row> StructuredRows(DWORD width, std::mt19937& rng) {
  std::vector<Row> rows;
  const DWORD palette[] = {0, 0xFFFFFFFF, 0x00FFFFFF, 0xFFFFFF00, 0x11223344, 0x55667788};
  Row previous(width, 0);
  for (int r = 0; r < 40; ++r) {
    Row row = previous;
    const int kind = r % 5;
    for (DWORD x = 0; x < width; ++x) {
      switch (kind) {
        case 0:
          row[x] = rng();
          break;  // noise
        case 1:
          if (rng() % 4 == 0) row[x] = palette[rng() % 6];
          break;  // sparse changes
        case 2:
          row[x] = palette[(x / (1 + rng() % 12)) % 6];
          break;  // runs
        case 3:
          if (x + 1 < width && rng() % 3 == 0) row[x] = previous[x + 1];
          break;  // shifted seed
        default:
          row[x] = (x % 300 < 280) ? rng() % 7 : palette[1];
          break;  // long literals
      }
    }
    rows.push_back(row);
    previous = row;
  }
  return rows;
}

class TaosRoundTrip : public ::testing::TestWithParam<const _TPixelLayout*> {};

TEST_P(TaosRoundTrip, DecodeOfEncodeGivesTheRows) {
  const _TPixelLayout& layout = *GetParam();
  std::mt19937 rng(1234);
  for (DWORD width : {1u, 2u, 3u, 9u, 17u, 600u}) {
    CTaosCompressor encoder, decoder;
    CTaosCompressor::_TTaosCompressorData data;
    data.bSeedFill = 0xFF;
    ASSERT_EQ(1u, encoder.Init(TRUE, layout, width, data));
    ASSERT_EQ(1u, decoder.Init(FALSE, layout, width, data));
    const DWORD limit = encoder.GetMaxCompressedSize(width * 4);
    for (Row row : StructuredRows(width, rng)) {
      // The working layouts with an X byte always carry 0 there.
      if (layout == PixelLayoutBGRX)
        for (DWORD& p : row) p &= 0x00FFFFFF;
      if (layout == PixelLayoutXRGB)
        for (DWORD& p : row) p &= 0xFFFFFF00;
      DWORD rowCount = 0, method = 0, length = 0;
      encoder.CompressRow(reinterpret_cast<const BYTE*>(row.data()), 0, width * 4, &rowCount, &method);
      const BYTE* encoded = encoder.GetCompressedData(&length);
      ASSERT_LE(length, limit);
      decoder.CompressRow(encoded, 0, length, &rowCount, nullptr);
      DWORD decodedLength = 0;
      const DWORD* decoded = reinterpret_cast<const DWORD*>(decoder.GetCompressedData(&decodedLength));
      ASSERT_EQ(width * 4, decodedLength);
      ASSERT_EQ(row, Row(decoded, decoded + width)) << "width " << width;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TaosRoundTrip,
                         ::testing::Values(&PixelLayoutBGRX, &PixelLayoutXRGB, &PixelLayoutCMYK, &PixelLayoutKCMY));

// Decodes one compressed row against a seed of fill bytes.
Row DecodeOnce(const _TPixelLayout& layout, BYTE fill, DWORD width, const std::vector<BYTE>& stream) {
  CTaosCompressor decoder;
  CTaosCompressor::_TTaosCompressorData data;
  data.bSeedFill = fill;
  EXPECT_EQ(1u, decoder.Init(FALSE, layout, width, data));
  decoder.CompressRow(stream.data(), 0, static_cast<DWORD>(stream.size()), nullptr, nullptr);
  DWORD length = 0;
  const DWORD* row = reinterpret_cast<const DWORD*>(decoder.GetCompressedData(&length));
  return Row(row, row + width);
}

TEST(TaosDecoder, CutsCountsAtTheRowEnd) {
  // A run of 9 + 200 pixels announced for a 4-pixel row, then stray bytes.
  EXPECT_EQ(Row(4, 0x44332211), DecodeOnce(PixelLayoutKCMY, 0, 4, {0x87, 0x11, 0x22, 0x33, 0x44, 200, 0x00, 0x00}));
}

TEST(TaosDecoder, StopsAtTruncatedData) {
  // A literal of 3 whose last pixel is cut short keeps the seed pixel there.
  EXPECT_EQ((Row{0x010203, 0x040506, 0x101010}),
            DecodeOnce(PixelLayoutBGRX, 0x10, 3, {0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}));
}

}  // namespace
