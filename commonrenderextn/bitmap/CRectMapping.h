// Maps rectangles between a source space and a destination space of possibly different extents
// (scaled blits, masks): destination to source rounds outwards, source to destination to nearest.
#pragma once

#include <windows.h>

class CRectMapping {
 public:
  CRectMapping() = default;
  // An extent of 0 or less counts as 1.
  CRectMapping(const RECTL& source, const RECTL& destination);

  void SourceToDestination(RECTL* rect) const;
  void DestinationToSource(RECTL* rect) const;
  [[nodiscard]] BOOL IsScaled() const { return m_bScaled; }

 private:
  POINTL m_sourceOrigin = {};
  POINTL m_destOrigin = {};
  SIZEL m_sourceExtent = {1, 1};
  SIZEL m_destExtent = {1, 1};
  BOOL m_bScaled = FALSE;
};
