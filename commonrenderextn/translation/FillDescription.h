// The fill part of every drawing description: the brush's colour or realized pattern, its origin,
// the ROP4, the colour matcher and the fill mode.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "commonrenderextn/device/DrawingDescriptions.h"

class CColorMatcher;
class CVirtualDevice;

namespace CNTEngine {

// FALSE for a pattern brush the device cannot use. Bit 0 of fillOptions (FP_ALTERNATEMODE) asks for
// the alternate rule.
[[nodiscard]] BOOL InitializeFillDescription(_TFillDescription* fill, CVirtualDevice* device, BRUSHOBJ* pbo,
                                             const POINTL* brushOrigin, DWORD rop4, FLONG fillOptions,
                                             CColorMatcher* matcher);

}  // namespace CNTEngine
