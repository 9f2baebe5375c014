#include "SurfaceBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Small blocks come from the heap (the screen's 3 MB among them), large ones from the kernel: both are
// zeroed and whole, a block the heap hands out again too.
TEST(SurfaceBitsTest, ZeroedWritableAndRenewable) {
  for (size_t size : {size_t{1}, size_t{4096}, size_t{3} << 20, size_t{6} << 20}) {
    SurfaceBits bits;
    ASSERT_TRUE(bits.Allocate(size, true)) << size;
    EXPECT_TRUE(std::all_of(bits.Get(), bits.Get() + size, [](BYTE b) { return b == 0; })) << size;
    std::memset(bits.Get(), 0xFF, size);
    ASSERT_TRUE(bits.Allocate(size, true)) << size;
    EXPECT_TRUE(std::all_of(bits.Get(), bits.Get() + size, [](BYTE b) { return b == 0; })) << size;
    bits.Reset();
    EXPECT_EQ(bits.Get(), nullptr);
  }
}

}  // namespace
