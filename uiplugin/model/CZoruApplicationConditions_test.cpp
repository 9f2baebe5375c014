/*
 * Runs the snapshot's application-condition check against a small SQLite file that each test fills
 * with its own rows. The fixture supplies features 4115 and 4116, and a test then selects options
 * and compares the answers per mode.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "SnapShotTestSupport.h"
#include "TemporaryRoot.h"
#include "common/data/Database.h"
#include "standin/SystemRoot.h"

namespace {

class ApplicationConditionsTest : public snapshottest::SnapShotTest {
 protected:
  void SetUp() override {
    SnapShotTest::SetUp();
    standin::testing::UseTemporaryRootForProcess();
    AddFeature(4115, 2, {1, 2, 3});
    AddFeature(4116, 1, {1, 2});
  }
  // Closes the connection the test opened, so that the next test's file is not read through it.
  void TearDown() override { Database::RemoveAndCloseConnection(); }

  // A data file holding the FDT4318 rows, open on this thread.
  void OpenConditions(const std::string& rows) {
    const std::string path = standin::SystemRoot() + "/conditions.zdf";
    // A file left by an earlier test already has the table, and CREATE TABLE would then fail.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql = "CREATE TABLE FDT4318 (FeatureID TEXT, OptionID TEXT, Condition INTEGER);" + rows;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Widens the path one char at a time, which is right for plain ASCII paths.
    ASSERT_EQ(Database::GetInstance()->zorudb_open(std::u16string(path.begin(), path.end()).c_str()), 0);
  }
  void Select(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(snapshot.SetCurrentSelectedOptionWithoutConstraints(&featureId, &optionId, 2, 1, 0, 1, 0), 0u);
  }
};

TEST_F(ApplicationConditionsTest, EveryRowMustHold) {
  // The row for 4999 is skipped because the fixture adds no such feature, and the Condition 0 row
  // is filtered out by the query. That leaves two rules: 4115 must be 3, and 4116 must not be 1.
  OpenConditions("INSERT INTO FDT4318 VALUES ('4115', '3', 2), ('4116', '1', 1), ('4999', '1', 2), ('4116', '2', 0);");
  Select(4115, 3);
  Select(4116, 2);
  EXPECT_EQ(snapshot.CheckApplicationConditions(1), 1u);
  Select(4116, 1);
  EXPECT_EQ(snapshot.CheckApplicationConditions(1), 0u);
  Select(4116, 2);
  Select(4115, 1);
  EXPECT_EQ(snapshot.CheckApplicationConditions(3), 0u);
}

TEST_F(ApplicationConditionsTest, ModesFourAndSixNeverMeetThemAndNoRowsMeetThem) {
  OpenConditions("");
  EXPECT_EQ(snapshot.CheckApplicationConditions(4), 0u);
  EXPECT_EQ(snapshot.CheckApplicationConditions(6), 0u);
  EXPECT_EQ(snapshot.CheckApplicationConditions(1), 1u);
  EXPECT_EQ(snapshot.CheckApplicationConditions(7), 1u);
}

TEST_F(ApplicationConditionsTest, ModeFiveAddsItsOwnRules) {
  // Collated copies made by the printer (product-data key 18 is 1): neither the collated-copies
  // nor the application-flag rule applies.
  OpenConditions(
      "CREATE TABLE PRODUCT_DATA (KeyID INTEGER, KeyValue TEXT); INSERT INTO PRODUCT_DATA VALUES (18, '1');");
  // Option 1 of feature 4311 passes mode 5. Option 6 blocks that mode but leaves mode 1 alone, as
  // FDT4318 has no rows here.
  AddFeature(4311, 1, {1, 4, 6});
  EXPECT_EQ(snapshot.CheckApplicationConditions(5), 1u);
  Select(4311, 6);
  EXPECT_EQ(snapshot.CheckApplicationConditions(5), 0u);
  EXPECT_EQ(snapshot.CheckApplicationConditions(1), 1u);
  // The controller holds no devmode: no flags from it.
  EXPECT_EQ(snapshot.getAppFlagInSpoolerContext(), 0u);
}

}  // namespace
