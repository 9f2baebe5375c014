#include "ExifOrientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An EXIF block whose TIFF header is in the byte order given ("II" little, "MM" big) and whose first
// directory holds an orientation entry of the type and value given.
std::string Block(const std::string& order, int type, int value) {
  const bool big = order == "MM";
  std::string tiff = order;
  const auto put16 = [&](int v) {
    tiff += static_cast<char>(big ? v >> 8 : v & 0xFF);
    tiff += static_cast<char>(big ? v & 0xFF : v >> 8);
  };
  const auto put32 = [&](long v) {
    if (big) {
      put16(static_cast<int>(v >> 16));
      put16(static_cast<int>(v & 0xFFFF));
    } else {
      put16(static_cast<int>(v & 0xFFFF));
      put16(static_cast<int>(v >> 16));
    }
  };
  put16(42);
  put32(8);
  put16(1);  // one entry
  put16(0x0112);
  put16(type);
  put32(1);
  put16(value);
  put16(0);
  put32(0);
  return std::string("Exif\0\0", 6) + tiff;
}

TEST(ExifOrientationTest, ReadsTheOrientationInEitherByteOrderAndOneForAnythingElse) {
  const std::string good = Block("II", 3, 6);
  const struct {
    std::string block;
    int orientation;
  } cases[] = {
      {good, 6},
      {Block("MM", 3, 8), 8},
      {Block("II", 3, 9), 1},                     // no orientation of the eight
      {Block("II", 4, 6), 1},                     // not a short
      {good.substr(0, good.size() - 10), 1},      // the entry cut off
      {"Exif\0\0MM", 1},                          // no TIFF header
      {"http://ns.adobe.com/xap/1.0/\0<x/>", 1},  // another APP1 (XMP)
      {"", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ExifOrientation::Read(c.block), c.orientation) << c.orientation;
  // A directory offset beyond the block.
  std::string far = good;
  far[10] = '\x7F';
  EXPECT_EQ(ExifOrientation::Read(far), 1);
}

// A picture of 3 x 2 pixels numbered 0 to 5 row by row, shown by each orientation: the numbers of
// its pixels row by row, and its size.
TEST(ExifOrientationTest, EachOrientationTurnsAndMirrorsThePictureAsShown) {
  const struct {
    int orientation;
    int width, height;
    std::vector<int> pixels;
  } cases[] = {
      {1, 3, 2, {0, 1, 2, 3, 4, 5}}, {2, 3, 2, {2, 1, 0, 5, 4, 3}}, {3, 3, 2, {5, 4, 3, 2, 1, 0}},
      {4, 3, 2, {3, 4, 5, 0, 1, 2}}, {5, 2, 3, {0, 3, 1, 4, 2, 5}}, {6, 2, 3, {3, 0, 4, 1, 5, 2}},
      {7, 2, 3, {5, 2, 4, 1, 3, 0}}, {8, 2, 3, {2, 5, 1, 4, 0, 3}},
  };
  for (const auto& c : cases) {
    DecodedPicture picture;
    auto image = std::make_shared<standin::PageImage>();
    image->width = 3;
    image->height = 2;
    for (std::uint8_t pixel = 0; pixel < 6; ++pixel) {
      image->rgb.insert(image->rgb.end(), {pixel, pixel, pixel});
      image->alpha.push_back(pixel);
    }
    picture.image = image;
    picture.dpiX = 100;
    picture.dpiY = 200;
    ExifOrientation::Upright(c.orientation, picture);
    std::vector<int> pixels;
    for (size_t at = 0; at < picture.image->rgb.size(); at += 3) pixels.push_back(picture.image->rgb[at]);
    EXPECT_EQ(pixels, c.pixels) << c.orientation;
    EXPECT_EQ(std::vector<int>(picture.image->alpha.begin(), picture.image->alpha.end()), c.pixels) << c.orientation;
    EXPECT_EQ(picture.image->width, c.width);
    EXPECT_EQ(picture.image->height, c.height);
    EXPECT_EQ(picture.dpiX, c.orientation >= 5 ? 200 : 100);
  }
}

}  // namespace
