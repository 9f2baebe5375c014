/*
 * Runs the snapshot settings importer against a sample printer model and checks the value each
 * settings key ends up with. The fixture opens the printer through a controller, a test makes its
 * selections in the controller's snapshot, and a new importer is then bound to the settings store
 * and to that snapshot. A key is first refreshed through the importer and then read back from the
 * store, so both steps have to succeed for a value to count. Tables of rows drive most of the
 * value checks, while separate tests cover data blocks, failing reads and refused keys.
 */
#include "uiplugin/importers/CZoruSnapshotSettingsImporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ControllerTestSupport.h"
#include "SnapShotTestSupport.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "standin/Locale.h"
#include "FailEachCall.h"
#include "uiplugin/importers/SnapshotImporterKeyTable.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using namespace KeyTypeLetters;
using controllertest::SamplePrinterTest;

// The sample model's default selections, and a set of changed ones (feature -> option).
const std::map<DWORD, DWORD> kDefaults = {};
// A std::map is walked in ascending feature number, so Select applies 4114 first and 4317 last
// whatever the order written here.
const std::map<DWORD, DWORD> kChanged = {
    {4114, 5}, {4116, 6}, {4117, 258}, {4136, 3}, {4159, 3}, {4205, 4}, {4214, 3}, {4226, 2},
    {4229, 2}, {4314, 1}, {4268, 2},   {4263, 2}, {4118, 2}, {4220, 2}, {4317, 3}, {4284, 2},
    {4236, 2}, {4235, 7}, {4131, 250}, {4280, 1}, {4223, 1}, {4120, 3},
};
// A roll width chosen for the automatic rotation, neither "any roll" nor the default.
const std::map<DWORD, DWORD> kRollChosen = {{4314, 6}};

using Value = std::variant<std::monostate, bool, DWORD, LONG, std::u16string>;
// Stands for a key without a value. It equals only another NoValue, so false, 0 and an empty
// string remain values in their own right.
constexpr std::monostate NoValue{};

// One expected reading. The alternative held in expected has to fit the key type, because variants
// holding different alternatives are unequal: DWORD{1} does not match LONG{1}.
struct Row {
  DWORD type;
  DWORD key;
  // Compared by address, not by content, so it has to be Def, Chg or Roll; a row pointing to
  // another map would be skipped without a failure.
  const std::map<DWORD, DWORD>* selections;
  Value expected;
};

// These three addresses identify the selection sets, both when the rows are filtered and when a
// failure is described.
const std::map<DWORD, DWORD>* const Def = &kDefaults;
const std::map<DWORD, DWORD>* const Chg = &kChanged;
const std::map<DWORD, DWORD>* const Roll = &kRollChosen;

