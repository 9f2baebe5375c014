// Where a path walk takes its records from: the engine's path object, or a list a test gives.
#pragma once

#include <windows.h>
#include <winddi.h>

class IPathRecords {
 public:
  virtual ~IPathRecords() = default;
  // The path's flags (PO_BEZIERS ...).
  virtual FLONG Flags() const = 0;
  // Starts again at the first record.
  virtual void Restart() = 0;
  // The next record; TRUE while more follow.
  virtual BOOL Next(PATHDATA* record) = 0;
};
