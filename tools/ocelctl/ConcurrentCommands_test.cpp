// Two commands that change the same stored data at once, each in a process of its own, as two
// people run them: every change a command said it stored is there afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "standin/Locale.h"
#include "standin/SystemRoot.h"
#include "tools/ocelctl/VerbTable.h"
#include "tools/ocelctl/VerbTestSupport.h"

// Runs pairs of ocelctl commands against one system root and then checks that the results of both
// are stored. A test fills in a Pair with its argument lists, a check and, where needed, a
// preparation. RunPair repeats the pair for kRounds rounds, AtOnce spawns the processes and
// collects their results, and Here runs the preparing and checking commands inside the test
// process. Tests with a delete, remove or unset pair depend on order, because that pair takes away
// what the pair before it stored. The last test needs no second process: it holds the lock file
// itself and lets a command run out of patience.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using verbtest::Has;
using verbtest::Outcome;

// Each pair runs this many times: often enough that two unguarded read-modify-writes overlap.
constexpr int kRounds = 4;

// A command of the tool, run in this process.
Outcome Here(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = VerbTable::Ocelctl().Dispatch(args, out, err);
  return {code, out.str(), err.str()};
}

// The option marked chosen under a feature of "ocelctl options".
std::string Chosen(const std::string& shown, const std::string& feature) {
  // The added newline lets a heading on the very first line match too. With a newline on both
  // sides of the name, only a whole line counts as the heading.
  const std::string listing = "\n" + shown;
  size_t at = listing.find("\n" + feature + "\n");
  if (at == std::string::npos) return "";
  // Starts on the line after the heading and stops at the first line that isn't indented, which is
  // where the next feature begins. For "\nPaper size\n  * A1\n" the heading is found at 0, its
  // closing newline at 11, and reading starts at 12, where the marked line gives "A1".
  for (at = listing.find('\n', at + 1) + 1; at < listing.size() && listing[at] == ' ';) {
    // A last line without a newline gives npos here: substr then takes the rest, and end + 1 wraps
    // to 0, where the added newline ends the loop.
    const size_t end = listing.find('\n', at);
    const std::string line = listing.substr(at, end - at);
    if (line.rfind("  * ", 0) == 0) return line.substr(4);
    at = end + 1;
  }
  // Reached when no option of the feature is marked. As with a missing feature, the empty result
  // fails a comparison with an option's name.
  return "";
}

class ConcurrentCommandsTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    // Must come first, so that the printer is added to the root prepared for this test. The
    // commands under test name printer P, and a failed assertion here keeps the test body from
    // running.
    FreshSystemRootTest::SetUp();
    const Outcome added = Here({"printer", "add", "P", "--port", "USB001"});
    ASSERT_EQ(added.code, kExitOk) << added.err;
  }

  // The two commands in processes of their own, started together; what each wrote.
  std::pair<Outcome, Outcome> AtOnce(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    // The tool is looked for beside the running test binary, so the working directory doesn't
    // matter, but both must be built into the same directory.
    const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "ocelctl").string();
    std::vector<pid_t> children;
    const std::vector<std::string>* commands[] = {&first, &second};
    // Both processes are started before either is waited for. Waiting inside this loop would run
    // them one after the other, and they could never overlap.
    for (int index = 0; index < 2; ++index) {
      posix_spawn_file_actions_t files;
      posix_spawn_file_actions_init(&files);
      const std::string out = Root() + "/out" + std::to_string(index);
      const std::string err = Root() + "/err" + std::to_string(index);
      // The child's standard output and error go to files of its own, so the texts of the two
      // can't mix. The names are reused in every round, and O_TRUNC clears what the round before
      // left.
      posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // The array holds pointers into tool and the caller's strings, which outlive the spawn call.
      // It starts with the program's path and must end with a null pointer.
      std::vector<char*> argv{const_cast<char*>(tool.c_str())};
      for (const std::string& arg : *commands[index]) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      pid_t child = 0;
      // posix_spawn returns the error number itself, so the result is compared with 0 and errno is
      // not consulted.
      EXPECT_EQ(0, posix_spawn(&child, tool.c_str(), &files, nullptr, argv.data(), environ));
      posix_spawn_file_actions_destroy(&files);
      children.push_back(child);
    }
    Outcome outcomes[2];
    for (int index = 0; index < 2; ++index) {
      int status = 0;
      // The output files are read only after this wait, when the child has finished writing. A
      // second child that ends first keeps its status until its turn comes.
      waitpid(children[index], &status, 0);
      // A child ended by a signal is reported as -1, outside the 0 to 255 an exit status can have,
      // so it can't be taken for a normal exit.
      outcomes[index] = {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         jobinputtest::ReadFile(Root() + "/out" + std::to_string(index)),
                         jobinputtest::ReadFile(Root() + "/err" + std::to_string(index))};
    }
    return {outcomes[0], outcomes[1]};
  }

  struct Pair {
    // Only labels failures in the trace; the commands that run come from first and second.
    const char* verb;
    // The commands of a round, and what must hold once both said they succeeded.
    std::function<void(const std::string& round)> prepare;
    // Functions instead of fixed lists, so that a command can carry the round's number in a name
    // or value.
    std::function<std::vector<std::string>(const std::string&round)> first, second;
    std::function<void(const std::string& round)> check;
  };

  // A command that fails ends the remaining rounds of this pair, but not the calling test, which
  // goes on to its next pair. The check runs only when both commands succeeded.
  void RunPair(const Pair& pair) {
    for (int number = 0; number < kRounds; ++number) {
      const std::string round = std::to_string(number);
      SCOPED_TRACE(std::string(pair.verb) + ", round " + round);
      // Pairs that pass nullptr have an empty function here, and calling that would throw.
      if (pair.prepare) pair.prepare(round);
      const auto [first, second] = AtOnce(pair.first(round), pair.second(round));
      ASSERT_EQ(first.code, kExitOk) << first.out << first.err;
      ASSERT_EQ(second.code, kExitOk) << second.out << second.err;
      pair.check(round);
    }
  }

  // Looks for each text anywhere in the output of one listing command. The exit code is asserted
  // first, because a failed listing with no output would otherwise satisfy a check for absence.
  static void Listed(const std::vector<std::string>& list, const std::vector<std::string>& lines, bool present) {
    const Outcome listed = Here(list);
    ASSERT_EQ(listed.code, kExitOk) << listed.err;
    for (const std::string& line : lines) EXPECT_EQ(present, Has(listed.out, line)) << line << "\n" << listed.out;
  }

  // A ticket of one feature, with the root element the tool writes.
  std::string OneFeatureTicket(const std::string& name, const std::string& feature, const std::string& option) {
    const std::string written = Here({"ticket", "P"}).out;
    // The search for the closing bracket begins at the root element, so a bracket in anything
    // before it is passed over. The root's opening tag is kept with its attributes.
    const size_t rootEnd = written.find('>', written.find("<psf:PrintTicket"));
    const std::string path = Root() + "/" + name + ".xml";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path) << written.substr(0, rootEnd + 1) << "<psf:Feature name=\"" << feature
                        << "\"><psf:Option name=\"" << option << "\"/></psf:Feature></psf:PrintTicket>\n";
    return path;
  }
};

TEST_F(ConcurrentCommandsTest, OptionsSetAtOnceKeepBothChanges) {
  RunPair({"options --set",
           [](const std::string&) {
             // Puts the options back before each round. Without this, later rounds would start
             // with the expected values already stored, and a lost change would go unnoticed.
             ASSERT_EQ(kExitOk, Here({"options", "P", "--set", "Paper size=Letter", "--set", "Media type=Plain Paper",
                                      "--set", "Orientation=Portrait"})
                                    .code);
           },
           [](const std::string&) {
             return std::vector<std::string>{"options",       "P",     "--set",
                                             "Paper size=A1", "--set", "Media type=Photo Gloss"};
           },
           [](const std::string&) {
             // Sets a feature the other command leaves alone, so the expected result is the same
             // whichever of them goes first.
             return std::vector<std::string>{"options", "P", "--set", "Orientation=Landscape"};
           },
           [](const std::string&) {
             const std::string listing = Here({"options", "P"}).out;
             EXPECT_EQ("A1", Chosen(listing, "Paper size")) << listing;
             EXPECT_EQ("Photo Gloss", Chosen(listing, "Media type")) << listing;
             EXPECT_EQ("Landscape", Chosen(listing, "Orientation")) << listing;
           }});
}

