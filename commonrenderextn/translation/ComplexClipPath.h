// A stroke under a complex clip region, drawn from the engine's clip-line enumeration: every
// visible run of every line becomes a segment of its own.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "commonrenderextn/device/DrawingDescriptions.h"

class CVirtualDevice;
class IClipLines;

namespace CNTEngine {

// TRUE when the stroke was drawn or had nothing to draw.
[[nodiscard]] BOOL DrawComplexClipPath(CVirtualDevice* device, CLIPOBJ* pco, SURFOBJ* pso, PATHOBJ* ppo,
                                       _TStrokeDescription* stroke, LINEATTRS* pla);
// The same over clip lines from elsewhere.
[[nodiscard]] BOOL DrawClipLines(CVirtualDevice* device, IClipLines* lines, _TStrokeDescription* stroke,
                                 const LINEATTRS* pla);

}  // namespace CNTEngine
