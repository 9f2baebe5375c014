/*
 * Exercises the typed settings store directly, with no manager around it. The fixture gives each
 * test an initialised store and an emptied log. The tests then set and read values at the edges of
 * the key ranges and block sizes, and check ownership of the copies handed out. Several refusals
 * are checked twice: by the false result and by the text found in the log. Strings and non-empty
 * blocks that a test reads belong to the store, so the tests hand them back through FreeString or
 * FreeData.
 */
#include "common/settings/CTarnuSettingsDatabase.h"

#include <gtest/gtest.h>

#include <vector>

#include "SettingsTestSupport.h"

namespace {

using settingstest::Contains;
using settingstest::TakeLogMessages;

class CTarnuSettingsDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion here keeps the test body from running on a store without its arrays.
    ASSERT_TRUE(database.Init());
    // The result is dropped on purpose: messages logged during Init must not satisfy a later
    // search of the log.
    TakeLogMessages();
  }
  CTarnuSettingsDatabase database;
};

TEST_F(CTarnuSettingsDatabaseTest, FreshDatabaseHoldsNoValue) {
  // 7 is a marker: a refused read has to leave the caller's variable as it was.
  DWORD dwValue = 7;
  // 373 is the highest Dword key, so this read fails because the key holds no value, not because
  // of its range.
  EXPECT_FALSE(database.GetDword(373, &dwValue));
  EXPECT_EQ(dwValue, 7u);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"IsKeyValid(Dword: 373) returned false"));
  bool fValue = false;
  LONG lValue = 0;
  std::u16string* psValue = nullptr;
  void* pvData = nullptr;
  DWORD cbData = 0;
  EXPECT_FALSE(database.GetBool(0, &fValue));
  EXPECT_FALSE(database.GetEnum(23, &lValue));
  EXPECT_FALSE(database.GetString(31, &psValue));
  EXPECT_FALSE(database.GetData(2, &pvData, &cbData));
  // The log is taken once and searched four times, since taking it again would not bring back the
  // same messages.
  const auto messages = TakeLogMessages();
  EXPECT_TRUE(Contains(messages, u"IsKeyValid(Bool: 0) returned false"));
  EXPECT_TRUE(Contains(messages, u"IsKeyValid(Enum: 23) returned false"));
  EXPECT_TRUE(Contains(messages, u"IsKeyValid(String: 31) returned false"));
  EXPECT_TRUE(Contains(messages, u"IsKeyValid(Data = 2) returned false"));
  // The version can be read even while no key holds a value.
  DWORD version = 0;
  ASSERT_TRUE(database.GetVersion(&version));
  EXPECT_EQ(version, 0x10000000u);
}

TEST_F(CTarnuSettingsDatabaseTest, ValuesOfEveryTypeComeBack) {
  const LONG lEnum = -5;
  const BYTE block[] = {1, 2, 3};
  ASSERT_TRUE(database.SetBool(47, true));
  // Bools are kept as bits, so neighbouring keys 46 and 47 show that writing one leaves the other
  // alone. Storing false also has to count as holding a value.
  ASSERT_TRUE(database.SetBool(46, false));
  // With all bits set, this shows that no Dword value is reserved to mean "not set".
  ASSERT_TRUE(database.SetDword(373, 0xFFFFFFFF));
  ASSERT_TRUE(database.SetEnum(0, &lEnum));
  ASSERT_TRUE(database.SetString(31, u"Zoru"));
  ASSERT_TRUE(database.SetData(2, block, sizeof(block)));
  bool fValue = false;
  DWORD dwValue = 0;
  LONG lValue = 0;
  EXPECT_TRUE(database.GetBool(47, &fValue) && fValue);
  // fValue is still true from the read before, so seeing false proves that GetBool wrote it.
  EXPECT_TRUE(database.GetBool(46, &fValue) && !fValue);
  EXPECT_TRUE(database.GetDword(373, &dwValue) && dwValue == 0xFFFFFFFF);
  EXPECT_TRUE(database.GetEnum(0, &lValue) && lValue == -5);
  std::u16string* psFirst = nullptr;
  std::u16string* psSecond = nullptr;
  ASSERT_TRUE(database.GetString(31, &psFirst) && database.GetString(31, &psSecond));
  // Each read hands out its own copy, so two reads need two calls to FreeString.
  EXPECT_NE(psFirst, psSecond);
  EXPECT_EQ(*psFirst, u"Zoru");
  database.FreeString(psFirst);
  database.FreeString(psSecond);
  void* pvData = nullptr;
  DWORD cbData = 0;
  ASSERT_TRUE(database.GetData(2, &pvData, &cbData));
  EXPECT_EQ(cbData, 3u);
  EXPECT_EQ(std::vector<BYTE>(static_cast<BYTE*>(pvData), static_cast<BYTE*>(pvData) + cbData),
            std::vector<BYTE>(block, block + 3));
  EXPECT_NE(pvData, static_cast<const void*>(block));
  void* pvSecond = nullptr;
  ASSERT_TRUE(database.GetData(2, &pvSecond, &cbData));
  EXPECT_NE(pvSecond, pvData);
  database.FreeData(pvData);
  EXPECT_EQ(static_cast<BYTE*>(pvSecond)[2], 3);  // freeing one copy leaves the other
  database.FreeData(pvSecond);
}

