// Test support of the plug-in's data-file readers: small data files made for one test, opened on
// the calling thread's connection, and the sample model's data file of the build.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "common/data/Database.h"
#include "standin/SystemRoot.h"

namespace datafiletest {

inline std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A data file holding what the SQL creates, in the test program's system root.
inline std::u16string MakeDataFile(const std::string& name, const std::string& sql) {
  const std::string folder = standin::SystemRoot() + "/uiplugin-files";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + name + ".zdf";
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
  return Wide(path);
}

inline void OpenOnThisThread(const std::u16string& path) {
  ASSERT_EQ(Database::GetInstance()->zorudb_open(path.c_str()), 0);
}

}  // namespace datafiletest
