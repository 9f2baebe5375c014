// Glyphs as bitmaps: every glyph's 1-bit image is sent to the device as a small raster that paints
// the text brush where its bits are set and leaves the rest of the destination as it is.
#pragma once

#include "commonrenderextn/text/CTextMethod.h"

class CTextMethodRaster : public CTextMethod {
 public:
  // The query the device answered for the call's font.
  CTextMethodRaster(CVirtualDevice* device, PDEVOBJ pdevobj, STROBJ* pstro, FONTOBJ* pfo, BRUSHOBJ* pboFore,
                    CColorMatcher* matcher, const _TTextQuery& query);

  [[nodiscard]] BOOL DrawGlyphs(GLYPHPOS* glyphs, ULONG count, const RECTL& clip) override;
  [[nodiscard]] BOOL Init() override { return TRUE; }
  // Sends one glyph's bits at position (the glyph origin); TRUE also when it lies outside clip.
  [[nodiscard]] virtual BOOL DrawGlyph(HGLYPH glyph, GLYPHBITS* bits, POINTL position, const RECTL& clip);

  const _TTextQuery& Query() const { return m_query; }

 private:
  _TTextQuery m_query;
};
