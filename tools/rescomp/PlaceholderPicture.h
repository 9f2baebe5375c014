// Placeholder art for bitmaps and icons: a picture filled with one tint that shows its resource id
// as digits, encoded as a packed device-independent bitmap (BITMAPINFOHEADER, colour table, rows
// bottom-up, each padded to 32 bits) at 1, 4, 8, 16, 24 or 32 bits per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rescomp {

class PlaceholderPicture {
 public:
  // tint: 0xRRGGBB. The digits are drawn in black on light tints and in white on dark ones.
  PlaceholderPicture(int width, int height, uint32_t tint, uint32_t number);

  static bool SupportedDepth(int bitsPerPixel);
  // The packed DIB of a bitmap resource.
  std::vector<uint8_t> Bitmap(int bitsPerPixel) const;
  // The image of an icon resource: the DIB at twice the height, then an all-opaque AND mask.
  std::vector<uint8_t> IconImage(int bitsPerPixel) const;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Whether the digits cover the pixel (x from the left, y from the top).
  bool Ink(int x, int y) const { return m_ink[static_cast<size_t>(y) * m_width + x] != 0; }

 private:
  std::vector<uint8_t> Dib(int bitsPerPixel, bool withMask) const;
  uint32_t InkColour() const;

  int m_width;
  int m_height;
  uint32_t m_tint;
  std::vector<uint8_t> m_ink;
};

}  // namespace rescomp
