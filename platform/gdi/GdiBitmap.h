// A bitmap of the drawing contexts over an engine bitmap whose pixels it owns: a device-dependent
// bitmap (CreateBitmap, CreateCompatibleBitmap) or a DIB section whose pixels the caller reaches
// directly, top-down or bottom-up, with a colour table for 1, 4 and 8 bits. A one-bit
// device-dependent bitmap is monochrome: its 0 and 1 take the context's text and background
// colours when drawn on colour.
#pragma once

#include <vector>

#include "EnginePalette.h"
#include "GdiObject.h"
#include "SurfaceBits.h"
#include "winddi.h"

class DeviceContext;

class GdiBitmap : public GdiObject {
 public:
  // colors: the colour table (0x00BBGGRR) of an indexed format, empty for the format's default.
  // Null when the size or depth is not one a bitmap can have; throws std::bad_alloc.
  static std::shared_ptr<GdiBitmap> Create(LONG width, LONG height, ULONG bitsPerPixel, bool topDown,
                                           std::vector<ULONG> colors, bool dibSection);
  ~GdiBitmap() override;

  SURFOBJ* Surface() const { return m_so; }
  LONG Width() const { return m_width; }
  LONG Height() const { return m_height; }
  ULONG BitsPerPixel() const { return m_bpp; }
  LONG Stride() const { return m_stride; }
  BYTE* Bits() { return m_bits.Get(); }
  size_t ByteSize() const { return m_byteSize; }
  bool IsTopDown() const { return m_topDown; }
  bool IsDibSection() const { return m_dibSection; }
  bool IsMonochrome() const { return m_bpp == 1 && !m_dibSection; }
  const EnginePalette& Palette() const { return m_palette; }
  const std::vector<ULONG>& Colors() const { return m_palette.Colors(); }
  // A colour's nearest pixel value, and a pixel value's colour.
  ULONG ValueOf(COLORREF color) const { return m_palette.FromRgb(color & 0xFFFFFF); }
  COLORREF ColorOf(ULONG value) const { return m_palette.ToRgb(value); }

  void Describe(BITMAP* bm);
  void Describe(DIBSECTION* ds);

  // The context it is selected into (one at a time), or null.
  DeviceContext* selectedIn = nullptr;

  static ULONG FormatOf(ULONG bitsPerPixel);

 private:
  GdiBitmap() : GdiObject(OBJ_BITMAP) {}

  LONG m_width = 0;
  LONG m_height = 0;
  ULONG m_bpp = 0;
  LONG m_stride = 0;
  bool m_topDown = true;
  bool m_dibSection = false;
  // Zeroed at creation without touching memory the heap has fresh (the screen's bitmap is made for
  // every process that measures text and is seldom drawn on).
  SurfaceBits m_bits;
  size_t m_byteSize = 0;
  EnginePalette m_palette;
  HSURF m_surface = nullptr;
  SURFOBJ* m_so = nullptr;
};
