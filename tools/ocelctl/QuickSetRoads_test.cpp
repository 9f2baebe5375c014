// A QuickSet picked on each road a person has: "ocelctl quickset apply", "ocelctl print
// --quickset" and the QuickSet list of the printing preferences' paper page. Each starts from the
// same stored preferences; a predefined set keeps the paper, source and copies the preferences hold
// where the set chosen before held another value, and brings its own values otherwise. What each
// road gives back is read: the preferences kept, the job's header, the devmode of the sheets.
#include <gtest/gtest.h>
#include <winreg.h>

#include <string>
#include <utility>
#include <vector>

#include "PreferencesSheetTestSupport.h"
#include "WindowRobot.h"
#include "common/ownership/RegistryKey.h"
#include "standin/CommonPropertySheet.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/QuickSetVerb.h"
#include "tools/ocelctl/TextConversion.h"

namespace quicksetroads {

using usertest::WindowRobot;
using verbtest::Outcome;

constexpr DWORD kPaperSize = 4114;
constexpr DWORD kPaperSource = 4117;
constexpr DWORD kOrientation = 4118;
constexpr DWORD kMediaType = 4116;
constexpr DWORD kCopies = 4235;
constexpr DWORD kPageOrder = 4226;
constexpr WORD kPaperPage = 101;
constexpr int kQuickSetBox = 1677;

struct Row {
  const char* name;
  std::vector<std::string> stored;  // --set choices of "ocelctl options", in order
  const char* set;
  std::vector<std::pair<DWORD, const char*>> expected;  // feature, option shown
  DWORD copies;
  const char* copiesLine;  // the header's COPIES, null when none is sent
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // The paper, source and copies the preferences hold differ from the set chosen (Default
      // settings records none): the user's, which a predefined set keeps, its other values applied.
      {"TheUsersPaperSourceAndCopiesStay",
       {"Copies=3", "Paper size=A3", "Paper source=Roll 2"},
       "A1 drawing, plain paper, draft",
       {{kPaperSize, "A3"}, {kPaperSource, "Roll 2"}, {kMediaType, "Plain Paper"}},
       3,
       "3"},
      {"TheCopiesStayWithASetThatRecordsCopies", {"Copies=3"}, "Photos", {{kMediaType, "Photo Gloss"}}, 3, "3"},
      // The copies the set keeps are no change: the page order chosen beside them stays, the set
      // holding none.
      {"ThePageOrderBesideTheCopiesStays",
       {"Collate=Uncollated", "Copies=3", "Page order=First page on top"},
       "Default settings",
       {{kPageOrder, "First page on top"}},
       3,
       "3"},
      // A paper that is the chosen set's own is no choice of the user: the next set brings its own.
      {"ThePaperOfTheSetChosenBeforeGoes",
       {"Paper size=Arch D", "Paper source=Roll 1", "QuickSets=A1 drawing, plain paper, draft"},
       "Poster on photo gloss, best",
       {{kPaperSize, "Arch E"}, {kPaperSource, "Roll 1"}, {kMediaType, "Photo Gloss"}},
       1,
       nullptr},
      // A recorded 0 leaves the feature as the user has it.
      {"ARecordedZeroLeavesTheFeature",
       {"Orientation=Landscape"},
       "Line drawings",
       {{kOrientation, "Landscape"}},
       1,
       nullptr},
  };
  return rows;
}

class QuickSetRoadsTest : public sheettest::PreferencesSheetTest, public ::testing::WithParamInterface<Row> {
 protected:
  // The preferences of the row, from the driver's defaults.
  void Store(const Row& row) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, OptionsVerb::PreferencesKey, 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
      RegistryKey key(opened);
      RegDeleteValueW(key.get(), u"LX44");
    }
    std::vector<std::string> args{"LX44"};
    for (const std::string& choice : row.stored) args.insert(args.end(), {"--set", choice});
    const Outcome set = verbtest::RunVerb<OptionsVerb>(args);
    ASSERT_EQ(set.code, kExitOk) << set.out << set.err;
  }
  std::vector<BYTE> StoredDevmode() { return OptionsVerb::StoredPreferences("LX44", Defaults().size()); }
  // The row's outcome in a devmode: the features' options and the copies.
  void ExpectOutcome(std::vector<BYTE>& devmode, const Row& row) {
    for (const auto& [feature, option] : row.expected) {
      SCOPED_TRACE(feature);
      EXPECT_EQ(OptionIn(devmode, feature), OptionId(feature, option));
    }
    EXPECT_EQ(OptionIn(devmode, kCopies), row.copies);
  }
  std::string PrintedHeader(const std::vector<std::string>& settings) { return HeaderOfPrintCommand(settings); }
};

TEST_P(QuickSetRoadsTest, APredefinedSetKeepsTheUsersOwnChoicesOnEveryRoad) {
  const Row& row = GetParam();
  // The tool: the set applied to the stored preferences, every change it makes reported.
  Store(row);
  const Outcome applied = verbtest::RunVerb<QuickSetVerb>({"apply", "LX44", row.set});
  ASSERT_EQ(applied.code, kExitOk) << applied.out << applied.err;
  std::vector<BYTE> kept = StoredDevmode();
  ASSERT_FALSE(kept.empty());
  ExpectOutcome(kept, row);
  if (row.copies != 1) {
    EXPECT_EQ(applied.out.find("Copies:"), std::string::npos) << applied.out;
  }
  const std::string toolHeader = PrintedHeader({});
  const size_t copiesLine = toolHeader.find("@PJL SET COPIES = ");
  EXPECT_EQ(copiesLine != std::string::npos, row.copiesLine != nullptr) << toolHeader;
  if (row.copiesLine != nullptr && copiesLine != std::string::npos) {
    const std::string line = toolHeader.substr(copiesLine, toolHeader.find_first_of("\r\n", copiesLine) - copiesLine);
    EXPECT_EQ(line, std::string("@PJL SET COPIES = ") + row.copiesLine);
  }

  // A job printed from the set: the header of the preferences the tool kept.
  Store(row);
  EXPECT_EQ(PrintedHeader({"--quickset", row.set}), toolHeader);

  // The sheets: the set picked in the paper page's list, then OK.
  Store(row);
  std::vector<BYTE> stored = StoredDevmode();
  ASSERT_FALSE(stored.empty());
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND page = sheettest::ChoosePage(sheet, kPaperPage);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kQuickSetBox), Utf8ToWide(row.set)));
    ApplyAndClose(sheet);
  });
  LONG answer = 0;
  std::vector<BYTE> chosen = Prompt(stored, &answer);
  ASSERT_EQ(answer, IDOK);
  ExpectOutcome(chosen, row);
  EXPECT_EQ(HeaderPrintedWith(chosen), toolHeader);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, QuickSetRoadsTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace quicksetroads
