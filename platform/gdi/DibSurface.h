// A device-independent bitmap as a caller hands it over (a BITMAPINFO and its pixels): its layout,
// checked, and an engine surface over the caller's rows for the blits to read or write.
#pragma once

#include <vector>

#include "EnginePalette.h"
#include "wingdi_dc.h"
#include "winddi.h"

struct DibFormat {
  LONG width = 0;
  LONG height = 0;  // rows, whichever way they run
  bool topDown = false;
  ULONG bitsPerPixel = 0;
  LONG stride = 0;            // ((bpp * width + 31) / 32) * 4
  std::vector<ULONG> colors;  // 0x00BBGGRR, for 1, 4 and 8 bits
  EnginePalette palette;

  // Reads and checks a header and colour table (DIB_RGB_COLORS: RGBQUADs; DIB_PAL_COLORS: indexes
  // into `palette`). False for a layout the contexts do not draw (compressed, odd depths, sizes a
  // 32-bit image size cannot hold).
  bool Read(const BITMAPINFO* bmi, UINT usage, const std::vector<PALETTEENTRY>& selectedPalette);
  size_t ImageSize() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
};

class DibSurface {
 public:
  // An engine bitmap over `rows` rows of the caller's pixels (starting at `bits`).
  DibSurface(const DibFormat& format, const void* bits, LONG rows);
  ~DibSurface();
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  SURFOBJ* Get() const { return m_so; }

 private:
  HSURF m_surface = nullptr;
  SURFOBJ* m_so = nullptr;
};
