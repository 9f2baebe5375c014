/*
 * Checks the base64 conversion on short known texts, at the size of a large block, and at the
 * places where decoding has to stop. Output buffers start out filled with 0xEE, so a byte written
 * beyond the expected end shows up as a changed value.
 */
#include "uiplugin/printschema/PrivateDevmodeBase64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace PrivateDevmodeBase64;

std::string EncodeText(const std::string& bytes) {
  return Encode(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

TEST(PrivateDevmodeBase64Test, EncodesAndDecodesTheStandardVectors) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"},
               {"\xFB\xFF", "+/8="}};
  // The bytes FB FF split into the indexes 62, 63 and 60, so that case covers both
  // non-alphanumeric characters of the alphabet.
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeText(c.bytes), c.text) << c.bytes;
    EXPECT_TRUE(IsWellFormed(c.text)) << c.text;
    const std::string text = c.text;
    EXPECT_EQ(DecodedLength(text), std::string(c.bytes).size()) << c.text;
    // Eight bytes exceed the longest case, six, so the capacity never cuts a result short here.
    std::vector<BYTE> decoded(8, 0xEE);
    const size_t written = Decode(text, decoded.data(), decoded.size());
    EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + static_cast<long>(written)), c.bytes) << c.text;
  }
}

TEST(PrivateDevmodeBase64Test, AWholeBlockTakes5596Characters) {
  const std::vector<BYTE> block(4196, 0x5A);
  const std::string text = Encode(block.data(), block.size());
  // 1,398 full groups and one partial group make 1,399 groups of four characters.
  EXPECT_EQ(text.size(), 5596u);
  EXPECT_EQ(text.substr(text.size() - 4), "Wlo=");  // 4196 = 3 x 1398 + 2
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(PrivateDevmodeBase64Test, DecodingStopsAtFillAtAForeignCharacterAndAtTheCapacity) {
  // Four characters ending in one "=" write two bytes and leave the rest as it was.
  std::vector<BYTE> buffer(6, 0xEE);
  EXPECT_EQ(Decode("QUI=", buffer.data(), buffer.size()), 2u);
  EXPECT_EQ(buffer, (std::vector<BYTE>{'A', 'B', 0xEE, 0xEE, 0xEE, 0xEE}));
  buffer.assign(6, 0xEE);
  // The valid group after "!" is not picked up again: three bytes, not six.
  EXPECT_EQ(Decode("QUJD!QUJD", buffer.data(), buffer.size()), 3u);
  EXPECT_EQ(buffer[3], 0xEE);
  // 6,000 valid characters write 4,196 bytes and not one more.
  std::vector<BYTE> large(4196 + 4, 0xEE);
  // Unbounded, 6,000 characters would give 4,500 bytes. The four extra bytes of the buffer lie
  // beyond the stated capacity and catch an overrun.
  EXPECT_EQ(Decode(std::string(6000, 'Q'), large.data(), 4196), 4196u);
  EXPECT_EQ(large[4196], 0xEE);
}

TEST(PrivateDevmodeBase64Test, WellFormedTextsAreWholeGroupsWithFillOnlyAtTheEnd) {
  // "QU=D" and "QQ==QUJD" have a whole number of groups and fail only because a fill stands before
  // the end; "QUJD=" already fails on its length.
  const struct {
    const char* text;
    bool wellFormed;
  } cases[] = {{"", true},      {"QUJD", true},     {"QUI=", true},     {"QQ==", true},  {"Q===", false},
               {"QUJ", false},  {"QU=D", false},    {"QUJD=", false},   {"QUJ*", false}, {"QU I", false},
               {"=QUJ", false}, {"QUJDQQ==", true}, {"QQ==QUJD", false}};
  for (const auto& c : cases) EXPECT_EQ(IsWellFormed(c.text), c.wellFormed) << c.text;
}

}  // namespace
