// A path of the engine walked through a device's path operations: filled, stroked or both, played
// again for every pass the device asks for. Strokes for a device that cannot stroke go through the
// line renderer and are filled as rectangles.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "commonrenderextn/device/DrawingDescriptions.h"

class CDrvClipping;
class CVirtualDevice;
class IPathRecords;

namespace CNTEngine {

// The fill and the stroke may each be null (not both); offset (pixels) moves every point. TRUE
// when the path was drawn.
[[nodiscard]] BOOL DrawPathObject(CVirtualDevice* device, CDrvClipping* clipping, PATHOBJ* ppo, _TFillDescription* fill,
                                  _TStrokeDescription* stroke, POINTL offset);
// The same walk over records from elsewhere.
[[nodiscard]] BOOL DrawPathRecords(CVirtualDevice* device, CDrvClipping* clipping, IPathRecords* path,
                                   _TFillDescription* fill, _TStrokeDescription* stroke, POINTL offset);

}  // namespace CNTEngine
