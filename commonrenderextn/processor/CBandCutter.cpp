#include "commonrenderextn/processor/CBandCutter.h"

#include <algorithm>

#include "commonrenderextn/device/IntersectRectl.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr SHORT kFirstRollPaperSize = 5000;

// Number of pieces of the given length that cover the whole; 0 for an empty piece.
LONG PiecesToCover(ULONG whole, LONG piece) {
  if (piece <= 0) return 0;
  return static_cast<LONG>((static_cast<ULONGLONG>(whole) + static_cast<ULONG>(piece) - 1) / static_cast<ULONG>(piece));
}

// A length in device pixels over the scale divisor, the last partly covered pixel counted: away from
// zero, so a side that runs either way keeps it.
LONG CoveringQuotient(LONG value, LONG divisor) {
  const LONG quotient = value / divisor;
  if (value % divisor == 0) return quotient;
  return (value < 0) == (divisor < 0) ? quotient + 1 : quotient - 1;
}

void Order(LONG* low, LONG* high) {
  if (*low > *high) std::swap(*low, *high);
}

}  // namespace

LONG CBandCutter::SetUp(CJobSettings& settings, SURFOBJ* pso) {
  _TBandInfo* band = &m_band;
  _TOemPdev* record = settings.OemPdev();
  const GDIINFO& gdi = settings.GdiInfo();
  LONG count = 0;
  if (pso && !pso->dhsurf) {
    const bool horizontal = (record && static_cast<SHORT>(record->m_wDevmodePaperSize) >= kFirstRollPaperSize) ||
                            gdi.ulHorzRes == static_cast<ULONG>(pso->sizlBitmap.cx);
    count = horizontal ? PiecesToCover(gdi.ulVertRes, pso->sizlBitmap.cy)
                       : PiecesToCover(gdi.ulHorzRes, pso->sizlBitmap.cx);
    if (record) {
      record->m_dwBandDirection = horizontal ? kBandsHorizontal : kBandsVertical;
      record->m_dwPageBandCount = static_cast<DWORD>(count);
    }
  }
  band->lBandCount = count;
  settings.GetPageExtent(&band->lPageWidth, &band->lPageHeight);
  const LONG factor = settings.Resolution().lDivisor > 0 ? settings.Resolution().lDivisor : 1;
  band->lDivisor = factor;
  band->lMultiplier = factor;
  band->lBandIndex = 0;
  // The surface holds the page's last, partly covered pixel too: without it a page drawn below the
  // device's resolution would stop up to a pixel of the surface short of the printable area.
  band->lBandWidth = CoveringQuotient(band->lPageWidth, factor);
  band->lBandHeight = CoveringQuotient(band->lPageHeight, factor);
  band->lRotation = static_cast<LONG>(settings.GetPageRotation());
  if (count > 0 && pso->iType == STYPE_BITMAP) {
    band->lBandWidth = pso->sizlBitmap.cx;
    band->lBandHeight = pso->sizlBitmap.cy;
    return band->lBandHeight;
  }
  band->lOriginX = 0;
  band->lOriginY = 0;
  return 0;
}

RECTL CBandCutter::BandRect() const {
  const _TBandInfo* band = &m_band;
  RECTL result;
  RECTL* rect = &result;
  rect->left = band->lOriginX;
  rect->top = band->lOriginY;
  rect->right = band->lOriginX + band->lBandWidth;
  rect->bottom = band->lOriginY + band->lBandHeight;
  Order(&rect->left, &rect->right);
  Order(&rect->top, &rect->bottom);
  if (rect->left < 0) {
    if (rect->left == EndOfBands) return result;
    rect->left = 0;
  }
  const LONG multiplier = band->lMultiplier;
  rect->left *= multiplier;
  rect->top *= multiplier;
  rect->right *= multiplier;
  rect->bottom *= multiplier;
  RECTL page = {0, 0, band->lPageWidth, band->lPageHeight};
  Order(&page.left, &page.right);
  Order(&page.top, &page.bottom);
  IntersectRectl(rect, &page);
  const LONG divisor = band->lDivisor != 0 ? band->lDivisor : 1;
  // The far edges take the surface pixel the page ends in, so the band keeps the page's last part.
  rect->left /= divisor;
  rect->top /= divisor;
  rect->right = CoveringQuotient(rect->right, divisor);
  rect->bottom = CoveringQuotient(rect->bottom, divisor);
  return result;
}

RECTL CBandCutter::SurfaceRect() const {
  RECTL rect = {0, 0, m_band.lBandWidth, m_band.lBandHeight};
  Order(&rect.left, &rect.right);
  Order(&rect.top, &rect.bottom);
  const LONG divisor = m_band.lDivisor != 0 ? m_band.lDivisor : 1;
  rect.left = rect.left * m_band.lMultiplier / divisor;
  rect.top = rect.top * m_band.lMultiplier / divisor;
  rect.right = rect.right * m_band.lMultiplier / divisor;
  rect.bottom = rect.bottom * m_band.lMultiplier / divisor;
  return rect;
}

void CBandCutter::Next() {
  _TBandInfo* band = &m_band;
  if (band->lBandIndex < band->lBandCount - 1) {
    ++band->lBandIndex;
    if (band->lRotation == static_cast<LONG>(CJobSettings::Rotation90)) {
      band->lOriginX -= band->lBandWidth;
    } else {
      band->lOriginY += band->lBandHeight;
    }
    return;
  }
  band->lOriginX = EndOfBands;
  band->lOriginY = EndOfBands;
  band->lBandWidth = 0;
  band->lBandHeight = 0;
}
