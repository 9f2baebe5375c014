/*
 * Reads and writes raw pixel values in a bitmap's memory, with the format reduced to a bit count
 * when the object is made. Read and Write switch on that count and work on a row pointer, so a
 * caller can find the row once and go along it. Neither checks x, which must lie within the row.
 */
#include "SurfacePixels.h"

// A null surface or a device surface leaves no scan pointer, and IsDrawable then answers false.
// The mask is computed from m_bpp, so m_bpp must stay declared before it; 32 bits is a case of its
// own because shifting a 32-bit value by 32 is undefined.
SurfacePixels::SurfacePixels(const SURFOBJ* pso)
    : m_scan0(pso != nullptr && pso->iType != STYPE_DEVICE ? static_cast<BYTE*>(pso->pvScan0) : nullptr),
      m_delta(pso != nullptr ? pso->lDelta : 0),
      m_width(pso != nullptr ? pso->sizlBitmap.cx : 0),
      m_height(pso != nullptr ? pso->sizlBitmap.cy : 0),
      m_bpp(pso != nullptr ? FormatBits(pso->iBitmapFormat) : 0),
      m_mask(m_bpp >= 32 ? 0xFFFFFFFFu : (1u << m_bpp) - 1u) {}

ULONG SurfacePixels::FormatBits(ULONG iBitmapFormat) {
  switch (iBitmapFormat) {
    case BMF_1BPP:
      return 1;
    case BMF_4BPP:
      return 4;
    case BMF_8BPP:
      return 8;
    case BMF_16BPP:
      return 16;
    case BMF_24BPP:
      return 24;
    case BMF_32BPP:
      return 32;
    default:
      return 0;
  }
}

LONG SurfacePixels::PaddedStride(ULONG iBitmapFormat, LONG width) {
  // Counted in 64 bits so that a wide bitmap does not overflow. At 24 bits a width of 5 is 120
  // bits, rounded up to four 32-bit words: 16 bytes.
  const int64_t bits = static_cast<int64_t>(FormatBits(iBitmapFormat)) * width;
  return static_cast<LONG>(((bits + 31) / 32) * 4);
}

ULONG SurfacePixels::Read(const BYTE* row, LONG x) const {
  switch (m_bpp) {
    case 1:
      // The leftmost pixel is the top bit: x = 10 is bit 5 of byte 1.
      return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
      return (x & 1) ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4;
    case 8:
      return row[x];
    case 16:
      return row[2 * x] | (static_cast<ULONG>(row[2 * x + 1]) << 8);
    case 24: {
      const BYTE* p = row + 3 * static_cast<intptr_t>(x);
      return p[0] | (static_cast<ULONG>(p[1]) << 8) | (static_cast<ULONG>(p[2]) << 16);
    }
    default: {
      const BYTE* p = row + 4 * static_cast<intptr_t>(x);
      return p[0] | (static_cast<ULONG>(p[1]) << 8) | (static_cast<ULONG>(p[2]) << 16) |
             (static_cast<ULONG>(p[3]) << 24);
    }
  }
}

void SurfacePixels::Write(BYTE* row, LONG x, ULONG value) const {
  switch (m_bpp) {
    case 1: {
      const BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
      row[x >> 3] = static_cast<BYTE>((value & 1u) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
      break;
    }
    case 4:
      // Two pixels share the byte, the even one in the high half, so the other half is kept.
      row[x >> 1] = static_cast<BYTE>((x & 1) ? ((row[x >> 1] & 0xF0u) | (value & 0x0Fu))
                                              : ((row[x >> 1] & 0x0Fu) | ((value & 0x0Fu) << 4)));
      break;
    case 8:
      row[x] = static_cast<BYTE>(value);
      break;
    case 16:
      row[2 * x] = static_cast<BYTE>(value);
      row[2 * x + 1] = static_cast<BYTE>(value >> 8);
      break;
    case 24: {
      BYTE* p = row + 3 * static_cast<intptr_t>(x);
      p[0] = static_cast<BYTE>(value);
      p[1] = static_cast<BYTE>(value >> 8);
      p[2] = static_cast<BYTE>(value >> 16);
      break;
    }
    default: {
      BYTE* p = row + 4 * static_cast<intptr_t>(x);
      p[0] = static_cast<BYTE>(value);
      p[1] = static_cast<BYTE>(value >> 8);
      p[2] = static_cast<BYTE>(value >> 16);
      p[3] = static_cast<BYTE>(value >> 24);
      break;
    }
  }
}