TEST_F(ConcurrentCommandsTest, TicketsReadAtOnceKeepBothChanges) {
  // Both tickets are written once, before the rounds; the lambdas hold references to the paths,
  // which live until RunPair returns.
  const std::string landscape = OneFeatureTicket("landscape", "psk:PageOrientation", "psk:Landscape");
  const std::string gloss = OneFeatureTicket("gloss", "psk:PageMediaType", "psk:PhotographicGlossy");
  RunPair({"ticket --from",
           [](const std::string&) {
             ASSERT_EQ(kExitOk,
                       Here({"options", "P", "--set", "Media type=Plain Paper", "--set", "Orientation=Portrait"}).code);
           },
           [&](const std::string&) {
             return std::vector<std::string>{"ticket", "P", "--from", landscape};
           },
           [&](const std::string&) {
             return std::vector<std::string>{"ticket", "P", "--from", gloss};
           },
           [](const std::string&) {
             const std::string listing = Here({"options", "P"}).out;
             // The listing shows the tool's own option names, so psk:PhotographicGlossy from the
             // ticket is expected as "Photo Gloss".
             EXPECT_EQ("Photo Gloss", Chosen(listing, "Media type")) << listing;
             EXPECT_EQ("Landscape", Chosen(listing, "Orientation")) << listing;
           }});
}

TEST_F(ConcurrentCommandsTest, QuickSetsSavedAndDeletedAtOnceAreAllReachable) {
  RunPair({"quickset save", nullptr,
           [](const std::string& round) {
             return std::vector<std::string>{"quickset", "save", "P", "Set A" + round};
           },
           [](const std::string& round) {
             return std::vector<std::string>{"quickset", "save", "P", "Set B" + round};
           },
           [](const std::string& round) {
             // The " (" after the name marks its end: "Set A1" followed by it would not match a
             // set called "Set A10".
             Listed({"quickset", "list", "P"}, {"Set A" + round + " (", "Set B" + round + " ("}, true);
             // A listed name alone doesn't show that the set can be used, so both are applied as
             // well.
             EXPECT_EQ(kExitOk, Here({"quickset", "apply", "P", "Set B" + round}).code);
             EXPECT_EQ(kExitOk, Here({"quickset", "apply", "P", "Set A" + round}).code);
           }});
  // Round n deletes the sets saved in round n above, so both pairs must run the same number of
  // rounds.
  RunPair({"quickset delete", nullptr,
           [](const std::string& round) {
             return std::vector<std::string>{"quickset", "delete", "P", "Set A" + round};
           },
           [](const std::string& round) {
             return std::vector<std::string>{"quickset", "delete", "P", "Set B" + round};
           },
           [](const std::string& round) {
             Listed({"quickset", "list", "P"}, {"Set A" + round + " (", "Set B" + round + " ("}, false);
           }});
}

TEST_F(ConcurrentCommandsTest, FormsAddedAndDeletedAtOnceAreAllKept) {
  RunPair({"forms add", nullptr,
           [](const std::string& round) {
             return std::vector<std::string>{"forms", "add", "P", "Form A" + round, "500x600mm"};
           },
           [](const std::string& round) {
             return std::vector<std::string>{"forms", "add", "P", "Form B" + round, "600x700mm"};
           },
           [](const std::string& round) {
             Listed({"forms", "list", "P"}, {"  Form A" + round + "  ", "  Form B" + round + "  "}, true);
           }});
  RunPair({"forms delete", nullptr,
           [](const std::string& round) {
             return std::vector<std::string>{"forms", "delete", "P", "Form A" + round};
           },
           [](const std::string& round) {
             return std::vector<std::string>{"forms", "delete", "P", "Form B" + round};
           },
           [](const std::string& round) {
             Listed({"forms", "list", "P"}, {"  Form A" + round + "  ", "  Form B" + round + "  "}, false);
           }});
}