// Each key is the first one past its range: 47, 373, 31 and 2 are the last keys used elsewhere.
// The null block of size 0 would be accepted for a key in range, so that refusal comes from the
// key alone.
TEST_F(CTarnuSettingsDatabaseTest, KeysOutsideTheirTypeAreRefused) {
  EXPECT_FALSE(database.SetBool(48, true));
  EXPECT_FALSE(database.SetDword(374, 1));
  EXPECT_FALSE(database.SetString(32, u"x"));
  EXPECT_FALSE(database.SetData(3, nullptr, 0));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Key(374) is out of range"));
  // Key 0 is in range, so here the null pointer causes the refusal; strings have no counterpart to
  // the empty block.
  EXPECT_FALSE(database.SetString(0, nullptr));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"pwsValue is invalid"));
}

TEST_F(CTarnuSettingsDatabaseTest, EmptyBlockIsAValue) {
  const BYTE block[] = {9};
  for (const void* pvSource : {static_cast<const void*>(nullptr), static_cast<const void*>(block)}) {
    // A one-byte block goes in first, so each pass proves that the empty block replaces an earlier
    // value.
    ASSERT_TRUE(database.SetData(1, block, 1));
    ASSERT_TRUE(database.SetData(1, pvSource, 0));
    // Both outputs start with values that are not the expected ones, so null and 0 must come from
    // GetData.
    void* pvData = const_cast<BYTE*>(block);
    DWORD cbData = 5;
    ASSERT_TRUE(database.GetData(1, &pvData, &cbData));
    EXPECT_EQ(pvData, nullptr);
    EXPECT_EQ(cbData, 0u);
  }
}

TEST_F(CTarnuSettingsDatabaseTest, BlockLargerThanItsSizeFieldIsRefused) {
  const BYTE small[] = {4, 5};
  ASSERT_TRUE(database.SetData(0, small, 2));
  std::vector<BYTE> largest(65535, 0xAB);
  // 65,536 is one more than 16 bits can hold and would be cut to 0, while 65,535 still fits.
  std::vector<BYTE> tooLarge(65536, 0xCD);
  EXPECT_FALSE(database.SetData(0, tooLarge.data(), static_cast<DWORD>(tooLarge.size())));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"cbData(65536) is more than a data block can hold"));
  void* pvData = nullptr;
  DWORD cbData = 0;
  // The refused write must leave the earlier two-byte block in place.
  ASSERT_TRUE(database.GetData(0, &pvData, &cbData));
  EXPECT_EQ(cbData, 2u);
  database.FreeData(pvData);
  ASSERT_TRUE(database.SetData(0, largest.data(), static_cast<DWORD>(largest.size())));
  ASSERT_TRUE(database.GetData(0, &pvData, &cbData));
  EXPECT_EQ(cbData, 65535u);
  database.FreeData(pvData);
}

TEST_F(CTarnuSettingsDatabaseTest, InitFromDatabaseCopiesValuesAndSetKeys) {
  const LONG lEnum = 2;
  const BYTE block[] = {7, 8};
  ASSERT_TRUE(database.SetBool(3, true));
  ASSERT_TRUE(database.SetDword(280, 42));
  ASSERT_TRUE(database.SetEnum(1, &lEnum));
  ASSERT_TRUE(database.SetString(5, u"user"));
  ASSERT_TRUE(database.SetData(1, block, 2));
  ASSERT_TRUE(database.SetData(2, nullptr, 0));
  CTarnuSettingsDatabase copy;
  ASSERT_TRUE(copy.InitFromDatabase(&database));
  // Emptying the source before the copy is read shows that the copy shares no storage with it.
  database.Delete();
  bool fValue = false;
  DWORD dwValue = 0;
  LONG lValue = 0;
  EXPECT_TRUE(copy.GetBool(3, &fValue) && fValue);
  EXPECT_TRUE(copy.GetDword(280, &dwValue) && dwValue == 42);
  // Key 281 was not set in the source, so it must not appear as set beside its copied neighbour
  // 280.
  EXPECT_FALSE(copy.GetDword(281, &dwValue));
  EXPECT_TRUE(copy.GetEnum(1, &lValue) && lValue == 2);
  std::u16string* psValue = nullptr;
  ASSERT_TRUE(copy.GetString(5, &psValue));
  EXPECT_EQ(*psValue, u"user");
  void* pvData = nullptr;
  DWORD cbData = 0;
  ASSERT_TRUE(copy.GetData(1, &pvData, &cbData));
  EXPECT_EQ(cbData, 2u);
  EXPECT_EQ(static_cast<BYTE*>(pvData)[1], 8);
  // The empty block has to arrive as a held value, not as a key without one.
  EXPECT_TRUE(copy.GetData(2, &pvData, &cbData) && cbData == 0);
  EXPECT_FALSE(copy.InitFromDatabase(nullptr));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"pDatabase is invalid"));
}

TEST_F(CTarnuSettingsDatabaseTest, FreeOfAnUnknownAddressChangesNothing) {
  ASSERT_TRUE(database.SetString(0, u"a"));
  std::u16string* psValue = nullptr;
  ASSERT_TRUE(database.GetString(0, &psValue));
  // This string lives on the stack and did not come from GetString; the store must not destroy it
  // or release the real copy in its place.
  std::u16string other;
  database.FreeString(&other);
  EXPECT_EQ(*psValue, u"a");
  database.FreeString(nullptr);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"psString is invalid"));
  database.FreeString(psValue);
}

}  // namespace
