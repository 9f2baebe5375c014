#include "engine/raster/CBertCompressor.h"

#include "engine/raster/SeedRowCodec.h"

namespace {

struct Method10 {
  static constexpr bool kSendsSeedTail = false;
  static constexpr bool kCacheFollowsCommands = false;

  // Two bytes 1rrrrrgggggbbbbb when the difference fits, else the pixel >> 1 in three bytes
  // (whose first bit 0 tells the printer that three bytes follow).
  static BYTE* WritePixel(BYTE* out, DWORD pixel, DWORD seed) {
    const int dR = static_cast<int>((pixel >> 16) & 0xFF) - static_cast<int>((seed >> 16) & 0xFF);
    const int dG = static_cast<int>((pixel >> 8) & 0xFF) - static_cast<int>((seed >> 8) & 0xFF);
    const int dB = static_cast<int>(pixel & 0xFF) - static_cast<int>(seed & 0xFF);
    if (dR >= -16 && dR <= 15 && dG >= -16 && dG <= 15 && dB >= -32 && dB <= 30) {
      const unsigned word = 0x8000u | (static_cast<unsigned>(dR) & 0x1F) << 10 |
                            (static_cast<unsigned>(dG) & 0x1F) << 5 | (static_cast<unsigned>(dB >> 1) & 0x1F);
      out[0] = static_cast<BYTE>(word >> 8);
      out[1] = static_cast<BYTE>(word);
      return out + 2;
    }
    const DWORD value = pixel >> 1;
    out[0] = static_cast<BYTE>(value >> 16);
    out[1] = static_cast<BYTE>(value >> 8);
    out[2] = static_cast<BYTE>(value);
    return out + 3;
  }
};

DWORD BertFillWord(BYTE fill) { return (fill * 0x010101u) & CBertCompressor::kBertWhite; }

// The cache restarts at white on every row, and the seed row follows every row sent, whatever
// the caller asks.
DWORD EncodeRow(const DWORD* row, DWORD* seed, DWORD width, BYTE* out, DWORD& cache, bool) {
  cache = CBertCompressor::kBertWhite;
  return seedrow::EncodeRow<Method10>(row, seed, width, out, cache, true);
}

// The printer side of method 10 is not needed by the driver: the seed row stays as it is.
void DecodeRow(const BYTE*, DWORD, DWORD*, DWORD, DWORD&) {}

const CSeedRowCompressor::_TOperations kBertOperations[] = {
    {&PixelLayoutBGRX, BertFillWord, CBertCompressor::kBertWhite, EncodeRow, DecodeRow, true},
};

}  // namespace

CBertCompressor::CBertCompressor() : CSeedRowCompressor(kBertOperations, ARRAYSIZE(kBertOperations), kBertMethod) {}
