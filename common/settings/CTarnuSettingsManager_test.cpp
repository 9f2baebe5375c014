/*
 * Drives a real manager whose two scripted importers answer Dword refreshes with fixed numbers and
 * record each requested key in one shared vector. The tests can therefore check both the value
 * returned and which importers were asked, in what order. Log messages are the second thing
 * observed: taking them empties the process log, so a test sees only what was logged since the
 * previous take.
 */
#include "common/settings/CTarnuSettingsManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "SettingsTestSupport.h"

namespace {

using settingstest::Contains;
using settingstest::CScriptedDwordImporter;
using settingstest::TakeLogMessages;

// Two importers that both support Dword 373; the second also supports 10.
class CTarnuSettingsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TSettingsImporterList importers = {new CScriptedDwordImporter({{373, 1}}, &refreshed),
                                       new CScriptedDwordImporter({{373, 2}, {10, 3}}, &refreshed)};
    // The manager is its own owner here, so the importers write their values straight back into
    // it. After a successful Init it also owns the two importers created above, and nothing here
    // deletes them.
    ASSERT_TRUE(manager.Init(&manager, &importers, nullptr));
    TakeLogMessages();
  }
  // Declared before manager so that it is destroyed after it, because the importers keep a pointer
  // to this vector.
  std::vector<DWORD> refreshed;
  CTarnuSettingsManager manager;
};

TEST_F(CTarnuSettingsManagerTest, KeyWithoutValueIsRefreshedByEverySupportingImporter) {
  DWORD dwValue = 0;
  ASSERT_TRUE(manager.GetDword(373, &dwValue));
  EXPECT_EQ(dwValue, 2u);  // the last importer wins
  // Both importers support 373, so one read asks each of them once.
  EXPECT_EQ(refreshed, (std::vector<DWORD>{373, 373}));
  refreshed.clear();
  ASSERT_TRUE(manager.GetDword(373, &dwValue));
  // The key now holds 2, so a plain read asks nobody; only the forced read below goes back to both
  // importers.
  EXPECT_TRUE(refreshed.empty());
  ASSERT_TRUE(manager.GetDword(373, &dwValue, true));
  EXPECT_EQ(refreshed, (std::vector<DWORD>{373, 373}));
}

TEST_F(CTarnuSettingsManagerTest, KeyOutOfRangeAsksNoImporter) {
  DWORD dwValue = 0;
  // There are 374 Dword keys, numbered 0 to 373, so 374 is the first number past the end.
  EXPECT_FALSE(manager.GetDword(374, &dwValue));
  EXPECT_TRUE(refreshed.empty());
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Key(374) is out of range"));
}

TEST_F(CTarnuSettingsManagerTest, UnsupportedKeyStaysWithoutValue) {
  DWORD dwValue = 0;
  // Key 11 is within range, but neither importer supports it, so the lazy refresh has nobody to
  // ask and the read fails.
  EXPECT_FALSE(manager.GetDword(11, &dwValue));
  EXPECT_TRUE(refreshed.empty());
  EXPECT_TRUE(Contains(TakeLogMessages(), u"IsKeyValid(Dword: 11) returned false"));
}

// HoldsValue answers as the getter would, after the same lazy refresh, but logs no warning.
TEST_F(CTarnuSettingsManagerTest, HoldsValueRefreshesLikeTheGetterAndStaysQuiet) {
  EXPECT_TRUE(manager.HoldsValue(373, EKeyType_Dword));
  EXPECT_EQ(refreshed, (std::vector<DWORD>{373, 373}));
  EXPECT_FALSE(manager.HoldsValue(11, EKeyType_Dword));
  EXPECT_FALSE(KeyHoldsValue(&manager, 11, EKeyType_Dword));
  // KEY_TYPE_COUNT is 5, one past the last key type, and must give false as well.
  EXPECT_FALSE(manager.HoldsValue(0, KEY_TYPE_COUNT));
  for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) {
    EXPECT_EQ(record.categories, u"Verbose") << std::string(record.message.begin(), record.message.end());
  }
}

TEST_F(CTarnuSettingsManagerTest, SetWithRefreshLetsTheImportersReplaceTheValue) {
  DWORD dwValue = 0;
  ASSERT_TRUE(manager.SetDword(10, 99));
  ASSERT_TRUE(manager.GetDword(10, &dwValue));
  EXPECT_EQ(dwValue, 99u);
  // The 99 is stored first, then the second importer, the only one supporting key 10, overwrites
  // it with 3.
  ASSERT_TRUE(manager.SetDword(10, 99, true));
  ASSERT_TRUE(manager.GetDword(10, &dwValue));
  EXPECT_EQ(dwValue, 3u);
}

TEST_F(CTarnuSettingsManagerTest, ImportRunsEveryImporterInOrder) {
  ASSERT_TRUE(manager.Import());
  // The first importer gives 373; the second walks a sorted map, so its 10 comes before its 373
  // although the list names 373 first.
  EXPECT_EQ(refreshed, (std::vector<DWORD>{373, 10, 373}));
  DWORD dwValue = 0;
  ASSERT_TRUE(manager.GetDword(373, &dwValue));
  EXPECT_EQ(dwValue, 2u);
}

TEST_F(CTarnuSettingsManagerTest, IsValueImportableAsksTheImporters) {
  EXPECT_TRUE(manager.IsValueImportable(TAnyKey{EKeyType_Dword, 10}));
  // A key is its type and number together: Dword 10 is importable, Bool 10 is not.
  EXPECT_FALSE(manager.IsValueImportable(TAnyKey{EKeyType_Bool, 10}));
  EXPECT_FALSE(manager.IsValueImportable(TAnyKey{5, 0}));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Key type(5) is invalid"));
}

TEST_F(CTarnuSettingsManagerTest, StringsAndBlocksAreCopiesToFree) {
  const BYTE block[] = {1, 2};
  ASSERT_TRUE(manager.SetString(3, u"text"));
  ASSERT_TRUE(manager.SetData(0, block, 2));
  std::u16string* psValue = nullptr;
  void* pvData = nullptr;
  DWORD cbData = 0;
  ASSERT_TRUE(manager.GetString(3, &psValue));
  ASSERT_TRUE(manager.GetData(0, &pvData, &cbData));
  EXPECT_EQ(*psValue, u"text");
  EXPECT_EQ(cbData, 2u);
  manager.FreeString(psValue);
  manager.FreeData(pvData);
  EXPECT_FALSE(manager.GetString(3, nullptr));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"ppsValue is invalid"));
}

TEST(CTarnuSettingsManagerInitTest, RefusesMissingOwnerAndNullEntries) {
  CTarnuSettingsManager manager;
  TakeLogMessages();
  EXPECT_FALSE(manager.Init(nullptr, nullptr, nullptr));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"pManager is invalid"));
  // A null list is accepted, but a null entry within a list makes Init fail.
  TSettingsImporterList importers = {nullptr};
  EXPECT_FALSE(manager.Init(&manager, &importers, nullptr));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"pImporter is invalid"));
  DWORD dwValue = 0;
  // Init is never called on this one, so it has no database and both getter and setter must fail.
  CTarnuSettingsManager withoutDatabase;
  EXPECT_FALSE(withoutDatabase.GetDword(1, &dwValue));
  EXPECT_FALSE(withoutDatabase.SetDword(1, 1));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"m_pDatabase is invalid"));
}

}  // namespace
