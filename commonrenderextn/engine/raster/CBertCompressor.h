// Compression method 10: seed-row delta rows of 0x00RRGGBB pixels (bit 0 of blue always 0),
// a new colour sent as a 2-byte difference from the seed pixel or as a 3-byte value.
#pragma once

#include "engine/raster/CSeedRowCompressor.h"

class CBertCompressor : public CSeedRowCompressor {
 public:
  struct _TBertCompressorData : _ICompressorData {};

  CBertCompressor();

  static constexpr DWORD kBertMethod = 10;
  // The cache of every row start, and the colour of a fill byte 0xFF.
  static constexpr DWORD kBertWhite = 0xFFFFFE;
};
