// A request of settings on every verb that makes one: a QuickSet first, then the choices named in
// the order given, numbers among them, each through the driver's model. Each row makes the request
// in one command or in two, in either order, beside a pair the constraints link, copies or a set;
// the line that says what changed and why is the one the driver's record of its constraints gives,
// and the job's header (of the print itself, or of the preferences the other verbs kept) carries
// what the line says.
#include <gtest/gtest.h>
#include <winreg.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "common/ownership/RegistryKey.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace settingsrequestroads {
namespace {

using verbtest::Outcome;
using verbtest::RunTool;

using Command = std::vector<std::string>;

struct Row {
  const char* name;
  std::vector<Command> before;   // the stored preferences and sets the row starts from
  std::vector<Command> request;  // the command (or two) of the request; the last one's words are read
  int code;
  std::vector<std::string> said;     // lines of the last command's output (standard output then error)
  std::vector<std::string> notSaid;  // words it must not say
  std::vector<std::string> header;   // the job's header lines
  std::vector<std::string> notInHeader;
};

const Command kTrayPlain = {"options", "LX44", "--set", "Media type=Plain Paper", "--set", "Paper source=Tray"};
const Command kBacklit = {"options", "LX44", "--set", "Media type=Backlit Display Film"};
const Command kBorderlessForm = {"options", "LX44", "--set", "Media type=Photo Gloss", "--set", "Paper size=BL"};

Command Print(const std::vector<std::string>& settings) {
  Command command = {"print", "JOB", "--printer", "LX44", "--output", "OUT"};
  command.insert(command.end(), settings.begin(), settings.end());
  return command;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // Copies beside a set the user saved (one copy in it): named on the same line, they stand.
      {"PrintASetAndCopies",
       {},
       {Print({"--quickset", "Mine", "--copies", "3"})},
       0,
       {},
       {"Copies: 1", "from the QuickSet Mine"},
       {"@PJL SET COPIES = 3"}},
      {"OptionsASetThenCopiesInOneCommand",
       {},
       {{"options", "LX44", "--set", "QuickSets=Mine", "--set", "Copies=3"}},
       0,
       {"Copies: 3\n"},
       {},
       {"@PJL SET COPIES = 3"}},
      {"OptionsASetThenCopiesInTwoCommands",
       {},
       {{"options", "LX44", "--set", "QuickSets=Mine"}, {"options", "LX44", "--set", "Copies=3"}},
       0,
       {"Copies: 3\n"},
       {},
       {"@PJL SET COPIES = 3"}},
      // A set named after the copies chooses over them, as the order given says: no refusal.
      {"OptionsCopiesThenASetInOneCommand",
       {},
       {{"options", "LX44", "--set", "Copies=3", "--set", "QuickSets=Mine"}},
       0,
       {"Copies: 1 (3 left for the QuickSet Mine, named after it)"},
       {"was not kept"},
       {},
       {"@PJL SET COPIES"}},
      {"OptionsCopiesThenASetInTwoCommands",
       {},
       {{"options", "LX44", "--set", "Copies=3"}, {"options", "LX44", "--set", "QuickSets=Mine"}},
       0,
       {"Copies: 1 (from the QuickSet Mine, was 3)"},
       {},
       {},
       {"@PJL SET COPIES"}},
      // Backlit film takes the tray away: a medium named before the set is the set's to choose; the
      // tray the set brings is taken by the medium named after it, which the driver's record names.
      {"OptionsBacklitThenTheSetInOneCommand",
       {kBacklit},
       {{"options", "LX44", "--set", "Media type=Backlit Display Film", "--set", "QuickSets=TrayPlain"}},
       0,
       {"Media type: Plain Paper (Backlit Display Film left for the QuickSet TrayPlain, named after it)",
        "Paper source: Tray (from the QuickSet TrayPlain, was Automatically select)"},
       {"was not kept"},
       {"@PJL SET MEDIASOURCE = TRAY"}},
      {"OptionsTheSetThenBacklitInOneCommand",
       {kTrayPlain},
       {{"options", "LX44", "--set", "QuickSets=TrayPlain", "--set", "Media type=Backlit Display Film"}},
       0,
       {"Paper source: Automatically select (chosen by the driver's constraints, was Tray)",
        "Media group: Backlit (chosen by the driver's constraints, was Plain and bond)"},
       {"Paper source: Automatically select (from"},
       {"@PJL SET MEDIASOURCE = AUTO"}},
      {"OptionsTheSetThenBacklitInTwoCommands",
       {kTrayPlain},
       {{"options", "LX44", "--set", "QuickSets=TrayPlain"},
        {"options", "LX44", "--set", "Media type=Backlit Display Film"}},
       0,
       {"Paper source: Automatically select (chosen by the driver's constraints, was Tray)"},
       {"Paper source: Automatically select (from"},
       {"@PJL SET MEDIASOURCE = AUTO"}},
      {"QuickSetApplyOverBacklit",
       {kBacklit},
       {{"quickset", "apply", "LX44", "TrayPlain"}},
       0,
       {"Media type: Plain Paper (from the QuickSet TrayPlain, was Backlit Display Film)",
        "Paper source: Tray (from the QuickSet TrayPlain, was Automatically select)"},
       {},
       {"@PJL SET MEDIASOURCE = TRAY"}},
      {"PrintTheSetWithBacklit",
       {kTrayPlain},
       {Print({"--quickset", "TrayPlain", "--media", "Backlit Display Film"})},
       0,
       {"Paper source: Automatically select (chosen by the driver's constraints, was Tray)"},
       {"Paper source: Automatically select (from"},
       {"@PJL SET MEDIASOURCE = AUTO"}},
      {"PreviewTheSetWithBacklit",
       {kTrayPlain},
       {{"preview", "LX44", "--png", "OUT", "--quickset", "TrayPlain", "--media", "Backlit Display Film"}},
       0,
       {"Paper source: Automatically select (chosen by the driver's constraints, was Tray)"},
       {"Paper source: Automatically select (from"}},
      // Plain paper takes a borderless form's borderless printing away: the medium's constraint,
      // not the form's own setting (which is On).
      {"PrintPlainPaperOnABorderlessForm",
       {kBorderlessForm},
       {Print({"--media", "Plain Paper"})},
       0,
       {"Borderless printing: Off (chosen by the driver's constraints, was On)"},
       {"own setting"},
       {"@PJL SET MARGINLAYOUT = STANDARD"}},
      {"OptionsPlainPaperOnABorderlessFormInTwoCommands",
       {},
       {kBorderlessForm, {"options", "LX44", "--set", "Media type=Plain Paper"}},
       0,
       {"Borderless printing: Off (chosen by the driver's constraints, was On)"},
       {"own setting"},
       {"@PJL SET MARGINLAYOUT = STANDARD"}},
      // The copies' constraint on the page order names the settings that held it, as the driver
      // recorded them; the other order keeps the page order named last.
      {"OptionsPageOrderThenCopies",
       {{"options", "LX44", "--set", "Collate=Uncollated"}},
       {{"options", "LX44", "--set", "Page order=First page on top", "--set", "Copies=4"}},
       1,
       {"Page order: First page on top was not kept; the driver's constraints chose Last page on top with "
        "Collate: Uncollated and Copies: 4"},
       {},
       {"@PJL SET COPIES = 4"}},
      {"PrintCopiesAndPageOrder",
       {{"options", "LX44", "--set", "Collate=Uncollated"}},
       {Print({"--copies", "2", "--page-order", "first"})},
       0,
       {},
       {"was not kept"},
       {"@PJL SET COPIES = 2"}},
  };
  return rows;
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class SettingsRequestRoadsTest : public standin::testing::FreshSystemRootTest,
                                 public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    job = Root() + "/small.txt";
    std::ofstream(job) << "page 144 144\nfill #000000 rect 36 36 72 72\n";
    // The sets: one saved from the driver's defaults (one copy), one of plain paper on the tray.
    for (const Command& command : std::vector<Command>{{"printer", "add", "LX44"},
                                                       {"forms", "add", "LX44", "BL", "400x600mm", "--borderless"},
                                                       {"quickset", "save", "LX44", "Mine"},
                                                       {"options", "LX44", "--set", "Media type=Plain Paper", "--set",
                                                        "Paper source=Tray", "--set", "Paper size=A3"},
                                                       {"quickset", "save", "LX44", "TrayPlain"}}) {
      ASSERT_EQ(Run(command).code, 0) << command[0];
    }
    // Back to the driver's defaults.
    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, OptionsVerb::PreferencesKey, 0, KEY_SET_VALUE, &opened), ERROR_SUCCESS);
    RegistryKey key(opened);
    ASSERT_EQ(RegDeleteValueW(key.get(), u"LX44"), ERROR_SUCCESS);
  }
  // The command with the job and the output in this test's root; what it did.
  Outcome Run(Command command, const std::string& output = "") {
    for (std::string& word : command) {
      if (word == "JOB") word = job;
      if (word == "OUT") word = output.empty() ? Root() + "/out" : output;
    }
    return RunTool(command);
  }
  std::string Header(const std::string& file) {
    const std::string stream = jobinputtest::ReadFile(file);
    return stream.substr(0, stream.find("@PJL ENTER"));
  }

  std::string job;
};