// Every key the importer has a rule for, with the value the sample model gives it.
const Row kRows[] = {
    // Bool keys.
    {B, 1, Def, true},
    {B, 2, Def, false},
    {B, 3, Def, true},
    {B, 4, Def, false},
    {B, 5, Def, NoValue},
    {B, 6, Def, false},
    {B, 6, Chg, true},
    {B, 7, Def, false},
    {B, 7, Chg, true},
    {B, 8, Def, false},
    {B, 9, Def, true},
    {B, 9, Chg, false},
    {B, 10, Def, false},
    {B, 11, Def, NoValue},
    {B, 12, Def, false},
    {B, 13, Def, false},
    {B, 14, Def, false},
    {B, 15, Def, false},
    {B, 17, Def, false},
    {B, 18, Def, NoValue},
    {B, 24, Def, false},
    {B, 24, Chg, true},
    {B, 26, Def, false},
    {B, 27, Def, false},
    {B, 28, Def, false},
    {B, 29, Def, true},
    // The default roll width, as "any roll", is no roll chosen.
    {B, 30, Def, true},
    {B, 30, Chg, true},
    {B, 30, Roll, false},
    {B, 32, Def, false},
    {B, 33, Def, true},
    {B, 34, Def, false},
    {B, 35, Def, false},
    {B, 35, Chg, true},
    {B, 36, Def, false},
    {B, 36, Chg, true},
    {B, 38, Def, false},
    {B, 39, Def, NoValue},
    {B, 40, Def, true},
    {B, 41, Def, true},
    {B, 42, Def, false},
    {B, 43, Def, false},
    {B, 45, Def, false},
    {B, 46, Def, false},
    {B, 47, Def, false},
    // Dword keys.
    {D, 1, Def, DWORD{1}},
    {D, 2, Def, DWORD{100}},
    {D, 2, Chg, DWORD{250}},
    {D, 3, Def, DWORD{257}},
    {D, 3, Chg, DWORD{258}},
    {D, 316, Def, DWORD{600}},
    {D, 316, Chg, DWORD{1200}},
    {D, 317, Def, DWORD{600}},
    {D, 318, Def, DWORD{1117600}},
    {D, 318, Chg, DWORD{0}},
    {D, 318, Roll, DWORD{914400}},
    {D, 319, Def, DWORD{4400}},
    {D, 320, Def, DWORD{279400}},
    {D, 320, Chg, DWORD{558800}},
    {D, 321, Def, DWORD{215900}},
    {D, 321, Chg, DWORD{431800}},
    {D, 322, Def, DWORD{15000}},
    {D, 322, Chg, DWORD{25000}},
    {D, 323, Def, DWORD{15000}},
    {D, 324, Def, DWORD{15000}},
    {D, 325, Def, DWORD{15000}},
    {D, 325, Chg, DWORD{17000}},
    {D, 326, Def, NoValue},
    {D, 327, Def, NoValue},
    {D, 329, Def, DWORD{1}},
    {D, 329, Chg, DWORD{24}},
    {D, 330, Def, DWORD{2}},
    {D, 330, Chg, DWORD{5}},
    {D, 331, Def, DWORD{600}},
    {D, 332, Def, DWORD{600}},
    {D, 333, Def, DWORD{1117600}},
    {D, 334, Def, DWORD{91440000}},
    {D, 335, Def, DWORD{0}},
    {D, 336, Def, DWORD{25}},
    {D, 345, Def, DWORD{0}},
    {D, 347, Def, DWORD{0}},
    {D, 352, Def, DWORD{215900}},
    {D, 353, Def, DWORD{279400}},
    {D, 354, Def, DWORD{2540}},
    {D, 355, Def, DWORD{0}},
    {D, 356, Def, DWORD{44}},
    {D, 357, Def, DWORD{257}},
    {D, 358, Def, DWORD{1}},
    {D, 359, Def, DWORD{0}},
    {D, 359, Chg, DWORD{1}},
    {D, 360, Def, DWORD{1}},
    {D, 360, Chg, DWORD{7}},
    {D, 361, Def, DWORD{1}},
    {D, 362, Def, DWORD{2}},
    {D, 363, Def, DWORD{1}},
    {D, 364, Def, DWORD{1}},
    {D, 365, Def, DWORD{9101}},
    {D, 365, Chg, DWORD{9106}},
    {D, 366, Def, DWORD{9669}},
    {D, 366, Chg, DWORD{9671}},
    {D, 367, Def, DWORD{9257}},
    {D, 367, Chg, DWORD{9258}},
    {D, 368, Def, DWORD{0}},
    {D, 369, Def, DWORD{9673}},
    {D, 369, Chg, DWORD{9675}},
    {D, 370, Def, DWORD{9625}},
    {D, 371, Def, NoValue},
    {D, 372, Def, NoValue},
    {D, 373, Def, DWORD{4096000}},
    {D, 100, Def, NoValue},
    // Enum keys.
    {E, 0, Def, LONG{1}},
    {E, 0, Chg, LONG{3}},
    {E, 1, Def, LONG{1}},
    {E, 1, Chg, LONG{2}},
    {E, 3, Def, LONG{1}},
    {E, 4, Def, LONG{1}},
    {E, 5, Def, LONG{1}},
    {E, 6, Def, LONG{1}},
    {E, 7, Def, NoValue},
    {E, 13, Def, LONG{1}},
    {E, 14, Def, LONG{5}},
    {E, 15, Def, LONG{1}},
    {E, 16, Def, NoValue},
    {E, 17, Def, LONG{2}},
    {E, 17, Chg, LONG{1}},
    {E, 18, Def, LONG{26}},
    {E, 19, Def, LONG{0}},
    {E, 20, Def, LONG{1}},
    {E, 20, Chg, LONG{3}},
    {E, 21, Def, LONG{1}},
    {E, 22, Def, LONG{1}},
    {E, 23, Def, LONG{1}},
    // String keys.
    {S, 7, Def, std::u16string(u"1")},
    {S, 7, Chg, std::u16string(u"6")},
    {S, 8, Def, std::u16string(u"OFF")},
    {S, 8, Chg, std::u16string(u"FULLPAGE")},
    {S, 10, Def, std::u16string(u"STANDARD")},
    {S, 11, Def, std::u16string(u"NORMAL")},
    {S, 11, Chg, std::u16string(u"EXTENDED")},
    {S, 12, Def, std::u16string(u"Normal")},
    {S, 12, Chg, std::u16string(u"Extended")},
    {S, 14, Def, std::u16string()},
    {S, 15, Def, std::u16string(u"FrontToBack")},
    {S, 15, Chg, std::u16string(u"BackToFront")},
    {S, 30, Def, std::u16string()},
    {S, 16, Def,
     std::u16string(u"0;431800;457200;609600;762000;914400;1066800;1117600;841000;594000;420000;728000;"
                    u"1030000;1016000;")},
    {S, 20, Def, NoValue},
    {S, 23, Def, NoValue},
};

