/*
 * Runs the capability reader against small data files built from SQL and checks the records that
 * come out. The fixture opens a fresh file for each test, and RecordingSink stands where the
 * controller would: it copies basic and tree-view records into vectors and puts features and
 * options into a real snapshot, where the UI and PrintSchema fills find them. Tests that look at
 * the snapshot run the basic fill first. The query texts are tested apart, without a data file.
 */
#include "uiplugin/capability/CDBCapabilityTicketManager.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"
#include "DataFileTestSupport.h"
#include "uiplugin/model/CZoruSnapShot.h"

namespace {

// What the controller does with the records, recorded: basic rows and tree-view rows into the
// snapshot, options into the snapshot.
class RecordingSink : public IZoruCapabilitySink {
 public:
  // The copy is taken before the snapshot gets the pointer, because the record is the snapshot's
  // from then on.
  DWORD featureBasicDetails(_FEATURE_BASIC_INFO* basicInfo) override {
    basics.push_back(*basicInfo);
    return snapshot.AddFeature(basicInfo);
  }
  DWORD OptionsFactory(DWORD featureId, DWORD optionId, _ZORU_OPTION* option) override {
    return snapshot.AddOption(featureId, optionId, option, 0);
  }
  // Nothing else keeps this record, so after copying it the sink, as its new owner, has to free
  // it.
  DWORD featureTreeViewDetails(_TREEVIEW_FEATURE_INFO* treeViewInfo) override {
    treeViews.push_back(*treeViewInfo);
    LocalFree(treeViewInfo);
    return 0;
  }
  // The same snapshot that receives the basic rows, so UI and PrintSchema records find their
  // features in it.
  IZoruSnapShot* GetSnapShot() override { return &snapshot; }

