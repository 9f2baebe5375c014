#include "commonrenderextn/translation/MixToRop4.h"

#include <gtest/gtest.h>

namespace {

struct MixCase {
  DWORD mix;
  DWORD rop4;
};

TEST(MixToRop4Test, TurnsBothBinaryCodesIntoRop3s) {
  const MixCase cases[] = {
      {0x0D0D, 0xF0F0},  // copy pen twice
      {0x0D01, 0xF000},  // copy pen over black
      {0x0101, 0x0000},  // black
      {0x1010, 0xFFFF},  // white
      {0x0B0B, 0xAAAA},  // no operation
      {0x0707, 0x5A5A},  // xor pen
      {0x0909, 0xA0A0},  // mask pen
      {0x0404, 0x0F0F},  // not copy pen
  };
  for (const MixCase& c : cases) EXPECT_EQ(MixToRop4(c.mix), c.rop4) << std::hex << c.mix;
}

}  // namespace
