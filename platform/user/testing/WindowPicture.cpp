/*
 * Takes a window's picture by way of a PNG file in the test folder, and turns system colours into
 * the same pixel form so that the two can be compared. A failed write or read is recorded as a
 * non-fatal test failure, so callers must check for an empty result.
 */
#include "WindowPicture.h"

#include <gtest/gtest.h>

#include <string>

namespace usertest {

std::optional<PngPicture> PictureOf(HWND root, const std::string& fileName) {
  const std::string path = ::testing::TempDir() + fileName;
  if (!WriteWindowPng(root, path)) {
    ADD_FAILURE() << "the picture of the window cannot be written to " << path;
    return std::nullopt;
  }
  std::string error;
  std::optional<PngPicture> picture = PngPicture::Read(path, error);
  if (!picture.has_value()) ADD_FAILURE() << error;
  return picture;
}

std::uint32_t SystemPixel(int colourIndex) {
  const COLORREF colour = GetSysColor(colourIndex);
  // A COLORREF has red in its lowest byte, a picture's pixel has it in bits 16 to 23, so red and
  // blue change places: 0x000000FF becomes 0xFF0000.
  return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
         GetBValue(colour);
}

}  // namespace usertest
