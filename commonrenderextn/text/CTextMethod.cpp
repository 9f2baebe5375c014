/*
 * Holds what both ways of drawing text share: stepping the position from glyph to glyph and
 * filling the extra rectangles through CGraphEngine. The fill borrows the caller's clipping,
 * narrows it for each rectangle and puts its bounds back.
 */
#include "commonrenderextn/text/CTextMethod.h"

#include <algorithm>

#include "commonrenderextn/device/CDrvClipping.h"
#include "commonrenderextn/device/IntersectRectl.h"
#include "commonrenderextn/source/CGraphEngine.h"

CTextMethod::CTextMethod(CVirtualDevice* device, PDEVOBJ pdevobj, STROBJ* pstro, FONTOBJ* pfo, BRUSHOBJ* pboFore,
                         CColorMatcher* matcher)
    : m_pDevice(device),
      m_pdevobj(pdevobj),
      m_pstro(pstro),
      m_ulCharInc(pstro ? pstro->ulCharInc : 0),
      m_flAccel(pstro ? pstro->flAccel : 0),
      m_pfo(pfo),
      m_pboFore(pboFore),
      m_pMatcher(matcher) {}

CTextMethod::~CTextMethod() = default;

void CTextMethod::AdvancePosition(POINTL* position, LONG glyphWidth, LONG glyphHeight) const {
  if (!position) return;
  LONG advanceX, advanceY;
  if (m_ulCharInc) {
    // The increment is set for both axes; the direction flags below pick which one moves. With an
    // increment of 12, SO_HORIZONTAL and SO_REVERSED, x changes by -12.
    advanceX = advanceY = static_cast<LONG>(m_ulCharInc);
  } else if (m_flAccel & SO_CHAR_INC_EQUAL_BM_BASE) {
    advanceX = glyphWidth;
    advanceY = glyphHeight;
  } else {
    return;
  }
  const LONG sign = (m_flAccel & SO_REVERSED) ? -1 : 1;
  if (m_flAccel & SO_HORIZONTAL) position->x += sign * advanceX;
  if (m_flAccel & SO_VERTICAL) position->y += sign * advanceY;
}

BOOL CTextMethod::FillExtraRects(const RECTL* rectangles, CDrvClipping* clipping) {
  if (!m_pDevice || !clipping || !rectangles) return FALSE;
  BOOL filled = TRUE;
  const RECTL bounds = clipping->GetBounds();
  _CLIPOBJ* region = clipping->GetClipObject();
  for (const RECTL* r = rectangles; r->left || r->top || r->right || r->bottom; ++r) {
    // Corners may come in either order, so they are sorted before the cut.
    RECTL cut{std::min(r->left, r->right), std::min(r->top, r->bottom), std::max(r->left, r->right),
              std::max(r->top, r->bottom)};
    if (!IntersectRectl(&cut, &bounds)) continue;
    clipping->SetClipping(&cut, region);
    // A fresh copy for each rectangle, since FillClipObject writes the pass number into it.
    _TFillDescription fill = m_description;
    if (!CGraphEngine::FillClipObject(m_pDevice, clipping, &fill)) filled = FALSE;
    clipping->SetClipping(&bounds, region);
  }
  return filled;
}
