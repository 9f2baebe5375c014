// How a page is cut into bands: the set-up for the platform's surface, the current band's rectangle
// on the surface, and the step to the next band. The cutter works on band information it borrows
// (the job processor's), so that the information stays one record the hooks can read.
#pragma once

#include <winddi.h>
#include <windows.h>

class CJobSettings;

// Where the page is cut: the current band of the page in device pixels, and how the page's
// coordinates relate to the platform's surface (multiplied by the multiplier, divided by the
// divisor).
struct _TBandInfo {
  LONG lBandIndex;
  LONG lBandCount;
  LONG lOriginX;
  LONG lOriginY;
  LONG lBandWidth;
  LONG lBandHeight;
  LONG lPageWidth;
  LONG lPageHeight;
  LONG lRotation;  // 3 = 90, 4 = 180, 6 = 270 degrees, 0 none
  LONG lDivisor;
  LONG lMultiplier;
};

static_assert(sizeof(_TBandInfo) == 11 * sizeof(LONG));

class CBandCutter {
 public:
  // The band origin that marks the end of the page's bands.
  static constexpr LONG EndOfBands = -1;

  explicit CBandCutter(_TBandInfo& band) : m_band(band) {}

  // Sets the band information up for a surface: the band height, or 0 when the page is not cut into
  // bands (no surface, a device-managed surface, or no bands). Also tells the private PDEV record
  // the band direction and count when it exists.
  LONG SetUp(CJobSettings& settings, SURFOBJ* pso);
  // The current band in page pixels scaled to the surface; the end-of-bands mark unchanged.
  RECTL BandRect() const;
  // The whole band size from the origin, scaled to the surface.
  RECTL SurfaceRect() const;
  // Moves to the next band, or to the end-of-bands mark after the last.
  void Next();
  static bool IsEnd(const RECTL& rect) { return rect.left == EndOfBands && rect.top == EndOfBands; }

 private:
  _TBandInfo& m_band;
};
