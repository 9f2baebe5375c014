/*
 * Compares the output of Build byte for byte with a tree put together by hand, and checks
 * ParseVersion on good and malformed texts. Wide and Words append to the expected bytes in layout
 * order, so the offsets noted beside them follow from the lengths.
 */
#include "tools/rescomp/VersionInfoBuilder.h"

#include <gtest/gtest.h>

namespace rescomp {
namespace {

// Appends a UTF-16LE text with its terminator.
void Wide(std::vector<uint8_t>& out, const char* text) {
  // The zero is appended before the loop ends, so the terminator is included.
  for (const char* p = text;; ++p) {
    out.push_back(static_cast<uint8_t>(*p));
    out.push_back(0);
    if (*p == 0) break;
  }
}

void Words(std::vector<uint8_t>& out, std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) {
    out.push_back(static_cast<uint8_t>(w & 0xFF));
    out.push_back(static_cast<uint8_t>(w >> 8));
  }
}

TEST(VersionInfoBuilderTest, NodeTreeOfTheVersionResource) {
  VersionInfoBuilder builder;
  uint32_t ms = 0, ls = 0;
  ASSERT_TRUE(VersionInfoBuilder::ParseVersion("1.2.3.4", ms, ls));
  builder.SetFileVersion(ms, ls);
  builder.AddValue(u"A", u"x");
  builder.AddTranslation(0x0409, 0x04E4);

  std::vector<uint8_t> expected;
  Words(expected, {236, 52, 0});  // VS_VERSION_INFO: length, fixed info size, binary
  Wide(expected, "VS_VERSION_INFO");
  Words(expected, {0});  // align to 4 (38 -> 40)
  // The 26 words are the 13 values of the fixed record, low word first, so version 1.2 reads 2, 1.
  // The product version was not set and stays zero; 0x3F, 4, 4 and 2 are the builder's defaults.
  Words(expected, {0x04BD, 0xFEEF, 0, 1, 2, 1, 4, 3, 0, 0, 0, 0, 0x3F, 0, 0, 0, 4, 4, 2, 0, 0, 0, 0, 0, 0, 0});
  Words(expected, {76, 0, 1});  // StringFileInfo at 92
  Wide(expected, "StringFileInfo");
  Words(expected, {40, 0, 1});  // string table at 128
  // No key was set, so it is made from the translation.
  Wide(expected, "040904e4");
  Words(expected, {16, 2, 1});  // "A" = "x" at 152: 2 characters with the terminator
  Wide(expected, "A");
  Words(expected, {0});  // align (162 -> 164)
  Wide(expected, "x");
  // 92 + 76 = 168, and 168 + 68 = 236, the root's length.
  Words(expected, {68, 0, 1});  // VarFileInfo at 168
  Wide(expected, "VarFileInfo");
  Words(expected, {0});         // align (198 -> 200)
  Words(expected, {36, 4, 0});  // Translation at 200: four bytes, binary
  Wide(expected, "Translation");
  Words(expected, {0});  // align (230 -> 232)
  Words(expected, {0x0409, 0x04E4});

  EXPECT_EQ(builder.Build(), expected);
}

TEST(VersionInfoBuilderTest, ParsesVersions) {
  uint32_t ms = 0, ls = 0;
  ASSERT_TRUE(VersionInfoBuilder::ParseVersion("61.172.21112.200", ms, ls));
  EXPECT_EQ(ms, (61u << 16) | 172u);
  EXPECT_EQ(ls, (21112u << 16) | 200u);
  ASSERT_TRUE(VersionInfoBuilder::ParseVersion("7", ms, ls));
  EXPECT_EQ(ms, 7u << 16);
  EXPECT_EQ(ls, 0u);
  // In turn: no part at all, an empty part, a fifth part, a value one past 16 bits, a character
  // that is no digit.
  for (const char* bad : {"", "1..2", "1.2.3.4.5", "65536", "1.x"}) {
    EXPECT_FALSE(VersionInfoBuilder::ParseVersion(bad, ms, ls)) << bad;
  }
}

}  // namespace
}  // namespace rescomp
