#include "engine/raster/CTaosCompressor.h"

#include "engine/raster/SeedRowCodec.h"

namespace {

// Byte positions, within the pixel word, of the channels in the order they are sent.
template <int... Shifts>
struct Method12 {
  static constexpr bool kSendsSeedTail = true;
  static constexpr bool kCacheFollowsCommands = true;

  static BYTE* WritePixel(BYTE* out, DWORD pixel, DWORD) {
    ((*out++ = static_cast<BYTE>(pixel >> Shifts)), ...);
    return out;
  }

  static bool ReadPixel(const BYTE*& in, const BYTE* end, DWORD& pixel) {
    if (end - in < static_cast<ptrdiff_t>(sizeof...(Shifts))) return false;
    pixel = 0;
    ((pixel |= static_cast<DWORD>(*in++) << Shifts), ...);
    return true;
  }

  static DWORD EncodeRow(const DWORD* row, DWORD* seed, DWORD width, BYTE* out, DWORD& cache, bool updateSeed) {
    return seedrow::EncodeRow<Method12>(row, seed, width, out, cache, updateSeed);
  }

  static void DecodeRow(const BYTE* in, DWORD length, DWORD* seed, DWORD width, DWORD& cache) {
    seedrow::DecodeRow<Method12>(in, length, seed, width, cache);
  }
};

using BGRX = Method12<16, 8, 0>;      // 0x00RRGGBB, sent R G B
using XRGB = Method12<8, 16, 24>;     // 0xBBGGRR00, sent R G B
using CMYK = Method12<24, 0, 8, 16>;  // 0xKKYYMMCC, sent K C M Y
using KCMY = Method12<0, 8, 16, 24>;  // 0xYYMMCCKK, sent K C M Y

DWORD FillRgb(BYTE fill) { return fill * 0x010101u; }
DWORD FillXrgb(BYTE fill) { return (fill * 0x01010101u) & 0xFFFFFF00u; }
DWORD FillFourColour(BYTE fill) { return fill * 0x01010101u; }

// Searched in this order.
const CSeedRowCompressor::_TOperations kTaosOperations[] = {
    {&PixelLayoutBGRX, FillRgb, 0xFFFFFF, BGRX::EncodeRow, BGRX::DecodeRow, false},
    {&PixelLayoutXRGB, FillXrgb, 0xFFFFFF00, XRGB::EncodeRow, XRGB::DecodeRow, false},
    {&PixelLayoutCMYK, FillFourColour, 0, CMYK::EncodeRow, CMYK::DecodeRow, false},
    {&PixelLayoutKCMY, FillFourColour, 0, KCMY::EncodeRow, KCMY::DecodeRow, false},
};

}  // namespace

CTaosCompressor::CTaosCompressor() : CSeedRowCompressor(kTaosOperations, ARRAYSIZE(kTaosOperations), kTaosMethod) {}
