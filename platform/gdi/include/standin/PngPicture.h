// Test support: a picture of 8-bit RGB pixels that is read from and written to PNG files through
// libpng. Reference pictures are files of the source tree, and anything may have been put there,
// so reading takes any PNG (every colour type and bit depth, interlaced or not; transparency laid
// on white), refuses a damaged one with the reason, and refuses one of more pixels than the reader
// allows before making room for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PngPicture {
 public:
  // The most pixels a picture read from a file may have unless the reader says otherwise.
  static constexpr std::size_t kDefaultMaxPixels = 64u * 1024 * 1024;

  PngPicture() = default;
  // A picture of one colour (0xRRGGBB).
  PngPicture(int width, int height, std::uint32_t colour = 0xFFFFFF);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // 0xRRGGBB; the pixel must be inside the picture.
  std::uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t colour);

  // The picture of a PNG file's bytes, or nothing with the reason in error.
  static std::optional<PngPicture> Decode(const std::string& bytes, std::string& error,
                                          std::size_t maxPixels = kDefaultMaxPixels);
  // The picture as a PNG file's bytes (8-bit RGB).
  std::string Encode() const;

  static std::optional<PngPicture> Read(const std::string& path, std::string& error,
                                        std::size_t maxPixels = kDefaultMaxPixels);
  // False with the reason in error when the file cannot be written.
  bool Write(const std::string& path, std::string& error) const;

  // The picture made smaller by a whole factor: each pixel the mean of the factor x factor pixels
  // it stands for (fewer at the right and bottom edges when the size is not a multiple).
  PngPicture Reduced(int factor) const;

 private:
  std::size_t At(int x, int y) const { return (static_cast<std::size_t>(y) * m_width + x) * 3; }

  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_rgb;  // rows top to bottom, R, G, B a pixel
};