  CZoruSnapShot snapshot;
  std::vector<_FEATURE_BASIC_INFO> basics;
  std::vector<_TREEVIEW_FEATURE_INFO> treeViews;
};

// A data file of three features in the shape of the capability tables.
constexpr char kTables[] =
    "CREATE TABLE CAP_FEATURES_INFO (FeatureID INTEGER PRIMARY KEY, ClassID INTEGER, FeatureState INTEGER,"
    " DefaultOption INTEGER, DefaultNonUS INTEGER, RangeMax INTEGER, RangeMin INTEGER, uiDataStore INTEGER,"
    " StringID INTEGER, LableId INTEGER, BitmapID INTEGER, IconID INTEGER, HelpID INTEGER,"
    " OptionNameLenghtLimit INTEGER, DefaultDisplayState INTEGER, IsFeatureUserInput INTEGER, CategoryID INTEGER);"
    "CREATE TABLE CAP_OPTIONS_INFO (FeatureID INTEGER, OptionID INTEGER, OptionName TEXT, BitmapID INTEGER,"
    " StringID INTEGER, IconID INTEGER, OptionState INTEGER, Category TEXT, PTIdentityOption INTEGER);"
    "CREATE TABLE PC_FEATURE (PTFeatureId INTEGER PRIMARY KEY, Schema TEXT, FeaturePCName TEXT, PTDisplayName TEXT);"
    "CREATE TABLE PC_OPTION (PTFeatureId INTEGER, PTOptionId INTEGER, Schema TEXT, OptionPCName TEXT,"
    " PTDisplayName TEXT);"
    "CREATE TABLE CAP_TREEVIEW_INFO (FeatureID INTEGER, OptionID INTEGER, StringID INTEGER, LevelID INTEGER,"
    " GroupID INTEGER, OptionName TEXT);"
    "CREATE TABLE FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID INTEGER, FID_4114 INTEGER, FID_4116 INTEGER);"
    "INSERT INTO CAP_FEATURES_INFO VALUES"
    " (4114, 4233, 3, 1, 3, 0, 0, 1, 3455, 77, 5, 6, 7, 64, 3, 0, 1),"
    " (4372, 4287, 1, 2, 2, 9, 1, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0),"
    " (4373, 4287, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),"
    " (6079, 6079, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);"
    "INSERT INTO CAP_OPTIONS_INFO VALUES"
    " (4114, 1, 'Letter', 9, 3470, 0, 2, '0', 1), (4114, 3, 'A4', 0, 0, 0, 4, '1', 0),"
    " (4114, 99999, 'Support', 0, 0, 0, 2, '8', 0), (4372, 1, 'Off', 0, 0, 0, 2, '0', 0),"
    " (4372, 2, 'On', 0, 0, 0, 2, '0', 0), (6079, 1, 'None', 0, 0, 0, 2, '0', 0),"
    " (6079, 2, 'Some', 0, 0, 0, 2, '0', 0);"
    "INSERT INTO PC_FEATURE VALUES (4114, 'psk:', 'PageMediaSize', 'Paper size');"
    "INSERT INTO PC_OPTION VALUES (4114, 1, 'psk:', 'NorthAmericaLetter', 'Letter');"
    "INSERT INTO CAP_TREEVIEW_INFO VALUES (4114, 1, 3470, 1, 10, 'Letter'), (4114, 3, 0, 2, 10, 'A4'),"
    " (4114, 99999, 0, 3, 10, 'More');"
    "INSERT INTO FEATURE_DEPENDENCY_MAP VALUES (4114, 1, 0), (4372, 0, 1);";

// The tables hold four features: 4114 with three options and all names, 4372 and 6079 with two
// options each, and 4373 with none. Several expected results below rest on those gaps.
class CapabilityTest : public ::testing::Test {
 protected:
  // The connection is dropped first so that no earlier test's file stays open. The strings library
  // has to be loaded before a fill, as options with a string id take their display name from it.
  void SetUp() override {
    Database::RemoveAndCloseConnection();
    ASSERT_NE(CStringLocalize::Init(u"QXSTRINGS.DLL"), nullptr);
    manager = std::make_unique<CDBCapabilityTicketManager>(&sink);
    ASSERT_EQ(manager->SetTicket(datafiletest::MakeDataFile("capability", kTables).c_str()), 0u);
  }
  // Undoes SetUp backwards, so the manager is gone before the library and the connection it works
  // with.
  void TearDown() override {
    manager.reset();
    CStringLocalize::Release();
    Database::RemoveAndCloseConnection();
  }
  // The list is passed by address and is therefore never null; a test that leaves it out sends an
  // empty one, which modes 2 and 3 refuse. Of the region pair the manager reads only the kind.
  DWORD FillBasic(DWORD mode, std::list<DWORD> ids = {}, DWORD regionKind = 1) {
    DWORD region[2] = {regionKind == 1 ? 244u : 94u, regionKind};
    return manager->fillFeatureBasicInfo(Controller(), &ids, mode, region);
  }
  // Ids in order of arrival. The sink gathers records over several fills, so tests clear basics
  // before they count again.
  std::vector<DWORD> FeatureIdsFilled() {
    std::vector<DWORD> ids;
    for (const auto& basic : sink.basics) ids.push_back(basic.dwFeatureID);
    return ids;
  }
  // The manager checks that a controller is named; the records go to the sink.
  CZoruConfigController* Controller() { return reinterpret_cast<CZoruConfigController*>(&sink); }

