// A bitmap of a resource module read as the packed DIB it is stored as: its 40-byte header, its
// colour table and its pixel rows, in place in the module's memory. Only bitmaps whose header,
// colour table and rows all lie within the resource are taken.
#pragma once

#include <windows.h>
#include <wingdi_dc.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/ownership/LocalBlock.h"

class PackedDibResource {
 public:
  // Empty when the module has no such bitmap or it is not a whole packed DIB.
  PackedDibResource(HMODULE module, WORD bitmapId);

  explicit operator bool() const { return m_header != nullptr; }
  const BITMAPINFOHEADER& Header() const { return *m_header; }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_header); }
  int Width() const { return m_header->biWidth; }
  // The number of rows, whichever way they run.
  int Height() const { return m_header->biHeight < 0 ? -m_header->biHeight : m_header->biHeight; }
  int BitsPerPixel() const { return m_header->biBitCount; }
  // Entries of the colour table: biClrUsed, or 2^bits for a colour-table bitmap without it.
  DWORD ColourCount() const { return m_colourCount; }
  const RGBQUAD* Colours() const { return m_colours; }
  const uint8_t* Bits() const { return m_bits; }
  // Bytes of one row: rows are padded to 32 bits.
  size_t Stride() const { return StrideOf(m_header->biWidth, m_header->biBitCount); }

  // A copy of the 24-bit bitmap's header and rows in one LocalAlloc block (empty when the memory
  // cannot be had), each pixel passed through adjust(red, green, blue) on its bytes.
  template <typename Adjust>
  LocalBlock AdjustedCopy24(Adjust&& adjust) const {
    const size_t stride = Stride();
    const size_t rows = static_cast<size_t>(Height());
    LocalBlock copy(LocalAlloc(LMEM_FIXED, sizeof(BITMAPINFOHEADER) + stride * rows));
    if (!copy) return copy;
    auto* header = BlockAs<BITMAPINFOHEADER>(copy);
    std::memcpy(header, m_header, sizeof(BITMAPINFOHEADER));
    auto* pixels = reinterpret_cast<uint8_t*>(header + 1);
    std::memcpy(pixels, m_bits, stride * rows);
    for (size_t row = 0; row < rows; ++row) {
      uint8_t* pixel = pixels + stride * row;
      for (int column = 0; column < Width(); ++column, pixel += 3) adjust(pixel[2], pixel[1], pixel[0]);
    }
    return copy;
  }

  static size_t StrideOf(int width, int bitsPerPixel) {
    return (static_cast<size_t>(bitsPerPixel) * static_cast<size_t>(width) + 31) / 32 * 4;
  }

 private:
  const BITMAPINFOHEADER* m_header = nullptr;
  const RGBQUAD* m_colours = nullptr;
  DWORD m_colourCount = 0;
  const uint8_t* m_bits = nullptr;
};
