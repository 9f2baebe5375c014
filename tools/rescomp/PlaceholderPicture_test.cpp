#include "tools/rescomp/PlaceholderPicture.h"

#include <gtest/gtest.h>

namespace rescomp {
namespace {

// The header of a packed DIB: 40 bytes.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t imageSize) {
  std::vector<uint8_t> bytes(40, 0);
  auto put = [&](size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(0, 40, 4);
  put(4, static_cast<uint32_t>(width), 4);
  put(8, static_cast<uint32_t>(height), 4);
  put(12, 1, 2);
  put(14, bits, 2);
  put(20, imageSize, 4);
  return bytes;
}

// Too small for the digits: the picture shows what fits; rows bottom-up, each padded to 32 bits.
TEST(PlaceholderPictureTest, TinyPicturesAtEveryDepthByteForByte) {
  // The top row of the digit 1 inks the middle pixel only.
  const PlaceholderPicture picture(3, 1, 0x102030, 1);
  EXPECT_FALSE(picture.Ink(0, 0));
  EXPECT_TRUE(picture.Ink(1, 0));
  EXPECT_FALSE(picture.Ink(2, 0));
  struct Case {
    int bits;
    std::vector<uint8_t> row;
  };
  // The tint is dark, so the ink is white; index 0 is the tint, 1 the ink.
  const std::vector<uint8_t> palette2 = {0x30, 0x20, 0x10, 0, 0xFF, 0xFF, 0xFF, 0};
  auto ink = [&](int x) { return picture.Ink(x, 0); };
  std::vector<uint8_t> row24, row16, row32;
  for (int x = 0; x < 3; ++x) {
    const bool i = ink(x);
    row24.insert(row24.end(), {uint8_t(i ? 0xFF : 0x30), uint8_t(i ? 0xFF : 0x20), uint8_t(i ? 0xFF : 0x10)});
    row32.insert(row32.end(), {uint8_t(i ? 0xFF : 0x30), uint8_t(i ? 0xFF : 0x20), uint8_t(i ? 0xFF : 0x10), 0xFF});
    const uint16_t word = i ? 0x7FFF : ((0x10 >> 3) << 10 | (0x20 >> 3) << 5 | (0x30 >> 3));
    row16.insert(row16.end(), {uint8_t(word & 0xFF), uint8_t(word >> 8)});
  }
  row24.insert(row24.end(), {0, 0, 0});
  row16.insert(row16.end(), {0, 0});
  const uint8_t bits1 = static_cast<uint8_t>((ink(0) << 7) | (ink(1) << 6) | (ink(2) << 5));
  const uint8_t bits4hi = static_cast<uint8_t>((ink(0) << 4) | ink(1)), bits4lo = static_cast<uint8_t>(ink(2) << 4);
  const Case cases[] = {
      {1, {bits1, 0, 0, 0}},
      {8, {uint8_t(ink(0)), uint8_t(ink(1)), uint8_t(ink(2)), 0}},
      {4, {bits4hi, bits4lo, 0, 0}},
      {16, row16},
      {24, row24},
      {32, row32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const std::vector<uint8_t> bytes = picture.Bitmap(c.bits);
    const size_t paletteBytes = c.bits <= 8 ? (size_t{4} << c.bits) : 0;
    ASSERT_EQ(bytes.size(), 40 + paletteBytes + c.row.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40),
              Header(3, 1, static_cast<uint16_t>(c.bits), static_cast<uint32_t>(c.row.size())));
    if (c.bits <= 8) {
      EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 40, bytes.begin() + 48), palette2);
    }
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - c.row.size(), bytes.end()), c.row);
  }
}

TEST(PlaceholderPictureTest, DigitsOfTheIdAreDrawnInTheMiddle) {
  // "1" at scale 2 in a 10 x 14 picture: 3 x 5 cells of 2 pixels from (2, 2); its foot is full.
  const PlaceholderPicture picture(10, 14, 0xFFFFFF, 1);
  int inked = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 10; ++x) inked += picture.Ink(x, y) ? 1 : 0;
  }
  EXPECT_EQ(inked, 4 * (1 + 2 + 1 + 1 + 3));
  for (int x = 2; x < 8; ++x) EXPECT_TRUE(picture.Ink(x, 10)) << x;
  EXPECT_FALSE(picture.Ink(0, 0));
  // Black ink on a light tint.
  const std::vector<uint8_t> bytes = picture.Bitmap(8);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 48), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(PlaceholderPictureTest, IconImageCarriesDoubleHeightAndAnOpaqueMask) {
  const PlaceholderPicture picture(16, 16, 0xCFE2F3, 48);
  const std::vector<uint8_t> bytes = picture.IconImage(32);
  ASSERT_EQ(bytes.size(), 40 + 16 * 16 * 4 + 16 * 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40), Header(16, 32, 32, 16 * 16 * 4 + 16 * 4));
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 64, bytes.end()), std::vector<uint8_t>(64, 0));
}

}  // namespace
}  // namespace rescomp
