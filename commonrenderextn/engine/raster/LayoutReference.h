// Working pixels read straight from the layout descriptions, for the tests and fuzz targets that
// hold the pipeline's converters to them.
#pragma once

#include <windows.h>

#include <cstring>
#include <memory>

#include "engine/raster/CBertCompressor.h"
#include "engine/raster/CTaosCompressor.h"
#include "engine/raster/WidePathCheck.h"

namespace layoutreference {

using widepathcheck::Input;

inline bool IsRgbToXrgb(const Input& input) {
  return *input.layout == PixelLayoutRGB || *input.layout == PixelLayoutXRGB;
}
inline bool IsBgr(const Input& input) { return *input.layout == PixelLayoutBGR || *input.layout == PixelLayoutBGRX; }

// The working pixel of one input pixel.
inline DWORD Normalized(const Input& input, const BYTE* p, DWORD mode, bool swap) {
  if (IsBgr(input)) {
    const DWORD word = swap ? (p[2] | p[1] << 8 | p[0] << 16) : (p[0] | p[1] << 8 | p[2] << 16);
    return (mode & 0x0F) == 0x0A ? word & 0xFFFFFE : word;
  }
  if (IsRgbToXrgb(input)) {
    const BYTE* rgb = p + input.bytesPerPixel - 3;
    return DWORD{rgb[0]} << 8 | DWORD{rgb[1]} << 16 | DWORD{rgb[2]} << 24;
  }
  DWORD word;
  std::memcpy(&word, p, 4);
  return word;
}

// The working pixel the seed row starts with.
inline DWORD FillWord(const Input& input, DWORD mode, BYTE fill) {
  if (IsBgr(input)) return (fill * 0x010101u) & ((mode & 0x0F) == 0x0A ? 0xFFFFFEu : 0xFFFFFFu);
  if (IsRgbToXrgb(input)) return (fill * 0x01010101u) & 0xFFFFFF00u;
  return fill * 0x01010101u;
}

// The bits a working pixel may have.
inline DWORD PixelMask(const Input& input) {
  if (IsBgr(input)) return 0xFFFFFF;
  if (IsRgbToXrgb(input)) return 0xFFFFFF00;
  return 0xFFFFFFFF;
}

inline const _TPixelLayout& WorkingLayout(const Input& input) {
  if (IsBgr(input)) return PixelLayoutBGRX;
  if (IsRgbToXrgb(input)) return PixelLayoutXRGB;
  return *input.layout;
}

// A seed-row encoder of the mode's method fed working rows directly, as the pipeline's own
// compressor is set up; null when the method does not take the input's working layout.
inline std::unique_ptr<ICompressor> DirectEncoder(const Input& input, DWORD width, DWORD mode, BYTE seedFill) {
  std::unique_ptr<ICompressor> encoder;
  if ((mode & 0x0F) == 0x0A) encoder = std::make_unique<CBertCompressor>();
  if ((mode & 0x0F) == 0x0C) encoder = std::make_unique<CTaosCompressor>();
  if (!encoder) return nullptr;
  ICompressor::_ICompressorData data;
  data.bSeedFill = seedFill;
  data.bKeepSeed = TRUE;
  if (!encoder->Init(TRUE, WorkingLayout(input), width, data)) return nullptr;
  return encoder;
}

}  // namespace layoutreference
