// The imageable size and area of the page as PrintTickets carry them and the paper features pass
// them to the page resize.
#pragma once

#include <windows.h>

// All in micrometres.
struct PageImageableData {
  LONG imageableSizeWidth = 0;
  LONG imageableSizeHeight = 0;
  LONG originWidth = 0;
  LONG originHeight = 0;
  LONG extentWidth = 0;
  LONG extentHeight = 0;
};
