/*
 * Checks how the product's key/value table is read, turned into numbers and flags, and reported
 * when it cannot be read. A test opens a data file on its thread's connection, then asks a fresh
 * manager, whose first question loads the table from that connection. Small files built from SQL
 * supply the odd rows, and armed faults make a chosen read step fail. Output variables mostly
 * start at a value the call should not leave or should not touch, so a skipped or unwanted write
 * shows up.
 */
#include "common/tickets/CZoruProductDataTicketMgr.h"

#include <climits>

#include "common/tickets/TicketTestFiles.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/Faults.h"

namespace {

using tickettest::MakeDataFile;
using tickettest::ProductDataFile;
using tickettest::TicketTest;

class ProductDataTest : public TicketTest {};

TEST_F(ProductDataTest, OpensTheDataFileOnTheGivenConnection) {
  CZoruProductDataTicketMgr productData;
  EXPECT_EQ(productData.DWSetTicket(ProductDataFile().c_str(), Database::GetInstance()), ZORU_SUCCESS);
  // Both failures come back as a status: a path with no file behind it, and a null connection even
  // when the file is good.
  EXPECT_EQ(productData.DWSetTicket(u"C:\\missing\\none.zdf", Database::GetInstance()), ZORU_FAILURE);
  EXPECT_EQ(productData.DWSetTicket(ProductDataFile().c_str(), nullptr), ZORU_FAILURE);
}

TEST_F(ProductDataTest, AnswersTheProductsKeys) {
  Open(ProductDataFile());
  CZoruProductDataTicketMgr productData;
  int productType = -1;
  EXPECT_EQ(productData.GetProductType(&productType), ZORU_SUCCESS);
  EXPECT_EQ(productType, 5);
  LONGLONG widest = 0;
  EXPECT_EQ(productData.DWGetProductDataKey9(&widest), ZORU_SUCCESS);
  EXPECT_EQ(widest, 44);
  int copiesMode = -1;
  productData.GetProductDataKey18(0, &copiesMode);
  EXPECT_EQ(copiesMode, 1);
  bool isSet = false;
  EXPECT_EQ(productData.IsProductDataKeySet(19, &isSet), ZORU_SUCCESS);
  EXPECT_TRUE(isSet);
  EXPECT_EQ(productData.IsProductDataKeySet(20, &isSet), ZORU_SUCCESS);
  EXPECT_FALSE(isSet);

  // The keys are deliberately out of numeric order: the values must follow the caller's list, not
  // the table.
  std::vector<std::string> values;
  const int keys[] = {7, 8, 14, 10, 11};
  EXPECT_EQ(productData.GetAttributesFromProductData(values, keys, 5), ZORU_SUCCESS);
  EXPECT_EQ(values, (std::vector<std::string>{"1117600", "91440000", "44", "2540", "0"}));
}

TEST_F(ProductDataTest, ForcedKeysAndMissingKeys) {
  // Key 10 has no row and key 11 holds '25', yet they must read "2540" and "0": these two values
  // do not come from the table. The rows for 31 and -1 lie outside the 31 keys kept, so loading
  // must pass over them, and the NULL of key 4 must read as empty text.
  Open(MakeDataFile("forced",
                    "CREATE TABLE PRODUCT_DATA (KeyID INTEGER, KeyValue TEXT);"
                    "INSERT INTO PRODUCT_DATA VALUES (1, 'x7'), (11, '25'), (19, '1 '), (31, '9'),"
                    " (-1, '9'), (4, NULL);"));
  CZoruProductDataTicketMgr productData;
  std::string value = "untouched";
  EXPECT_EQ(productData.GetProductDataValue(10, value), ZORU_SUCCESS);
  EXPECT_EQ(value, "2540");
  EXPECT_EQ(productData.GetProductDataValue(11, value), ZORU_SUCCESS);
  EXPECT_EQ(value, "0");
  EXPECT_EQ(productData.GetProductDataValue(25, value), ZORU_SUCCESS);
  EXPECT_EQ(value, "");
  EXPECT_EQ(productData.GetProductDataValue(4, value), ZORU_SUCCESS);
  EXPECT_EQ(value, "");
  // The table does hold a row for 31, so the empty answer shows that the range check decides, not
  // a missing row.
  EXPECT_EQ(productData.GetProductDataValue(31, value), ZORU_SUCCESS);
  EXPECT_EQ(value, "");

  bool isSet = true;
  EXPECT_EQ(productData.IsProductDataKeySet(25, &isSet), ZORU_SUCCESS);
  EXPECT_FALSE(isSet);
  // The stored text is '1' followed by a space, so a numeric comparison or a trimmed one would
  // wrongly pass here.
  EXPECT_EQ(productData.IsProductDataKeySet(19, &isSet), ZORU_SUCCESS);
  EXPECT_FALSE(isSet) << "only exactly \"1\" counts";

  int productType = -1;
  EXPECT_EQ(productData.GetProductType(&productType), ZORU_SUCCESS);
  EXPECT_EQ(productType, 0) << "a text without leading digits";
  int copiesMode = -1;
  productData.GetProductDataKey18(0, &copiesMode);
  EXPECT_EQ(copiesMode, 0);
}

// A number too large for an int, in a damaged or hostile data file, reads as the largest int.
TEST_F(ProductDataTest, NumbersBeyondAnIntAreClamped) {
  // Both values have eleven digits, past the int range of about 2.1 billion either way, so one key
  // tests each end.
  Open(MakeDataFile("huge",
                    "CREATE TABLE PRODUCT_DATA (KeyID INTEGER, KeyValue TEXT);"
                    "INSERT INTO PRODUCT_DATA VALUES (1, '99999999999'), (18, '-99999999999');"));
  CZoruProductDataTicketMgr productData;
  int productType = 0;
  EXPECT_EQ(productData.GetProductType(&productType), ZORU_SUCCESS);
  EXPECT_EQ(productType, INT_MAX);
  int copiesMode = 0;
  productData.GetProductDataKey18(0, &copiesMode);
  EXPECT_EQ(copiesMode, INT_MIN);
}

TEST_F(ProductDataTest, ProductTypeOfATableWithoutItsKeyIsZero) {
  Open(MakeDataFile("no-type",
                    "CREATE TABLE PRODUCT_DATA (KeyID INTEGER, KeyValue TEXT);"
                    "INSERT INTO PRODUCT_DATA VALUES (2, '1');"));
  CZoruProductDataTicketMgr productData;
  // Starts at 42 so that the 0 proves the call wrote its result for a missing key.
  int productType = 42;
  EXPECT_EQ(productData.GetProductType(&productType), ZORU_SUCCESS);
  EXPECT_EQ(productType, 0);
}

// A key that cannot be read is told from one that is not set: both leave the flag false, but only a
// table that could not be read answers ZORU_FAILURE.
TEST_F(ProductDataTest, AFailedReadIsToldFromAKeyThatIsNotSet) {
  Open(MakeDataFile("flags",
                    "CREATE TABLE PRODUCT_DATA (KeyID INTEGER, KeyValue TEXT);"
                    "INSERT INTO PRODUCT_DATA VALUES (19, '1'), (20, '0');"));
  struct TCase {
    const char* name;
    int key;
    uint64_t failingStep;  // 0: none
    DWORD status;
    bool isSet;
  };
  // The file has two rows, so steps 1 and 2 fetch them and step 3 finds the end. A failure at step
  // 3 must still count as an unread table, although key 19 was already seen.
  const TCase cases[] = {
      {"set", 19, 0, ZORU_SUCCESS, true},
      {"not set", 20, 0, ZORU_SUCCESS, false},
      {"no row", 25, 0, ZORU_SUCCESS, false},
      {"the first row's read fails", 19, 1, ZORU_FAILURE, false},
      {"the read after the last row fails", 19, 3, ZORU_FAILURE, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each case: one that had already loaded would not read the table again, and
    // the armed fault would never be met.
    CZoruProductDataTicketMgr productData;
    // Starts as the opposite of the expected flag, so a call that leaves it unwritten fails the
    // case.
    bool isSet = !c.isSet;
    if (c.failingStep != 0) standin::ArmFault(standin::FaultKind::kDataStep, c.failingStep);
    EXPECT_EQ(productData.IsProductDataKeySet(c.key, &isSet), c.status);
    standin::DisarmFault();
    EXPECT_EQ(isSet, c.isSet);
  }
}

// A failed load must leave the outputs as they were and must not mark the manager as loaded, or
// the later question would be answered from empty values.
TEST_F(ProductDataTest, UnreadableTableIsNotLoadedAndIsTriedAgain) {
  Open(MakeDataFile("no-table", "CREATE TABLE OTHER (Id INTEGER);"));
  CZoruProductDataTicketMgr productData;
  std::string value = "untouched";
  EXPECT_EQ(productData.GetProductDataValue(10, value), ZORU_FAILURE);
  EXPECT_EQ(value, "untouched");
  std::vector<std::string> values;
  const int keys[] = {10};
  EXPECT_EQ(productData.GetAttributesFromProductData(values, keys, 1), ZORU_FAILURE);
  EXPECT_TRUE(values.empty());
  LONGLONG widest = 7;
  EXPECT_EQ(productData.DWGetProductDataKey9(&widest), ZORU_FAILURE);
  EXPECT_EQ(widest, 7);
  int productType = 42;
  EXPECT_EQ(productData.GetProductType(&productType), ZORU_FAILURE);
  EXPECT_EQ(productType, 42) << "written only when the table could be read";

  // The same manager answers once the thread has the product's file open.
  Open(ProductDataFile());
  EXPECT_EQ(productData.GetProductDataValue(14, value), ZORU_SUCCESS);
  EXPECT_EQ(value, "44");
}

}  // namespace