// Holds the chain a reading passes through: the controller owns the snapshot, the importer
// computes from it, and the manager stores the results.
class SnapshotImporterTest : public SamplePrinterTest {
 protected:
  // The base class goes first because the steps after it use the printer. A fatal assertion in
  // here keeps the test body from running.
  void SetUp() override {
    SamplePrinterTest::SetUp();
    // On a port of its own: a model for the port FILE: keeps auto-rotate and the print mode on their
    // defaults, which the changed selections change.
    spooler_test::MoveToPort(printer, u"LPT1:");
    // Created only after the printer has moved, since Initialize builds the model for the port the
    // printer has at that moment.
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    ASSERT_TRUE(manager.Init(&manager, nullptr, nullptr));
  }
  // Releases in reverse order of use: the importer was given the controller's snapshot, so it goes
  // before the controller, and both go before the base class cleans up.
  void TearDown() override {
    importer.reset();
    controller.reset();
    SamplePrinterTest::TearDown();
  }
  // Adds to the selections already in the snapshot and resets nothing. A failed assertion leaves
  // only this helper, so the calling test carries on after it.
  void Select(const std::map<DWORD, DWORD>& selections) {
    for (auto [featureId, optionId] : selections) {
      // Local copies, because the call takes addresses and the feature number in a map entry is
      // const.
      DWORD feature = featureId;
      DWORD option = optionId;
      ASSERT_EQ(controller->GetSnapShot()->SetCurrentSelectedOptionWithoutConstraints(&feature, &option, 2, 0, 0, 1, 0),
                0u)
          << featureId;
    }
  }
  // Binds a new importer to the store and then to the printer and the current snapshot, so no
  // importer state survives from an earlier pass. The store itself is kept, values included, which
  // is why Read refreshes a key before getting it.
  void Import() {
    importer = std::make_unique<CZoruSnapshotSettingsImporter>();
    ASSERT_TRUE(importer->Init(&manager));
    ASSERT_TRUE(importer->Init(printer, controller->GetSnapShot()));
  }
  // Refreshes one key and fetches it from the store. NoValue covers both a refused refresh and a
  // store without the key; because a failed refresh returns at once, a value left by an earlier
  // import is not mistaken for a new one.
  Value Read(DWORD type, DWORD key) {
    bool flag = false;
    DWORD number = 0;
    LONG enumeration = 0;
    std::u16string* text = nullptr;
    switch (type) {
      case B:
        if (!importer->RefreshBool(key) || !manager.GetBool(key, &flag)) return NoValue;
        return flag;
      case D:
        if (!importer->RefreshDword(key) || !manager.GetDword(key, &number)) return NoValue;
        return number;
      case E:
        if (!importer->RefreshEnum(key) || !manager.GetEnum(key, &enumeration)) return NoValue;
        return enumeration;
      // Takes every type other than Bool, Dword and Enum as a string, so Data keys must not come
      // through here; the tests read those directly.
      default: {
        if (!importer->RefreshString(key) || !manager.GetString(key, &text)) return NoValue;
        // Copied before the manager's string is freed, since the returned value has to outlive it.
        std::u16string value = *text;
        manager.FreeString(text);
        return value;
      }
    }
  }
  // The stamp block of Data key 2; zeros (with a failure) when it cannot be read whole.
  _TStampData StampData() {
    // Zeroed so that the early return and a block of the wrong size both give defined contents.
    // The checks are non-fatal because a fatal assertion cannot be used in a function that returns
    // a value.
    _TStampData stamp{};
    void* data = nullptr;
    DWORD size = 0;
    EXPECT_TRUE(importer->RefreshData(2));
    if (!manager.GetData(2, &data, &size)) {
      ADD_FAILURE() << "no stamp block";
      return stamp;
    }
    EXPECT_EQ(size, sizeof(_TStampData));
    // Copies only on an exact size match, so a shorter block is not read past its end; the block
    // is freed either way.
    if (size == sizeof(stamp)) std::memcpy(&stamp, data, sizeof(stamp));
    manager.FreeData(data);
    return stamp;
  }
  // Declared first and so destroyed last, after the importer that was initialised with its
  // address.
  CTarnuSettingsManager manager;
  std::unique_ptr<CZoruConfigController> controller;
  std::unique_ptr<CZoruSnapshotSettingsImporter> importer;
};