TEST_P(SettingsRequestRoadsTest, TheLineSaysWhatTheDriverDidAndTheJobCarriesIt) {
  const Row& row = GetParam();
  for (const Command& command : row.before) ASSERT_EQ(Run(command).code, 0) << command[0];
  const std::string printed = Root() + "/job.prn";
  Outcome last{};
  for (const Command& command : row.request) last = Run(command, command[0] == "print" ? printed : "");
  EXPECT_EQ(last.code, row.code) << last.out << last.err;
  const std::string said = last.out + last.err;
  for (const std::string& line : row.said) EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
  for (const std::string& words : row.notSaid) EXPECT_EQ(said.find(words), std::string::npos) << words << "\n" << said;
  if (row.header.empty() && row.notInHeader.empty()) return;
  // The other verbs kept the preferences: a job of them carries what was said.
  if (row.request.back()[0] != "print") {
    ASSERT_EQ(Run(Print({}), printed).code, 0);
  }
  const std::string header = Header(printed);
  for (const std::string& line : row.header) EXPECT_NE(header.find(line + "\r\n"), std::string::npos) << line << header;
  for (const std::string& line : row.notInHeader) EXPECT_EQ(header.find(line), std::string::npos) << line << header;
}

INSTANTIATE_TEST_SUITE_P(Roads, SettingsRequestRoadsTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace settingsrequestroads
