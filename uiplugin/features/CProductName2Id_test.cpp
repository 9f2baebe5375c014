/*
 * Checks the model table in both directions, from name to id and from id to name, and the rules
 * its rows must keep when a model is added.
 */
#include "uiplugin/features/CProductName2Id.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CProductName2IdTest, ANameGivesItsModelIdInTheTableOfItsProductType) {
  const CProductName2Id table;
  const struct {
    int productType;
    const char* name;
    int modelId;
  } cases[] = {
      {5, "LX44", 4401},
      {4, "LX44", 4401},
      {6, "LX44", 4401},
      // Exact and case-sensitive; other product types have no table.
      {5, "lx44", 0},
      {5, "LX44 ", 0},
      {5, "", 0},
      {3, "LX44", 0},
      {7, "LX44", 0},
      {0, "LX44", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.GetModelId(c.productType, c.name), c.modelId) << c.productType << " " << c.name;
  }
}

TEST(CProductName2IdTest, AModelIdGivesItsNameAndTheIdsKeepOutOfTheUpdateNowEntries) {
  const CProductName2Id table;
  std::string name;
  EXPECT_TRUE(table.GetModelName(5, 4401, &name));
  EXPECT_EQ(name, "LX44");
  // 45 is no id of the table, and 4401 below is looked up under a type whose table lacks it.
  EXPECT_FALSE(table.GetModelName(5, 45, &name));
  EXPECT_FALSE(table.GetModelName(3, 4401, &name));
  EXPECT_FALSE(table.GetModelName(5, 4401, nullptr));
  // Ids are unique across both tables and never the ids of the "no model" entry (0, 45, 46).
  std::set<int> ids;
  size_t rows = 0;
  // Type 5 stands for 4 to 6, which share one table; visiting another of them would count its rows
  // twice.
  for (int productType : {3, 5}) {
    for (const auto& [model, id] : *table.TableForProductType(productType)) {
      ids.insert(id);
      ++rows;
      EXPECT_GT(id, 0) << model;
      EXPECT_NE(id, 45) << model;
      EXPECT_NE(id, 46) << model;
    }
  }
  // A repeated id enters the set once but counts as two rows, so the sizes would differ.
  EXPECT_EQ(ids.size(), rows);
  EXPECT_EQ(table.TableForProductType(4), table.TableForProductType(6));
  EXPECT_EQ(table.TableForProductType(2), nullptr);
}

}  // namespace
