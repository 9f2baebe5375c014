// Blits of the engine drawn on a device: their rectangles and description, the source objects of a
// surface, the drawing itself (with a mask, through the raster cache, or directly) and the flush
// of the cache before anything else is drawn.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "commonrenderextn/device/DrawingDescriptions.h"

class CColorMatcher;
class CDrvClipping;
class CVirtualDevice;
struct _TBitmapObjects;

namespace CNTEngine {

// The description's destination (put in order, mirroring noted) and the source and mask
// rectangles of a blit; sourceRect null for same-size blits from sourcePoint. TRUE when the blit
// has something to draw.
[[nodiscard]] BOOL InitializeRasterRectangles(_TRasterDescription* raster, RECTL* sourceOut, RECTL* maskOut,
                                              SURFOBJ* psoSource, SURFOBJ* psoMask, const POINTL* sourcePoint,
                                              const RECTL* sourceRect, const RECTL* destination,
                                              const POINTL* maskPoint);
// The description's fill part, source extent, 1-bit mapping and mask flag; announces the raster to
// the device (StartRaster). FALSE when the brush cannot be used.
[[nodiscard]] BOOL InitializeRasterDescription(_TRasterDescription* raster, CVirtualDevice* device, BRUSHOBJ* pbo,
                                               const POINTL* brushOrigin, DWORD rop4, CColorMatcher* matcher,
                                               const RECTL* sourceRect, XLATEOBJ* pxlo, BYTE sourceFormat,
                                               BOOL maskGiven);
// The source objects of a surface read as wantedFormat; TRUE when built (released on failure).
[[nodiscard]] BOOL CreateBitmapObjects(SURFOBJ* pso, XLATEOBJ* pxlo, const RECTL* sourceRect, CColorMatcher* matcher,
                                       BYTE wantedFormat, _TBitmapObjects* objects);
// TRUE when drawn (or taken into the raster cache).
[[nodiscard]] BOOL DrawNTRasterObjects(CVirtualDevice* device, SURFOBJ* psoSource, SURFOBJ* psoMask,
                                       CDrvClipping* clipping, XLATEOBJ* pxlo, _TRasterDescription* raster,
                                       const RECTL* sourceRect, const RECTL* maskRect);
// Draws and deletes the device's pending raster cache.
void FlushRasterCache(CVirtualDevice* device);

}  // namespace CNTEngine
