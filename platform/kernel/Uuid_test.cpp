// New identifiers are random version-4 UUIDs; their text is the platform's lower-case form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rpcdce.h"

namespace {

TEST(UuidTest, TextOfAKnownIdentifier) {
  // The leading zeros in 0x0433A81F and 0x08 show that each field is padded to full width, and
  // Data4 is split after two bytes.
  const UUID id = {0x0433A81F, 0x2FC2, 0x434B, {0xA0, 0x6A, 0x7D, 0x08, 0x28, 0xD0, 0xD3, 0x21}};
  RPC_WSTR text = nullptr;
  ASSERT_EQ(UuidToStringW(&id, &text), RPC_S_OK);
  EXPECT_EQ(std::u16string(text), u"0433a81f-2fc2-434b-a06a-7d0828d0d321");
  EXPECT_EQ(RpcStringFreeW(&text), RPC_S_OK);
  EXPECT_EQ(text, nullptr);
}

TEST(UuidTest, NewIdentifiersAreRandomVersionFour) {
  UUID first{};
  UUID second{};
  ASSERT_EQ(UuidCreate(&first), RPC_S_OK);
  ASSERT_EQ(UuidCreate(&second), RPC_S_OK);
  EXPECT_NE(std::memcmp(&first, &second, sizeof(UUID)), 0);
  // The version is the top nibble of Data3.
  EXPECT_EQ(first.Data3 >> 12, 4);
  // The mask keeps the two variant bits, which must read 10; the six below them are random.
  EXPECT_EQ(first.Data4[0] & 0xC0, 0x80);
  EXPECT_EQ(UuidCreate(nullptr), RPC_S_INVALID_ARG);
}

}  // namespace
