/*
 * Checks calendar conversion and the adjustable clock through the Windows time functions. The
 * clock tests freeze and advance, or shift, one clock shared by the whole process, and mostly
 * compare differences between two readings, so the host's own date does not matter.
 */
#include "SystemClock.h"

#include <gtest/gtest.h>

#include "standin/Clock.h"
#include "winbase.h"

namespace {

class SystemClockTest : public ::testing::Test {
 protected:
  // The clock state outlives a test, so without this a frozen or shifted clock would leak into the
  // next one.
  void TearDown() override { standin::ResetClock(); }
};

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms) {
  SYSTEMTIME t{};
  t.wYear = year, t.wMonth = month, t.wDay = day, t.wHour = hour, t.wMinute = minute, t.wSecond = second,
  t.wMilliseconds = ms;
  return t;
}

TEST_F(SystemClockTest, CalendarConversionsRoundTrip) {
  struct Case {
    SYSTEMTIME time;
    ULONGLONG fileTime;
    WORD dayOfWeek;
  } cases[] = {
      {Time(1601, 1, 1, 0, 0, 0, 0), 0ULL, 1},
      {Time(1970, 1, 1, 0, 0, 0, 0), 116444736000000000ULL, 4},
      {Time(2000, 2, 29, 23, 59, 59, 999), 125963423999990000ULL, 2},
  };
  for (const auto& c : cases) {
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft));
    EXPECT_EQ(standin::kernel::SystemClock::ToInt64(ft), static_cast<int64_t>(c.fileTime));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek);
  }
  // 2001 is no leap year, so 29 February must be refused, whereas the table above has the valid
  // one of 2000.
  SYSTEMTIME invalid = Time(2001, 2, 29, 0, 0, 0, 0);
  FILETIME ft;
  EXPECT_FALSE(SystemTimeToFileTime(&invalid, &ft));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemClockTest, FixedTimeAndAdvancing) {
  standin::SetFixedSystemTime(Time(2024, 5, 6, 7, 8, 9, 10));
  SYSTEMTIME now;
  GetSystemTime(&now);
  EXPECT_EQ(now.wYear, 2024);
  EXPECT_EQ(now.wHour, 7);
  EXPECT_EQ(now.wMilliseconds, 10);
  DWORD tick = GetTickCount();
  FILETIME before;
  GetSystemTimeAsFileTime(&before);

  standin::AdvanceClockMs(60001);  // past a 60-second window without waiting
  // The clock is frozen, so no host time creeps in between the readings and exact equality holds.
  EXPECT_EQ(GetTickCount() - tick, 60001u);
  FILETIME after;
  GetSystemTimeAsFileTime(&after);
  // 60001 ms * 10000 ticks = 600010000.
  EXPECT_EQ(standin::kernel::SystemClock::ToInt64(after) - standin::kernel::SystemClock::ToInt64(before), 600010000);
  GetSystemTime(&now);
  // 07:08:09.010 plus 60.001 s is 07:09:09.011.
  EXPECT_EQ(now.wMinute, 9);
  EXPECT_EQ(now.wSecond, 9);
  EXPECT_EQ(now.wMilliseconds, 11);
}

TEST_F(SystemClockTest, OffsetMovesWallClockNotPerformanceCounter) {
  FILETIME start;
  GetSystemTimeAsFileTime(&start);
  ULONGLONG tick = GetTickCount64();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  standin::SetClockOffsetMs(5000);
  FILETIME shifted;
  GetSystemTimeAsFileTime(&shifted);
  // 5000 ms is 50000000 ticks; the host clock runs on between the readings, so the difference may
  // be larger.
  EXPECT_GE(standin::kernel::SystemClock::ToInt64(shifted) - standin::kernel::SystemClock::ToInt64(start), 50000000);
  EXPECT_GE(GetTickCount64() - tick, 5000u);
  LARGE_INTEGER counterAfter;
  QueryPerformanceCounter(&counterAfter);
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  // Less than five seconds' worth of counts shows that the counter did not take on the shift.
  EXPECT_LT(counterAfter.QuadPart - counter.QuadPart, frequency.QuadPart * 5);
  EXPECT_EQ(frequency.QuadPart, 10000000);
}

}  // namespace
