// Pixel layouts shared by the normaliser, the seed-row compressors and the replication filter.
#pragma once

#include <windows.h>

// A white sample of a layout of 8-bit channels, where 0 is no light.
constexpr BYTE kWhiteSample = 0xFF;

// One channel of a layout: its letter, its bit count and two values kept for the layout's
// description (0 in every layout).
struct _TChannelInfo {
  CHAR cLetter;
  LONG lBits;
  DWORD dwValue1;
  DWORD dwValue2;
};

// An ordered list of channels, the first channel in the lowest-addressed byte, plus two
// layout values (0 and 1 in every layout). Layouts are compared by value, so callers may
// pass a copy of one of the six constants below.
struct _TPixelLayout {
  static constexpr DWORD kMaxChannels = 4;

  DWORD dwChannelCount;
  _TChannelInfo aChannels[kMaxChannels];
  DWORD dwValue1;
  DWORD dwValue2;

  DWORD BitsPerPixel() const;
  bool operator==(const _TPixelLayout& other) const;
  bool operator!=(const _TPixelLayout& other) const { return !(*this == other); }
};

// The six layouts. Every channel has 8 bits; a 32-bit pixel is one little-endian word, so a
// PixelLayoutBGRX pixel reads 0x00RRGGBB and a PixelLayoutXRGB pixel 0xBBGGRR00.
extern const _TPixelLayout PixelLayoutBGR;
extern const _TPixelLayout PixelLayoutRGB;
extern const _TPixelLayout PixelLayoutBGRX;
extern const _TPixelLayout PixelLayoutXRGB;
extern const _TPixelLayout PixelLayoutCMYK;
extern const _TPixelLayout PixelLayoutKCMY;
