// Which devmodes carry a private block the filter reads, and its settings store over one.
#include "filterui/FilterDevmode.h"

#include <gtest/gtest.h>

#include <vector>

#include "FilterTestSupport.h"
#include "filterui/CFilterUISettingsManager.h"

namespace {

using filtertest::DevmodeWithSettings;
using filtertest::Public;

// Each refused devmode departs from the accepted one in a single respect, so a failure points at
// one check.
TEST(FilterDevmodeTest, ValidOnlyBehindAFullPublicPartWithSignatureAndChecksums) {
  std::vector<BYTE> valid = DevmodeWithSettings(PRIVATEDM_SIZE + 12);
  EXPECT_TRUE(IsValidPrivateDevmode(Public(valid)));
  EXPECT_FALSE(IsValidPrivateDevmode(nullptr));

  // The driver-extra area must be larger than the block, so exactly PRIVATEDM_SIZE is refused
  // while 12 bytes more pass.
  std::vector<BYTE> exact = DevmodeWithSettings(PRIVATEDM_SIZE);
  EXPECT_FALSE(IsValidPrivateDevmode(Public(exact)));

  std::vector<BYTE> shortPublic = DevmodeWithSettings(PRIVATEDM_SIZE + 12);
  // The block's place is counted from a 220-byte public part, so with 156 it would end 64 bytes
  // past the devmode's stated size.
  Public(shortPublic)->dmSize = 156;
  EXPECT_FALSE(IsValidPrivateDevmode(Public(shortPublic)));

  std::vector<BYTE> badChecksum = DevmodeWithSettings(PRIVATEDM_SIZE + 12);
  // The block is changed without renewing its checksums.
  privatedmtest::PutDword(const_cast<_TPrivateDm*>(PrivateBlockOf(Public(badChecksum))), 104, 1);
  EXPECT_FALSE(IsValidPrivateDevmode(Public(badChecksum)));

  std::vector<BYTE> unsigned_ = DevmodeWithSettings(PRIVATEDM_SIZE + 12);
  privatedmtest::PutDword(const_cast<_TPrivateDm*>(PrivateBlockOf(Public(unsigned_))), 4, 0);
  EXPECT_FALSE(IsValidPrivateDevmode(Public(unsigned_)));
}

TEST(FilterDevmodeTest, SettingsManagerAnswersFromTheBlock) {
  std::vector<BYTE> devmode = DevmodeWithSettings(PRIVATEDM_SIZE + 12);
  CFilterUISettingsManager manager;
  ASSERT_TRUE(manager.Init(PrivateBlockOf(Public(devmode))));
  DWORD value = 0;
  EXPECT_TRUE(manager.GetDword(329, &value));
  EXPECT_EQ(value, 9u);
  // 210000 does not fit in 16 bits, so this also shows that the full DWORD comes back.
  EXPECT_TRUE(manager.GetDword(321, &value));
  EXPECT_EQ(value, 210000u);
  // A second Init drops the first block's state.
  ASSERT_TRUE(manager.Init(PrivateBlockOf(Public(devmode))));
  manager.Delete();
  EXPECT_FALSE(manager.GetDword(329, &value));

  // Cleared first so that the error read below can only come from the refused Init.
  SetLastError(0);
  EXPECT_FALSE(manager.Init(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

}  // namespace
