// A font of the engine over a FreeType face: its metrics as IFIMETRICS, its glyphs as 1-bit
// bitmaps (FreeType's monochrome rendering) or as outlines (the face's contours, quadratic pieces
// raised to cubic Béziers), with bold and italic simulation, turned when the font's baseline is.
// Glyph handles are glyph indexes.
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
  static FONTOBJ* Create(const char* fontFile, LONG emHeight, FLONG flSimulations, LONG dpi, LONG orientation);
  static bool Delete(FONTOBJ* pfo);

  FONTOBJ* Object() { return &m_fo; }
  IFIMETRICS* Metrics() { return &m_ifi; }
  HGLYPH GlyphOf(WCHAR wc) const;
  // The advance of a glyph in whole pixels, along the baseline.
  LONG Advance(HGLYPH hg);
  // The baseline's turn, tenths of a degree counter-clockwise as the surface shows it (0 to 3599),
  // and a distance along it as a move on the surface (y down).
  LONG Orientation() const { return m_orientation; }
  POINTL AlongBaseline(double distance) const;
  // A box of the unturned text (relative to the origin) as the turned text covers it.
  RECTL TurnedBox(const RECTL& box) const;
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
  LONG m_orientation = 0;
  FT_Matrix m_turn{0x10000, 0, 0, 0x10000};  // the outlines' turn, y up
  double m_cos = 1;
  double m_sin = 0;
  std::mutex m_mutex;
  struct Cached {
    GLYPHDATA data{};
    GLYPHDEF def{};
    std::vector<BYTE> bits;  // a GLYPHBITS record
    PATHOBJ* path = nullptr;
  };
  std::map<std::pair<HGLYPH, ULONG>, std::unique_ptr<Cached>> m_glyphs;
  // Each glyph's advance, loaded once: a string is laid out by asking it of every character.
  std::map<HGLYPH, LONG> m_advances;
};
