// The blits of the device contexts: a source (a bitmap of a context or a caller's DIB) stretched
// onto a logical rectangle of a context with a raster operation, the context's brush as the
// pattern. The rectangle follows the context's transform: mirrored by negative extents or a
// mirroring transform, and turned by any angle (the source then goes through a parallelogram).
#pragma once

#include "DeviceContext.h"

struct BlitSource {
  SURFOBJ* surface;
  XLATEOBJ* xlate;
  RECTL rect;  // reversed in a direction to mirror in it
};

// A null source draws the raster operation of pattern and destination alone.
bool BlitOnto(DeviceContext& dc, LONG x, LONG y, LONG w, LONG h, const BlitSource* source, DWORD rop);
