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
      // A bottom key that is no margin leaves key 23's value.
      {"(23, '1000'), (24, '-3000')", 258, 1, 1, 5, 5000, 1000, 5000, 5000},
      {"(23, '1000'), (26, '20mm')", 259, 1, 1, 3, 3000, 1000, 3000, 3000},
      {"(23, '1000'), (24, 'nan')", 258, 1, 1, 5, 5000, 1000, 5000, 5000},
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

// A key 23 that is missing or no margin (negative, not a number, too large for the factor) gives
// no margins.
TEST_F(MarginsFromProductDataTest, WithoutKeyTwentyThreeTheMarginsStayAsTheyWere) {
  int file = 0;
  for (const char* keys : {"(24, '3000')", "(23, '-1000'), (24, '3000')", "(23, 'wide')", "(23, '12x')", "(23, 'inf')",
                           "(23, '1e30')", "(23, '')"}) {
    Open("margins-without-23-" + std::to_string(file++), keys);
    float top = 7, bottom = 7, left = 7, right = 7;
    EXPECT_EQ(GetMarginsFromProductData(258, 1, 1, 5, &top, &bottom, &left, &right), ZORU_FAILURE) << keys;
    EXPECT_EQ(top + bottom + left + right, 28.0f) << keys;
  }
}

}  // namespace
