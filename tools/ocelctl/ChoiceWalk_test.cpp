// The walk of every choice the sample printer offers, as a user makes it: each option of each
// feature "options" lists, and each value feature at its bounds, set with "options --set" on the
// driver's defaults and printed; the job is compared with the one the defaults print. Each choice
// either reaches the job, is refused with a message naming what blocks it, describes the dialog or
// the printer, or waits for the switch that makes it count (and is walked again with that switch).
// A choice stored that changes nothing in the job fails the walk, and so does a good job that logs
// a record at level Error (what is there must be about a failure).
#include <gtest/gtest.h>
#include <windows.h>
#include <winreg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/RegistryKey.h"
#include "standin/DebugOutput.h"
#include "standin/Paths.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace choicewalk {
namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

// Choices ("Feature" for all its options, or "Feature=Option") that describe the dialog or the
// printer, or a switch whose own choice prints as before until what it switches on is set: they
// change no job, and the listing says what they do.
const std::set<std::string> kDescribing = {
    "Autorotate",
    "Bidirectional communication",
    "Calibration in use",
    "Calibration from application",
    "Oversize papers",
    "Paper dimensions",
    "Target dimensions",
    "Paper size shown",
    "Preview pass",
    "Print quality=Custom",
    "QuickSets=Custom",
    "Resizing options=% of actual size",
    "Advanced color adjustments",
    "Reset grayscale adjustments",
    "One color balance for all tones",
    "Rendering intent",
    "Color matching intent",
    "Color matching method",
};

// Choices refused with the driver's defaults, each with its message: a medium's limits, a group
// that follows the medium, a value the driver derives, a storage that needs its PIN, a scale that
// makes the page wider than the widest paper.
const std::set<std::string> kRefused = {
    "Borderless printing=On",
    "Print quality=Maximum detail",
    "Media group",
    "Target width",
    "Target length",
    "Job storage=Store with PIN",
    "Scale=1000 (with Resizing options=% of actual size)",
};

// Switches that are themselves refused with the driver's defaults, with the choice that offers
// them: a choice that waits for one is walked again with both.
const std::map<std::string, std::string> kSwitchesOffered = {
    {"Borderless printing=On", "Media type=Photo Gloss"},
};

// Rows that fit no class, each a fault kept in the table with what the walk finds until it is
// mended (Describe() names a row). A listed row that comes out otherwise fails the walk, so that it
// leaves the list. None today: every choice reaches the job, is refused or says what it does.
const std::map<std::string, std::string> kRowsWithKnownFaults = {};

struct Row {
  std::string feature;
  std::string option;                 // the option's name, or a value feature's number
  std::vector<std::string> switches;  // "--set" values made before the choice
  bool unavailable = false;           // listed as unavailable with the defaults
  std::vector<std::string> waitsFor;  // the switches the listing says the choice waits for
  std::string Name() const { return feature + "=" + option; }
  std::string Describe() const {
    std::string text = Name();
    for (const std::string& with : switches) text += " (with " + with + ")";
    return text;
  }
};

// Features whose options are papers or installed fonts: the print-road conformance rows print
// every paper the model lists, and the fonts are the machine's. The walk takes the first option
// listed, the last, and the first unavailable one.
const std::set<std::string> kSampled = {"Paper size", "Target paper", "Stamp font"};