std::string Describe(const Row& row) {
  // Indexed by the key type, so the type letters must count from 0 in just this order.
  static const char* const kTypes[] = {"Bool", "Dword", "Enum", "String", "Data"};
  return std::string(kTypes[row.type]) + " " + std::to_string(row.key) +
         (row.selections == Def   ? " (defaults)"
          : row.selections == Chg ? " (changed)"
                                  : " (a roll chosen)");
}

// Makes three passes over one controller. Selections pile up, so the order matters: Def is empty
// and has to come first to see the untouched model, and Roll changes only 4314 on top of the
// changed set. Dword 318 shows the passes: 1117600 by default, 0 once 4314 is 1, and 914400 once
// it is 6.
TEST_F(SnapshotImporterTest, EveryKeyFromTheDefaultAndTheChangedSelections) {
  for (const std::map<DWORD, DWORD>* selections : {Def, Chg, Roll}) {
    Select(*selections);
    Import();
    for (const Row& row : kRows) {
      if (row.selections != selections) continue;
      EXPECT_EQ(Read(row.type, row.key), row.expected) << Describe(row);
    }
  }
}

// Keys of a data file changed for them: the statements run before the model is built, then the
// selections are made and the key is read.
struct DataFileRow {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  // SQL for the data file, empty where the selections alone make the case.
  const char* statements;
  std::map<DWORD, DWORD> selections;
  DWORD type;
  DWORD key;
  Value expected;
};

