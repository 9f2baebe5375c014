/*
 * Checks the string functions of winuser.h for what they return as well as for what they leave in
 * the buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "winuser.h"

namespace {

TEST(UserStringsTest, CharUpperAndLowerMapInPlaceOrOneCharacter) {
  WCHAR text[] = u"mixed Case \u00E4";
  EXPECT_EQ(CharUpperW(text), text);
  EXPECT_EQ(std::u16string(text), u"MIXED CASE \u00C4");
  EXPECT_EQ(std::u16string(CharLowerW(text)), u"mixed case \u00E4");
  // A character passed in the pointer's own value comes back the same way, so the result is
  // compared as a number and never read as a string.
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharUpperW(MAKEINTRESOURCEW(u'\u00E9'))), static_cast<ULONG_PTR>(u'\u00C9'));
}

TEST(UserStringsTest, CharUpperBuffMapsTheCountedCharactersOnly) {
  WCHAR text[] = u"abc";
  EXPECT_EQ(CharUpperBuffW(text, 2), 2u);
  EXPECT_EQ(std::u16string(text), u"ABc");
}

TEST(UserStringsTest, WsprintfStopsAtItsBuffer) {
  WCHAR buffer[1100];
  EXPECT_EQ(wsprintfW(buffer, u"%s=%lu", u"key", 7u), 5);
  EXPECT_EQ(std::u16string(buffer), u"key=7");
  std::u16string longText(2000, u'a');
  // wsprintf stops at its 1024-character buffer.
  EXPECT_EQ(wsprintfW(buffer, u"%s", longText.c_str()), 1023);
  EXPECT_EQ(std::u16string(buffer).size(), 1023u);
}

}  // namespace