// The listing of "options" with the defaults, as rows: every option that is not the current one,
// every value feature at its least and its most (when that is not its value).
std::vector<Row> RowsOfTheListing(const std::string& listing) {
  std::vector<Row> rows;
  std::map<std::string, size_t> taken;
  std::map<std::string, size_t> lastOf;  // the row of each sampled feature's last option
  bool unavailableTaken = false;
  std::vector<std::string> featureSwitches;  // of the feature listed last
  std::istringstream lines(listing);
  std::string feature;
  for (std::string line; std::getline(lines, line);) {
    const size_t note = line.find(" -- ");
    std::vector<std::string> switches;
    if (note != std::string::npos) {
      // "waits for F: O and G: P" names the switches that make the choice count.
      const size_t waits = line.find("waits for ", note);
      std::string named = waits == std::string::npos ? std::string() : line.substr(waits + 10);
      for (size_t and_ = named.find(" and "); !named.empty(); and_ = named.find(" and ")) {
        const std::string one = named.substr(0, and_);
        switches.push_back(one.substr(0, one.find(": ")) + "=" + one.substr(one.find(": ") + 2));
        named = and_ == std::string::npos ? std::string() : named.substr(and_ + 5);
      }
      line.resize(note);
    }
    if (!line.empty() && line[0] != ' ') {
      const size_t equals = line.find(" = ");
      feature = line.substr(0, equals);
      featureSwitches = switches;
      if (equals == std::string::npos) continue;
      // "Name = VALUE (LEAST to MOST)"
      long value = 0, least = 0, most = 0;
      if (std::sscanf(line.c_str() + equals, " = %ld (%ld to %ld)", &value, &least, &most) != 3) continue;
      for (const long bound : {least, most}) {
        if (bound != value) rows.push_back({feature, std::to_string(bound), {}, false, featureSwitches});
      }
      continue;
    }
    if (line.size() < 4 || line.compare(0, 4, "  * ") == 0) continue;
    std::string option = line.substr(4);
    const bool unavailable = option.size() > 14 && option.compare(option.size() - 14, 14, " (unavailable)") == 0;
    if (unavailable) option.resize(option.size() - 14);
    if (kSampled.count(feature) != 0 && unavailable) {
      if (unavailableTaken) continue;
      unavailableTaken = true;
    } else if (kSampled.count(feature) != 0 && ++taken[feature] > 2) {
      // Only the last of the rest stays: each replaces the one before.
      rows[lastOf[feature]] = {feature, option, {}, unavailable, featureSwitches};
      continue;
    }
    lastOf[feature] = rows.size();
    rows.push_back({feature, option, {}, unavailable, featureSwitches});
  }
  return rows;
}

class ChoiceWalkTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    // The process's libraries log their errors to the debugger, where the walk reads them; the
    // logger reads this when it first logs, which is now when the test runs in a process of its own.
    std::filesystem::create_directories(standin::HostPath(u"C:\\ZLOG"));
    std::ofstream(standin::HostPath(u"C:\\ZLOG\\DIRORI.cfg"), std::ios::binary)
        << "logs_debug=0,0,2\nlogs_output_target=0\n";
    ZLogMessage(LogLevel::Error, u"ChoiceWalkTest", __LINE__, u"errors are logged");
    logsErrors = !standin::TakeDebugOutput().empty();
    // On a port of its own, as a printer that takes vector jobs.
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44", "--port", "LPT1:"}).code, kExitOk);
    // A small page: the job's bytes are the header's and the page's, both what a choice changes. Its
    // text lies inside the printable area (the paper's margins are wider than 12 points), so that a
    // choice that moves or turns the page shows.
    std::ofstream(Root() + "/page.txt", std::ios::binary) << "page 144 144\ntext 72 72 12 #000000 \"Hi\"\n";
    const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
    ASSERT_EQ(listed.code, kExitOk) << listed.err;
    listing = listed.out;
    for (const char* mode : kModes) {
      baselines[mode] = Printed(mode);
      ASSERT_NE(baselines[mode].rfind(kPrintFailed, 0), 0u) << baselines[mode];
    }
    EXPECT_EQ(ErrorsLogged(), "") << "the printer's own jobs";
  }

  // The records at level Error logged since the last call, one a line.
  static std::string ErrorsLogged() {
    std::string errors;
    for (const std::u16string& record : standin::TakeDebugOutput()) errors += WideToUtf8(record);
    return errors;
  }

  // The user's preferences gone: the next command starts from the driver's defaults.
  static void ForgetPreferences() {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, OptionsVerb::PreferencesKey, 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS) {
      return;
    }
    RegistryKey key(opened);
    RegDeleteValueW(key.get(), u"LX44");
  }

  std::string Printed(const std::string& mode) {
    const std::string output = Root() + "/page.prn";
    std::vector<std::string> args = {Root() + "/page.txt", "--printer", "LX44", "--output", output};
    if (!mode.empty()) args.insert(args.end(), {"--mode", mode});
    const Outcome printed = RunVerb<PrintVerb>(args);
    if (printed.code != kExitOk) return kPrintFailed + printed.err;
    return streamread::WithJobIdentityMasked(jobinputtest::ReadFile(output));
  }

  // What became of the row, as the walk sees it; "changes nothing" fits no class.
  std::string Walk(const Row& row) {
    ForgetPreferences();
    std::vector<std::string> args = {"LX44"};
    for (const std::string& with : row.switches) args.insert(args.end(), {"--set", with});
    args.insert(args.end(), {"--set", row.Name()});
    const Outcome set = RunVerb<OptionsVerb>(args);
    if (set.code != kExitOk) return set.err.empty() ? "refused without a message" : "refused";
    if (Has(set.out, "(waits for ")) return "waits";
    // One mode is enough for a choice that shows in it; the other is printed only when it does not.
    for (const char* mode : kModes) {
      const std::string job = Printed(mode);
      if (job.rfind(kPrintFailed, 0) == 0) return job;
      if (job != baselines[mode]) return "reaches";
    }
    return "changes nothing";
  }

  static constexpr char kPrintFailed[] = "print failed: ";
  // The mode the preferences choose (raster with the defaults), then vector.
  // Whether the listing says what the row's feature or option does.
  bool Described(const Row& row) const {
    std::istringstream lines(listing);
    std::string feature;
    for (std::string line; std::getline(lines, line);) {
      const bool header = !line.empty() && line[0] != ' ';
      if (header) feature = line.substr(0, std::min(line.find(" -- "), line.find(" = ")));
      if (feature != row.feature || line.find(" -- ") == std::string::npos) continue;
      if (header || line.compare(4, row.option.size() + 4, row.option + " -- ") == 0) return true;
    }
    return false;
  }

  static constexpr const char* kModes[] = {"", "vector"};
  // Whether this process's logger writes its errors where the walk reads them (not when an earlier
  // test in the process made it first).
  bool logsErrors = false;
  std::string listing;
  std::map<std::string, std::string> baselines;
};

