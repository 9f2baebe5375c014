// How DrawTextW lays text out in lines: prefix characters ('&' underlines the next character, "&&"
// is one '&'), line breaks, tabs, word wrapping within a width and the end ellipsis, measured by
// the caller's font.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windef.h"

struct TextLine {
  std::u16string text;
  LONG width = 0;
  // The character a prefix underlines in this line, or -1.
  LONG underlined = -1;
};

class TextLayout {
 public:
  using Measure = std::function<LONG(const std::u16string&)>;
  // The lines of a text for DT_* flags within a width (pixels).
  static std::vector<TextLine> Lay(const std::u16string& text, UINT format, LONG width, const Measure& measure);
};
