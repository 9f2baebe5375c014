#include "commonrenderextn/text/CTextMethodVector.h"

#include <algorithm>

#include "commonrenderextn/device/CDrvClipping.h"
#include "commonrenderextn/translation/PathDrawing.h"

BOOL CTextMethodVector::Init() {
  const IFIMETRICS* metrics = m_pfo ? FONTOBJ_pifi(m_pfo) : nullptr;
  if (!metrics) return FALSE;
  m_bFill = (metrics->flInfo & FM_INFO_RETURNS_STROKES) ? FALSE : TRUE;
  if (m_pfo->flFontType & FO_SIM_BOLD) {
    m_bEmbolden = TRUE;
    m_lEmboldenWidth = std::min<LONG>(m_pfo->sizLogResPpi.cx * 9 / 300, static_cast<LONG>(m_pfo->cxMax / 64 + 1));
  }
  return TRUE;
}

BOOL CTextMethodVector::DrawGlyphs(GLYPHPOS* glyphs, ULONG count, const RECTL& clip) {
  if (!glyphs) return count == 0;
  // Each glyph is drawn inside the clip rectangle it is drawn for.
  CDrvClipping clipping(clip);
  for (ULONG i = 0; i < count; ++i) {
    // The outline always comes from the font: what the positions carry depends on the glyph mode
    // the engine was told, which may be bitmaps.
    HGLYPH glyph = glyphs[i].hg;
    void* fetched = nullptr;
    if (FONTOBJ_cGetGlyphs(m_pfo, FO_PATHOBJ, 1, &glyph, &fetched) == 0 || !fetched) return FALSE;
    PATHOBJ* outline = static_cast<GLYPHDATA*>(fetched)->gdf.ppo;
    if (!outline) return FALSE;
    _TFillDescription fill = m_description;
    _TStrokeDescription stroke = m_description;
    BOOL drawn;
    if (!m_bFill) {
      drawn = CNTEngine::DrawPathObject(m_pDevice, &clipping, outline, nullptr, &stroke, glyphs[i].ptl);
    } else if (m_bEmbolden) {
      stroke.lWidth = m_lEmboldenWidth;
      drawn = CNTEngine::DrawPathObject(m_pDevice, &clipping, outline, &fill, &stroke, glyphs[i].ptl);
    } else {
      drawn = CNTEngine::DrawPathObject(m_pDevice, &clipping, outline, &fill, nullptr, glyphs[i].ptl);
    }
    if (!drawn) return FALSE;
  }
  return TRUE;
}
