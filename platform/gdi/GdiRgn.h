// A region object of the contexts (CreateRectRgn and the others): a region of device pixels.
#pragma once

#include "GdiObject.h"
#include "GdiRegion.h"

class GdiRgn : public GdiObject {
 public:
  explicit GdiRgn(GdiRegion region) : GdiObject(OBJ_REGION), region(std::move(region)) {}
  GdiRegion region;
};
