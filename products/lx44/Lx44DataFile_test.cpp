// The built product data file of the LX44: what the driver's readers rely on.
#include <gtest/gtest.h>
#include <wingdi.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "common/data/Database.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/TPrivateDm.h"
#include "common/identity/CZoruCommonAPIs.h"
#include "common/settings/CTarnuSettingsManager.h"

namespace {

class Lx44DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = OCEL_PRODUCT_ZDF;
    m_database = Database::GetInstance();
    ASSERT_EQ(m_database->zorudb_open(std::u16string(path.begin(), path.end()).c_str()), 0);
  }
  void TearDown() override { Database::RemoveAndCloseConnection(); }

  // Every integer of the first column of a query's rows.
  std::vector<int> Column(const char* sql, const char* column) {
    DatabaseStatement statement;
    m_database->prepareStatement(sql, statement);
    std::vector<int> values;
    while (statement.Step() == SQLITE_ROW) values.push_back(m_database->zorudb_column_int(statement, column));
    m_database->zorudb_finalize_stmt(statement);
    return values;
  }

  Database* m_database = nullptr;
};

TEST_F(Lx44DataFileTest, QuotedAndBoundIdsCompareAsNumbers) {
  EXPECT_EQ(Column("select Category, OptionID FROM CAP_OPTIONS_INFO WHERE FeatureID=\"4117\"", "OptionID"),
            (std::vector<int>{257, 258, 259, 400, 401, 402, 403, 404, 405}));
  DatabaseStatement statement;
  m_database->prepareStatement("SELECT OptionID FROM CAP_OPTIONS_INFO WHERE FeatureID=@FeatureID", statement);
  m_database->zorudb_bind_text("@FeatureID", "4314", statement);
  int rows = 0;
  while (statement.Step() == SQLITE_ROW) ++rows;
  m_database->zorudb_finalize_stmt(statement);
  EXPECT_EQ(rows, 14);
}

TEST_F(Lx44DataFileTest, OptionsLieWithinTheTablesOfTheReaders) {
  for (int option : Column("SELECT OptionID FROM CAP_OPTIONS_INFO WHERE FeatureID=4114", "OptionID")) {
    EXPECT_TRUE((option >= 1 && option <= 49) || option == 99999) << option;
  }
  for (int option : Column("SELECT OptionID FROM CAP_OPTIONS_INFO WHERE FeatureID=4314", "OptionID")) {
    EXPECT_TRUE(option >= 1 && option <= 18) << option;
  }
  EXPECT_EQ(Column("SELECT MAX(NewVersion) AS Version FROM UPGRADE_OPTION_INFO", "Version"), std::vector<int>{3});
  EXPECT_FALSE(Column("SELECT NotifyingFeatureID FROM PRINTER_SERVICES_LINK", "NotifyingFeatureID").empty());
}

// Settings stored by earlier drivers of the model are translated through its upgrade rows.
TEST_F(Lx44DataFileTest, UpgradeRowsTranslateStoredOptions) {
  struct Case {
    LONG feature;
    LONG option;
    LONG storedVersion;
    LONG expected;
  } cases[] = {{4116, 12, 1, 4}, {4116, 14, 2, 8}, {4117, 260, 1, 401}, {4116, 12, 2, 12}, {4116, 1, 1, 1}};
  for (const Case& c : cases) {
    LONG option = c.option;
    CZoruCommonAPIs::updateNewOptionIdForFeature(c.feature, &option, c.storedVersion);
    EXPECT_EQ(option, c.expected) << c.feature << "/" << c.option << " of version " << c.storedVersion;
  }
}

TEST_F(Lx44DataFileTest, EveryOptionTextIsInTheProductsStrings) {
  std::ifstream script(OCEL_PRODUCT_STRINGS);
  ASSERT_TRUE(script);
  std::set<int> english;
  const std::regex entry("^STRING ([0-9]+) ");
  std::string line;
  bool inEnglish = false;
  while (std::getline(script, line)) {
    if (line.rfind("LANGUAGE", 0) == 0) inEnglish = line == "LANGUAGE 1033";
    std::smatch match;
    if (inEnglish && std::regex_search(line, match, entry)) english.insert(std::stoi(match[1]));
  }
  for (int id :
       Column("SELECT StringID FROM CAP_OPTIONS_INFO WHERE FeatureID IN (4116, 4117) AND StringID <> 0", "StringID")) {
    EXPECT_EQ(english.count(id), 1u) << id;
  }
}

