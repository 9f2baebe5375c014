// A pen: style, width in logical units (0 and 1 draw one pixel wide), colour, and the lengths of
// a user style.
#pragma once

#include <vector>

#include "GdiObject.h"

class GdiPen : public GdiObject {
 public:
  GdiPen(DWORD style, LONG width, COLORREF color, bool extended)
      : GdiObject(extended ? OBJ_EXTPEN : OBJ_PEN), style(style), width(width), color(color) {}

  DWORD style;
  LONG width;
  COLORREF color;
  std::vector<DWORD> userStyle;
  // The DC_PEN stock object: the context's pen colour instead of its own.
  bool usesContextColor = false;

  bool IsNull() const { return (style & PS_STYLE_MASK) == PS_NULL; }
  // Drawn as a widened outline rather than one-pixel lines.
  bool IsGeometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC || width > 1; }
};
