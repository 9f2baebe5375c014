// Text of the device contexts drawn with the selected font: the glyphs in the text colour, the
// background (opaque mode) in the background colour, underline and strike-out.
#pragma once

#include <string>

#include "DeviceContext.h"

// Draws text at a logical point placed by the context's text alignment (or at its top left when
// `topLeft`), with ExtTextOutW's options and rectangle and optional advances.
bool TextOnto(DeviceContext& dc, LONG x, LONG y, UINT options, const RECT* rect, const std::u16string& text,
              const INT* dx, bool topLeft);
// The width of a text in the selected font (pixels).
LONG TextWidth(DeviceContext& dc, const std::u16string& text);
// Paints a rectangle of the surface in a colour under the clip.
bool PaintColor(DeviceContext& dc, const RECTL& surfaceRect, COLORREF color);
