// Test support of the ticket managers: the product's data file (testdata/product.sql), small data
// files made for one test, and the strings fixture module that the managers' names come from.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/data/Database.h"
#include "standin/SystemRoot.h"
#include "common/strings/CStringLocalize.h"

namespace tickettest {

inline std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A data file holding only what the SQL creates, in the test program's system root.
inline std::u16string MakeDataFile(const std::string& name, const std::string& sql) {
  const std::string folder = standin::SystemRoot() + "/ticket-files";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + name + ".zdf";
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  return Wide(path);
}

// The product's data file: the features and product data the managers read.
inline std::u16string ProductDataFile() {
  std::ifstream source(OCEL_TICKET_PRODUCT_SQL, std::ios::binary);
  std::ostringstream sql;
  sql << source.rdbuf();
  EXPECT_TRUE(source.good()) << OCEL_TICKET_PRODUCT_SQL;
  return MakeDataFile("product", sql.str());
}

// Each test starts with a fresh connection on its thread and the strings fixture loaded.
class TicketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Database::RemoveAndCloseConnection();
    ASSERT_NE(CStringLocalize::Init(Wide(OCEL_TICKET_STRINGS).c_str()), nullptr);
  }
  void TearDown() override {
    CStringLocalize::Release();
    Database::RemoveAndCloseConnection();
  }
  // Opens the file on the calling thread's connection.
  static void Open(const std::u16string& path) { ASSERT_EQ(Database::GetInstance()->zorudb_open(path.c_str()), 0); }
};

}  // namespace tickettest
