/*
 * Exercises the counted-string calls through their public functions: lengths in units and in
 * bytes, the terminator, embedded zeros, zero filling and null arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "oleauto.h"

namespace {

TEST(BasicStringTest, KeepsItsLengthAndATerminator) {
  BSTR text = SysAllocString(u"urn:ns");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 6u);
  EXPECT_EQ(SysStringByteLen(text), 12u);
  EXPECT_EQ(std::u16string(text), u"urn:ns");
  SysFreeString(text);

  // An embedded terminator counts; a null source gives a zero-filled string.
  BSTR counted = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(SysStringLen(counted), 3u);
  EXPECT_EQ(counted[2], u'b');
  // The terminator stands one past the counted units and is not part of the length of 3.
  EXPECT_EQ(counted[3], 0);
  SysFreeString(counted);
  BSTR blank = SysAllocStringLen(nullptr, 4);
  EXPECT_EQ(SysStringLen(blank), 4u);
  EXPECT_EQ(blank[0], 0);
  SysFreeString(blank);
}

TEST(BasicStringTest, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

}  // namespace
