/*
 * Checks the code-page functions in both directions through the platform's calls. The tests cover
 * the size query followed by the conversion, the Windows-1252 mapping with its fallback character,
 * and the error codes for malformed text and bad arguments.
 */
#include "CodePage.h"

#include <gtest/gtest.h>

#include <string>

#include "winbase.h"
#include "winnls.h"

namespace {

TEST(CodePageTest, SizeQueryThenConversion) {
  const char* utf8 = "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC";  // "Grüß €"
  int needed = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  EXPECT_EQ(needed, 7);  // six characters and the terminator
  WCHAR wide[7];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 7), 7);
  EXPECT_EQ(std::u16string(wide), u"Gr\u00FC\u00DF \u20AC");
  // The third byte is the first half of a two-byte character; cut off there, it still yields one
  // unit.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, 3, wide, 7), 3);  // no terminator counted

  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  // Ten bytes of text (1+1+2+2+1+3) and the terminator.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"Gr\u00FC\u00DF \u20AC", -1, nullptr, 0, nullptr, nullptr), 11);
  char back[11];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"Gr\u00FC\u00DF \u20AC", -1, back, 11, nullptr, nullptr), 11);
  EXPECT_STREQ(back, utf8);
}

TEST(CodePageTest, AnsiIsWindows1252) {
  EXPECT_EQ(GetACP(), 1252u);
  WCHAR wide[4];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80\x9F\xE9", 3, wide, 4), 3);
  EXPECT_EQ(std::u16string(wide, 3), u"\u20AC\u0178\u00E9");
  char narrow[4];
  BOOL usedDefault = FALSE;
  // The euro sign has a Windows-1252 byte, 0x80; the second character has none and becomes the
  // default '?'.
  EXPECT_EQ(WideCharToMultiByte(CP_THREAD_ACP, 0, u"\u20AC\u4E00", 2, narrow, 4, nullptr, &usedDefault), 2);
  EXPECT_EQ(std::string(narrow, 2), "\x80?");
  EXPECT_TRUE(usedDefault);
}

TEST(CodePageTest, InvalidInput) {
  WCHAR wide[8];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // Without the strict flag the same bytes convert, with U+FFFD in place of the bad one.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xFF", 2, wide, 8), 2);
  EXPECT_EQ(wide[1], u'\uFFFD');
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  char narrow[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 8, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