  // Declared before the manager, which keeps a pointer to it, so it is also destroyed after it.
  RecordingSink sink;
  std::unique_ptr<CDBCapabilityTicketManager> manager;
};

// Compares whole texts for modes 0 and 1 and only the part from WHERE on for the others. Modes 0,
// 1 and 4 are given the list as well, to show that they ignore it.
TEST(CapabilityQueryTest, EveryModeSelectsItsFeatures) {
  const std::list<DWORD> ids{4114, 4116};
  using Manager = CDBCapabilityTicketManager;
  EXPECT_EQ(Manager::BuildFeatureQuery(Manager::QueryBasic, &ids, 0),
            "SELECT Featureid, ClassId, FeatureState, DefaultOption, DefaultNonUS, RangeMax, RangeMin, uiDataStore "
            "FROM CAP_FEATURES_INFO ORDER BY Featureid");
  EXPECT_EQ(Manager::BuildFeatureQuery(Manager::QueryTreeView, &ids, 1),
            "SELECT FeatureID, OptionID, StringID, LevelID, GroupID, OptionName FROM CAP_TREEVIEW_INFO WHERE "
            "(FeatureID <= \"5999\") or (FeatureID between \"6600\" and \"6800\") ORDER BY Featureid");
  const std::string mode2 = Manager::BuildFeatureQuery(Manager::QueryBasic, &ids, 2);
  EXPECT_EQ(mode2.substr(mode2.find(" WHERE")), " WHERE FeatureId IN(\"4114\",\"4116\") ORDER BY Featureid");
  const std::list<DWORD> one{4114};
  const std::string mode3 = Manager::BuildFeatureQuery(Manager::QueryUI, &one, 3);
  EXPECT_EQ(mode3.substr(mode3.find(" WHERE")),
            " WHERE FEATUREID in (Select DEPEND_FEATUREID from FEATURE_DEPENDENCY_MAP where FID_4114+0 = 1) ORDER BY "
            "Featureid");
  // Two ids are joined with OR, so a feature that depends on either one is selected.
  const std::string mode3Two = Manager::BuildFeatureQuery(Manager::QueryUI, &ids, 3);
  EXPECT_NE(mode3Two.find("where FID_4114+0 = 1 OR FID_4116+0 = 1)"), std::string::npos);
  const std::string mode4 = Manager::BuildFeatureQuery(Manager::QueryPrintSchema, &ids, 4);
  EXPECT_EQ(mode4.substr(mode4.find(" WHERE")),
            " WHERE FeatureId IN (Select PTFeatureId FROM PC_FEATURE) and FeatureID <= \"5999\" ORDER BY Featureid");
  const std::list<DWORD> none;
  // An empty list and a null one give the same empty text, which a fill then reports as failure.
  EXPECT_EQ(Manager::BuildFeatureQuery(Manager::QueryBasic, &none, 2), "");
  EXPECT_EQ(Manager::BuildFeatureQuery(Manager::QueryBasic, &none, 3), "");
  EXPECT_EQ(Manager::BuildFeatureQuery(Manager::QueryBasic, nullptr, 2), "");
}

// The fill succeeds although 4373 has no options, since the result is that of the last row, 6079,
// which has two.
TEST_F(CapabilityTest, BasicRowsCarryTheRegionsDefaultAndTheFirstChangeOfDocumentFeatures) {
  EXPECT_EQ(FillBasic(0), 0u);
  ASSERT_EQ(FeatureIdsFilled(), (std::vector<DWORD>{4114, 4372, 4373, 6079}));
  const _FEATURE_BASIC_INFO& paper = sink.basics[0];
  EXPECT_EQ(paper.dwSize, sizeof(_FEATURE_BASIC_INFO));
  EXPECT_EQ(paper.dwClassID, 4233u);
  EXPECT_EQ(paper.dwDefaultOption, 1u);
  EXPECT_EQ(paper.dwUiDataStore, 1u);
  EXPECT_EQ(sink.basics[1].lRangeMax, 9);
  EXPECT_EQ(sink.basics[1].lRangeMin, 1);
  // In row order: 4114 and 4372 are marked, 4373 and 6079 are not.
  const DWORD firstChange[] = {1, 1, 0, 0};
  for (size_t index = 0; index < 4; ++index) EXPECT_EQ(sink.basics[index].dwFirstChange, firstChange[index]) << index;
  sink.basics.clear();
  // The same rows with region kind 2: feature 4114 now takes 3 from DefaultNonUS where the first
  // fill took 1 from DefaultOption.
  EXPECT_EQ(FillBasic(0, {}, 2), 0u);
  EXPECT_EQ(sink.basics[0].dwDefaultOption, 3u);
}

// Letter has a string id and a PC_OPTION row and A4 has neither, so the two options cover both
// sources of the display name and both outcomes of the join.
TEST_F(CapabilityTest, OptionsArriveInReverseRowOrderWithTheirNamesAndStates) {
  ASSERT_EQ(FillBasic(2, {4114}), 0u);
  // Only 4114 is in the snapshot, but this fill selects all four features. The other three records
  // are not taken, and the fill still succeeds.
  ASSERT_EQ(manager->fillFeatureUIInfo(Controller(), nullptr, 0), 0u);
  std::vector<DWORD> order;
  for (DWORD position = 0; position < sink.snapshot.GetOptionCount(4114); ++position) {
    DWORD id = 0;
    ASSERT_EQ(sink.snapshot.GetOptionInfo(position, 4114, &id, nullptr, nullptr, nullptr, nullptr), 0u);
    order.push_back(id);
  }
  // The rows were inserted as 1, 3, 99999; the snapshot lists the option added last at position 0.
  EXPECT_EQ(order, (std::vector<DWORD>{99999, 3, 1}));
  _ZORU_OPTION letter{};
  ASSERT_EQ(sink.snapshot.GetOptionInfo(4114, 1, &letter), 0u);
  EXPECT_EQ(std::u16string(letter.wchDisplayName), u"Letter");  // string 3470 of the strings library
  EXPECT_EQ(std::u16string(letter.wchOptionName), u"Letter");
  EXPECT_EQ(std::u16string(letter.wchVocabNameSpace), u"psk:");
  EXPECT_EQ(std::u16string(letter.wchVocabMap), u"NorthAmericaLetter");
  EXPECT_EQ(letter.dwPTIdentityOption, 1u);
  EXPECT_EQ(letter.dwBitmapID, 0u);  // selected, not read
  _ZORU_OPTION a4{};
  ASSERT_EQ(sink.snapshot.GetOptionInfo(4114, 3, &a4), 0u);
  EXPECT_EQ(std::u16string(a4.wchDisplayName), u"A4");
  // A4 has no PC_OPTION row, so ifnull supplies 0, which arrives as the text "0" and not as an
  // empty name.
  EXPECT_EQ(std::u16string(a4.wchVocabMap), u"0");
  EXPECT_EQ(a4.dwOptionState, 4u);
  EXPECT_EQ(a4.dwBaseState, 4u);
  // Follows from state 4; the state itself is kept in both state fields.
  EXPECT_EQ(a4.dwConstraintFlag, 1u);
  EXPECT_EQ(a4.dwCategory, 1u);
  // No option row carries feature 4999, and a query without rows counts as a failure.
  EXPECT_EQ(manager->fillOptionDetails(4999), ZORU_FAILURE);
}

// All four features are put into the snapshot first, so both later fills have something to attach
// to.
TEST_F(CapabilityTest, UiAndPrintSchemaRowsAttachToTheFeatures) {
  ASSERT_EQ(FillBasic(0), 0u);
  ASSERT_EQ(manager->fillFeatureUIInfo(Controller(), nullptr, 0), 0u);
  ASSERT_EQ(manager->fillFeaturePTPCInfo(Controller(), nullptr, 0), 0u);
  DWORD feature = 4114;
  _FEATURE_INFO* info = nullptr;
  ASSERT_EQ(sink.snapshot.GetFeatureInfo(&feature, &info), 0u);
  ASSERT_NE(info->pUIInfo, nullptr);
  EXPECT_EQ(info->pUIInfo->dwStringID, 3455u);
  EXPECT_EQ(info->pUIInfo->dwLabelStringID, 3455u);  // LableId is selected, not read
  EXPECT_EQ(info->pUIInfo->dwOptionNameLengthLimit, 64u);
  EXPECT_EQ(info->pUIInfo->dwControlState, 3u);
  EXPECT_EQ(info->pUIInfo->dwCategoryID, 1u);
  ASSERT_NE(info->pPrintTicketInfo, nullptr);
  EXPECT_EQ(std::u16string(info->pPrintTicketInfo->wchVocabMap), u"PageMediaSize");
  EXPECT_EQ(std::u16string(info->pPrintTicketInfo->wchDisplayName), u"Paper size");
  // 4372 has no PC_FEATURE row, yet it gets a PrintSchema record: the two names read "0" and the
  // display name, a NULL column, is empty.
  feature = 4372;
  ASSERT_EQ(sink.snapshot.GetFeatureInfo(&feature, &info), 0u);
  EXPECT_EQ(std::u16string(info->pPrintTicketInfo->wchVocabNameSpace), u"0");
  EXPECT_EQ(std::u16string(info->pPrintTicketInfo->wchVocabMap), u"0");
  EXPECT_EQ(std::u16string(info->pPrintTicketInfo->wchDisplayName), u"");
  EXPECT_EQ(info->pUIInfo->dwIsFeatureUserInput, 1u);
}

// No basic fill is needed here, because tree-view rows go straight to the sink.
TEST_F(CapabilityTest, TreeViewRowsCarryTheirLevelCode) {
  ASSERT_EQ(manager->fillTreeViewFeatureInfo(Controller(), nullptr, 0), 0u);
  ASSERT_EQ(sink.treeViews.size(), 3u);
  EXPECT_EQ(sink.treeViews[0].dwLevelCode, 2u);
  EXPECT_EQ(sink.treeViews[1].dwLevelCode, 1u);
  EXPECT_EQ(sink.treeViews[2].dwLevelCode, 0u);  // level 3: passed on with a warning
  EXPECT_EQ(sink.treeViews[2].dwLevelID, 3u);
  EXPECT_EQ(std::u16string(sink.treeViews[2].wchOptionDefaultName), u"More");
  EXPECT_EQ(sink.treeViews[0].dwSize, sizeof(_TREEVIEW_FEATURE_INFO));
}

// In the dependency table the row of 4372 has its flag under FID_4116 and the row of 4114 under
// FID_4114. Asking for 4116 alone finds 4372, and asking for both finds both.
TEST_F(CapabilityTest, TheDependencyModeSelectsTheFeaturesThatDependOnTheList) {
  EXPECT_EQ(FillBasic(3, {4116}), 0u);
  EXPECT_EQ(FeatureIdsFilled(), (std::vector<DWORD>{4372}));
  sink.basics.clear();
  EXPECT_EQ(FillBasic(3, {4114, 4116}), 0u);
  EXPECT_EQ(FeatureIdsFilled(), (std::vector<DWORD>{4114, 4372}));
  sink.basics.clear();
  // The empty list must fail and not select everything.
  EXPECT_EQ(FillBasic(3, {}), ZORU_FAILURE);
  // Mode 4 needs no list. Only 4114 has a PC_FEATURE row, so only it is selected.
  EXPECT_EQ(FillBasic(4), 0u);
  EXPECT_EQ(FeatureIdsFilled(), (std::vector<DWORD>{4114}));
}

// SetUp has already opened a good file; the fill after the failed open shows that its rows are no
// longer reached.
TEST_F(CapabilityTest, AFileThatDoesNotOpenIsReportedAndItsFillsFail) {
  EXPECT_EQ(manager->SetTicket(u"C:\\missing\\none.zdf"), ZORU_FAILURE);
  EXPECT_EQ(FillBasic(0), ZORU_FAILURE);
  EXPECT_TRUE(sink.basics.empty());
}

TEST_F(CapabilityTest, ANullControllerOrRegionIsRefused) {
  DWORD region[2] = {244, 1};
  EXPECT_EQ(manager->fillFeatureBasicInfo(nullptr, nullptr, 0, region), ZORU_FAILURE);
  // Has to follow the refused call directly, before another call can change the thread's last
  // error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // A null region pair fails as well, though without going through the controller's refusal, so
  // only the result is checked.
  EXPECT_EQ(manager->fillFeatureBasicInfo(Controller(), nullptr, 0, nullptr), ZORU_FAILURE);
  EXPECT_EQ(manager->fillFeatureUIInfo(nullptr, nullptr, 0), ZORU_FAILURE);
  EXPECT_EQ(manager->fillFeaturePTPCInfo(nullptr, nullptr, 0), ZORU_FAILURE);
  EXPECT_EQ(manager->fillTreeViewFeatureInfo(nullptr, nullptr, 0), ZORU_FAILURE);
}

TEST_F(CapabilityTest, AListTooLongForOneQueryIsRefusedNotCut) {
  std::list<DWORD> ids;
  // 260 ids from 4113 to 4372. At six characters each with quotes, plus 259 commas, the list alone
  // is 1819 characters long. It includes 4114 and 4372, which do exist, so an empty result proves
  // that the query never ran.
  for (DWORD id = 4113; id < 4373; ++id) ids.push_back(id);
  EXPECT_EQ(FillBasic(2, ids), ZORU_FAILURE);
  EXPECT_TRUE(sink.basics.empty());
}

// Opens a second file in place of the fixture's, equal but for one option whose name is 300
// characters long.
TEST_F(CapabilityTest, TextsLongerThanTheirFieldAreCut) {
  const std::string longName(300, 'N');
  ASSERT_EQ(
      manager->SetTicket(datafiletest::MakeDataFile("long-name", std::string(kTables) +
                                                                     "INSERT INTO CAP_OPTIONS_INFO VALUES (4373, 5, '" +
                                                                     longName + "', 0, 0, 0, 2, '0', 0);")
                             .c_str()),
      0u);
  // 4373 has no options in the shared tables, so the fill succeeds only because of the added row.
  ASSERT_EQ(FillBasic(2, {4373}), 0u);
  _ZORU_OPTION option{};
  ASSERT_EQ(sink.snapshot.GetOptionInfo(4373, 5, &option), 0u);
  // The field holds 260 characters with the terminator, so 259 of the 300 remain. The string id is
  // 0, which is why the display name comes from the same text.
  EXPECT_EQ(std::u16string(option.wchOptionName), std::u16string(259, u'N'));
  EXPECT_EQ(std::u16string(option.wchDisplayName), std::u16string(259, u'N'));
}

}  // namespace
