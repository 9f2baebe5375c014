// Time of day, calendar conversions, tick counts and the performance counter.
#include <sched.h>
#include <unistd.h>
#include <time.h>

#include "SystemClock.h"
#include "winbase.h"

using standin::kernel::SystemClock;

namespace {

// File times count units of 100 nanoseconds, so 10,000 make a millisecond and 10,000,000 a second.
constexpr int64_t kTicksPerMs = 10000;
constexpr int64_t kTicksPerDay = 86400LL * 10000000LL;
// Days from 0000-03-01 (proleptic Gregorian) to 1601-01-01.
constexpr int64_t kDaysTo1601 = 584694;

// Civil date from a day count since 0000-03-01 (Howard Hinnant's algorithm).
void CivilFromDays(int64_t days, int* year, unsigned* month, unsigned* day) {
  // An era is 400 years, or 146097 days, after which the calendar repeats. Starting years in March
  // puts the leap day last. The division truncates, so days must not be negative.
  int64_t era = days / 146097;
  unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365, giving a year of the era from 0 to 399. Day
  // 584694 is era 4, day 306, year 0.
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0. Day 306 gives month 10, which is January, day 1; January and
  // February belong to the next civil year, so the result is 1601-01-01.
  unsigned mp = (5 * doy + 2) / 153;
  *day = doy - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(yoe + era * 400) + (*month <= 2 ? 1 : 0);
}

// The inverse of CivilFromDays. 1601-01-01 becomes year 1600 and month 10, day 306 of era 4: 4 *
// 146097 + 306 = 584694, which is kDaysTo1601 and so file time 0.
int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  int64_t era = year / 400;
  unsigned yoe = static_cast<unsigned>(year - era * 400);
  unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must already be known to lie in 1 to 12.
unsigned DaysInMonth(int year, unsigned month) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Splits the ticks into whole days for the date and a remainder for the time of day. Ticks below a
// millisecond are dropped, so a round trip through SYSTEMTIME can lose them.
void ToSystemTime(int64_t fileTime, SYSTEMTIME* st) {
  int64_t days = fileTime / kTicksPerDay;
  int64_t rest = fileTime % kTicksPerDay;
  int year;
  unsigned month, day;
  CivilFromDays(days + kDaysTo1601, &year, &month, &day);
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(month);
  st->wDay = static_cast<WORD>(day);
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  int64_t ms = rest / kTicksPerMs;
  st->wHour = static_cast<WORD>(ms / 3600000);
  st->wMinute = static_cast<WORD>(ms / 60000 % 60);
  st->wSecond = static_cast<WORD>(ms / 1000 % 60);
  st->wMilliseconds = static_cast<WORD>(ms % 1000);
}

// Uses the offset in force at the given instant, so a summer time is converted with the summer
// offset even in winter.
int64_t ToLocal(int64_t fileTime) { return fileTime + SystemClock::LocalOffsetSeconds(fileTime) * 10000000LL; }

}  // namespace

extern "C" {

void WINAPI GetSystemTimeAsFileTime(LPFILETIME time) { *time = SystemClock::ToFileTime(SystemClock::NowFileTime()); }

void WINAPI GetSystemTime(LPSYSTEMTIME time) { ToSystemTime(SystemClock::NowFileTime(), time); }

void WINAPI GetLocalTime(LPSYSTEMTIME time) { ToSystemTime(ToLocal(SystemClock::NowFileTime()), time); }

BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  // The top bit would make the 64-bit value negative, which the calendar arithmetic does not
  // handle.
  if (!fileTime || !systemTime || (fileTime->dwHighDateTime & 0x80000000)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ToSystemTime(SystemClock::ToInt64(*fileTime), systemTime);
  return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME fileTime) {
  // The order matters: the month is checked before DaysInMonth uses it as an index. wDayOfWeek is
  // neither checked nor used, and a leap second (60) is refused.
  if (!st || !fileTime || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kDaysTo1601;
  // For example, 01:02:03.004 gives 3,723,004 ms.
  int64_t ms = ((st->wHour * 60LL + st->wMinute) * 60 + st->wSecond) * 1000 + st->wMilliseconds;
  *fileTime = SystemClock::ToFileTime(days * kTicksPerDay + ms * kTicksPerMs);
  return TRUE;
}

// The platform converts with the bias in force now, not the one at the given instant.
BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  if (!fileTime || !localFileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t bias = SystemClock::LocalOffsetSeconds(SystemClock::NowFileTime()) * 10000000LL;
  *localFileTime = SystemClock::ToFileTime(SystemClock::ToInt64(*fileTime) + bias);
  return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  if (!fileTime || !localFileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Subtracts what FileTimeToLocalFileTime adds, so the two undo each other as long as the current
  // offset is the same for both calls.
  int64_t bias = SystemClock::LocalOffsetSeconds(SystemClock::NowFileTime()) * 10000000LL;
  *fileTime = SystemClock::ToFileTime(SystemClock::ToInt64(*localFileTime) - bias);
  return TRUE;
}

BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal,
                                            LPSYSTEMTIME local) {
  FILETIME ft;
  // SystemTimeToFileTime also turns down a null universal time, so only local needs its own check.
  if (!local || !SystemTimeToFileTime(universal, &ft)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A bias is the minutes to add to local time to reach UTC, so it is subtracted here: a total of
  // 300 moves the time back five hours.
  int64_t value = SystemClock::ToInt64(ft);
  // Without a zone: the host's zone at that instant. With one: its standard bias (minutes).
  value = zone ? value - (static_cast<int64_t>(zone->Bias) + zone->StandardBias) * 60 * 10000000LL : ToLocal(value);
  ToSystemTime(value, local);
  return TRUE;
}

LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b) {
  // Compared as unsigned, so a value with its top bit set sorts after the others, not before them.
  uint64_t x = static_cast<uint64_t>(SystemClock::ToInt64(*a));
  uint64_t y = static_cast<uint64_t>(SystemClock::ToInt64(*b));
  return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
  // The monotonic clock does not jump when the time of day is set. Nanoseconds divided by 100
  // match the frequency reported below: 2 s and 500 ns count as 20,000,005.
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  count->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * 10000000LL + ts.tv_nsec / 100;
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = 10000000LL;
  return TRUE;
}

// Wraps to 0 after 2^32 ms, about 49.7 days; the 64-bit form keeps the whole count.
DWORD WINAPI GetTickCount() { return static_cast<DWORD>(SystemClock::TickMs()); }
ULONGLONG WINAPI GetTickCount64() { return SystemClock::TickMs(); }

void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  if (milliseconds == INFINITE) {
    // pause returns after a handled signal, so only the loop makes the wait endless.
    for (;;) pause();
  }
  // The nanosecond part must stay below one second: 1500 ms becomes 1 s and 500,000,000 ns.
  timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // When a signal interrupts it, nanosleep writes the time left into ts, so the next round sleeps
  // only the remainder.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

}  // extern "C"
