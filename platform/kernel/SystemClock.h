// The stand-in's wall clock (settable for tests) and time conversions.
#pragma once

#include <cstdint>

#include "windef.h"

namespace standin::kernel {

class SystemClock {
 public:
  // 100-ns intervals since 1601-01-01 UTC.
  static int64_t NowFileTime();
  // Milliseconds since the host started, shifted like the wall clock.
  static uint64_t TickMs();

  static int64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
  static int64_t ToInt64(const FILETIME& time);
  static FILETIME ToFileTime(int64_t value);
  // Offset of local time from UTC at an instant, in seconds (east positive).
  static int64_t LocalOffsetSeconds(int64_t fileTime);
};

}  // namespace standin::kernel
