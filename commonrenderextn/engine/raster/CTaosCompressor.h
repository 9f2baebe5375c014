// Compression method 12: seed-row delta rows whose new colours are sent as raw channel bytes
// (R, G, B or K, C, M, Y); the cached colour carries over from row to row. Also decodes.
#pragma once

#include "engine/raster/CSeedRowCompressor.h"

class CTaosCompressor : public CSeedRowCompressor {
 public:
  struct _TTaosCompressorData : _ICompressorData {};

  CTaosCompressor();

  static constexpr DWORD kTaosMethod = 12;
};