// Some numbers appear in two forms: the statements insert option 8197 and the selections choose it
// as 0x2005, and the slider value -15 is expected as the unsigned 4294967281. In the row for the
// widest roll, 24 inches is 609600 micrometres, so of the widths listed for String 16 in kRows
// only 431800, 457200, 609600, 594000 and 420000 remain.
const DataFileRow kDataFileRows[] = {
    {"CustomMediaHasNoStringId",
     "INSERT INTO CAP_OPTIONS_INFO VALUES (4116, 10005, 'My film', 0, 0, 0, 2, '4', 0);",
     {{4116, 10005}},
     D,
     365,
     DWORD{0xFFFFFFFF}},
    // The sample's highlight level of greyscale printing, 25 unless chosen.
    {"GreyOutputTakesTheCurrentColourOption", "", {{4136, 3}, {4263, 2}, {4286, 40}}, D, 336, DWORD{40}},
    {"WithoutTheSwitchTheDefaultColourOption", "", {{4136, 3}, {4263, 1}, {4286, 40}}, D, 336, DWORD{25}},
    // The lightness is the colour slider's in colour and the greyscale slider's in greyscale; the
    // cyan-red balance is the colour slider's while the switch is on.
    {"ColourLightnessIsTheColourSlider", "", {{4136, 1}, {4166, 20}, {4285, 10}}, D, 335, DWORD{20}},
    {"GreyLightnessIsTheGreySlider", "", {{4136, 3}, {4166, 20}, {4285, DWORD(-15)}}, D, 335, DWORD(-15)},
    {"CyanRedIsTheColourSlider", "", {{4136, 1}, {4263, 2}, {4169, 12}}, D, 345, DWORD{12}},
    {"PrintAreaOfAnotherOptionIsOff",
     "INSERT INTO CAP_OPTIONS_INFO VALUES (4214, 7, 'Other', 0, 0, 0, 2, '0', 0);",
     {{4214, 7}},
     S,
     8,
     std::u16string(u"OFF")},
    // The inked area is the person's "Remove top and bottom blank areas", not the hidden switch.
    {"PrintAreaFollowsTheRemoveBlankAreasChoice", "", {{4254, 2}, {4279, 1}}, B, 10, true},
    {"PrintAreaIsOffWithTheChoiceOff", "", {{4254, 1}, {4279, 2}}, B, 10, false},
    {"NoFeatureNoBool2", "DELETE FROM CAP_FEATURES_INFO WHERE FeatureID = 4218;", {}, B, 2, NoValue},
    {"RollWidthsOfTheWidestRollWithoutTheRollFeature",
     "DELETE FROM CAP_FEATURES_INFO WHERE FeatureID = 4314; UPDATE PRODUCT_DATA SET KeyValue = '24' WHERE KeyID = 14;",
     {},
     S,
     16,
     std::u16string(u"0;0;431800;457200;609600;594000;420000;")},
    {"OversizeTwinNamesItselfAsThePaper",
     "INSERT INTO CAP_OPTIONS_INFO VALUES (4114, 8197, 'C oversize', 0, 0, 0, 2, '4', 0);",
     {{4114, 0x2005}},
     D,
     329,
     DWORD{0x2005}},
    {"OversizeTwinHasTheSidesOfItsPaper",
     "INSERT INTO CAP_OPTIONS_INFO VALUES (4114, 8197, 'C oversize', 0, 0, 0, 2, '4', 0);",
     {{4114, 0x2005}},
     D,
     321,
     DWORD{431800}},
    // An oversize paper is laid out oversize whatever the layout with margins holds.
    {"OversizePaperIsLaidOutOversize",
     "INSERT INTO CAP_OPTIONS_INFO VALUES (4114, 8197, 'C oversize', 0, 0, 0, 2, '4', 0);",
     {{4114, 0x2005}, {4273, 3}},
     S,
     10,
     std::u16string(u"OVERSIZE")},
    // The job takes the scale only while the page is resized by a percentage.
    {"ScaleActsByPercentage", "", {{4120, 3}, {4131, 50}}, D, 2, DWORD{50}},
    {"ScaleWaitsAtActualSize", "", {{4120, 1}, {4131, 50}}, D, 2, DWORD{100}},
    {"ScaleWaitsWhilePrintingOnAnotherPaper", "", {{4120, 2}, {4131, 50}}, D, 2, DWORD{100}},
    {"NoPrintModeRowNoResolution", "DELETE FROM FDT4115 WHERE MediaGroup = 1;", {}, D, 316, NoValue},
    {"NoPrintModeRowNoPrintQuality", "DELETE FROM FDT4115 WHERE MediaGroup = 1;", {}, D, 330, NoValue},
};

// Uses WithParamInterface rather than TestWithParam because the fixture already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class DataFileKeyTest : public SnapshotImporterTest, public testing::WithParamInterface<DataFileRow> {};

TEST_P(DataFileKeyTest, ReadsTheKey) {
  const DataFileRow& row = GetParam();
  // SetUp has already built a controller from the unchanged data file. It is dropped and the
  // connection closed before the file is altered, so that the controller made afterwards reads the
  // new rows.
  controller.reset();
  Database::RemoveAndCloseConnection();
  ChangeDataFile(row.statements);
  controller = std::make_unique<CZoruConfigController>();
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  // Has to follow Initialize, as several rows select options that their own statements have just
  // inserted, such as 10005 of feature 4116.
  Select(row.selections);
  Import();
  EXPECT_EQ(Read(row.type, row.key), row.expected);
}

// Names each case after its row, so a failure reads
// Rows/DataFileKeyTest.ReadsTheKey/CustomMediaHasNoStringId instead of ending in an index.
INSTANTIATE_TEST_SUITE_P(Rows, DataFileKeyTest, testing::ValuesIn(kDataFileRows),
                         [](const testing::TestParamInfo<DataFileRow>& info) { return info.param.name; });