bool Names(const std::set<std::string>& table, const Row& row) {
  return table.count(row.Name()) != 0 || table.count(row.feature) != 0 || table.count(row.Describe()) != 0;
}

std::string Expected(const Row& row) {
  const auto fault = kRowsWithKnownFaults.find(row.Describe());
  if (fault != kRowsWithKnownFaults.end()) return fault->second;
  if (row.unavailable || Names(kRefused, row)) return "refused";
  if (row.switches.empty() && !row.waitsFor.empty()) return "waits";
  if (Names(kDescribing, row) && row.switches.empty()) return "changes nothing";
  return "reaches";
}

// Each waiting row again with its switches; of a value feature only the row at its most, each of
// its bounds having been taken alone.
std::vector<Row> WithSwitches(std::vector<Row> rows) {
  const size_t listed = rows.size();
  for (size_t i = 0; i < listed; ++i) {
    const bool number = !rows[i].option.empty() &&
                        (std::isdigit(static_cast<unsigned char>(rows[i].option[0])) || rows[i].option[0] == '-');
    const bool laterBound = i + 1 < listed && rows[i + 1].feature == rows[i].feature;
    if (rows[i].waitsFor.empty() || (number && laterBound)) continue;
    Row again = rows[i];
    for (const std::string& on : again.waitsFor) {
      const auto offered = kSwitchesOffered.find(on);
      if (offered != kSwitchesOffered.end()) again.switches.push_back(offered->second);
      again.switches.push_back(on);
    }
    rows.push_back(again);
  }
  return rows;
}

// The rows in shards, each a test of its own.
constexpr int kWalkShards = 4;

class ChoiceWalkRowsTest : public ChoiceWalkTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChoiceWalkRowsTest, EveryChoiceReachesTheJobOrIsSaidWhyNot) {
  const std::vector<Row> rows = verbtest::Shard(WithSwitches(RowsOfTheListing(listing)), GetParam(), kWalkShards);
  for (const Row& row : rows) {
    const std::string walked = Walk(row);
    const std::string errors = ErrorsLogged();
    const bool good = walked == "reaches" || walked == "changes nothing" || walked == "waits";
    if (logsErrors && good) {
      EXPECT_EQ(errors, "") << row.Describe() << ": a good job logged errors";
    }
    EXPECT_EQ(walked, Expected(row)) << row.Describe()
                                     << (kRowsWithKnownFaults.count(row.Describe()) != 0
                                             ? ": take it out of the rows with known faults"
                                             : "");
    if (Names(kDescribing, row)) {
      EXPECT_TRUE(Described(row)) << row.Describe() << ": the listing says nothing of what it does";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, ChoiceWalkRowsTest, ::testing::Range(0, kWalkShards));

}  // namespace
}  // namespace choicewalk
