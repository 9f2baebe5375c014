// How the glyphs of one text call reach a device: as glyph bitmaps sent as rasters
// (CTextMethodRaster) or as glyph outlines sent as paths (CTextMethodVector). The drawing
// translation makes one for the call, fills its description from the text brush and deletes it
// at the end of the call.
#pragma once

#include <printoem.h>
#include <windows.h>
#include <winddi.h>

#include "commonrenderextn/device/DrawingDescriptions.h"

class CColorMatcher;
class CDrvClipping;
class CVirtualDevice;

class CTextMethod {
 public:
  CTextMethod(CVirtualDevice* device, PDEVOBJ pdevobj, STROBJ* pstro, FONTOBJ* pfo, BRUSHOBJ* pboFore,
              CColorMatcher* matcher);
  virtual ~CTextMethod();
  CTextMethod(const CTextMethod&) = delete;
  CTextMethod& operator=(const CTextMethod&) = delete;

  // TRUE when every glyph was drawn; clip is the clip rectangle the glyphs are drawn in.
  [[nodiscard]] virtual BOOL DrawGlyphs(GLYPHPOS* glyphs, ULONG count, const RECTL& clip) = 0;
  // TRUE when the method can work with the call's font.
  [[nodiscard]] virtual BOOL Init() = 0;

  // Fills the call's extra rectangles (underline, strike-out; the list ends with an all-zero
  // rectangle), each cut to the clip bounds, with the method's fill; FALSE when a fill failed.
  [[nodiscard]] BOOL FillExtraRects(const RECTL* rectangles, CDrvClipping* clipping);
  // Moves position on by the string's fixed increment, or by the glyph's size when the string
  // says its increments equal the glyph bitmaps; otherwise it stays.
  void AdvancePosition(POINTL* position, LONG glyphWidth, LONG glyphHeight) const;

  // The text's drawing description: its fill part serves for fills, the whole for strokes.
  _TStrokeDescription* Description() { return &m_description; }

 protected:
  CVirtualDevice* m_pDevice;
  PDEVOBJ m_pdevobj;
  STROBJ* m_pstro;
  ULONG m_ulCharInc;
  FLONG m_flAccel;
  FONTOBJ* m_pfo;
  BRUSHOBJ* m_pboFore;
  CColorMatcher* m_pMatcher;
  _TStrokeDescription m_description;
};