// The job's header names the cutter, automatic rotation, the gloss enhancer, the mirror image, the
// output destination, hold for attended printing, the colour space and the colour balances; the
// document's names the printing order, which the printer takes, and how the printer keeps the job,
// with its PIN; each page names who manages colour once its language is entered.
TEST_F(Lx44DataFileTest, TheCommandListSendsTheLayoutSettingsOfTheJob) {
  struct Case {
    int command;
    int scope;
  } cases[] = {{13, 0}, {61, 0}, {15, 0}, {40, 0}, {72, 0}, {76, 0},
               {9, 0},  {25, 0}, {75, 1}, {78, 1}, {79, 1}, {70, 2}};
  for (const Case& c : cases) {
    const std::string sql =
        "SELECT EHbDriverCmdScope FROM HB_COMMAND_LIST WHERE EHbDriverCmdID = " + std::to_string(c.command);
    EXPECT_EQ(Column(sql.c_str(), "EHbDriverCmdScope"), std::vector<int>{c.scope}) << c.command;
  }
  EXPECT_EQ(Column("SELECT KeyValue FROM PRODUCT_DATA WHERE KeyID = 20", "KeyValue"), std::vector<int>{1});
}

// The renderer's cutter setting is the option of keeping the cutter off: option 2 of the cutter.
TEST_F(Lx44DataFileTest, TheCuttersSecondOptionKeepsTheCutterOff) {
  DatabaseStatement statement;
  m_database->prepareStatement("SELECT OptionID, OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4280", statement);
  std::map<int, std::string> names;
  while (statement.Step() == SQLITE_ROW) {
    const char* name = m_database->zorudb_column_text(statement, "OptionName");
    names[m_database->zorudb_column_int(statement, "OptionID")] = name ? name : "";
  }
  m_database->zorudb_finalize_stmt(statement);
  EXPECT_EQ(names, (std::map<int, std::string>{{1, "On"}, {2, "Off"}}));
}

TEST_F(Lx44DataFileTest, DefaultDevmodesAreCompleteAndValid) {
  struct Region {
    const char* publicColumn;
    const char* privateColumn;
    SHORT paperSize;
    DWORD dimensionUnit;  // of the dimension texts: 1 inches, 2 millimetres
  };
  const Region regions[] = {{"PUBLIC_US", "PRIVATE_US", 1, 1}, {"PUBLIC_NON_US", "PRIVATE_NON_US", 9, 2}};
  for (const Region& region : regions) {
    SCOPED_TRACE(region.privateColumn);
    DatabaseStatement statement;
    const std::string sql =
        std::string("SELECT ") + region.publicColumn + ", " + region.privateColumn + " from DEVMODES";
    m_database->prepareStatement(sql.c_str(), statement);
    ASSERT_EQ(statement.Step(), SQLITE_ROW);
    DEVMODEW publicPart = {};
    ASSERT_EQ(m_database->zorudb_column_bytes(statement, region.publicColumn), static_cast<int>(sizeof(DEVMODEW)));
    std::memcpy(&publicPart, m_database->zorudb_column_blob(statement, region.publicColumn), sizeof(DEVMODEW));
    static _TPrivateDm block;
    ASSERT_EQ(m_database->zorudb_column_bytes(statement, region.privateColumn), static_cast<int>(PRIVATEDM_SIZE));
    std::memcpy(&block, m_database->zorudb_column_blob(statement, region.privateColumn), PRIVATEDM_SIZE);
    EXPECT_NE(statement.Step(), SQLITE_ROW) << "one row";
    m_database->zorudb_finalize_stmt(statement);

    EXPECT_EQ(publicPart.dmSize, sizeof(DEVMODEW));
    EXPECT_EQ(publicPart.dmPaperSize, region.paperSize);
    EXPECT_EQ(block.dwSize, PRIVATEDM_SIZE);
    EXPECT_EQ(block.dwSignature, PRIVATEDM_SIGNATURE);
    EXPECT_EQ(block.dwVersion, PRIVATEDM_VERSION);
    EXPECT_TRUE(IsPrivateDmChecksumValid(&block));

    // The renderer's importer takes the block and finds the model's settings in it.
    CTarnuSettingsManager manager;
    CZoruPrivateDevmodeSettingsImporter importer;
    ASSERT_TRUE(manager.Init(&manager, nullptr, nullptr));
    ASSERT_TRUE(importer.Init(&manager));
    ASSERT_TRUE(importer.InitFromPrivateDm(&block));
    ASSERT_TRUE(importer.RefreshAll());
    DWORD paperSize = 0;
    EXPECT_TRUE(manager.GetDword(1, &paperSize));
    EXPECT_EQ(paperSize, static_cast<DWORD>(region.paperSize));
    // The paper's and the printed page's dimension texts (keys 108, 223 and 224) in the region's unit.
    for (const DWORD key : {108u, 223u, 224u}) {
      DWORD unit = 0;
      EXPECT_TRUE(manager.GetDword(key, &unit)) << key;
      EXPECT_EQ(unit, region.dimensionUnit) << key;
    }
    LONG pdl = 0;
    EXPECT_TRUE(manager.GetEnum(14, &pdl));
    EXPECT_EQ(pdl, 5);
    std::u16string* rollWidths = nullptr;
    ASSERT_TRUE(manager.GetString(16, &rollWidths));
    EXPECT_EQ(rollWidths->substr(0, 9), u"0;431800;");
    manager.FreeString(rollWidths);
  }
}

}  // namespace