TEST_F(SnapshotImporterTest, DataKeysCarryTheCommandListTheCustomPaperAndTheStamp) {
  Import();
  void* data = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(importer->RefreshData(0));
  ASSERT_TRUE(manager.GetData(0, &data, &size));
  // Thirty-five commands of the sample model in table order, then eight zero bytes.
  const DWORD expected[] = {35, 1,  0, 39, 0, 18, 0, 19, 0, 20, 0, 21, 0, 22, 0, 24, 0, 29, 0, 8,  0, 17, 0, 16, 0, 53,
                            0,  60, 0, 10, 0, 9,  0, 26, 0, 25, 0, 27, 0, 15, 0, 40, 0, 13, 0, 72, 0, 76, 0, 61, 0, 62,
                            0,  73, 1, 74, 1, 75, 1, 78, 1, 79, 1, 6,  2, 28, 2, 70, 2, 32, 5, 0,  0};
  // The count, 35 pairs of numbers and two closing zeros make 73 DWORDs, or 292 bytes. The size is
  // asserted first so that the comparison below cannot run past a shorter block.
  ASSERT_EQ(size, sizeof(expected));
  EXPECT_EQ(std::memcmp(data, expected, sizeof(expected)), 0);
  manager.FreeData(data);

  // The same two variables receive the next block, so the previous one had to be freed before this
  // point. Only the size of this block is checked.
  ASSERT_TRUE(importer->RefreshData(1));
  ASSERT_TRUE(manager.GetData(1, &data, &size));
  EXPECT_EQ(size, 724u);
  manager.FreeData(data);

  const _TStampData stamp = StampData();
  EXPECT_EQ(stamp.dwFeature4365On, 0u);
  EXPECT_EQ(stamp.dwFeature4362, 1u);
  EXPECT_EQ(stamp.wFeature4361, 1u);
  // With feature 4361 at option 1 the block carries no text, yet the font name is filled in all
  // the same.
  EXPECT_EQ(std::u16string(stamp.wszText), u"");
  EXPECT_EQ(std::u16string(stamp.wszFont), u"Courier New");
}

