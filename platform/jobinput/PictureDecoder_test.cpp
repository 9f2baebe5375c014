#include "PictureDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "JobInputTestSupport.h"

namespace {

using jobinputtest::PngColours;

DecodedPicture Decoded(const std::string& bytes) {
  const standin::OpenOptions options;
  PictureBudget budget(options);
  DecodedPicture picture;
  std::string error;
  EXPECT_TRUE(PictureDecoder::Decode(bytes, budget, picture, error)) << error;
  return picture;
}

// The first sample of each pixel.
std::vector<int> Reds(const DecodedPicture& picture) {
  std::vector<int> reds;
  if (!picture.image) return reds;
  for (size_t at = 0; at < picture.image->rgb.size(); at += 3) reds.push_back(picture.image->rgb[at]);
  return reds;
}

// Three grey bands of 64, 128 and 192, in 8 bits or as 16 bits (each value times 257).
std::vector<std::uint16_t> GreyBands(int depth) {
  std::vector<std::uint16_t> rgb;
  for (const std::uint16_t grey : {64, 128, 192}) {
    const auto sample = static_cast<std::uint16_t>(depth == 16 ? grey * 257 : grey);
    rgb.insert(rgb.end(), {sample, sample, sample});
  }
  return rgb;
}

// A picture stored in 16 bits reads as the same picture stored in 8, whatever it says of its
// colours short of a gamma of its own: 16-bit samples are not linear light.
TEST(PictureDecoderTest, SixteenBitPicturesReadAsTheirEightBitTwins) {
  const struct {
    int depth;
    PngColours colours;
    std::vector<int> reds;
  } cases[] = {
      {8, PngColours::Unsaid, {64, 128, 192}},
      {16, PngColours::Unsaid, {64, 128, 192}},
      {16, PngColours::Srgb, {64, 128, 192}},
      {16, PngColours::Profile, {64, 128, 192}},
      {8, PngColours::Profile, {64, 128, 192}},
      // A gamma the file declares is honoured: linear light brightened for the screen.
      {8, PngColours::Linear, {136, 186, 224}},
      {16, PngColours::Linear, {136, 186, 224}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + " bits, colours " + std::to_string(static_cast<int>(c.colours)));
    const std::vector<int> reds =
        Reds(Decoded(jobinputtest::EncodePngOfDepth(3, 1, c.depth, GreyBands(c.depth), {}, c.colours)));
    ASSERT_EQ(reds.size(), 3u);
    for (size_t at = 0; at < reds.size(); ++at) EXPECT_NEAR(reds[at], c.reds[at], 1) << "band " << at;
  }
}

// Transparency reaches the page picture as it is stored, partial values included, in 8 and 16 bits.
TEST(PictureDecoderTest, PartialTransparencyIsKeptInEightAndSixteenBits) {
  for (const int depth : {8, 16}) {
    const std::uint16_t one = depth == 16 ? 257 : 1;
    const std::vector<std::uint16_t> alpha = {0, static_cast<std::uint16_t>(64 * one),
                                              static_cast<std::uint16_t>(128 * one),
                                              static_cast<std::uint16_t>(255 * one)};
    const DecodedPicture picture =
        Decoded(jobinputtest::EncodePngOfDepth(4, 1, depth, std::vector<std::uint16_t>(12, 0), alpha));
    ASSERT_TRUE(picture.image);
    EXPECT_EQ(picture.image->alpha, (std::vector<std::uint8_t>{0, 64, 128, 255})) << depth << " bits";
  }
}

// A JPEG's EXIF orientation is honoured: a picture stored on its side, left half red and right half
// blue, with orientation 6 (turn it a quarter clockwise to show it) reads upright: tall, red on top.
// Orientation 8 turns the other way, 3 a half turn; a JPEG without EXIF reads as stored.
TEST(PictureDecoderTest, AJpegReadsAsItsExifOrientationShowsIt) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (x < 16)
        rgb.insert(rgb.end(), {255, 0, 0});
      else
        rgb.insert(rgb.end(), {0, 0, 255});
    }
  }
  const struct {
    int orientation;
    int width, height;
    bool redFirst;  // red at the top (tall) or the left (wide)
  } cases[] = {{0, 32, 16, true}, {1, 32, 16, true}, {6, 16, 32, true}, {8, 16, 32, false}, {3, 32, 16, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    DecodedPicture picture = Decoded(jobinputtest::EncodeJpeg(32, 16, rgb, 72, c.orientation));
    ASSERT_TRUE(picture.image);
    EXPECT_EQ(picture.image->width, c.width);
    EXPECT_EQ(picture.image->height, c.height);
    // The centres of the two halves.
    const bool tall = c.height > c.width;
    const auto red = [&](int x, int y) {
      return static_cast<int>(picture.image->rgb[(static_cast<size_t>(y) * picture.image->width + x) * 3]);
    };
    const int first = tall ? red(c.width / 2, c.height / 4) : red(c.width / 4, c.height / 2);
    const int second = tall ? red(c.width / 2, c.height * 3 / 4) : red(c.width * 3 / 4, c.height / 2);
    EXPECT_GT(c.redFirst ? first : second, 200);
    EXPECT_LT(c.redFirst ? second : first, 55);
  }
}

}  // namespace
