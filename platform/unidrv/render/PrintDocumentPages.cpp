#include "standin/PrintDocumentPages.h"

namespace standin {

BOOL PrintDocumentPages::PlayPage(ULONG index, const RenderBand& band, std::string& error) {
  PlayTarget target;
  target.surface = band.surface;
  target.palette = band.palette;
  target.dpiX = band.dpiX;
  target.dpiY = band.dpiY;
  target.bandOrigin = band.origin;
  target.bandSize = band.size;
  target.world = band.world;
  return m_document.PlayPage(index, target, error);
}

}  // namespace standin
