// A pattern or hatch brush of the engine realized for a device: the pattern (and its mask) read in
// the format the device asked for, at the device's brush size, into memory the engine owns for the
// brush object.
#pragma once

#include <windows.h>
#include <winddi.h>

class CColorMatcher;
class CVirtualDevice;

namespace CNTEngine {

// TRUE when the brush object received its realized brush (pvRbrush).
[[nodiscard]] BOOL RealizeBrush(BRUSHOBJ* pbo, CVirtualDevice* device, CColorMatcher* matcher, SURFOBJ* psoPattern,
                                SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch);

}  // namespace CNTEngine
