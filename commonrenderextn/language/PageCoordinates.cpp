/*
 * Computes in 64 bits and clamps to the 32-bit range at the end, so that extreme coordinates
 * saturate instead of wrapping.
 */
#include "commonrenderextn/language/PageCoordinates.h"

#include <algorithm>
#include <cstdint>

POINTL ToPageCoordinates(const POINTL& point, BOOL relative, const POINTL& current, const _TPageFrame& frame) {
  int64_t x, y;
  if (relative) {
    if (frame.bRotated) {
      x = int64_t{point.y} - current.y;
      y = int64_t{current.x} - point.x;
    } else {
      x = int64_t{point.x} - current.x;
      y = int64_t{point.y} - current.y;
    }
  } else if (frame.bRotated) {
    x = int64_t{frame.ptOrigin.y} + point.y;
    // With a printable width of 2550, an offset of 50 and no band frame, pixel x 100 becomes y
    // 2400: 2550 - 50 - 100.
    const int64_t across =
        frame.bFrameSizeSet ? int64_t{frame.lFrameWidth} : int64_t{frame.lPrintableWidth} - frame.ptOrigin.x;
    y = across - point.x;
  } else {
    x = int64_t{frame.ptOrigin.x} + point.x;
    y = frame.bFrameSizeSet ? int64_t{point.y} : int64_t{frame.ptOrigin.y} + point.y;
  }
  const auto clamped = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return POINTL{clamped(x), clamped(y)};
}
