/*
 * Checks the string helpers' results for order, null input and bounded copying.
 */
#include <gtest/gtest.h>

#include <string>

#include "winbase.h"

namespace {

TEST(BaseStringsTest, CompareIsAlphabeticalLowerCaseFirst) {
  EXPECT_EQ(lstrlenW(u"abc"), 3);
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrcmpiW(u"PRINTER", u"printer"), 0);
  EXPECT_LT(lstrcmpW(u"a", u"B"), 0);
  EXPECT_LT(lstrcmpW(u"a", u"A"), 0);
  EXPECT_GT(lstrcmpW(u"b", u"A"), 0);
}

TEST(BaseStringsTest, BoundedCopyTerminates) {
  WCHAR buffer[4] = u"xyz";
  // The size counts the terminator, so 4 leaves room for three characters.
  EXPECT_EQ(lstrcpynW(buffer, u"abcdef", 4), buffer);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  // A size of 0 writes nothing, not even a terminator.
  EXPECT_EQ(lstrcpynW(buffer, u"ab", 0), buffer);
  EXPECT_EQ(std::u16string(buffer), u"abc");
}

}  // namespace
