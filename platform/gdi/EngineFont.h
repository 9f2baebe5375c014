// A font of the engine over a FreeType face: its metrics as IFIMETRICS, its glyphs as 1-bit
// bitmaps (FreeType's monochrome rendering) or as outlines (the face's contours, quadratic pieces
// raised to cubic Béziers), with bold and italic simulation. Glyph handles are glyph indexes.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "FontFileBytes.h"
#include "winddi.h"

class EngineFont {
 public:
  ~EngineFont();

  static EngineFont* FromObject(FONTOBJ* pfo);
  static FONTOBJ* Create(const char* fontFile, LONG emHeight, FLONG flSimulations, LONG dpi);
  static bool Delete(FONTOBJ* pfo);

  FONTOBJ* Object() { return &m_fo; }
  IFIMETRICS* Metrics() { return &m_ifi; }
  HGLYPH GlyphOf(WCHAR wc) const;
  // The advance of a glyph in whole pixels.
  LONG Advance(HGLYPH hg);
  LONG Ascent() const { return m_ascent; }
  LONG Descent() const { return m_descent; }
  // The glyph's data (bits or outline), kept while the font lives; null when it cannot be had.
  GLYPHDATA* Glyph(HGLYPH hg, ULONG iMode);

 private:
  EngineFont() = default;
  bool LoadOutline(HGLYPH hg);

  FONTOBJ m_fo{};
  IFIMETRICS m_ifi{};
  FontFileBytes::Bytes m_fileBytes;  // what the face reads, when it is made from memory
  FT_Face m_face = nullptr;
  LONG m_ascent = 0;
  LONG m_descent = 0;
  std::mutex m_mutex;
  struct Cached {
    GLYPHDATA data{};
    GLYPHDEF def{};
    std::vector<BYTE> bits;  // a GLYPHBITS record
    PATHOBJ* path = nullptr;
  };
  std::map<std::pair<HGLYPH, ULONG>, std::unique_ptr<Cached>> m_glyphs;
};
