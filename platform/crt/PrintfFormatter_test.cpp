/*
 * Checks the formatting functions by comparing whole output strings and return values. The Wide
 * and Narrow helpers send a format through the secure va_list functions into a 256-character
 * buffer, and most conversion rules are tested through them. The later tests call the public
 * functions directly with very small buffers, because there the cut, the terminator and the return
 * value are what matters.
 */
#include "PrintfFormatter.h"

#include <gtest/gtest.h>

#include <string>

#include "crtwide.h"
#include "strsafe.h"

namespace {

// A bad conversion and a text of 256 or more characters both come back as "<failed>", so the
// expected texts have to stay shorter than the buffer.
std::u16string Wide(const char16_t* format, ...) {
  char16_t buffer[256];
  va_list args;
  va_start(args, format);
  int length = vswprintf_s(buffer, 256, format, args);
  va_end(args);
  return length < 0 ? u"<failed>" : std::u16string(buffer);
}

std::string Narrow(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  int length = vsprintf_s(buffer, 256, format, args);
  va_end(args);
  return length < 0 ? "<failed>" : std::string(buffer);
}

TEST(PrintfFormatterTest, StringsFollowThePlatformsWidthRules) {
  EXPECT_EQ(Wide(u"[%s|%S]", u"wide", "narrow"), u"[wide|narrow]");
  EXPECT_EQ(Wide(u"[%ls|%hs|%ws]", u"w", "n", u"w2"), u"[w|n|w2]");
  EXPECT_EQ(Narrow("[%s|%S]", "narrow", u"wide"), "[narrow|wide]");
  EXPECT_EQ(Narrow("[%ls|%hs]", u"w", "n"), "[w|n]");
  EXPECT_EQ(Wide(u"[%c%C%lc%hc]", u'a', 'b', u'c', 'd'), u"[abcd]");
  EXPECT_EQ(Narrow("[%c%C]", 'a', u'b'), "[ab]");
  EXPECT_EQ(Wide(u"[%-6s|%6s|%.2s]", u"ab", u"cd", u"efgh"), u"[ab    |    cd|ef]");
  EXPECT_EQ(Wide(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
  // Narrow text widens as code page 1252, wide text narrows the same way.
  EXPECT_EQ(Wide(u"%S", "\x80\xE9"), u"\u20AC\u00E9");
  // U+4E00 has no place in code page 1252 and comes out as '?', while the two characters before it
  // map to single bytes.
  EXPECT_EQ(Narrow("%S", u"\u20AC\u00E9\u4E00"), "\x80\xE9?");
}

TEST(PrintfFormatterTest, IntegerConversions) {
  struct Case {
    std::u16string got;
    std::u16string want;
  } cases[] = {
      {Wide(u"%2u:%2u:%2u.%03u", 9u, 5u, 10u, 7u), u" 9: 5:10.007"},
      {Wide(u"%d %i %u", -5, 42, 3000000000u), u"-5 42 3000000000"},
      {Wide(u"%ld %lu %lX", -1, 4294967295u, 0xABCDu), u"-1 4294967295 ABCD"},
      {Wide(u"%I64d %lld %I64u", -9000000000LL, 9000000000LL, 18446744073709551615ULL),
       u"-9000000000 9000000000 18446744073709551615"},
      {Wide(u"%zu %Iu %I32d", static_cast<size_t>(123), static_cast<size_t>(7), -3), u"123 7 -3"},
      {Wide(u"%hd %hu %hhu", 70000, 70000, 300), u"4464 4464 44"},
      {Wide(u"%02x %04X %08x %#x %o", 10, 0xbeef, 255, 255, 8), u"0a BEEF 000000ff 0xff 10"},
      {Wide(u"[%+d|% d|%-5d|%05d|%.3d]", 5, 5, 5, -5, 5), u"[+5| 5|5    |-0005|005]"},
      {Wide(u"[%*d|%-*d|%.*d]", 4, 1, 3, 2, 3, 3), u"[   1|2  |003]"},
      {Wide(u"100%%"), u"100%"},
  };
  // The table holds finished strings, since each case needs its own argument types and those
  // cannot be stored in a common array.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(PrintfFormatterTest, PointersAreSixteenUpperCaseHexDigits) {
  EXPECT_EQ(Wide(u"%p", reinterpret_cast<void*>(0x12ab)), u"00000000000012AB");
  EXPECT_EQ(Narrow("%p", reinterpret_cast<void*>(0xdeadbeefcafeULL)), "0000DEADBEEFCAFE");
  // Sixteen digits in a field of 20 leave four leading spaces, and a null pointer prints as zeros,
  // not as a word.
  EXPECT_EQ(Wide(u"[%20p]", nullptr), u"[    0000000000000000]");
}

TEST(PrintfFormatterTest, FloatingPoint) {
  // The double nearest to 1.005 lies slightly below it, so two decimals give 1.00. The '0' flag
  // has no effect without a width.
  EXPECT_EQ(Wide(u"%0.2f|%.2f|%f", 1.005, 2.5, 0.1), u"1.00|2.50|0.100000");
  EXPECT_EQ(Wide(u"%e|%g|%G|%8.3f", 12345.678, 0.0001, 1e20, -3.14159), u"1.234568e+04|0.0001|1E+20|  -3.142");
  EXPECT_EQ(Wide(u"%Lf", 1.5), u"1.500000");
}

TEST(PrintfFormatterTest, InvalidConversionFails) {
  // No case handles 'y', so the default branch fails; the next format fails earlier, on the
  // terminator after '%'.
  EXPECT_EQ(Wide(u"bad %y"), u"<failed>");
  EXPECT_EQ(Wide(u"trailing %"), u"<failed>");
}

TEST(PrintfFormatterTest, SecureFormsReportTruncation) {
  char16_t small[5] = u"xxxx";
  // Seven characters do not fit in five slots, and the strict form empties the buffer instead of
  // keeping "tool".
  EXPECT_EQ(swprintf_s(small, 5, u"%s", u"toolong"), -1);
  EXPECT_EQ(small[0], u'\0');
  // Four digits and the terminator fill the five slots exactly, the longest text that still
  // succeeds.
  EXPECT_EQ(swprintf_s(small, u"%d", 1234), 4);
  EXPECT_EQ(std::u16string(small), u"1234");

  char16_t buffer[6];
  EXPECT_EQ(_snwprintf_s(buffer, 6, _TRUNCATE, u"%s", u"abcdefgh"), -1);
  EXPECT_EQ(std::u16string(buffer), u"abcde");
  // The count of 2 is below the buffer size, so the cut text is kept although the result is -1.
  EXPECT_EQ(_snwprintf_s(buffer, 6, 2, u"%s", u"abcdefgh"), -1);
  EXPECT_EQ(std::u16string(buffer), u"ab");
  EXPECT_EQ(_snwprintf_s(buffer, 6, _TRUNCATE, u"%d", 42), 2);
  // Three letters, the dash and five digits make 9; the terminator is not counted.
  EXPECT_EQ(_scwprintf(u"%s-%d", u"abc", 12345), 9);

  char narrow[4];
  EXPECT_EQ(sprintf_s(narrow, "%d", 12345), -1);
  EXPECT_EQ(narrow[0], '\0');
  EXPECT_EQ(sprintf_s(narrow, "%s", "ab"), 2);
}

TEST(PrintfFormatterTest, LegacyFormIsNotTerminatedWhenFull) {
  char16_t exact[3];
  EXPECT_EQ(_snwprintf(exact, 3, u"%s", u"abc"), 3);  // full, not terminated
  EXPECT_EQ(_snwprintf(exact, 3, u"%s", u"abcd"), -1);
}

}  // namespace
