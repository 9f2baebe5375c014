// A bitmap of a resource module read as the packed DIB it is stored as: its 40-byte header, its
// colour table and its pixel rows, in place in the module's memory. Only bitmaps whose header,
// colour table and rows all lie within the resource are taken.
#pragma once

#include <windows.h>
#include <wingdi_dc.h>

#include <cstddef>
#include <cstdint>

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

  static size_t StrideOf(int width, int bitsPerPixel) {
    return (static_cast<size_t>(bitsPerPixel) * static_cast<size_t>(width) + 31) / 32 * 4;
  }

 private:
  const BITMAPINFOHEADER* m_header = nullptr;
  const RGBQUAD* m_colours = nullptr;
  DWORD m_colourCount = 0;
  const uint8_t* m_bits = nullptr;
};
