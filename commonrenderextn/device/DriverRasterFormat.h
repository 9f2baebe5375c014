// The raster format codes shared by the drawing translation, the devices and the driver bitmaps,
// and what each implies.
#pragma once

#include <windows.h>

struct _TDriverRasterFormat {
  enum : BYTE {
    k1Bpp = 1,
    k4Bpp = 2,
    k8Bpp = 3,
    k16Bpp = 4,
    k24Bpp = 5,  // blue, green, red in memory
    k32Bpp = 6,
    k24BppRGB = 128,  // red, green, blue in memory
    k8BppGray = 129,
    k1Bpp3Planes = 130,
    k1Bpp4Planes = 131,
  };

  // Bits per pixel of one plane; 0 (logged) for an invalid code.
  static LONG GetRasterBitsPixel(BYTE format);
  // Plane count; 0 (logged) for an invalid code.
  static LONG GetRasterNumPlanes(BYTE format);
  // A code of the table, without logging.
  static bool IsValid(BYTE format);
};
