/*
 * The tests run RedBlueSwap::Copy on numbered bytes and compare it with a plain swap of each
 * pixel's outer bytes, once into a second buffer and once in place.
 */
#include "RedBlueSwap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> NumberedPixelBytes(LONG count) {
  std::vector<BYTE> bytes(3 * static_cast<size_t>(count));
  // Steps of 7 modulo 256 repeat only after 256 bytes, so in the longest case, 111 bytes, a
  // misplaced byte always shows.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7 + 1);
  return bytes;
}

std::vector<BYTE> Swapped(std::vector<BYTE> bytes) {
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) std::swap(bytes[i], bytes[i + 2]);
  return bytes;
}

// Counts around the five-pixel steps, copied to a buffer with a guard byte and in place.
TEST(RedBlueSwapTest, SwapsEveryPixelAndNothingBeyond) {
  for (LONG count : {0, 1, 4, 5, 6, 10, 11, 16, 37}) {
    const std::vector<BYTE> from = NumberedPixelBytes(count);
    std::vector<BYTE> to(from.size() + 1, 0xEE);
    RedBlueSwap::Copy(from.data(), to.data(), count);
    EXPECT_EQ(to.back(), 0xEE) << count;
    to.pop_back();
    EXPECT_EQ(to, Swapped(from)) << count;
    std::vector<BYTE> inPlace = from;
    RedBlueSwap::Copy(inPlace.data(), inPlace.data(), count);
    EXPECT_EQ(inPlace, Swapped(from)) << count;
  }
}

}  // namespace
