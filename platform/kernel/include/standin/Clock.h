// Test and tool control of the stand-in: the wall clock. Not a platform API.
// The clock moves GetSystemTime(AsFileTime), GetLocalTime and GetTickCount(64); the performance
// counter always runs on the host's monotonic clock, and file times are the host file system's.
#pragma once

#include <cstdint>

#include "windef.h"

namespace standin {

// Freezes the wall clock at a UTC instant (tick count frozen too).
void SetFixedSystemTime(const SYSTEMTIME& utc);
// Lets the clock run at host speed, shifted by the given milliseconds (may be negative).
void SetClockOffsetMs(int64_t offsetMs);
// Adds to the current offset, or moves a frozen clock forward.
void AdvanceClockMs(int64_t deltaMs);
// Back to the host clock.
void ResetClock();

}  // namespace standin
