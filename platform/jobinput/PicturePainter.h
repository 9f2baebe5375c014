// A picture of a page drawn onto a band: the part of it inside the visible rectangle resampled at
// device resolution (nearest pixel) into engine bitmaps of a bounded size, each handed to the
// engine's block transfer with a 1-bit mask where the picture is transparent or does not cover the
// rectangle (a rotated or sheared picture). Memory stays bounded by the strip, not by the page.
#pragma once

#include "DeviceMapping.h"
#include "standin/PageModel.h"
#include "winddi.h"

class PicturePainter {
 public:
  // pxlo translates the strips' pixels (B, G, R in memory: a PAL_BGR palette) to the surface's.
  PicturePainter(SURFOBJ* surface, XLATEOBJ* pxlo, const DeviceMapping& mapping);

  // Draws the picture inside visible (band pixels), clipped by pco. FALSE when a transfer was refused.
  [[nodiscard]] BOOL Paint(const standin::ImageRecord& record, const RECTL& visible, CLIPOBJ* pco) const;

 private:
  SURFOBJ* m_surface;
  XLATEOBJ* m_xlate;
  const DeviceMapping& m_mapping;
};
