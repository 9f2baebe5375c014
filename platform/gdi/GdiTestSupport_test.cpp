/*
 * Writes a small 16-bit surface to a PNG file and reads it back through libpng to check the size
 * and every RGB byte.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GdiTestSupport.h"

using gditest::TestSurface;

namespace {

TEST(GdiTestSupportTest, WritesSurfacesAsRgbPng) {
  TestSurface surface(BMF_16BPP, 3, 2, false);
  surface.SetRows({"rgb", "w.w"}, {{'r', 0x7C00}, {'g', 0x03E0}, {'b', 0x001F}, {'w', 0x7FFF}, {'.', 0}});
  const std::string path = ::testing::TempDir() + "surface.png";
  ASSERT_TRUE(gditest::WriteSurfacePng(surface.Get(), path));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // Five-bit channels must widen to the full range: the red of 0x7C00 is 31 and has to read 255,
  // where a bare shift by three would give 248.
  const std::vector<png_byte> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255};
  EXPECT_EQ(pixels, expected);
  std::remove(path.c_str());
}

}  // namespace