// The print processor prints the stamp's text; without a text of the user's own it gets the word
// chosen as the sheets offered it, in the user's language.
TEST_F(SnapshotImporterTest, TheStampCarriesTheWordChosenInTheLanguageItWasOfferedIn) {
  const struct {
    LANGID language;
    std::u16string typed;
    std::u16string text;
  } rows[] = {{1033, u"", u"CONFIDENTIAL"}, {1031, u"", u"VERTRAULICH"}, {1031, u"Plan B", u"Plan B"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    // Set before the controller is created, because the words are offered in the language in force
    // while the model is built. That is why every row builds a controller of its own.
    standin::SetUserDefaultUILanguage(row.language);
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    Select({{kFeatureStamp, 2}, {kFeatureStampText, 2}});
    if (!row.typed.empty()) {
      _ZORU_OPTION typed{};
      // Reads the whole record and writes it back with only the display name changed, so its other
      // fields keep their values.
      ASSERT_EQ(controller->GetSnapShot()->GetOptionInfo(5946, 1, &typed), 0u);
      // copy writes the six characters of "Plan B" without a terminator, so the text ends
      // correctly only if the field holds zeros after them.
      row.typed.copy(typed.wchDisplayName, row.typed.size());
      ASSERT_EQ(controller->GetSnapShot()->SetOptionInfo(5946, 1, &typed), 0u);
    }
    Import();
    const _TStampData stamp = StampData();
    EXPECT_EQ(stamp.dwFeature4362, 2u);
    EXPECT_EQ(std::u16string(stamp.wszText), row.text);
  }
  // The language is set outside the fixture, so it is put back here for the tests that run later
  // in the process.
  standin::ResetLocale();
}

TEST_F(SnapshotImporterTest, BoolOneTellsWhetherTheApplicationConditionsAreMetWhen4318IsPresent) {
  // Puts the feature into the snapshot, which makes Bool 1 depend on the conditions; without it
  // the default rows simply expect true.
  ASSERT_EQ(controller->GetSnapShot()->AddFeature(snapshottest::BasicRecord(4318, 1)), 0u);
  struct Case {
    DWORD sendAsBitmap;  // 4223
    DWORD autoRotate;    // 4197
    bool expected;
  };
  // The sample's page-description language is 5, whose own rules refuse a job sent as a bitmap;
  // its FDT4318 refuses auto-rotate (4197 option 2).
  const Case cases[] = {{2, 1, false}, {1, 1, true}, {1, 2, false}};
  for (const Case& test : cases) {
    Select({{4223, test.sendAsBitmap}, {4197, test.autoRotate}});
    Import();
    EXPECT_EQ(Read(B, 1), Value(test.expected)) << test.sendAsBitmap << " " << test.autoRotate;
  }
}

TEST_F(SnapshotImporterTest, ACustomMediumIsSentByItsIdentifierNotItsLabel) {
  const std::u16string identifier = u"0f8fad5b-d9cb-469f-a165-70867728950e";
  _ZORU_OPTION* record = snapshottest::OptionRecord(TARNU_FEATURE_MEDIATYPE, u"My satin");
  // Clears the name that came with the record, because copy adds no terminator and leftover
  // characters could follow the identifier. The label "My satin" stays elsewhere in the record,
  // which lets the test tell the two apart.
  std::memset(record->wchOptionName, 0, sizeof(record->wchOptionName));
  identifier.copy(record->wchOptionName, identifier.size());
  ASSERT_EQ(controller->GetSnapShot()->AddOption(TARNU_FEATURE_MEDIATYPE, 10005, record, 1), 0u);
  Select({{TARNU_FEATURE_MEDIATYPE, 10005}});
  Import();
  EXPECT_EQ(Read(S, 7), Value(identifier));
  // All bits set is the answer for a medium without a string id, the same as in the row
  // CustomMediaHasNoStringId.
  EXPECT_EQ(Read(D, 365), Value(DWORD{0xFFFFFFFF}));
}

// Every key of the table as the store holds it, by "type/key": "-" for a key without a value.
std::map<std::string, std::string> StoredKeys(CTarnuSettingsManager& store) {
  // Only gets values and refreshes nothing, so the result shows what an earlier RefreshAll left in
  // the store.
  std::map<std::string, std::string> keys;
  for (const TAnyKey& key : SnapshotImporterKeyTable) {
    // Indexing creates the entry, so each key of the table appears in the result even when it has
    // no value.
    std::string& text = keys[std::to_string(key.dwKeyType) + "/" + std::to_string(key.dwKey)];
    bool flag = false;
    DWORD number = 0;
    LONG enumeration = 0;
    std::u16string* string = nullptr;
    void* data = nullptr;
    DWORD size = 0;
    // A get that fails falls through the remaining branches, whose type tests do not match, and
    // ends at "-".
    if (key.dwKeyType == B && store.GetBool(key.dwKey, &flag)) {
      text = flag ? "true" : "false";
    } else if (key.dwKeyType == D && store.GetDword(key.dwKey, &number)) {
      text = std::to_string(number);
    } else if (key.dwKeyType == E && store.GetEnum(key.dwKey, &enumeration)) {
      text = std::to_string(enumeration);
    } else if (key.dwKeyType == S && store.GetString(key.dwKey, &string)) {
      // Narrows each UTF-16 unit to one char, so the text serves to compare two runs and not to
      // display it.
      text = std::string(string->begin(), string->end());
      store.FreeString(string);
    } else if (key.dwKeyType == A && store.GetData(key.dwKey, &data, &size)) {
      // Takes the size explicitly, so zero bytes inside the block are kept.
      text.assign(static_cast<const char*>(data), size);
      store.FreeData(data);
    } else {
      text = "-";
    }
  }
  return keys;
}

// A data step that fails while the keys are refreshed fails the refresh, or leaves the keys read
// from the product data, the print mode table and the command list as a refresh without the
// failure does: a key whose data could not be read is not one without a value.
TEST_F(SnapshotImporterTest, AFailedReadFailsTheRefreshOrChangesNothing) {
  // Written as "type/key", so "1/316" is Dword 316. Each one has to be in the key table: a key
  // missing from both maps would read as empty twice and count as unchanged.
  const std::vector<std::string> kReadKeys = {"0/40",  "0/41",  "0/45",  "1/316", "1/317", "1/319",
                                              "1/330", "1/333", "1/334", "1/354", "1/355", "1/356",
                                              "2/13",  "2/14",  "2/15",  "2/18",  "2/23",  "4/0"};
  std::map<std::string, std::string> whole;
  int failed = 0;
  // The call with nth 0 is the run without a failure and supplies the values that later runs are
  // compared with; each later run fails the nth data step.
  standin::testing::FailEachCallInTurn(standin::FaultKind::kDataStep, [&](uint64_t nth) {
    // Store and importer are new in every run, so a value lost to the failure cannot be hidden by
    // one stored earlier.
    CTarnuSettingsManager store;
    EXPECT_TRUE(store.Init(&store, nullptr, nullptr));
    CZoruSnapshotSettingsImporter fresh;
    EXPECT_TRUE(fresh.Init(&store));
    EXPECT_TRUE(fresh.Init(printer, controller->GetSnapShot()));
    bool refreshed = false;
    {
      // Armed for RefreshAll alone. The scope ends before the store is read, so neither the set-up
      // nor the reading back uses up the failure.
      const standin::testing::ArmedFault fault(standin::FaultKind::kDataStep, nth);
      refreshed = fresh.RefreshAll();
    }
    std::map<std::string, std::string> stored = StoredKeys(store);
    if (nth == 0) {
      EXPECT_TRUE(refreshed);
      whole = stored;
      return;
    }
    // Reporting the failure is an accepted outcome, whatever the store then holds, so the keys are
    // not compared.
    if (!refreshed) {
      ++failed;
      return;
    }
    // Collects the names of all differing keys, so that one failed check lists every one of them.
    std::string changed;
    for (const std::string& key : kReadKeys) {
      if (stored[key] != whole[key]) changed += " " + key;
    }
    EXPECT_EQ(changed, "");
  });
  // Guards against an empty pass: if no run ever failed its refresh, the injected failures would
  // not have been noticed at all.
  EXPECT_GT(failed, 0);
}

TEST_F(SnapshotImporterTest, KeysOutsideTheTableAreRefused) {
  Import();
  EXPECT_FALSE(importer->RefreshBool(31));
  EXPECT_FALSE(importer->RefreshDword(348));
  EXPECT_FALSE(importer->RefreshData(3));
  // Dword 100 is supported (the settings manager fills it) but has no rule here.
  EXPECT_TRUE(importer->IsDwordSupported(100));
  // Being supported and having a rule are separate matters: the refresh fails although the line
  // above reports the key as supported.
  EXPECT_FALSE(importer->RefreshDword(100));
  CZoruSnapshotSettingsImporter unset;
  // The one-argument form takes the store and the two-argument form the printer and snapshot; both
  // refuse null.
  EXPECT_FALSE(unset.Init(nullptr));
  EXPECT_FALSE(unset.Init(nullptr, nullptr));
}

TEST(HbIjMapTest, APositionBeyondTheDataSetIsRefused) {
  // The second entry points to position 3, while the data set below holds a single value at
  // position 0.
  const HbIjStringMapEntry map[] = {{0, HBIJ_KEY_DWORD, 316}, {3, HBIJ_KEY_DWORD, 317}};
  const CZoruSnapshotSettingsImporter::DataSet values = {"600"};
  std::string value;
  EXPECT_TRUE(CZoruSnapshotSettingsImporter::GetAssociatedString(HBIJ_KEY_DWORD, 316, map, 2, &values, &value));
  EXPECT_EQ(value, "600");
  // Key 317 is in the map, but its position 3 lies beyond the one value, so the lookup fails. The
  // next two calls fail for other reasons: 330 is not in the map, and a null map is refused
  // despite its count of 2.
  EXPECT_FALSE(CZoruSnapshotSettingsImporter::GetAssociatedString(HBIJ_KEY_DWORD, 317, map, 2, &values, &value));
  EXPECT_FALSE(CZoruSnapshotSettingsImporter::GetAssociatedString(HBIJ_KEY_DWORD, 330, map, 2, &values, &value));
  EXPECT_FALSE(CZoruSnapshotSettingsImporter::GetAssociatedString(HBIJ_KEY_DWORD, 316, nullptr, 2, &values, &value));
}

}  // namespace
