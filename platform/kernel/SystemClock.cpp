// The clock runs on the host clock, shifted by an offset, or stands still at a fixed instant.
#include "SystemClock.h"

#include <time.h>

#include <mutex>

#include "standin/Clock.h"
#include "winbase.h"

namespace standin::kernel {
namespace {

constexpr int64_t kUnixEpochSeconds = 11644473600LL;  // 1601-01-01 to 1970-01-01
constexpr int64_t kTicksPerSecond = 10000000LL;

// While frozen is set the two frozen values count and offsetMs is ignored; otherwise it is the
// reverse. The mutex guards the other fields.
struct ClockState {
  std::mutex mutex;
  bool frozen = false;
  int64_t offsetMs = 0;
  int64_t frozenFileTime = 0;
  int64_t frozenTickMs = 0;
};

ClockState& State() {
  static ClockState* state = new ClockState;
  return *state;
}

int64_t HostFileTime() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return SystemClock::FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
}

int64_t HostTickMs() {
  timespec ts;
  // CLOCK_BOOTTIME keeps counting while the host is suspended, unlike CLOCK_MONOTONIC.
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

int64_t SystemClock::NowFileTime() {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // One millisecond is 10000 ticks of 100 ns.
  return s.frozen ? s.frozenFileTime : HostFileTime() + s.offsetMs * 10000;
}

uint64_t SystemClock::TickMs() {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int64_t tick = s.frozen ? s.frozenTickMs : HostTickMs() + s.offsetMs;
  // A negative offset larger than the host's uptime gives a negative tick, which the unsigned
  // result would turn into a huge one.
  return tick < 0 ? 0 : static_cast<uint64_t>(tick);
}

int64_t SystemClock::FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  // Second 0 of 1970 gives 11644473600 * 10000000 = 116444736000000000; a remainder below 100 ns
  // is dropped.
  return (seconds + kUnixEpochSeconds) * kTicksPerSecond + nanoseconds / 100;
}

int64_t SystemClock::ToInt64(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME SystemClock::ToFileTime(int64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) & 0xFFFFFFFF);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
  return time;
}

int64_t SystemClock::LocalOffsetSeconds(int64_t fileTime) {
  time_t seconds = static_cast<time_t>(fileTime / kTicksPerSecond - kUnixEpochSeconds);
  tm local{};
  localtime_r(&seconds, &local);
  return local.tm_gmtoff;
}

}  // namespace standin::kernel

namespace standin {

using kernel::ClockState;
using kernel::State;

void SetFixedSystemTime(const SYSTEMTIME& utc) {
  FILETIME ft;
  // A date that does not convert leaves the clock as it was.
  if (!SystemTimeToFileTime(&utc, &ft)) return;
  // Read before the lock is taken: TickMs locks the same non-recursive mutex and would deadlock
  // further down. The tick count stops at its present value and does not jump with the date.
  int64_t tick = static_cast<int64_t>(kernel::SystemClock::TickMs());
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.frozen = true;
  s.frozenFileTime = kernel::SystemClock::ToInt64(ft);
  s.frozenTickMs = tick;
}

void SetClockOffsetMs(int64_t offsetMs) {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Setting an offset also ends a freeze, so the clock runs again; the new offset replaces the old
  // one, whereas AdvanceClockMs adds to it.
  s.frozen = false;
  s.offsetMs = offsetMs;
}

void AdvanceClockMs(int64_t deltaMs) {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.frozen) {
    s.frozenFileTime += deltaMs * 10000;
    s.frozenTickMs += deltaMs;
  } else {
    s.offsetMs += deltaMs;
  }
}

void ResetClock() { SetClockOffsetMs(0); }

}  // namespace standin
