// Pixel access to an engine bitmap in any standard format: values are the raw pixel values (an
// index for 1, 4 and 8 bits; the packed word for 16, 24 and 32 bits, 24-bit pixels read as
// B | G << 8 | R << 16 from memory).
#pragma once

#include "winddi.h"

class SurfacePixels {
 public:
  explicit SurfacePixels(const SURFOBJ* pso);

  bool IsDrawable() const { return m_scan0 != nullptr && m_bpp != 0; }
  LONG Width() const { return m_width; }
  LONG Height() const { return m_height; }
  ULONG BitsPerPixel() const { return m_bpp; }
  // The bits a pixel value may have (1 for 1 bpp ... 0xFFFFFFFF for 32 bpp).
  ULONG ValueMask() const { return m_mask; }
  bool Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

  ULONG Get(LONG x, LONG y) const { return Read(Row(y), x); }
  void Put(LONG x, LONG y, ULONG value) const { Write(Row(y), x, value); }

  BYTE* Row(LONG y) const { return m_scan0 + static_cast<intptr_t>(y) * m_delta; }
  ULONG Read(const BYTE* row, LONG x) const;
  void Write(BYTE* row, LONG x, ULONG value) const;

  // The bits per pixel of a standard format, 0 for any other.
  static ULONG FormatBits(ULONG iBitmapFormat);
  // The engine's row stride of a format: rows padded to 4 bytes.
  static LONG PaddedStride(ULONG iBitmapFormat, LONG width);

 private:
  BYTE* m_scan0;
  LONG m_delta;
  LONG m_width;
  LONG m_height;
  ULONG m_bpp;
  ULONG m_mask;
};
