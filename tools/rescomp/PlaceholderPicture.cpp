/*
 * Draws a number in block digits centred on a plain tint and encodes it as a packed DIB, with or
 * without an icon's mask. The constructor settles once which pixels are ink; the encoder then
 * reads that map at whatever depth is asked for, so one picture gives the same shape at each
 * depth. Colours are chosen only while encoding.
 */
#include "tools/rescomp/PlaceholderPicture.h"

#include <algorithm>
#include <string>

#include "tools/rescomp/ByteWriter.h"

namespace rescomp {

namespace {

// Digits 0-9 in a 3 x 5 cell, one row of three bits (left bit first) per entry.
constexpr uint8_t kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int kDigitWidth = 3;
constexpr int kDigitHeight = 5;
// The digit's three columns and one blank column after it.
constexpr int kDigitAdvance = 4;
constexpr uint32_t kBitmapInfoHeaderSize = 40;

// Rounds a row up to whole 32-bit units: 3 pixels at 24 bits are 72 bits, so 12 bytes.
int RowBytes(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

uint8_t Red(uint32_t rgb) { return static_cast<uint8_t>(rgb >> 16); }
uint8_t Green(uint32_t rgb) { return static_cast<uint8_t>(rgb >> 8); }
uint8_t Blue(uint32_t rgb) { return static_cast<uint8_t>(rgb); }

}  // namespace

PlaceholderPicture::PlaceholderPicture(int width, int height, uint32_t tint, uint32_t number)
    : m_width(width), m_height(height), m_tint(tint & 0xFFFFFF), m_ink(static_cast<size_t>(width) * height, 0) {
  const std::string digits = std::to_string(number);
  // The last digit needs no gap after it, so three digits take 3 * 4 - 1 = 11 columns.
  const int textWidth = static_cast<int>(digits.size()) * kDigitAdvance - 1;
  // As large as fits with a one-pixel border; a picture too small for the digits shows what fits.
  const int scale = std::max(1, std::min((width - 2) / textWidth, (height - 2) / kDigitHeight));
  // For 127 on 32 x 32 the scale is min(30 / 11, 30 / 5) = 2, so left is 5 and top is 11. Zero is
  // the floor when the text is larger than the picture.
  const int left = std::max(0, (width - textWidth * scale) / 2);
  const int top = std::max(0, (height - kDigitHeight * scale) / 2);
  for (size_t d = 0; d < digits.size(); ++d) {
    const int digit = digits[d] - '0';
    for (int row = 0; row < kDigitHeight; ++row) {
      for (int column = 0; column < kDigitWidth; ++column) {
        if (((kDigitRows[digit][row] >> (kDigitWidth - 1 - column)) & 1) == 0) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const int x = left + (static_cast<int>(d) * kDigitAdvance + column) * scale + dx;
            const int y = top + row * scale + dy;
            if (x < width && y < height) m_ink[static_cast<size_t>(y) * width + x] = 1;
          }
        }
      }
    }
  }
}

bool PlaceholderPicture::SupportedDepth(int bitsPerPixel) {
  return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 ||
         bitsPerPixel == 32;
}

uint32_t PlaceholderPicture::InkColour() const {
  // The weights add up to 100, so the limit is a mean of 128. Tint 0xCFE2F3 gives 22217 against
  // 12800 and gets black ink.
  const unsigned lightness = Red(m_tint) * 30u + Green(m_tint) * 59u + Blue(m_tint) * 11u;
  return lightness >= 128u * 100u ? 0x000000 : 0xFFFFFF;
}

std::vector<uint8_t> PlaceholderPicture::Bitmap(int bitsPerPixel) const { return Dib(bitsPerPixel, false); }

std::vector<uint8_t> PlaceholderPicture::IconImage(int bitsPerPixel) const { return Dib(bitsPerPixel, true); }

std::vector<uint8_t> PlaceholderPicture::Dib(int bitsPerPixel, bool withMask) const {
  const int rowBytes = RowBytes(m_width, bitsPerPixel);
  const int maskRowBytes = RowBytes(m_width, 1);
  const uint32_t colours = bitsPerPixel <= 8 ? (1u << bitsPerPixel) : 0;
  std::vector<uint8_t> bytes;
  ByteWriter out(bytes);
  out.Dword(kBitmapInfoHeaderSize);
  out.Dword(static_cast<uint32_t>(m_width));
  // An icon's header counts the image and mask rows together, hence twice the height.
  out.Dword(static_cast<uint32_t>(withMask ? 2 * m_height : m_height));  // positive: rows bottom-up
  out.Word(1);                                                           // planes
  out.Word(static_cast<uint16_t>(bitsPerPixel));
  out.Dword(0);  // BI_RGB
  out.Dword(static_cast<uint32_t>((rowBytes + (withMask ? maskRowBytes : 0)) * m_height));
  out.Dword(0);  // horizontal resolution
  out.Dword(0);  // vertical resolution
  out.Dword(0);  // a full colour table for 8 bits and fewer
  out.Dword(0);  // every colour important
  // Colour table: 0 the tint, 1 the ink, the rest a grey ramp.
  for (uint32_t index = 0; index < colours; ++index) {
    // At 4 bits, index 2 is 2 * 255 / 15 = 34, or 0x222222, and index 15 is white. At 1 bit the
    // first two cases cover the table.
    uint32_t rgb = index == 0 ? m_tint : index == 1 ? InkColour() : (index * 255 / (colours - 1)) * 0x010101u;
    out.Byte(Blue(rgb));
    out.Byte(Green(rgb));
    out.Byte(Red(rgb));
    out.Byte(0);
  }
  const uint32_t ink = InkColour();
  for (int y = m_height - 1; y >= 0; --y) {
    const size_t rowStart = bytes.size();
    uint32_t bits = 0;
    int bitCount = 0;
    for (int x = 0; x < m_width; ++x) {
      const bool inked = Ink(x, y);
      const uint32_t rgb = inked ? ink : m_tint;
      if (bitsPerPixel <= 8) {
        // Leftmost pixel in the highest bits: at 4 bits, ink then tint gives 0x10. Depths of 1, 4
        // and 8 reach exactly eight bits, which the flush below relies on.
        bits = (bits << bitsPerPixel) | (inked ? 1u : 0u);
        bitCount += bitsPerPixel;
        if (bitCount == 8) {
          out.Byte(static_cast<uint8_t>(bits));
          bits = 0;
          bitCount = 0;
        }
      } else if (bitsPerPixel == 16) {
        // Five bits per channel with the top bit clear: 0xCFE2F3 becomes 25, 28, 30, or 0x679E.
        out.Word(static_cast<uint16_t>(((Red(rgb) >> 3) << 10) | ((Green(rgb) >> 3) << 5) | (Blue(rgb) >> 3)));
      } else {
        out.Byte(Blue(rgb));
        out.Byte(Green(rgb));
        out.Byte(Red(rgb));
        if (bitsPerPixel == 32) out.Byte(0xFF);  // opaque
      }
    }
    // A row ending mid-byte moves its last pixels to the high bits: 11 pixels at 1 bit leave
    // three, shifted left by 5.
    if (bitCount > 0) out.Byte(static_cast<uint8_t>(bits << (8 - bitCount)));
    while (bytes.size() - rowStart < static_cast<size_t>(rowBytes)) out.Byte(0);
  }
  // The AND mask: 0 bits keep every pixel of the image.
  if (withMask) bytes.insert(bytes.end(), static_cast<size_t>(maskRowBytes) * m_height, 0);
  return bytes;
}

}  // namespace rescomp
