/*
 * Pins down the results and buffer contents expected of the bounded string functions, for char16_t
 * and narrow text. Each test calls them on small local buffers, then checks the returned HRESULT
 * and what the buffer or length variable now holds. A text that is too long is cut and still
 * terminated, while a bad capacity is refused. Within a test, later checks often build on what
 * earlier calls left in the buffer, so their order matters.
 */
#include "strsafe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StrSafeTest, CopyFitsOrTruncatesTerminated) {
  char16_t buffer[5];
  struct Case {
    const char16_t* source;
    HRESULT result;
    std::u16string text;
  } cases[] = {
      {u"abc", S_OK, u"abc"},
      {u"abcd", S_OK, u"abcd"},
      {u"abcde", STRSAFE_E_INSUFFICIENT_BUFFER, u"abcd"},
      {u"", S_OK, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringCchCopyW(buffer, 5, c.source), c.result);
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
  char narrow[3];
  // Capacity counts the terminator, so three characters hold "xy" and the zero.
  EXPECT_EQ(StringCchCopyA(narrow, 3, "xyz"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(narrow, "xy");
  // The Cb form takes bytes: sizeof(buffer) is 10, which is five char16_t, so four characters and
  // the terminator fit.
  EXPECT_EQ(StringCbCopyW(buffer, sizeof(buffer), u"0123456"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"0123");
}

TEST(StrSafeTest, InvalidCapacityWritesNothing) {
  char16_t buffer[5] = u"keep";
  EXPECT_EQ(StringCchCopyW(buffer, 0, u"x"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(buffer[0], u'k');
  EXPECT_EQ(StringCchPrintfW(buffer, 0, u"%d", 1), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(buffer[0], u'k');
  // The claimed capacity is far larger than the real array, so the refusal has to come from the
  // number alone, before anything is written.
  EXPECT_EQ(StringCchCopyW(buffer, static_cast<size_t>(STRSAFE_MAX_CCH) + 1, u"x"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchLengthW(u"abc", 0, nullptr), STRSAFE_E_INVALID_PARAMETER);
}

TEST(StrSafeTest, CopyNAndCat) {
  char16_t buffer[8];
  EXPECT_EQ(StringCchCopyNW(buffer, 8, u"abcdef", 3), S_OK);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_EQ(StringCchCatW(buffer, 8, u"de"), S_OK);
  EXPECT_EQ(std::u16string(buffer), u"abcde");
  EXPECT_EQ(StringCchCatNW(buffer, 8, u"fghij", 1), S_OK);
  EXPECT_EQ(std::u16string(buffer), u"abcdef");
  // Six characters are already there, so only one of the three fits before the terminator in slot
  // eight.
  EXPECT_EQ(StringCchCatW(buffer, 8, u"xyz"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"abcdefx");
  // A destination that is not terminated within its capacity is refused.
  char16_t unterminated[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(StringCchCatW(unterminated, 3, u"d"), STRSAFE_E_INVALID_PARAMETER);
  char narrow[6] = "ab";
  EXPECT_EQ(StringCchCatA(narrow, 6, "cdef"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(narrow, "abcde");
}

TEST(StrSafeTest, Length) {
  size_t length = 99;
  EXPECT_EQ(StringCchLengthW(u"abcd", 5, &length), S_OK);
  EXPECT_EQ(length, 4u);
  // Four characters leave no terminator within the first four, which counts as invalid and resets
  // the length to 0.
  EXPECT_EQ(StringCchLengthW(u"abcd", 4, &length), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(StringCchLengthA("ab", STRSAFE_MAX_CCH, &length), S_OK);
  EXPECT_EQ(length, 2u);
  // Both the limit and the result are in bytes here: three characters of two bytes give 6.
  EXPECT_EQ(StringCbLengthW(u"abc", 100, &length), S_OK);
  EXPECT_EQ(length, 6u);
}

TEST(StrSafeTest, PrintfTruncatesAtCapacity) {
  char16_t buffer[6];
  EXPECT_EQ(StringCchPrintfW(buffer, 6, u"%s%s", u"ab", u"cde"), S_OK);
  EXPECT_EQ(std::u16string(buffer), u"abcde");
  EXPECT_EQ(StringCchPrintfW(buffer, 6, u"%d", 1234567), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"12345");
  char narrow[8];
  EXPECT_EQ(StringCchPrintfA(narrow, 8, "%s=%ld", "k", -12L), S_OK);
  EXPECT_STREQ(narrow, "k=-12");
  // In a wide format %S takes a narrow string; 12 bytes hold five characters and the terminator.
  EXPECT_EQ(StringCbPrintfW(buffer, sizeof(buffer), u"%S", "abcdefg"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"abcde");
}

}  // namespace
