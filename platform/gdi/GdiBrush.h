// A brush: solid, null, or a pattern of a bitmap (kept as the brush was made, so that later changes
// to the bitmap do not reach it).
#pragma once

#include <memory>

#include "GdiBitmap.h"
#include "GdiObject.h"

class GdiBrush : public GdiObject {
 public:
  GdiBrush(UINT style, COLORREF color) : GdiObject(OBJ_BRUSH), style(style), color(color) {}

  UINT style;
  COLORREF color;
  std::shared_ptr<GdiBitmap> pattern;
  // The DC_BRUSH stock object: the context's brush colour instead of its own.
  bool usesContextColor = false;

  bool IsNull() const { return style == BS_NULL; }
};
