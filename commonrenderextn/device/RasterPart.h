// The part of a raster inside one clip rectangle, as the raster drawing hands it to a device's
// SendRasterRect (and a glyph to DrawGlyphBitmap).
#pragma once

#include <windows.h>

class CDrvBitmap;

struct _TRasterPart {
  LONG lSourceWidth = 0;  // source pixels
  LONG lSourceHeight = 0;
  RECTL rclDest = {};  // device pixels of the band
  // The clip rectangle, or the whole band (0, 0, band width, band height) when the destination is
  // the clip rectangle itself and needs no clipping.
  RECTL rclClip = {};
  CDrvBitmap* pRows = nullptr;      // positioned on the part; null unless the device asked for rows
  CDrvBitmap* pMaskRows = nullptr;  // likewise for the mask rows
};
