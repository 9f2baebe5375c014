#include "common/settings/SettingsKeyValues.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/settings/CTarnuSettingsManager.h"

namespace {

class SettingsKeyValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CTarnuSettingsManager* manager : {&model, &block}) ASSERT_TRUE(manager->Init(manager, nullptr, nullptr));
  }
  CTarnuSettingsManager model;  // the settings a model gives, before and after a change
  CTarnuSettingsManager block;  // the settings a devmode holds
};

// Only what changed between the two moments is written: a value the block holds on its own (one
// the model would give otherwise, but gave so before and after) stays, of every key type.
TEST_F(SettingsKeyValuesTest, OnlyTheKeysChangedSinceAreWritten) {
  const LONG language = 1;
  const BYTE data[] = {1, 2, 3};
  ASSERT_TRUE(model.SetBool(33, false));
  ASSERT_TRUE(model.SetDword(11, 6));
  ASSERT_TRUE(model.SetEnum(14, &language));
  ASSERT_TRUE(model.SetString(20, u"Photo Gloss"));
  ASSERT_TRUE(model.SetData(1, data, sizeof(data)));
  const SettingsKeyValues before = SettingsKeyValues::Of(model);
  ASSERT_FALSE(before.empty());

  const LONG otherLanguage = 2;
  ASSERT_TRUE(block.SetBool(33, true));
  ASSERT_TRUE(block.SetDword(11, 6));
  ASSERT_TRUE(block.SetEnum(14, &otherLanguage));
  ASSERT_TRUE(block.SetString(20, u"Photo Gloss"));
  ASSERT_TRUE(block.SetData(1, data, sizeof(data)));

  const BYTE changedData[] = {4, 5};
  ASSERT_TRUE(model.SetDword(11, 0));
  ASSERT_TRUE(model.SetString(20, u"Plain Paper"));
  ASSERT_TRUE(model.SetData(1, changedData, sizeof(changedData)));
  ASSERT_TRUE(model.SetDword(12, 7));  // a key the model gives only now
  ASSERT_TRUE(SettingsKeyValues::Of(model).WriteChangedSince(before, block));

  bool present = false;
  ASSERT_TRUE(block.GetBool(33, &present));
  EXPECT_TRUE(present);
  LONG kept = 0;
  ASSERT_TRUE(block.GetEnum(14, &kept));
  EXPECT_EQ(kept, otherLanguage);
  DWORD medium = 9;
  ASSERT_TRUE(block.GetDword(11, &medium));
  EXPECT_EQ(medium, 0u);
  DWORD added = 0;
  ASSERT_TRUE(block.GetDword(12, &added));
  EXPECT_EQ(added, 7u);
  std::u16string* name = nullptr;
  ASSERT_TRUE(block.GetString(20, &name));
  EXPECT_EQ(*name, u"Plain Paper");
  block.FreeString(name);
  void* bytes = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(block.GetData(1, &bytes, &size));
  ASSERT_EQ(size, sizeof(changedData));
  EXPECT_EQ(std::vector<BYTE>(static_cast<const BYTE*>(bytes), static_cast<const BYTE*>(bytes) + size),
            std::vector<BYTE>(std::begin(changedData), std::end(changedData)));
  block.FreeData(bytes);
}

}  // namespace
