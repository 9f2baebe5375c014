/*
 * Builds devmodes in byte buffers and checks both where the block is found and when it is refused.
 */
#include "uiplugin/devmode/FindPrivateDevmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/devmode/PrivateDmBlock.h"

namespace {

// A devmode of the given public size and driver-extra bytes whose last 4196 bytes hold a block.
std::vector<BYTE> Devmode(WORD publicSize, WORD driverExtra, bool signature = true) {
  // The buffer starts zeroed, so a public part shorter than DEVMODEW still has its size fields
  // inside it.
  std::vector<BYTE> bytes(publicSize + driverExtra);
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  devmode->dmSize = publicSize;
  devmode->dmDriverExtra = driverExtra;
  if (driverExtra >= PRIVATEDM_SIZE) {
    auto* block = reinterpret_cast<_TPrivateDm*>(bytes.data() + bytes.size() - PRIVATEDM_SIZE);
    InitializeEmptyPrivateDm(block);
    // Removes only the signature, leaving a block that is in place but must not be accepted.
    if (!signature) block->dwSignature = 0;
  }
  return bytes;
}

TEST(FindPrivateDevmodeTest, TheBlockEndsTheDriverExtraAreaOfAFullPublicPart) {
  // The total is 220 + 4708 = 4928 bytes, so the block starts at 4928 - 4196 = 732, behind 512
  // other driver-extra bytes.
  std::vector<BYTE> bytes = Devmode(220, 4196 + 512);
  _TPrivateDm* block = nullptr;
  ASSERT_TRUE(FindPrivateDevmode(reinterpret_cast<DEVMODEW*>(bytes.data()), &block));
  EXPECT_EQ(reinterpret_cast<BYTE*>(block), bytes.data() + bytes.size() - PRIVATEDM_SIZE);
}

TEST(FindPrivateDevmodeTest, NoRoomNoSignatureOrAShortPublicPartMeanNoBlock) {
  struct Case {
    WORD publicSize;
    WORD driverExtra;
    bool signature;
  };
  // dmSize 188: the block the offset names would reach past the devmode's end.
  for (const Case& c : {Case{220, 4196, true}, Case{220, 4300, false}, Case{188, 4300, true}}) {
    std::vector<BYTE> bytes = Devmode(c.publicSize, c.driverExtra, c.signature);
    // A pointer that is not null to begin with proves that a refusal resets it.
    _TPrivateDm* block = reinterpret_cast<_TPrivateDm*>(1);
    EXPECT_FALSE(FindPrivateDevmode(reinterpret_cast<DEVMODEW*>(bytes.data()), &block)) << c.publicSize;
    EXPECT_EQ(block, nullptr);
  }
  _TPrivateDm* block = nullptr;
  EXPECT_FALSE(FindPrivateDevmode(nullptr, &block));
  EXPECT_FALSE(FindPrivateDevmode(nullptr, nullptr));
}

}  // namespace