TEST_F(ConcurrentCommandsTest, PrintersAddedAndRemovedAtOnceAreAllThere) {
  RunPair({"printer add", nullptr,
           [](const std::string& round) {
             return std::vector<std::string>{"printer", "add", "A" + round, "--port", "USB002"};
           },
           [](const std::string& round) {
             return std::vector<std::string>{"printer", "add", "B" + round, "--port", "USB003"};
           },
           [](const std::string& round) {
             Listed({"printer", "list"}, {"A" + round + "\t", "B" + round + "\t"}, true);
           }});
  RunPair({"printer remove", nullptr,
           [](const std::string& round) {
             return std::vector<std::string>{"printer", "remove", "A" + round};
           },
           [](const std::string& round) {
             return std::vector<std::string>{"printer", "remove", "B" + round};
           },
           [](const std::string& round) {
             Listed({"printer", "list"}, {"A" + round + "\t", "B" + round + "\t"}, false);
           }});
}

TEST_F(ConcurrentCommandsTest, ConfigurationEditsAtOnceKeepBoth) {
  RunPair({"config set and log enable", nullptr,
           [](const std::string& round) {
             // The value changes with the round, 90 to 93. If the other command wrote back old
             // data in round 2, the listing would show 91 instead of 92.
             return std::vector<std::string>{"config", "set", "UserGeoID", "9" + round};
           },
           [](const std::string&) {
             return std::vector<std::string>{"log", "enable", "--level", "error"};
           },
           [](const std::string& round) {
             Listed({"config", "show"}, {"UserGeoID=9" + round + "\n", "logs_debug=", "logs_output_target=1"}, true);
           }});
  RunPair({"config unset and log disable", nullptr,
           [](const std::string&) {
             return std::vector<std::string>{"config", "unset", "UserGeoID"};
           },
           [](const std::string&) {
             return std::vector<std::string>{"log", "disable"};
           },
           [](const std::string& round) {
             Listed({"config", "show"}, {"UserGeoID=", "logs_debug="}, false);
             // Stores both settings again, so that the next round has something to remove.
             ASSERT_EQ(kExitOk, Here({"config", "set", "UserGeoID", "1" + round}).code);
             ASSERT_EQ(kExitOk, Here({"log", "enable"}).code);
           }});
}

// A command that waits past its patience for another's turn changes nothing and says so, in the
// UI's language.
TEST_F(ConcurrentCommandsTest, ACommandKeptWaitingTooLongChangesNothingAndSaysSo) {
  // Another command's turn: the lock file held through a descriptor of its own.
  const int other = open((standin::SystemRoot() + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(other, 0);
  // A flock lock belongs to the open file description, so it also holds off a command in this same
  // process that opens the file for itself.
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  // Patience returns a reference to a value shared by the process, so the old one is kept and put
  // back below. The 2 seconds set here are the number the expected messages name.
  const std::chrono::seconds patience = Verb::Patience();
  Verb::Patience() = std::chrono::seconds(2);
  const struct {
    LANGID language;
    std::string said;
  } rows[] = {
      {1033, "ocelctl config set: another command has been changing the data of " + standin::SystemRoot() +
                 " for 2 seconds; nothing was changed; try again\n"},
      {1031, "ocelctl config set: ein anderer Befehl ändert seit 2 Sekunden die Daten von " + standin::SystemRoot() +
                 "; nichts wurde geändert; versuchen Sie es noch einmal\n"},
  };
  for (const auto& row : rows) {
    standin::SetUserDefaultUILanguage(row.language);
    const Outcome refused = Here({"config", "set", "UserGeoID", "94"});
    EXPECT_EQ(refused.code, kExitFailure);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, row.said);
  }
  standin::ResetLocale();
  Verb::Patience() = patience;
  // Closing the only descriptor releases the lock, and this comes before the last command so that
  // it needn't wait.
  close(other);
  EXPECT_FALSE(Has(Here({"config", "show"}).out, "UserGeoID")) << "nothing was changed";
}

}  // namespace
