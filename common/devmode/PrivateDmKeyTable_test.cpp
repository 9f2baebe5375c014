/*
 * Pins the contents of the key table: no key twice, the expected number per type, and the expected
 * first and last entries. It also compares the wider set of carried keys, which adds the ranges to
 * the table.
 */
#include "common/devmode/PrivateDmKeyTable.h"

#include <gtest/gtest.h>

#include "PrivateDmTestSupport.h"

namespace {

using privatedmtest::CarriedKeys;

TEST(PrivateDmKeyTableTest, TableHoldsTheCarriedKeysOnceEach) {
  DWORD perType[KEY_TYPE_COUNT] = {};
  CSettingsHelper seen;
  ASSERT_TRUE(seen.Init());
  for (const TAnyKey& tKey : PrivateDmKeyTable) {
    // Stops the test before a bad type is used as an index below.
    ASSERT_LT(tKey.dwKeyType, KEY_TYPE_COUNT);
    EXPECT_FALSE(CSettingsHelper::IsBitSet(seen.GetBitArrays()[tKey.dwKeyType], tKey.dwKey))
        << tKey.dwKeyType << ":" << tKey.dwKey;
    seen.SetKeyActive(tKey.dwKey, tKey.dwKeyType);
    ++perType[tKey.dwKeyType];
  }
  // The five table counts add up to 39 + 57 + 18 + 19 + 3 = 136, the table's size.
  EXPECT_EQ(perType[EKeyType_Bool], 39u);
  EXPECT_EQ(perType[EKeyType_Dword], 57u);
  EXPECT_EQ(perType[EKeyType_Enum], 18u);
  EXPECT_EQ(perType[EKeyType_String], 19u);
  EXPECT_EQ(perType[EKeyType_Data], 3u);
  EXPECT_EQ(CarriedKeys(EKeyType_Bool).size(), 39u);
  EXPECT_EQ(CarriedKeys(EKeyType_Dword).size(), 361u);
  EXPECT_EQ(CarriedKeys(EKeyType_Enum).size(), 18u);
  EXPECT_EQ(CarriedKeys(EKeyType_String).size(), 25u);
  EXPECT_EQ(CarriedKeys(EKeyType_Data).size(), 3u);
  EXPECT_EQ(PrivateDmKeyTable[0].dwKeyType, EKeyType_Enum);
  EXPECT_EQ(PrivateDmKeyTable[0].dwKey, 20u);
  // A table with too few initialisers would still compile and end in value-initialised entries, so
  // the last one is checked too.
  EXPECT_EQ(PrivateDmKeyTable[135].dwKeyType, EKeyType_String);
  EXPECT_EQ(PrivateDmKeyTable[135].dwKey, 30u);
}

}  // namespace
