/*
 * Defines the six shared pixel layouts and the operations that size and compare them. The helpers
 * fill in what all layouts have in common, so those with equal channel counts differ just in their
 * letters and order. Equality goes by content, not address.
 */
#include "engine/raster/PixelLayout.h"

namespace {

constexpr _TChannelInfo Channel(CHAR letter) { return _TChannelInfo{letter, 8, 0, 0}; }

constexpr _TPixelLayout Layout3(CHAR a, CHAR b, CHAR c) {
  return _TPixelLayout{3, {Channel(a), Channel(b), Channel(c), _TChannelInfo{}}, 0, 1};
}

constexpr _TPixelLayout Layout4(CHAR a, CHAR b, CHAR c, CHAR d) {
  return _TPixelLayout{4, {Channel(a), Channel(b), Channel(c), Channel(d)}, 0, 1};
}

}  // namespace

// Constant-initialised, so they exist before any other start-up code runs.
constinit const _TPixelLayout PixelLayoutBGR = Layout3('B', 'G', 'R');
constinit const _TPixelLayout PixelLayoutRGB = Layout3('R', 'G', 'B');
constinit const _TPixelLayout PixelLayoutBGRX = Layout4('B', 'G', 'R', 'X');
constinit const _TPixelLayout PixelLayoutXRGB = Layout4('X', 'R', 'G', 'B');
constinit const _TPixelLayout PixelLayoutCMYK = Layout4('C', 'M', 'Y', 'K');
constinit const _TPixelLayout PixelLayoutKCMY = Layout4('K', 'C', 'M', 'Y');

DWORD _TPixelLayout::BitsPerPixel() const {
  DWORD bits = 0;
  // The second bound keeps the loop inside the array if the count is too large. Three channels
  // give 24 bits, four give 32.
  for (DWORD i = 0; i < dwChannelCount && i < kMaxChannels; ++i) bits += static_cast<DWORD>(aChannels[i].lBits);
  return bits;
}

bool _TPixelLayout::operator==(const _TPixelLayout& other) const {
  if (dwChannelCount != other.dwChannelCount || dwValue1 != other.dwValue1 || dwValue2 != other.dwValue2) return false;
  // A count beyond the array is unequal even to itself, which keeps the loop below in bounds.
  if (dwChannelCount > kMaxChannels) return false;
  for (DWORD i = 0; i < dwChannelCount; ++i) {
    const _TChannelInfo& a = aChannels[i];
    const _TChannelInfo& b = other.aChannels[i];
    if (a.cLetter != b.cLetter || a.lBits != b.lBits || a.dwValue1 != b.dwValue1) return false;
  }
  return true;
}
