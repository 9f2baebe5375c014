/*
 * Turns a caller's bitmap header and colour table into a checked layout, then wraps the caller's
 * pixel rows in a locked engine bitmap. Read has to succeed first, since the surface constructor
 * takes the width, stride, depth and row direction from the layout without checking them. The
 * pixels are not copied, so the caller's buffer must outlive the surface object.
 */
#include "DibSurface.h"

#include <new>

#include "GdiBitmap.h"

bool DibFormat::Read(const BITMAPINFO* bmi, UINT usage, const std::vector<PALETTEENTRY>& selectedPalette) {
  if (bmi == nullptr || bmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return false;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  bitsPerPixel = h.biBitCount;
  const ULONG format = GdiBitmap::FormatOf(bitsPerPixel);
  // 32-bit pixels with the standard masks are plain B, G, R, x pixels.
  const bool standardMasks = h.biCompression == BI_BITFIELDS && bitsPerPixel == 32 &&
                             reinterpret_cast<const DWORD*>(bmi->bmiColors)[0] == 0xFF0000 &&
                             reinterpret_cast<const DWORD*>(bmi->bmiColors)[1] == 0x00FF00 &&
                             reinterpret_cast<const DWORD*>(bmi->bmiColors)[2] == 0x0000FF;
  if (format == 0 || (h.biCompression != BI_RGB && !standardMasks)) return false;
  // INT32_MIN is refused because its negation below does not fit a LONG.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biWidth > 0x10000) return false;
  width = h.biWidth;
  topDown = h.biHeight < 0;
  height = topDown ? -h.biHeight : h.biHeight;
  if (height > 0x10000) return false;
  // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, so (72 + 31) / 32 = 3
  // units, or 12 bytes.
  stride = static_cast<LONG>(((static_cast<int64_t>(bitsPerPixel) * width + 31) / 32) * 4);
  colors.clear();
  if (bitsPerPixel <= 8) {
    const ULONG entries = h.biClrUsed != 0 && h.biClrUsed < (1u << bitsPerPixel) ? h.biClrUsed : (1u << bitsPerPixel);
    const BYTE* table = reinterpret_cast<const BYTE*>(bmi) + h.biSize;
    for (ULONG i = 0; i < entries; ++i) {
      if (usage == DIB_PAL_COLORS) {
        const WORD index = reinterpret_cast<const WORD*>(table)[i];
        const PALETTEENTRY e = index < selectedPalette.size() ? selectedPalette[index] : PALETTEENTRY{0, 0, 0, 0};
        colors.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
      } else {
        const RGBQUAD& q = reinterpret_cast<const RGBQUAD*>(table)[i];
        colors.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
      }
    }
    // A short table is filled up with black: 4-bit pixels with 3 given colours still get 16
    // entries, so an index past the given ones has a colour.
    colors.resize(1u << bitsPerPixel, 0);
    palette = EnginePalette(PAL_INDEXED, static_cast<ULONG>(colors.size()), colors.data(), 0, 0, 0);
  } else {
    palette = EnginePalette::DefaultFor(format);
  }
  return true;
}

DibSurface::DibSurface(const DibFormat& format, const void* bits, LONG rows) {
  m_surface = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{format.width, rows}, format.stride,
                                                      GdiBitmap::FormatOf(format.bitsPerPixel),
                                                      format.topDown ? BMF_TOPDOWN : 0, const_cast<void*>(bits)));
  m_so = EngLockSurface(m_surface);
  if (m_so == nullptr) {
    // The destructor does not run when a constructor throws, so the bitmap is deleted here.
    if (m_surface != nullptr) EngDeleteSurface(m_surface);
    throw std::bad_alloc();
  }
}

DibSurface::~DibSurface() {
  EngUnlockSurface(m_so);
  EngDeleteSurface(m_surface);
}
