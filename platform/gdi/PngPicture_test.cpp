/*
 * These tests build PNG files by hand and compare what PngPicture makes of them with pixel lists
 * and error texts. Chunk frames and checksums one block, Png joins the blocks into a whole file,
 * and PixelsOf flattens a decoded picture for comparison. One test checks the encoder's exact
 * first bytes before decoding its output again, so a mistake shared by writer and reader still
 * shows in the header. Others feed the reader hand-made files, good and damaged, and the last
 * works on pixels alone.
 */
#include "standin/PngPicture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A PNG of one IDAT from its header fields and unfiltered rows (each row's filter byte included),
// with the chunks given before the data, so that the tests make every form a file may take.
std::string Chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  // The length is big-endian and counts the data alone, not the four type letters or the checksum.
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(data.size() >> shift & 0xFF);
  const std::string body = type + data;
  chunk += body;
  // The checksum covers the type and the data but not the length, hence the joined body.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(crc >> shift & 0xFF);
  return chunk;
}

// The rows must already be packed to the depth, since nothing here checks them against the width.
// A palette goes in through before, as PLTE has to stand ahead of IDAT.
std::string Png(std::uint32_t width, std::uint32_t height, int depth, int colourType, const std::string& rows,
                const std::string& before = "") {
  std::string header;
  for (const std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(value >> shift & 0xFF);
  }
  // The three zeros are the compression, filter and interlace fields; with them the header has its
  // 13 bytes.
  header += {static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
           static_cast<uLong>(rows.size()));
  // compress has put the real length into size; the rest of the compressBound buffer must not get
  // into the chunk.
  packed.resize(size);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + before + Chunk("IDAT", packed) +
         Chunk("IEND", "");
}

// Row by row from the top, the order in which the tests list their expected colours.
std::vector<std::uint32_t> PixelsOf(const PngPicture& picture) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) pixels.push_back(picture.Pixel(x, y));
  }
  return pixels;
}

TEST(PngPictureTest, EncodesEightBitRgbAndReadsItBack) {
  PngPicture picture(3, 2);
  const std::vector<std::uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  for (int at = 0; at < 6; ++at) picture.SetPixel(at % 3, at / 3, colours[at]);
  const std::string bytes = picture.Encode();
  // The signature, then the header chunk: 3 x 2 pixels, 8 bits, colour type 2 (RGB), not interlaced.
  const std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02\x08\x02\0\0\0\x12\x16\xf1\x4d", 33);
  EXPECT_EQ(head, bytes.substr(0, 33));
  std::string error;
  const std::optional<PngPicture> back = PngPicture::Decode(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(colours, PixelsOf(*back));
}

// Every colour type and depth a file may hold comes out as 8-bit RGB, transparency on white.
TEST(PngPictureTest, ReadsEveryFormAsRgbOnWhite) {
  // Entry 0 is red and entry 1 blue. The row byte 0x10 is 00 01 00 00 in two-bit pixels, so it
  // picks entry 0 and then entry 1.
  const std::string palette = Chunk("PLTE", std::string("\xff\x00\x00\x00\x00\xff", 6));
  const struct {
    const char* form;
    std::string png;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"grey, 1 bit", Png(2, 1, 1, 0, std::string("\0\x40", 2)), {0x000000, 0xFFFFFF}},
      {"grey, 16 bits", Png(2, 1, 16, 0, std::string("\0\xff\xff\0\0", 5)), {0xFFFFFF, 0x000000}},
      {"palette, 2 bits", Png(2, 1, 2, 3, std::string("\0\x10", 2), palette), {0xFF0000, 0x0000FF}},
      {"grey and alpha", Png(1, 1, 8, 4, std::string("\0\0\0", 3)), {0xFFFFFF}},
      {"RGB and alpha", Png(1, 1, 8, 6, std::string("\0\xff\x00\x00\xff", 5)), {0xFF0000}},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<PngPicture> picture = PngPicture::Decode(c.png, error);
    ASSERT_TRUE(picture) << c.form << ": " << error;
    EXPECT_EQ(c.expected, PixelsOf(*picture)) << c.form;
  }
}

TEST(PngPictureTest, RefusesDamagedAndOversizedFilesWithAReason) {
  // The string lengths are given because the filter byte 0 would otherwise end the literal at
  // once.
  const std::string good = Png(1, 1, 8, 2, std::string("\0\1\2\3", 4));
  std::string badCrc = good;
  // Offset 29 is 8 signature bytes, 4 of length, 4 of type and 13 of header data.
  badCrc[29] ^= 1;  // the header chunk's checksum
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"nothing", "", ""},
      {"the signature alone", good.substr(0, 8), ""},
      {"a damaged header", badCrc, ""},
      {"the data cut off", good.substr(0, good.size() - 20), ""},
      {"too many pixels", Png(100000, 100000, 8, 2, ""),
       "a picture of 100000 x 100000 pixels, more than the 1000 allowed"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PngPicture::Decode(c.bytes, error, 1000)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    if (!c.reason.empty()) {
      EXPECT_EQ(c.reason, error) << c.what;
    }
  }
}

TEST(PngPictureTest, ReducesByTheMeanOfEachBlock) {
  // Each mean is over the pixels really in the block: 255 / 4 rounds to 0x40 and 255 / 2 to 0x80,
  // while the lone corner pixel keeps its colour.
  PngPicture picture(3, 3, 0x000000);
  picture.SetPixel(0, 0, 0xFFFFFF);  // one white pixel of four: a quarter
  picture.SetPixel(2, 0, 0x00FF00);  // the right column's blocks are two pixels
  picture.SetPixel(2, 2, 0x0000FF);  // the corner's is one
  const PngPicture reduced = picture.Reduced(2);
  ASSERT_EQ(2, reduced.Width());
  ASSERT_EQ(2, reduced.Height());
  EXPECT_EQ((std::vector<std::uint32_t>{0x404040, 0x008000, 0x000000, 0x0000FF}), PixelsOf(reduced));
}

}  // namespace
