/*
 * Checks the icon directory byte by byte against sizes worked out by hand, and that an id already
 * in the set makes the call fail. The groups are read back through the set's sorted list, where
 * the icons (type 3) come before their group (type 14).
 */
#include "tools/rescomp/IconGroup.h"

#include <gtest/gtest.h>

namespace rescomp {
namespace {

TEST(IconGroupTest, DirectoryNamesEveryImageByIdByteForByte) {
  ResourceSet set;
  ASSERT_TRUE(IconGroup::AddTo(set, 255, 1033, {{16, 8}, {32, 32}}, 5, 0xCFE2F3));
  const std::vector<Resource> resources = set.Sorted();
  ASSERT_EQ(resources.size(), 3u);
  EXPECT_EQ(resources[0].type, ResourceId::Number(kTypeIcon));
  EXPECT_EQ(resources[0].name, ResourceId::Number(5));
  EXPECT_EQ(resources[1].name, ResourceId::Number(6));
  // Header, colour table, then rows of pixels plus mask: 40 + 1024 + 20 * 16 = 1384 bytes, and 40
  // + 132 * 32 = 4264.
  const size_t small = 40 + 256 * 4 + (16 + 4) * 16, large = 40 + (128 + 4) * 32;
  ASSERT_EQ(resources[0].data.size(), small);
  ASSERT_EQ(resources[1].data.size(), large);
  EXPECT_EQ(resources[2].type, ResourceId::Number(kTypeGroupIcon));
  EXPECT_EQ(resources[2].name, ResourceId::Number(255));
  EXPECT_EQ(resources[2].language, 1033);
  const std::vector<uint8_t> expected = {
      0,  0,  1, 0, 2, 0,                                                                 // reserved, icons, count
      16, 16, 0, 0, 1, 0, 8,  0, uint8_t(small & 0xFF), uint8_t(small >> 8), 0, 0, 5, 0,  // 16 x 16, 8 bits, id 5
      32, 32, 0, 0, 1, 0, 32, 0, uint8_t(large & 0xFF), uint8_t(large >> 8), 0, 0, 6, 0,  // 32 x 32, 32 bits, id 6
  };
  EXPECT_EQ(resources[2].data, expected);
}

TEST(IconGroupTest, ColourCountOnlyBelowEightBitsAndTakenIdsAreRefused) {
  ResourceSet set;
  ASSERT_TRUE(IconGroup::AddTo(set, 127, 1033, {{32, 4}}, 1, 0xFFFFFF));
  // Byte 8 is the first entry's colour count, after the 6-byte header, width and height: 1 << 4 =
  // 16.
  EXPECT_EQ(set.Sorted().back().data[8], 16);
  EXPECT_FALSE(IconGroup::AddTo(set, 128, 1033, {{32, 4}}, 1, 0xFFFFFF));
  // Image id 2 is new here, so the refusal comes from the group id.
  EXPECT_FALSE(IconGroup::AddTo(set, 127, 1033, {{32, 4}}, 2, 0xFFFFFF));
}

}  // namespace
}  // namespace rescomp
