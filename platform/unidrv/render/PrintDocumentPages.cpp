/*
 * Plays a document's page onto a band, whole or in strips, through the same target. That target
 * takes the band's surface, resolution and transform, combined with the page's own placement when
 * m_placements holds one for its index.
 */
#include "standin/PrintDocumentPages.h"

namespace standin {

namespace {

constexpr double kMicrometresPerInch = 25400;

}  // namespace

BOOL PrintDocumentPages::PlayPage(ULONG index, const RenderBand& band, std::string& error) {
  return m_document.PlayPage(index, TargetOf(index, band), error);
}

std::unique_ptr<PageStrips> PrintDocumentPages::PlayInStrips(ULONG index, const RenderBand& band, std::string& error) {
  return m_document.PlayInStrips(index, TargetOf(index, band), error);
}

PlayTarget PrintDocumentPages::TargetOf(ULONG index, const RenderBand& band) const {
  PlayTarget target;
  target.surface = band.surface;
  target.palette = band.palette;
  target.dpiX = band.dpiX;
  target.dpiY = band.dpiY;
  target.bandOrigin = band.origin;
  target.bandSize = band.size;
  target.world = band.world;
  if (const auto placed = m_placements.find(index); placed != m_placements.end()) {
    // The application's transform first, then the band's: x' = x * M11 + y * M21 + Dx.
    const XFORM& p = placed->second;
    const XFORM& w = band.world;
    // The placement's offsets are in micrometres and must become pixels before the band's
    // transform acts on them: 25400 at 600 dpi gives 600, which a band scale of 0.5 then turns
    // into 300, plus the band's own offset.
    const double x = p.eDx * band.dpiX / kMicrometresPerInch;
    const double y = p.eDy * band.dpiY / kMicrometresPerInch;
    target.world = XFORM{
        static_cast<FLOAT>(p.eM11 * w.eM11 + p.eM12 * w.eM21), static_cast<FLOAT>(p.eM11 * w.eM12 + p.eM12 * w.eM22),
        static_cast<FLOAT>(p.eM21 * w.eM11 + p.eM22 * w.eM21), static_cast<FLOAT>(p.eM21 * w.eM12 + p.eM22 * w.eM22),
        static_cast<FLOAT>(x * w.eM11 + y * w.eM21 + w.eDx),   static_cast<FLOAT>(x * w.eM12 + y * w.eM22 + w.eDy)};
  }
  return target;
}

}  // namespace standin
