/*
 * Pins down how a text method steps from one glyph to the next and that the vector method cannot
 * be initialized without a font. The devices, fonts and brushes passed are null, because the calls
 * tested here need at most the string's increment and flags.
 */
#include "commonrenderextn/text/CTextMethod.h"

#include <gtest/gtest.h>

#include "commonrenderextn/text/CTextMethodVector.h"

namespace {

struct AdvanceCase {
  ULONG charInc;
  FLONG accel;
  POINTL expected;
};

TEST(TextMethodTest, AdvancesByTheIncrementOrTheGlyphSize) {
  const AdvanceCase cases[] = {
      {0, SO_HORIZONTAL, {10, 20}},                                          // no increment: stays
      {7, SO_HORIZONTAL, {17, 20}},                                          // fixed increment
      {7, SO_VERTICAL, {10, 27}},                                            // downwards
      {7, SO_HORIZONTAL | SO_REVERSED, {3, 20}},                             // right to left
      {0, SO_HORIZONTAL | SO_CHAR_INC_EQUAL_BM_BASE, {15, 20}},              // the glyph's width
      {0, SO_VERTICAL | SO_REVERSED | SO_CHAR_INC_EQUAL_BM_BASE, {10, 11}},  // the glyph's height, upwards
  };
  for (const AdvanceCase& c : cases) {
    STROBJ string{};
    string.ulCharInc = c.charInc;
    string.flAccel = c.accel;
    CTextMethodVector method(nullptr, nullptr, &string, nullptr, nullptr, nullptr);
    POINTL position{10, 20};
    // The glyph is 5 wide and 9 high: the cases that move by its size end at 10 + 5 = 15 across or
    // 20 - 9 = 11 upwards.
    method.AdvancePosition(&position, 5, 9);
    EXPECT_EQ(position.x, c.expected.x);
    EXPECT_EQ(position.y, c.expected.y);
  }
}

TEST(TextMethodTest, VectorMethodNeedsFontMetrics) {
  CTextMethodVector method(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(method.Init());
}

}  // namespace
