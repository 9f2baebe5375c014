/*
 * Checks the bit rows of the hatches and the rounding of colours, ties included.
 */
#include "commonrenderextn/translation/HatchPatterns.h"

#include <gtest/gtest.h>

namespace {

// Joins the two stored bytes with the high one first; the index must be below 6, since the pointer
// is not tested for null.
WORD Row(ULONG hatch, int row) {
  const BYTE* rows = HatchPatterns::Rows(hatch);
  return static_cast<WORD>((rows[2 * row] << 8) | rows[2 * row + 1]);
}

TEST(HatchPatternsTest, CrossHasTwoFullRowsInTheMiddle) {
  for (int row = 0; row < 16; ++row) EXPECT_EQ(Row(4, row), (row == 7 || row == 8) ? 0xFFFF : 0x0003) << row;
}

// Samples rows where a shifted or mirrored pattern would show, such as both sides of the
// horizontal bar's upper edge, and the null for the first index past the end.
TEST(HatchPatternsTest, RowsOfEveryStyle) {
  EXPECT_EQ(Row(0, 13), 0x0000);
  EXPECT_EQ(Row(0, 14), 0xFFFF);
  EXPECT_EQ(Row(1, 9), 0x0003);
  EXPECT_EQ(Row(2, 0), 0xC000);
  EXPECT_EQ(Row(2, 15), 0x8001);
  EXPECT_EQ(Row(3, 0), 0x0003);
  EXPECT_EQ(Row(3, 14), 0xC000);
  EXPECT_EQ(Row(5, 7), 0x0180);
  EXPECT_EQ(Row(5, 8), 0x03C0);
  EXPECT_EQ(HatchPatterns::Rows(6), nullptr);
}

TEST(HatchPatternsTest, QuantizesEachChannelToTheNearestLevelTheLowerOnATie) {
  EXPECT_EQ(HatchPatterns::Quantize(0x101010), 0x000000u);
  EXPECT_EQ(HatchPatterns::Quantize(0x202020), 0x000000u);
  EXPECT_EQ(HatchPatterns::Quantize(0x808080), 0x545454u);
  EXPECT_EQ(HatchPatterns::Quantize(0x00002A), 0x000000u);  // 42: half-way between 0 and 84
  EXPECT_EQ(HatchPatterns::Quantize(0x00002B), 0x000054u);
  // The channels differ, so a mix-up in their order would show as well.
  EXPECT_EQ(HatchPatterns::Quantize(0xFFC3B4), 0xFFB4B4u);  // 180, 195 (tie: 180), 255
}

}  // namespace
