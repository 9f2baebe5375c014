#include "uiplugin/importers/UiMarginsFromProductData.h"

#include <gtest/gtest.h>

#include <string>

#include "DataFileTestSupport.h"
#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

class MarginsFromProductDataTest : public ::testing::Test {
 protected:
  void TearDown() override { Database::RemoveAndCloseConnection(); }
  void Open(const std::string& name, const std::string& keys) {
    Database::RemoveAndCloseConnection();
    datafiletest::OpenOnThisThread(datafiletest::MakeDataFile(
        name, "CREATE TABLE PRODUCT_DATA (KeyID INTEGER PRIMARY KEY, KeyValue TEXT); INSERT INTO PRODUCT_DATA VALUES " +
                  keys + ";"));
  }
};

// The second margin the function gives is the bottom one (the trailing edge of the sheet or tray
// input), as its callers take it: keys 24 and 26 replace it, unscaled by the factor.
TEST_F(MarginsFromProductDataTest, KeyTwentyThreeScaledOnEverySideAndTheInputsBottomFromItsOwnKey) {
  const struct {
    const char* keys;
    DWORD source, mode, options, factor;
    float top, bottom, left, right;
  } rows[] = {
      {"(23, '1000'), (24, '3000'), (26, '2000')", 258, 1, 1, 5, 5000, 3000, 5000, 5000},
      {"(23, '1000'), (24, '3000'), (26, '2000')", 259, 1, 1, 3, 3000, 2000, 3000, 3000},
      {"(23, '1000'), (24, '3000'), (26, '2000')", 257, 1, 1, 5, 5000, 5000, 5000, 5000},
      {"(23, '1000')", 258, 1, 1, 5, 5000, 1000, 5000, 5000},  // no key 24: key 23's own value
      {"(23, '1000'), (24, '3000')", 258, 2, 1, 5, 0, 0, 0, 0},
      {"(23, '1000'), (24, '3000')", 258, 1, 2, 5, 0, 0, 0, 0},
  };
  int file = 0;
  for (const auto& row : rows) {
    Open("margins-" + std::to_string(file++), row.keys);
    float top = -1, bottom = -1, left = -1, right = -1;
    ASSERT_EQ(GetMarginsFromProductData(row.source, row.mode, row.options, row.factor, &top, &bottom, &left, &right),
              ZORU_SUCCESS)
        << row.keys << " " << row.source;
    EXPECT_EQ(top, row.top) << row.keys << " " << row.source;
    EXPECT_EQ(bottom, row.bottom) << row.keys << " " << row.source;
    EXPECT_EQ(left, row.left) << row.keys << " " << row.source;
    EXPECT_EQ(right, row.right) << row.keys << " " << row.source;
  }
}

TEST_F(MarginsFromProductDataTest, WithoutKeyTwentyThreeTheMarginsStayAsTheyWere) {
  Open("margins-without-23", "(24, '3000')");
  float top = 7, bottom = 7, left = 7, right = 7;
  EXPECT_EQ(GetMarginsFromProductData(258, 1, 1, 5, &top, &bottom, &left, &right), ZORU_FAILURE);
  EXPECT_EQ(top + bottom + left + right, 28.0f);
}

}  // namespace
