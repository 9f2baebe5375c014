/*
 * Checks LoadStringW against the strings of the fixture's module: which language's text is chosen,
 * how a text is cut to the buffer, and how a size of 0 yields a pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ResourceFixtureTest.h"
#include "standin/Locale.h"
#include "windows.h"
#include "winuser.h"

namespace {

using LoadStringTest = standin::testing::ResourceFixtureTest;

TEST_F(LoadStringTest, NeutralLanguageTakesTheUsersLanguageThenEnglish) {
  WCHAR buffer[64];
  standin::SetUserDefaultUILanguage(3079);
  ASSERT_EQ(LoadStringW(m_module, 1, buffer, 64), 4);
  EXPECT_EQ(std::u16string(buffer), u"Eins");
  standin::SetUserDefaultUILanguage(1031);
  ASSERT_EQ(LoadStringW(m_module, 1, buffer, 64), 3);
  EXPECT_EQ(std::u16string(buffer), u"One");
}

// Ids 15 and 16 lie on either side of a block edge: entry 15 of block 1, then entry 0 of block 2.
TEST_F(LoadStringTest, LoadStringCutsAndTerminates) {
  WCHAR buffer[8];
  struct Case {
    UINT id;
    int size;
    int result;
    std::u16string text;
  } cases[] = {
      {15, 8, 7, u"Fifteen"}, {15, 4, 3, u"Fif"},
      {16, 8, 7, u"Sixteen"}, {2, 8, 0, u""},  // an empty entry of an existing block
      {5000, 8, 0, u""},
  };
  for (const Case& c : cases) {
    // The filler makes a missing terminator show up as extra characters.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(LoadStringW(m_module, c.id, buffer, c.size), c.result) << c.id;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.id;
  }
}

TEST_F(LoadStringTest, LoadStringWithoutBufferSizeGivesThePointer) {
  const WCHAR* text = nullptr;
  ASSERT_EQ(LoadStringW(m_module, 3074, reinterpret_cast<LPWSTR>(&text), 0), 12);
  // The resource text is counted, not terminated, so the length must be given.
  EXPECT_EQ(std::u16string(text, 12), u"only English");
}

}  // namespace
