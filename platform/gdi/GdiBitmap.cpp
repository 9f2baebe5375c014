/*
 * Builds a bitmap in a fixed order: check the size, allocate the pixels, choose the palette, then
 * lay an engine surface over those pixels and lock it for the object's lifetime. Teardown runs the
 * other way, and the Describe methods report the stored geometry in the platform's structures.
 */
#include "GdiBitmap.h"

#include <new>

#include "SurfacePixels.h"

ULONG GdiBitmap::FormatOf(ULONG bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      return BMF_1BPP;
    case 4:
      return BMF_4BPP;
    case 8:
      return BMF_8BPP;
    case 16:
      return BMF_16BPP;
    case 24:
      return BMF_24BPP;
    case 32:
      return BMF_32BPP;
    default:
      return 0;
  }
}

std::shared_ptr<GdiBitmap> GdiBitmap::Create(LONG width, LONG height, ULONG bitsPerPixel, bool topDown,
                                             std::vector<ULONG> colors, bool dibSection) {
  const ULONG format = FormatOf(bitsPerPixel);
  // The largest bitmap: rows and pixels a 32-bit size can count.
  if (format == 0 || width <= 0 || height <= 0 || width > 0x10000 || height > 0x10000) return nullptr;
  std::shared_ptr<GdiBitmap> bitmap(new GdiBitmap());
  bitmap->m_width = width;
  bitmap->m_height = height;
  bitmap->m_bpp = bitsPerPixel;
  bitmap->m_topDown = topDown;
  bitmap->m_dibSection = dibSection;
  bitmap->m_stride = SurfacePixels::PaddedStride(format, width);
  bitmap->m_byteSize = static_cast<size_t>(bitmap->m_stride) * height;
  if (!bitmap->m_bits.Allocate(bitmap->m_byteSize, true)) throw std::bad_alloc();
  // 2, 16 or 256 entries for 1, 4 or 8 bits; deeper formats have no table.
  const ULONG entries = bitsPerPixel <= 8 ? (1u << bitsPerPixel) : 0;
  if (entries != 0 && !colors.empty()) {
    // A short table is filled up with black and a long one is cut, so every pixel value has a
    // colour.
    colors.resize(entries, 0);
    bitmap->m_palette = EnginePalette(PAL_INDEXED, entries, colors.data(), 0, 0, 0);
  } else {
    bitmap->m_palette = EnginePalette::DefaultFor(format);
  }
  bitmap->m_surface = reinterpret_cast<HSURF>(
      EngCreateBitmap(SIZEL{width, height}, bitmap->m_stride, format, topDown ? BMF_TOPDOWN : 0, bitmap->m_bits.Get()));
  bitmap->m_so = EngLockSurface(bitmap->m_surface);
  // Throwing here releases the half-built bitmap through its shared pointer; the destructor
  // therefore tests both handles for null.
  if (bitmap->m_so == nullptr) throw std::bad_alloc();
  return bitmap;
}

GdiBitmap::~GdiBitmap() {
  // The lock goes before the surface, and both before m_bits, which is freed only after this body
  // has run.
  if (m_so != nullptr) EngUnlockSurface(m_so);
  if (m_surface != nullptr) EngDeleteSurface(m_surface);
}

// A one-bit bitmap 10 pixels wide reports (10 + 15) / 16 * 2 = 2 bytes a row when
// device-dependent. Only a DIB section gives out its pixel address.
void GdiBitmap::Describe(BITMAP* bm) {
  *bm = {};
  bm->bmWidth = m_width;
  bm->bmHeight = m_height;
  // A device-dependent bitmap's rows are counted in words, a DIB section's in double words.
  bm->bmWidthBytes = m_dibSection ? m_stride : static_cast<LONG>(((m_width * m_bpp + 15) / 16) * 2);
  bm->bmPlanes = 1;
  bm->bmBitsPixel = static_cast<WORD>(m_bpp);
  bm->bmBits = m_dibSection ? m_bits.Get() : nullptr;
}

void GdiBitmap::Describe(DIBSECTION* ds) {
  *ds = {};
  Describe(&ds->dsBm);
  BITMAPINFOHEADER& h = ds->dsBmih;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = m_width;
  // A negative height is how the header marks rows stored top-down.
  h.biHeight = m_topDown ? -m_height : m_height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(m_bpp);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(m_byteSize);
  h.biClrUsed = m_bpp <= 8 ? static_cast<DWORD>(m_palette.Colors().size()) : 0;
}
