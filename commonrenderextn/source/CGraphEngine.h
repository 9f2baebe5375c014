// Hands fills and rasters to a virtual device clip rectangle by clip rectangle: a fill as batches
// of rectangles, a raster as one part per clip rectangle with its row source positioned on it,
// and a masked raster either with the mask rows for the device or with the mask turned into clip
// rectangles (its 0-areas with the background ROP, then its 1-areas).
#pragma once

#include <windows.h>

class CDrvClipping;
class CRectMapping;
class CVirtualDevice;
struct _TBitmapObjects;
struct _TFillDescription;
struct _TRasterDescription;

class CGraphEngine {
 public:
  // TRUE when filled (also when the clipping hands out nothing); FALSE when the device refuses.
  [[nodiscard]] static BOOL FillClipObject(CVirtualDevice* device, CDrvClipping* clipping, _TFillDescription* fill);
  // The loop over the clip rectangles and the device's passes; TRUE when the device took the
  // raster (its first SetRasterSource answered nonzero).
  [[nodiscard]] static BOOL DrawRaster(CVirtualDevice* device, CDrvClipping* clipping, _TRasterDescription* raster,
                                       _TBitmapObjects* source, _TBitmapObjects* mask,
                                       const CRectMapping* sourceMapping, const CRectMapping* maskMapping);
  // TRUE when drawn, or when nothing is to be drawn because the description wants mask rows and no
  // mask is given; FALSE when the device refused the raster, so that the caller falls back, and
  // for a raster that cannot be scaled to its extent (empty).
  [[nodiscard]] static BOOL DrawRasterObjects(CVirtualDevice* device, _TBitmapObjects* source, _TBitmapObjects* mask,
                                              CDrvClipping* clipping, _TRasterDescription* raster);
};
