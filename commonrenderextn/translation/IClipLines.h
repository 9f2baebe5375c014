// Where a stroke under complex clipping takes its visible runs from: the engine's clip-line
// enumeration of a path, or a list a test gives.
#pragma once

#include <windows.h>
#include <winddi.h>

class IClipLines {
 public:
  virtual ~IClipLines() = default;
  // The path's flags (PO_BEZIERS ...).
  virtual FLONG Flags() const = 0;
  // Starts again at the first line.
  virtual void Restart() = 0;
  // The next line with as many of its runs as fit in bytes; TRUE while more follow.
  virtual BOOL Next(ULONG bytes, CLIPLINE* line) = 0;
};
