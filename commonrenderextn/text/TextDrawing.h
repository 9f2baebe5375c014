// A text call of the engine drawn on a device: the opaque rectangle, the glyphs clip rectangle by
// clip rectangle through the text method the device chooses, then the underline and strike-out.
#pragma once

#include <printoem.h>
#include <windows.h>
#include <winddi.h>

#include "commonrenderextn/device/DrawingDescriptions.h"

class CColorMatcher;
class CDrvClipping;
class CVirtualDevice;

namespace CNTEngine {

// The question put to a device about a font's glyphs: raster and smoothed unless the device says
// otherwise.
_TTextQuery TextQueryFor(const FONTOBJ* pfo);

// TRUE when drawn; FALSE (the caller falls back) for device fonts, missing metrics or brushes, a
// refused glyph or string enumeration error.
[[nodiscard]] BOOL DrawTextString(CVirtualDevice* device, PDEVOBJ pdevobj, CDrvClipping* clipping, STROBJ* pstro,
                                  FONTOBJ* pfo, RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                  BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix, CColorMatcher* matcher);

}  // namespace CNTEngine
