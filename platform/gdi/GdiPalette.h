// A logical palette. Contexts draw in true colour, so selecting one changes no colour they draw.
#pragma once

#include <vector>

#include "GdiObject.h"

class GdiPalette : public GdiObject {
 public:
  explicit GdiPalette(std::vector<PALETTEENTRY> entries) : GdiObject(OBJ_PAL), entries(std::move(entries)) {}
  std::vector<PALETTEENTRY> entries;
};
