// Every road of the system under every failure the platform can hand it: the first set-up of the
// sample printer, the devmode road (DocumentPropertiesW through the filter and the core driver's UI
// to the UI plug-in), the PrintTicket road (a ticket into the stored preferences and the preferences
// out as a ticket) and the print road (a small job through the render host to a file). For each
// kind of failure, the nth call of that kind fails for n from 1 until a run meets none; each run
// must report its failure, give back all it took and leave what it writes whole.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FaultSweep.h"
#include "JobStreamReadBack.h"
#include "TemporaryRoot.h"
#include "standin/Paths.h"
#include "standin/SystemRoot.h"
#include "WindowRobot.h"
#include "standin/CommonPropertySheet.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/QuickSetVerb.h"
#include "tools/ocelctl/TicketVerb.h"

namespace {

using standin::FaultKind;
using standin::testing::FaultRoad;
using standin::testing::FaultSweepResult;

constexpr char kPrinter[] = "LX44";
constexpr char16_t kPrinterWide[] = u"LX44";

template <typename TVerb>
int RunVerb(const std::vector<std::string>& args, std::string* out = nullptr, std::string* problem = nullptr) {
  TVerb verb;
  std::ostringstream output, error;
  const int code = verb.Run(args, output, error);
  if (out != nullptr) *out = output.str();
  if (problem != nullptr) *problem = error.str();
  return code;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<none>";
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The files of a folder of the system root, with their sizes.
std::string Listing(const std::u16string& windowsFolder) {
  std::error_code error;
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(standin::HostPath(windowsFolder), error)) {
    text +=
        entry.path().filename().string() + " " + std::to_string(entry.is_regular_file() ? entry.file_size() : 0) + "\n";
  }
  return text;
}

// A root of its own for each road, removed afterwards.
class Root {
 public:
  Root() : m_previous(standin::SystemRoot()), m_path(standin::testing::MakeTemporaryRoot()) {
    standin::SetSystemRoot(m_path);
  }
  ~Root() {
    standin::SetSystemRoot(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  Root(const Root&) = delete;
  Root& operator=(const Root&) = delete;

  // Empty again, as the first set-up finds it.
  void Renew() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(m_path, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
    standin::SetSystemRoot(m_path);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_previous;
  std::string m_path;
};

bool Verb(int code, const std::string& problem, std::string& why) {
  why = problem;
  return code == 0;
}

// The sample printer added to an empty root, as "ocelctl printer add" adds it.
FaultRoad FirstSetUp(Root& root) {
  return {[&root] { root.Renew(); },
          [](std::string& why) {
            std::string problem;
            return Verb(RunVerb<PrinterVerb>({"add", kPrinter}, nullptr, &problem), problem, why);
          },
          // The printers with their ports and drivers ("show" names a data file made anew each time).
          [] {
            std::string listed;
            RunVerb<PrinterVerb>({"list"}, &listed);
            return listed;
          }};
}

LONG DocumentProperties(std::vector<BYTE>& output, const std::vector<BYTE>* input, DWORD mode) {
  return DocumentPropertiesW(nullptr, nullptr, kPrinterWide, reinterpret_cast<DEVMODEW*>(output.data()),
                             input ? reinterpret_cast<DEVMODEW*>(const_cast<BYTE*>(input->data())) : nullptr, mode);
}

// The driver's size, its defaults, and an application's landscape devmode merged into them.
FaultRoad DevmodeRoad(std::string& merged) {
  return {[&merged] { merged.clear(); },
          [&merged](std::string& why) {
            const LONG size = DocumentPropertiesW(nullptr, nullptr, kPrinterWide, nullptr, nullptr, 0);
            if (size < static_cast<LONG>(sizeof(DEVMODEW))) return why = "no size", false;
            std::vector<BYTE> defaults(static_cast<size_t>(size));
            if (DocumentProperties(defaults, nullptr, DM_OUT_BUFFER) != 1) return why = "no defaults", false;
            auto* application = reinterpret_cast<DEVMODEW*>(defaults.data());
            application->dmOrientation = DMORIENT_LANDSCAPE;
            application->dmFields |= DM_ORIENTATION;
            std::vector<BYTE> output(static_cast<size_t>(size));
            if (DocumentProperties(output, &defaults, DM_IN_BUFFER | DM_OUT_BUFFER) != 1) {
              return why = "no merge", false;
            }
            merged.assign(output.begin(), output.end());
            return true;
          },
          [&merged] { return merged; }};
}

// The stored preferences and the ticket they are written as.
std::string Preferences() {
  const LONG size = DocumentPropertiesW(nullptr, nullptr, kPrinterWide, nullptr, nullptr, 0);
  const std::vector<BYTE> stored = OptionsVerb::StoredPreferences(kPrinter, size > 0 ? static_cast<size_t>(size) : 0);
  return std::string(stored.begin(), stored.end());
}

// The choices the ticket read in carries, and the defaults stored before each run: a standard and
// a private feature, the paper, the media and the quality with the resolution and levels they
// derive, colour. A feature a failure makes the conversion pass over keeps its default, which is
// another outcome than the faultless one.
constexpr const char* kTicketChoices[] = {"Orientation=landscape", "Paper size=A3",   "Media type=Photo Gloss",
                                          "Print quality=Best",    "Color=Grayscale", "Page order=Last page on top",
                                          "Mirror image=On"};
constexpr const char* kDefaultChoices[] = {
    "Print quality=Normal", "Media type=Plain Paper",       "Paper size=Letter", "Orientation=portrait",
    "Color=Color",          "Page order=First page on top", "Mirror image=Off"};

// The options verb's arguments that set the given choices.
template <size_t N>
std::vector<std::string> SetArguments(const char* const (&choices)[N]) {
  std::vector<std::string> arguments{kPrinter};
  for (const char* choice : choices) {
    arguments.push_back("--set");
    arguments.push_back(choice);
  }
  return arguments;
}

FaultRoad TicketInRoad(const std::string& ticketFile) {
  return {[] { RunVerb<OptionsVerb>(SetArguments(kDefaultChoices)); },
          [&ticketFile](std::string& why) {
            std::string problem;
            return Verb(RunVerb<TicketVerb>({kPrinter, "--from", ticketFile}, nullptr, &problem), problem, why);
          },
          [] { return Preferences(); }};
}

// The stored preferences written as a ticket (what a command that failed wrote is no ticket).
FaultRoad TicketOutRoad(std::string& written) {
  return {[&written] { written.clear(); },
          [&written](std::string& why) {
            std::string problem;
            const int code = RunVerb<TicketVerb>({kPrinter}, &written, &problem);
            if (code != 0) written.clear();
            return Verb(code, problem, why);
          },
          [&written] { return Preferences() + "\n--\n" + written; }};
}

constexpr char16_t kOutput[] = u"C:\\out\\sweep.prn";
constexpr char16_t kDriverFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";
constexpr char kSweepForm[] = "Sweep";
constexpr char kSweepSet[] = "Sweep";
constexpr char16_t kSpoolFolder[] = u"C:\\Windows\\System32\\spool\\PRINTERS";

// A small text job printed to a file: the file and the spool folder, whole or untouched, and the
// stored preferences the job starts from, which a job never changes. Each job carries a time stamp
// and a job id of its own, which the comparison of two runs leaves out.
FaultRoad PrintRoad(const std::string& jobFile) {
  return {[] { std::filesystem::remove(standin::HostPath(kOutput)); },
          [&jobFile](std::string& why) {
            std::string problem;
            return Verb(RunVerb<PrintVerb>({jobFile, "--printer", kPrinter, "--output", standin::HostPath(kOutput)},
                                           nullptr, &problem),
                        problem, why);
          },
          [] {
            return streamread::WithJobIdentityMasked(FileText(standin::HostPath(kOutput))) + "\n--\n" +
                   Listing(kSpoolFolder) + "\n--\n" + Preferences();
          }};
}

// The forms the user and the server have for the printer, as the editor lists them.
std::string Forms() {
  std::string listed;
  RunVerb<FormsVerb>({"list", kPrinter}, &listed);
  return listed;
}

// The QuickSets, the one the preferences match marked, and the preferences themselves.
std::string QuickSetsAndPreferences() {
  std::string listed;
  RunVerb<QuickSetVerb>({"list", kPrinter}, &listed);
  return listed + "\n--\n" + Preferences();
}

// What the printer's set-up leaves: the printers with their ports and drivers, the driver's folder,
// the stored preferences and the forms.
std::string PrinterSetUp() {
  std::string listed;
  RunVerb<PrinterVerb>({"list"}, &listed);
  return listed + "\n--\n" + Listing(kDriverFolder) + "\n--\n" + Preferences() + "\n--\n" + Forms();
}

// A verb run as the road: its exit code and what it said on the error stream.
std::function<bool(std::string&)> VerbRun(std::function<int(std::string&)> verb) {
  return [verb](std::string& why) {
    std::string problem;
    return Verb(verb(problem), problem, why);
  };
}

template <typename TVerb>
std::function<bool(std::string&)> VerbRun(std::vector<std::string> args) {
  return VerbRun([args](std::string& problem) { return RunVerb<TVerb>(args, nullptr, &problem); });
}

// A form of the user added through the driver's custom paper editor (none of the name before).
FaultRoad FormsAddRoad() {
  return {[] {
            RunVerb<FormsVerb>({"delete", kPrinter, kSweepForm});
          },
          VerbRun<FormsVerb>({"add", kPrinter, kSweepForm, "600x900mm"}), Forms};
}

// The form deleted through the editor.
FaultRoad FormsDeleteRoad() {
  return {[] {
            RunVerb<FormsVerb>({"delete", kPrinter, kSweepForm});
            RunVerb<FormsVerb>({"add", kPrinter, kSweepForm, "600x900mm"});
          },
          VerbRun<FormsVerb>({"delete", kPrinter, kSweepForm}), Forms};
}

// The preferences (the default set's) saved as a QuickSet through the driver's save dialog (none of
// the name before).
FaultRoad QuickSetSaveRoad() {
  return {[] {
            RunVerb<QuickSetVerb>({"apply", kPrinter, "Default settings"});
            RunVerb<QuickSetVerb>({"delete", kPrinter, kSweepSet});
          },
          VerbRun<QuickSetVerb>({"save", kPrinter, kSweepSet}), QuickSetsAndPreferences};
}

// A predefined QuickSet chosen in the preferences (stored on their defaults before).
FaultRoad QuickSetApplyRoad() {
  return {[] {
            RunVerb<QuickSetVerb>({"apply", kPrinter, "Default settings"});
          },
          VerbRun<QuickSetVerb>({"apply", kPrinter, "Photos"}), QuickSetsAndPreferences};
}

// The user's QuickSet of the default set's settings deleted. The set is saved anew before each run
// from no custom set at all, so that it gets the same option id each time (a set saved over one
// still there would get the next).
FaultRoad QuickSetDeleteRoad() {
  return {[] {
            RunVerb<QuickSetVerb>({"apply", kPrinter, "Default settings"});
            RunVerb<QuickSetVerb>({"delete", kPrinter, kSweepSet});
            RunVerb<QuickSetVerb>({"save", kPrinter, kSweepSet});
          },
          VerbRun<QuickSetVerb>({"delete", kPrinter, kSweepSet}), QuickSetsAndPreferences};
}

// The driver package installed over the installed driver: the spooler upgrades the printer.
FaultRoad InstallDriverRoad() {
  return {[] {}, VerbRun<PrinterVerb>({"install-driver"}), PrinterSetUp};
}

// The printer removed, the driver clearing up after it (added anew before each run).
FaultRoad RemoveRoad() {
  return {[] {
            RunVerb<PrinterVerb>({"remove", kPrinter});
            RunVerb<PrinterVerb>({"add", kPrinter});
          },
          VerbRun<PrinterVerb>({"remove", kPrinter}), PrinterSetUp};
}

// The printing preferences opened from their stored state through the driver's sheets: a person
// picks another paper on the settings tree, applies and closes with OK. The devmode that comes back
// and the stored preferences are what the road writes.
FaultRoad SheetsRoad() {
  const auto chosenDevmode = std::make_shared<std::vector<BYTE>>();
  return {
      [chosenDevmode] {
        chosenDevmode->clear();
        RunVerb<OptionsVerb>({kPrinter, "--set", "Paper size=Letter"});
      },
      [chosenDevmode](std::string& why) {
        const LONG size = DocumentPropertiesW(nullptr, nullptr, kPrinterWide, nullptr, nullptr, 0);
        if (size < static_cast<LONG>(sizeof(DEVMODEW))) return why = "no size", false;
        std::vector<BYTE> stored = OptionsVerb::StoredPreferences(kPrinter, static_cast<size_t>(size));
        if (stored.size() < static_cast<size_t>(size)) return why = "no stored preferences", false;
        bool applied = false;
        standin::ExpectPropertySheet([&applied](standin::CommonPropertySheet& sheet) {
          for (size_t each = 0; each < sheet.Pages().size(); ++each) {
            standin::TreeViewPage* tree = sheet.Pages()[each].tree.get();
            if (tree == nullptr || !sheet.SelectPage(each)) continue;
            applied = usertest::WindowRobot::SelectTreeItem(tree->Tree(), u"Paper size: Letter") &&
                      usertest::WindowRobot::PickItem(tree->Choices(), u"A4") && sheet.Apply();
            break;
          }
          sheet.Close(applied);
        });
        std::vector<BYTE> out = stored;
        const LONG answer = DocumentPropertiesW(nullptr, nullptr, kPrinterWide, reinterpret_cast<DEVMODEW*>(out.data()),
                                                reinterpret_cast<DEVMODEW*>(stored.data()),
                                                DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
        standin::ClearPropertySheets();
        if (answer != IDOK) return why = "the sheets answered " + std::to_string(answer), false;
        if (!applied) return why = "the sheets could not be worked", false;
        *chosenDevmode = std::move(out);
        return true;
      },
      [chosenDevmode] { return std::string(chosenDevmode->begin(), chosenDevmode->end()) + "\n--\n" + Preferences(); }};
}

// The roads that write stored data, by their names in the table.
std::optional<FaultRoad> StoredDataRoad(const std::string& road) {
  static const std::map<std::string, FaultRoad (*)()> roads = {{"sheets", SheetsRoad},
                                                               {"forms-add", FormsAddRoad},
                                                               {"forms-delete", FormsDeleteRoad},
                                                               {"quickset-save", QuickSetSaveRoad},
                                                               {"quickset-apply", QuickSetApplyRoad},
                                                               {"quickset-delete", QuickSetDeleteRoad},
                                                               {"install-driver", InstallDriverRoad},
                                                               {"remove", RemoveRoad}};
  const auto found = roads.find(road);
  if (found == roads.end()) return std::nullopt;
  return found->second();
}

struct SweepCase {
  const char* road;
  FaultKind kind;
  // Why the road is known to break under this kind, until it is mended; null when it must not.
  const char* knownFault;
  // Calls failed beside the sampled ones (0: none): where the road breaks, or once broke.
  uint64_t knownCalls[12] = {};
  // The most faults run (0: the sweep's usual dozen).
  uint64_t budget = 0;
};

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info) {
  std::string name = std::string(info.param.road) + "_" + standin::FaultKindName(info.param.kind);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class RoadFaultsTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(RoadFaultsTest, EveryFailureIsReportedAndLeavesNothingBehind) {
  const SweepCase& sweep = GetParam();
  Root root;
  const std::string road = sweep.road;
  const std::filesystem::path folder = root.Path();
  // A road makes tens of thousands of allocations and up to a hundred or so calls of the other
  // kinds; at most a dozen faults per row, spread evenly over the road's calls (every call when it
  // makes no more), keep each row to seconds. OCEL_FAULTS_PER_ROW sets another most (0: every call).
  // OCEL_FAULT_AT=N,M,... fails just those calls (and the first), to trace a finding.
  // OCEL_FAULT_SHARD=I/N runs the I-th of N shares of the row's faults, for processes side by side.
  // OCEL_FAULT_CALLS=FIRST-LAST keeps to the calls between them.
  const char* const perRow = std::getenv("OCEL_FAULTS_PER_ROW");
  const char* const at = std::getenv("OCEL_FAULT_AT");
  const uint64_t budget = at != nullptr       ? 1
                          : perRow != nullptr ? std::strtoull(perRow, nullptr, 10)
                          : sweep.budget != 0 ? sweep.budget
                                              : 12;
  standin::testing::FaultShard shard;
  if (const char* const share = std::getenv("OCEL_FAULT_SHARD")) {
    char* end = nullptr;
    shard.index = std::strtoull(share, &end, 10);
    shard.count = *end == '/' ? std::max<uint64_t>(std::strtoull(end + 1, nullptr, 10), 1) : 1;
    shard.index %= shard.count;
  }
  if (const char* const calls = std::getenv("OCEL_FAULT_CALLS")) {
    char* end = nullptr;
    shard.first = std::strtoull(calls, &end, 10);
    if (*end == '-') shard.last = std::strtoull(end + 1, nullptr, 10);
  }
  std::vector<uint64_t> known(std::begin(sweep.knownCalls), std::end(sweep.knownCalls));
  if (at != nullptr) {
    known.clear();
    for (const char* next = at; *next != 0;) {
      char* end = nullptr;
      known.push_back(std::strtoull(next, &end, 10));
      next = *end == ',' ? end + 1 : end + std::strlen(end);
    }
  }
  FaultSweepResult result;
  const auto started = std::chrono::steady_clock::now();
  if (road == "setup") {
    result = standin::testing::SweepFaults(FirstSetUp(root), sweep.kind, budget, known, shard);
  } else {
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", kPrinter}), 0);
    if (road == "devmode") {
      std::string merged;
      result = standin::testing::SweepFaults(DevmodeRoad(merged), sweep.kind, budget, known, shard);
    } else if (const std::optional<FaultRoad> stored = StoredDataRoad(road)) {
      result = standin::testing::SweepFaults(*stored, sweep.kind, budget, known, shard);
    } else if (road == "ticket-in" || road == "ticket-out") {
      std::string written;
      if (road == "ticket-in") {
        ASSERT_EQ(RunVerb<OptionsVerb>(SetArguments(kTicketChoices)), 0);
      } else {
        ASSERT_EQ(RunVerb<OptionsVerb>({kPrinter, "--set", "Orientation=landscape"}), 0);
      }
      ASSERT_EQ(RunVerb<TicketVerb>({kPrinter}, &written), 0);
      const std::filesystem::path ticket = folder / "chosen.xml";
      std::ofstream(ticket, std::ios::binary) << written;
      result = road == "ticket-in"
                   ? standin::testing::SweepFaults(TicketInRoad(ticket.string()), sweep.kind, budget, known, shard)
                   : standin::testing::SweepFaults(TicketOutRoad(written), sweep.kind, budget, known, shard);
    } else {
      // The lowest resolution: the road's steps are the same at any, and its page is a quarter of the
      // default's pixels, which every forked run would otherwise raster and copy again.
      ASSERT_EQ(RunVerb<OptionsVerb>({kPrinter, "--set", "Resolution=300 dpi"}), 0);
      const std::filesystem::path job = folder / "note.txt";
      std::ofstream(job) << "units mm\npage 60 40\nfill #1f4e79 rect 5 5 50 10\n"
                            "text 5 30 4mm #000000 \"A small note\"\n";
      std::filesystem::create_directories(standin::HostPath(u"C:\\out"));
      result = standin::testing::SweepFaults(PrintRoad(job.string()), sweep.kind, budget, known, shard);
    }
  }
  const auto seconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count() / 1e3;
  std::cout << sweep.road << " / " << standin::FaultKindName(sweep.kind) << ": " << result.callsOfKind
            << " calls, every " << result.step << ", " << result.faultsRun << " faults run, " << result.findings.size()
            << " findings, " << seconds << " s\n";
  if (sweep.knownFault == nullptr) {
    EXPECT_TRUE(result.findings.empty()) << result.Describe();
  } else {
    // Allocation counts vary a little between runs, so a sampled known break may be missed: the row
    // shows what it met rather than insisting on it.
    std::cout << "known: " << sweep.knownFault << "\n" << result.Describe();
  }
  EXPECT_GT(result.faultsRun, 0u);
}

using K = FaultKind;

constexpr uint64_t kSmallBudget = 4;

// Each road with the kinds of call it makes.
constexpr SweepCase kCases[] = {
    {"setup", K::kAllocation, nullptr, {3862, 2579}},
    {"setup", K::kFileWrite, nullptr},
    {"setup", K::kRegistryWrite, nullptr},
    {"devmode", K::kAllocation, nullptr, {1963, 3650, 5252, 22677, 30169}},
    {"devmode", K::kDataStep, nullptr, {14, 16}},
    {"ticket-in", K::kAllocation, nullptr, {1324, 14781, 27061, 29834, 29856, 51553, 84489}},
    {"ticket-in", K::kRegistryWrite, nullptr},
    {"ticket-in", K::kDataStep, nullptr, {1338, 1525}},
    {"ticket-out",
     K::kAllocation,
     nullptr,
     {38, 1320, 1324, 4579, 4580, 6974, 9961, 20899, 20906, 22908, 24976, 41386}},
    {"ticket-out", K::kDataStep, nullptr, {340, 792, 1259, 1287}},
    {"print", K::kAllocation, nullptr, {6493}},
    {"print", K::kWritePrinter, nullptr},
    {"print", K::kFileWrite, nullptr},
    {"print", K::kRegistryWrite, nullptr},
    {"print", K::kDataStep, nullptr, {6142, 6450, 6800}},
    // The roads that write stored data, with the kinds of call that write it (and the sheets' own
    // allocations), each with a smaller budget: a run of them costs several of the others.
    {"sheets", K::kAllocation, nullptr, {43800}, kSmallBudget},
    {"sheets", K::kRegistryWrite, nullptr, {}, kSmallBudget},
    {"forms-add", K::kRegistryWrite, nullptr, {}, kSmallBudget},
    {"forms-add", K::kDataStep, nullptr, {}, kSmallBudget},
    {"forms-delete", K::kRegistryWrite, nullptr, {}, kSmallBudget},
    {"quickset-save", K::kRegistryWrite, nullptr, {13, 19}, kSmallBudget},
    {"quickset-apply", K::kRegistryWrite, nullptr, {}, kSmallBudget},
    {"quickset-apply", K::kDataStep, nullptr, {1929, 3879}, kSmallBudget},
    {"quickset-delete", K::kRegistryWrite, nullptr, {}, kSmallBudget},
    {"install-driver", K::kFileWrite, nullptr, {}, kSmallBudget},
    {"install-driver", K::kRegistryWrite, nullptr, {}, kSmallBudget},
    {"remove", K::kRegistryWrite, nullptr, {}, kSmallBudget},
};

INSTANTIATE_TEST_SUITE_P(Roads, RoadFaultsTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
