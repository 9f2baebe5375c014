#include "tools/featureids/FeatureIdHeader.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/featureids/FeatureIds.h"

namespace featureids {
namespace {

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Database Open(const char* path, int flags) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path, &raw, flags, nullptr);
  Database db(raw, sqlite3_close);
  EXPECT_EQ(opened, SQLITE_OK) << path;
  return db;
}

StringScriptTexts::Texts Texts(const std::string& script) {
  StringScriptTexts::Texts texts;
  std::string error;
  EXPECT_TRUE(StringScriptTexts::Read(script, texts, error)) << error;
  return texts;
}

TEST(FeatureIdHeaderTest, NamesEachFeatureByTheFirstNameTheDataGivesIt) {
  const Database db = Open(":memory:", SQLITE_OPEN_READWRITE);
  ASSERT_EQ(sqlite3_exec(db.get(), ReadFile(OCEL_FEATUREIDS_TESTDATA "/tiny.sql").c_str(), nullptr, nullptr, nullptr),
            SQLITE_OK);
  FeatureIdHeader header;
  ASSERT_TRUE(header.Read(db.get(), Texts(OCEL_FEATUREIDS_TESTDATA "/tiny.rsc"))) << header.Error();
  EXPECT_EQ(header.Text(),
            "// Feature ids of the sample product data, each named after its text in the data.\n"
            "// Generated at build time by ocel_featureids (tools/featureids); do not edit.\n"
            "#pragma once\n"
            "\n"
            "#include <windows.h>\n"
            "\n"
            "constexpr DWORD kFeaturePaperSize = 4114;  // \"Paper size\"\n"
            "constexpr DWORD kFeatureCyanRedMix = 4118;  // \"Cyan-red \"mix\"\"\n"
            "constexpr DWORD kFeaturePageBorderless = 4119;  // PrintSchema PageBorderless\n"
            "constexpr DWORD kFeatureRollWidth = 4120;  // control RollWidth\n"
            "constexpr DWORD kFeaturePrintersColour = 4122;  // \"Printer's colour\"\n"
            "constexpr DWORD kFeaturePaperSize4123 = 4123;  // \"Paper Size\"\n"
            "\n"
            "// Without a name in the data: 4121, 4124, 4125.\n");
}

TEST(FeatureIdHeaderTest, RefusesDataWithoutFeatures) {
  const Database db = Open(":memory:", SQLITE_OPEN_READWRITE);
  FeatureIdHeader header;
  EXPECT_FALSE(header.Read(db.get(), {}));
  EXPECT_EQ(header.Error(), "cannot read the features: no such table: CAP_FEATURES_INFO");
}

// The header the build generated from the SQL source says what the data file the build made says.
TEST(FeatureIdHeaderTest, GeneratedHeaderAgreesWithTheBuiltDataFile) {
  const Database db = Open(OCEL_PRODUCT_ZDF, SQLITE_OPEN_READONLY);
  FeatureIdHeader header;
  ASSERT_TRUE(header.Read(db.get(), Texts(OCEL_PRODUCT_STRINGS))) << header.Error();
  EXPECT_EQ(header.Text(), ReadFile(OCEL_FEATUREIDS_HEADER));

  sqlite3_stmt* raw = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db.get(), "SELECT StringID FROM CAP_FEATURES_INFO WHERE FeatureID = ?", -1, &raw, nullptr),
      SQLITE_OK);
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
  // The compiled constants are the data's features with the texts they are named after.
  const struct {
    DWORD id;
    int stringId;
  } cases[] = {{kFeaturePaperSize, 3455}, {kFeatureColor, 9508}, {kFeatureCopies, 9535}, {kFeaturePrintMode, 9569}};
  for (const auto& c : cases) {
    sqlite3_reset(raw);
    sqlite3_bind_int64(raw, 1, c.id);
    ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW) << c.id;
    EXPECT_EQ(sqlite3_column_int(raw, 0), c.stringId) << c.id;
  }
}

}  // namespace
}  // namespace featureids
