// Glyphs as outlines: each glyph's path is filled with the text brush (and outlined with a pen
// when the font is emboldened), or stroked for fonts made of strokes.
#pragma once

#include "commonrenderextn/text/CTextMethod.h"

class CTextMethodVector : public CTextMethod {
 public:
  using CTextMethod::CTextMethod;

  [[nodiscard]] BOOL DrawGlyphs(GLYPHPOS* glyphs, ULONG count, const RECTL& clip) override;
  // FALSE without font metrics.
  [[nodiscard]] BOOL Init() override;

  [[nodiscard]] BOOL Fills() const { return m_bFill; }
  [[nodiscard]] BOOL Emboldens() const { return m_bEmbolden; }
  LONG EmboldeningPenWidth() const { return m_lEmboldenWidth; }

 private:
  BOOL m_bFill = TRUE;
  BOOL m_bEmbolden = FALSE;
  LONG m_lEmboldenWidth = 0;
};
