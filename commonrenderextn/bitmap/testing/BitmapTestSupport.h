// Test support, included only by test programs: bitmaps with known pixels, and reading what a
// driver bitmap hands out back into pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <random>
#include <vector>

#include "commonrenderextn/bitmap/CDrvBitmap.h"

namespace bitmaptest {

// Pixel x of a packed row (most significant bits first below 8 bits per pixel; little-endian
// bytes above).
inline DWORD PixelOf(const BYTE* row, LONG x, LONG bpp) {
  if (bpp < 8) {
    const LONG perByte = 8 / bpp;
    return (row[x / perByte] >> (8 - bpp - (x % perByte) * bpp)) & ((1u << bpp) - 1);
  }
  DWORD value = 0;
  for (LONG b = 0; b < bpp / 8; ++b) value |= DWORD{row[x * (bpp / 8) + b]} << (8 * b);
  return value;
}

// Bits of a bitmap filled with random bytes.
struct TestBits {
  LONG width, height, bpp, planes, stride;
  std::vector<BYTE> bits;
  TestBits(LONG w, LONG h, LONG bitsPerPixel, LONG planeCount, bool bottomUp, unsigned seed = 7)
      : width(w), height(h), bpp(bitsPerPixel), planes(planeCount) {
    const LONG planeBytes = ((w * bpp + 31) / 32) * 4;
    stride = planeBytes * planes * (bottomUp ? -1 : 1);
    bits.resize(static_cast<size_t>(planeBytes * planes * h));
    std::mt19937 rng(seed);
    for (BYTE& b : bits) b = static_cast<BYTE>(rng());
  }
  // Pixel (x, y) of plane p as the image shows it (row 0 on top).
  DWORD Pixel(LONG x, LONG y, LONG p) const {
    const LONG magnitude = stride < 0 ? -stride : stride;
    const LONG row = stride < 0 ? height - 1 - y : y;
    return PixelOf(bits.data() + static_cast<size_t>(row) * magnitude + magnitude / planes * p, x, bpp);
  }
};

// Where pixel i of handed-out row k comes from, for a rectangle r read with the parameters.
inline POINTL SourcePosition(const RECTL& r, DWORD mirror, DWORD flip, bool rotated, LONG k, LONG i) {
  if (rotated) return POINTL{mirror ? r.left + k : r.right - 1 - k, flip ? r.bottom - 1 - i : r.top + i};
  return POINTL{mirror ? r.right - 1 - i : r.left + i, flip ? r.bottom - 1 - k : r.top + k};
}

// Every row a bitmap hands out, as pixels per plane: rows[r][p][i]; bands of count n with stride 0
// give the same row n times.
inline std::vector<std::vector<std::vector<DWORD>>> ReadAll(CDrvBitmap& bitmap, LONG bpp, LONG width) {
  std::vector<std::vector<std::vector<DWORD>>> rows;
  while (_TRasterRows* band = bitmap.GetNextRow()) {
    for (LONG r = 0; r < band->lCount; ++r) {
      std::vector<std::vector<DWORD>> planes;
      for (LONG p = 0; p < band->lPlanes; ++p) {
        std::vector<DWORD> pixels;
        const BYTE* row = band->apbPlanes[p] + static_cast<ptrdiff_t>(r) * band->lStride;
        for (LONG i = 0; i < width; ++i) pixels.push_back(PixelOf(row, i, bpp));
        planes.push_back(pixels);
      }
      rows.push_back(planes);
    }
  }
  return rows;
}

// Every row of a positioned bitmap as hex bytes, rows separated by '/'; bitsPerPixel of the rows
// handed out (the bitmap's own when 0). Empty without a bitmap.
inline std::string RowsHex(CDrvBitmap* bitmap, LONG bitsPerPixel = 0) {
  if (!bitmap) return "";
  if (bitsPerPixel == 0) bitsPerPixel = bitmap->GetBitsPerPixel();
  std::string text = "pixels=";
  _TRowReader reader;
  StartRowReader(&reader, bitmap);
  const _TRasterRows* row = reader.lRowsLeft > 0 ? &reader.row : nullptr;
  for (LONG r = 0; row; ++r, row = reader.NextRow()) {
    if (r) text += "/";
    for (LONG i = 0; i < (reader.lWidth * bitsPerPixel + 7) / 8; ++i) {
      char hex[4];
      std::snprintf(hex, sizeof(hex), "%02X", row->apbPlanes[0][i]);
      text += hex;
    }
  }
  return text;
}

}  // namespace bitmaptest
