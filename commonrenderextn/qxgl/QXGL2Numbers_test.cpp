/*
 * Checks both number forms against fixed texts, including the limits of their integer types.
 */
#include "commonrenderextn/qxgl/QXGL2Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

std::string Encoded(LONG value) {
  BYTE bytes[qxgl2::kMaxEncodedNumber + 1] = {};
  const DWORD length = qxgl2::EncodePENumber(value, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

// 31 doubles to 62 and fits one character, while 32 doubles to 64 and needs two. INT32_MIN becomes
// 2^32 + 1, which fills all six.
TEST(QXGL2Numbers, PolylineNumbersTakeSixBitsPerCharacter) {
  const struct {
    LONG value;
    std::string bytes;
  } cases[] = {
      {0, "\xBF"},
      {-1, "\xC2"},
      {1, "\xC1"},
      {31, "\xFD"},
      {32, "\x3F\xC0"},
      {63, "\x7D\xC0"},
      {-32, "\x40\xC0"},
      {100, "\x47\xC2"},
      {1016, "\x6F\xDE"},
      {INT32_MAX, std::string("\x7D\x7E\x7E\x7E\x7E\xC2", 6)},
      {INT32_MIN, std::string("\x40\x3F\x3F\x3F\x3F\xC3", 6)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes, Encoded(c.value)) << c.value;
}

// The last digit is cut off, not rounded: 9 gives 0.00 and 1234567 gives 1234.56.
TEST(QXGL2Numbers, ThousandthsAreWrittenAsHundredths) {
  const struct {
    int64_t thousandths;
    const char* text;
  } cases[] = {{350, "0.35"},      {5000, "5.00"},       {12400, "12.40"},
               {-12400, "-12.40"}, {0, "0.00"},          {9, "0.00"},
               {130, "0.13"},      {1234567, "1234.56"}, {INT64_MIN, "-9223372036854775.80"}};
  for (const auto& c : cases) {
    char text[qxgl2::kMaxHundredthsText];
    const DWORD length = qxgl2::FormatHundredths(c.thousandths, text);
    // Compared by the returned length, so a wrong count fails even when the characters are right.
    EXPECT_EQ(std::string(c.text), std::string(text, length)) << c.thousandths;
  }
}

}  // namespace
