/*
 * Checks CSettingsHelper through its public methods and through the raw bytes of its arrays, and
 * reads the captured log to tell which refusal took place. Taking the messages also empties the
 * capture, so each check sees only what was logged since the last take.
 */
#include "common/settings/CSettingsHelper.h"

#include <gtest/gtest.h>

#include "SettingsTestSupport.h"

namespace {

using settingstest::Contains;
using settingstest::TakeLogMessages;

class CSettingsHelperTest : public ::testing::Test {
 protected:
  // Drops lines that earlier tests left behind.
  void SetUp() override { TakeLogMessages(); }
};

TEST_F(CSettingsHelperTest, InitGivesClearArraysOfTheVocabulary) {
  CSettingsHelper helper;
  ASSERT_TRUE(helper.Init());
  const _TBitArray* arrays = helper.GetBitArrays();
  ASSERT_NE(arrays, nullptr);
  const DWORD counts[] = {48, 374, 24, 32, 3};
  // Key counts divided by 8 and rounded up: 374 keys need 47 bytes, 3 keys need 1.
  const DWORD lengths[] = {6, 47, 3, 4, 1};
  for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) {
    EXPECT_EQ(arrays[type].nKeys, counts[type]);
    EXPECT_EQ(arrays[type].cbBitArray, lengths[type]);
    EXPECT_EQ(CSettingsHelper::CountSetBits(arrays[type]), 0u);
  }
}

TEST_F(CSettingsHelperTest, KeyIsBitKMod8OfByteKDiv8) {
  CSettingsHelper helper;
  ASSERT_TRUE(helper.Init());
  helper.SetDwordActive(0);
  helper.SetDwordActive(9);
  helper.SetDwordActive(373);
  helper.SetDwordActive(374);  // outside the array: ignored
  const _TBitArray& dwords = helper.GetBitArrays()[EKeyType_Dword];
  EXPECT_EQ(dwords.pbBitArray[0], 0x01);
  EXPECT_EQ(dwords.pbBitArray[1], 0x02);
  // 373 is 46 * 8 + 5, so it is bit 5 of the last byte.
  EXPECT_EQ(dwords.pbBitArray[46], 0x20);
  EXPECT_TRUE(helper.IsDwordActive(9));
  EXPECT_FALSE(helper.IsDwordActive(10));
  // The text names IsBoolActive even for a dword key, because one shared method logs for the five
  // types.
  EXPECT_TRUE(Contains(TakeLogMessages(), u"IsBoolActive(10) is not active"));
  SetLastError(0);
  EXPECT_FALSE(helper.IsDwordActive(374));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Key(374) is out of range"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // The bound itself is left out: keys 0 and 9 count, 373 does not.
  EXPECT_EQ(CSettingsHelper::CountSetBitsBelow(dwords, 373), 2u);
}

TEST_F(CSettingsHelperTest, AndAndOrCombinePerType) {
  CSettingsHelper first, second, result;
  ASSERT_TRUE(first.Init() && second.Init() && result.Init());
  first.SetBoolActive(1);
  first.SetDataActive(2);
  second.SetBoolActive(1);
  second.SetBoolActive(47);
  ASSERT_TRUE(result.OrBitArrays(first.GetBitArrays(), second.GetBitArrays()));
  EXPECT_TRUE(result.IsBoolActive(1) && result.IsBoolActive(47) && result.IsDataActive(2));
  // The same target is used again, so bits left over from the OR would show in the checks below.
  ASSERT_TRUE(result.AndBitArrays(first.GetBitArrays(), second.GetBitArrays()));
  EXPECT_TRUE(result.IsBoolActive(1));
  EXPECT_FALSE(result.IsBoolActive(47));
  EXPECT_FALSE(result.IsDataActive(2));
}

TEST_F(CSettingsHelperTest, OperandsOfAnotherLengthAreRefused) {
  CSettingsHelper helper, shorter;
  ASSERT_TRUE(helper.Init());
  BYTE bytes[KEY_TYPE_COUNT][47] = {};
  // Five bytes do fit 40 keys, so this set initialises; it fails only against the six bytes of the
  // vocabulary's 48 bool keys.
  _TBitArray arrays[KEY_TYPE_COUNT] = {
      {40, 5, bytes[0]}, {374, 47, bytes[1]}, {24, 3, bytes[2]}, {32, 4, bytes[3]}, {3, 1, bytes[4]}};
  ASSERT_TRUE(shorter.InitFromBitArrays(arrays));
  TakeLogMessages();
  EXPECT_FALSE(helper.AndBitArrays(helper.GetBitArrays(), shorter.GetBitArrays()));
  const auto messages = TakeLogMessages();
  EXPECT_TRUE(Contains(messages, u"Throwing error = 87 message =  The bit array count/bits are invalid"));
  EXPECT_TRUE(Contains(messages, u"VOZException caught. Keys active does not match num of keys. Returning false"));
}

TEST_F(CSettingsHelperTest, DescriptorsWhoseLengthDisagreesWithTheCountAreRefused) {
  BYTE bytes[64] = {};
  // Only the second descriptor is wrong, so the failure comes after the first has been copied.
  _TBitArray arrays[KEY_TYPE_COUNT] = {{48, 6, bytes}, {374, 46, bytes}, {24, 3, bytes}, {32, 4, bytes}, {3, 1, bytes}};
  CSettingsHelper helper;
  EXPECT_FALSE(helper.InitFromBitArrays(arrays));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Throwing error = 87 message = Keys Active with num keys does not match"));
  // Null shows that the partial copy was not kept.
  EXPECT_EQ(helper.GetBitArrays(), nullptr);
  EXPECT_FALSE(helper.InitFromBitArrays(nullptr));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"ptBitArrays is invalid"));
}

TEST_F(CSettingsHelperTest, InitFromHelperCopies) {
  CSettingsHelper source, copy;
  ASSERT_TRUE(source.Init());
  source.SetStringActive(31);
  ASSERT_TRUE(copy.InitFromHelper(&source));
  // If the copy shared the source's buffers, the next check would read freed memory.
  source.Delete();
  EXPECT_TRUE(copy.IsStringActive(31));
  // The emptied source hands out no arrays, which makes the copy fail.
  EXPECT_FALSE(copy.InitFromHelper(&source));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"ptSrcBitArrays is invalid"));
}

}  // namespace
