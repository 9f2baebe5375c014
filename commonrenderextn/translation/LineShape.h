// The line part of a stroke description from the engine's line attributes: join, end, width,
// miter limit and style, for cosmetic (one-pixel, integer) and geometric (transformed) lines.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "commonrenderextn/device/DrawingDescriptions.h"

namespace CNTEngine {

// styleBuffer holds maxStyle entries (at most STROKE_MAX_STYLE are used); the description points
// into it. TRUE.
[[nodiscard]] BOOL InitializeCosmeticLineShape(_TStrokeDescription* stroke, const LINEATTRS* pla, LONG maxStyle,
                                               LONG* styleBuffer);
// FALSE when the transform is one the device cannot draw (rotating or skewing).
[[nodiscard]] BOOL InitializeGeometricLineShape(_TStrokeDescription* stroke, const LINEATTRS* pla, XFORMOBJ* pxo,
                                                LONG maxStyle, LONG* styleBuffer);

}  // namespace CNTEngine
