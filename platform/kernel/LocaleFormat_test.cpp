/*
 * Checks the date, time and comparison functions against literal expected texts and results. At
 * builds the moments, and Date and Time run one formatting call each into a local buffer, so that
 * an expectation is a single comparison of strings. Locales are mostly passed explicitly; the one
 * test that changes the user's language resets it before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "standin/Locale.h"
#include "windows.h"

namespace {

// Leaves wDayOfWeek at 0, a Sunday, so the expected "Thursday" also shows that the weekday is
// computed.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  return time;
}

// A failed call becomes "<failed>", which no expected date text equals.
std::u16string Date(LCID locale, DWORD flags, const SYSTEMTIME& date, LPCWSTR format = nullptr) {
  WCHAR text[64] = {};
  return GetDateFormatW(locale, flags, &date, format, text, 64) > 0 ? text : u"<failed>";
}

std::u16string Time(LCID locale, DWORD flags, const SYSTEMTIME& time, LPCWSTR format = nullptr) {
  WCHAR text[64] = {};
  return GetTimeFormatW(locale, flags, &time, format, text, 64) > 0 ? text : u"<failed>";
}

TEST(LocaleFormatTest, DatesInTheLocalesFormats) {
  const SYSTEMTIME date = At(2024, 3, 7, 15, 4, 9);  // a Thursday
  EXPECT_EQ(Date(1033, DATE_SHORTDATE, date), u"3/7/2024");
  EXPECT_EQ(Date(1031, DATE_SHORTDATE, date), u"07.03.2024");
  EXPECT_EQ(Date(1033, DATE_LONGDATE, date), u"Thursday, March 7, 2024");
  EXPECT_EQ(Date(1031, DATE_LONGDATE, date), u"Donnerstag, 7. März 2024");
  EXPECT_EQ(Date(1033, 0, date, u"yyyy'-'MM'-'dd ddd MMM yy"), u"2024-03-07 Thu Mar 24");
  standin::SetUserDefaultUILanguage(1031);
  EXPECT_EQ(Date(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, date), u"07.03.2024");
  standin::ResetLocale();
  // Month 13 has no name to look up and must be refused.
  EXPECT_EQ(Date(1033, 0, At(2024, 13, 1, 0, 0, 0)), u"<failed>");
}

TEST(LocaleFormatTest, TimesAndLeftOutElements) {
  const SYSTEMTIME time = At(2024, 3, 7, 15, 4, 9);
  EXPECT_EQ(Time(1033, 0, time), u"3:04:09 PM");
  EXPECT_EQ(Time(1031, 0, time), u"15:04:09");
  EXPECT_EQ(Time(1033, TIME_NOSECONDS, time), u"3:04 PM");
  EXPECT_EQ(Time(1033, TIME_NOTIMEMARKER | TIME_NOSECONDS, time), u"3:04");
  EXPECT_EQ(Time(1033, TIME_FORCE24HOURFORMAT, time), u"15:04:09");
  // Both minutes and seconds go, each with the colon before it.
  EXPECT_EQ(Time(1031, TIME_NOMINUTESORSECONDS, time), u"15");
}

TEST(LocaleFormatTest, BufferProtocol) {
  const SYSTEMTIME date = At(2024, 3, 7, 0, 0, 0);
  // "3/7/2024" has eight characters, and the terminator makes nine.
  EXPECT_EQ(GetDateFormatW(1033, DATE_SHORTDATE, &date, nullptr, nullptr, 0), 9);
  WCHAR small[8];
  // One short: the text would fit, its terminator would not.
  EXPECT_EQ(GetDateFormatW(1033, DATE_SHORTDATE, &date, nullptr, small, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(LocaleFormatTest, OrdinalComparison) {
  struct Case {
    const char16_t* first;
    const char16_t* second;
    DWORD flags;
    int result;
  } cases[] = {
      {u"0", u"0", 0, CSTR_EQUAL},
      {u"abc", u"ABC", 0, CSTR_GREATER_THAN},
      {u"abc", u"ABC", NORM_IGNORECASE, CSTR_EQUAL},
      {u"ab", u"abc", 0, CSTR_LESS_THAN},
      {u"Größe", u"GRÖßE", NORM_IGNORECASE, CSTR_EQUAL},
      // Every letter with a case, as the case-blind comparison of the C runtime takes it.
      {u"Фото φωτό", u"ФОТО ΦΩΤΌ", NORM_IGNORECASE, CSTR_EQUAL},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareStringW(1033, c.flags, c.first, -1, c.second, -1), c.result);
  // The counts stop before the fourth characters, the only ones that differ.
  EXPECT_EQ(CompareStringW(1033, 0, u"abcX", 3, u"abcY", 3), CSTR_EQUAL);
}

}  // namespace
