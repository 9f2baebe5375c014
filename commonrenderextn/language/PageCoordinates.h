// The one conversion of device pixels to the printer's coordinates that both languages of the
// object device use: relative to the current position or absolute from the page origin, with x
// and y exchanged (and y measured from the right edge) when the page is turned by 90 degrees.
#pragma once

#include <windows.h>

struct _TPageFrame {
  BOOL bRotated;
  POINTL ptOrigin;       // page offset in device pixels
  BOOL bFrameSizeSet;    // a band frame is in force: y counts from its top
  LONG lFrameWidth;      // the frame's width, when set
  LONG lPrintableWidth;  // device pixels
};

POINTL ToPageCoordinates(const POINTL& point, BOOL relative, const POINTL& current, const _TPageFrame& frame);
