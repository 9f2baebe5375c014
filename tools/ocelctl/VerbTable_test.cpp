/*
 * Runs the tool's command lines inside the test process and checks the exit code and the text of
 * both output streams. The dispatch tests share one helper that builds the verb table anew for
 * each command, so whatever one command leaves for the next, such as an added printer or a set
 * key, has to live outside the table. Several tests depend on that: they set a value and read it
 * back, or add a printer and then run into it. The rows of a table run in order within one test,
 * so an earlier row can affect a later one. The last test asks the log verb for its mask directly
 * and runs no command.
 */
#include "tools/ocelctl/VerbTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "tools/ocelctl/LogVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;

// The table and both streams are new at each call, so the captured text belongs to this command
// alone.
Outcome Dispatch(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = VerbTable::Ocelctl().Dispatch(args, out, err);
  return {code, out.str(), err.str()};
}

// Without a newline, find gives npos and substr returns the whole text, so a one-line message
// needs no special case.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class VerbTableTest : public standin::testing::FreshSystemRootTest {};

TEST_F(VerbTableTest, HelpGoesToStdoutWithExitZero) {
  struct Case {
    std::vector<std::string> args;
    // Only the first line is compared, so the help below it can change freely. The usage belongs
    // to the verb, not the action: "config set X -h" expects the line that starts with "config
    // show".
    std::string firstLine;
  } cases[] = {
      {{"--help"}, "usage: ocelctl <verb> [arguments]"},
      {{"-h"}, "usage: ocelctl <verb> [arguments]"},
      {{"help"}, "usage: ocelctl <verb> [arguments]"},
      {{"help", "log"}, "usage: ocelctl log enable [--level LEVEL] [--category NAME]... [--target file|debugger]"},
      {{"log", "--help"}, "usage: ocelctl log enable [--level LEVEL] [--category NAME]... [--target file|debugger]"},
      {{"printer", "add", "--help"}, "usage: ocelctl printer add NAME [--port PORT] [--address ADDRESS]"},
      {{"config", "set", "X", "-h"}, "usage: ocelctl config show"},
      {{"help", "demo"}, "usage: ocelctl demo"},
  };
  for (const auto& c : cases) {
    const Outcome help = Dispatch(c.args);
    // The first argument labels a failure, so every row here needs at least one argument.
    EXPECT_EQ(help.code, kExitOk) << c.args[0];
    EXPECT_EQ(FirstLine(help.out), c.firstLine);
    EXPECT_EQ(help.err, "");
  }
  // The line break and two spaces before the name and the space after it tie the match to an entry
  // of the verb list; the word "log" inside another verb's summary does not count.
  for (const char* verb : {"demo", "log", "config", "printer", "media"})
    EXPECT_NE(Dispatch({"--help"}).out.find(std::string("\n  ") + verb + " "), std::string::npos) << verb;
}

// Every usage error: what is wrong, on one line that names the command, then where the usage is
// told (not the whole usage), all on stderr with exit code 2; nothing on stdout.
TEST_F(VerbTableTest, UsageErrorsSayWhatIsWrongAndWhereTheUsageIsTold) {
  // The prefix of a message shows how far the command line was understood: "printer frobnicate X"
  // is reported by "ocelctl printer", "printer add" without a name by "ocelctl printer add". This
  // test never adds the printer P of the media rows, which still expect the bad option to be
  // reported: arguments are judged before the printer is looked up.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "ocelctl: missing verb"},
      {{"frobnicate"}, "ocelctl: unknown verb \"frobnicate\""},
      {{"--help", "log"}, "ocelctl: unexpected argument \"log\""},
      {{"help", "frobnicate"}, "ocelctl help: unknown verb \"frobnicate\""},
      {{"help", "log", "enable"}, "ocelctl help: unexpected argument \"enable\""},
      {{"printer"}, "ocelctl printer: missing action (add, show, list, set-port, remove or install-driver)"},
      {{"printer", "frobnicate", "X"}, "ocelctl printer: unknown action \"frobnicate\""},
      {{"printer", "add"}, "ocelctl printer add: missing NAME"},
      {{"printer", "add", ""}, "ocelctl printer add: NAME is empty"},
      {{"printer", "add", "X", "--port"}, "ocelctl printer add: missing value after --port"},
      {{"printer", "add", "X", "--port", "FILE:", "--port", "USB001"},
       "ocelctl printer add: --port given more than once"},
      {{"printer", "add", "X", "--colour", "red"}, "ocelctl printer add: unknown option \"--colour\""},
      {{"printer", "show"}, "ocelctl printer show: missing NAME"},
      {{"printer", "show", "X", "Y"}, "ocelctl printer show: unexpected argument \"Y\""},
      {{"printer", "list", "X"}, "ocelctl printer list: unexpected argument \"X\""},
      {{"printer", "remove"}, "ocelctl printer remove: missing NAME"},
      {{"media"}, "ocelctl media: missing action (set, show, clear or custom)"},
      {{"media", "show"}, "ocelctl media show: missing PRINTER"},
      {{"media", "show", "P", "--unit", "ft"}, "ocelctl media show: bad value \"ft\" for --unit: in or mm"},
      {{"media", "set", "P", "--input", "kind=drum"},
       "ocelctl media set: bad value \"kind=drum\" for --input: bad value \"drum\" for kind"},
      {{"media", "set", "P", "--fail", "everything"},
       "ocelctl media set: bad value \"everything\" for --fail: a call is context, timeout, media or info"},
      {{"media", "set", "P", "--answer-ms", "soon"},
       "ocelctl media set: bad value \"soon\" for --answer-ms: a number of milliseconds"},
      {{"media", "clear"}, "ocelctl media clear: missing PRINTER"},
      {{"log"}, "ocelctl log: missing action (enable, disable, show or clear)"},
      {{"log", "show", "all"}, "ocelctl log show: unexpected argument \"all\""},
      {{"log", "enable", "--level", "loud"},
       "ocelctl log enable: bad value \"loud\" for --level: 0-5, exception, error, warning, general or verbose"},
      {{"log", "enable", "--category", "nosuch"},
       "ocelctl log enable: bad value \"nosuch\" for --category: undrventry, sqlqueries, memorymgt, performance, "
       "bidi or reserved"},
      {{"log", "enable", "--target", "printer"},
       "ocelctl log enable: bad value \"printer\" for --target: file or debugger"},
      {{"config", "set", "LanguageID"}, "ocelctl config set: missing VALUE"},
      {{"config", "get", "Colour"},
       "ocelctl config get: unknown key \"Colour\" (LanguageID, UserGeoID, ForceLocalPort, logs_debug or "
       "logs_output_target)"},
      {{"config", "unset", "Colour"},
       "ocelctl config unset: unknown key \"Colour\" (LanguageID, UserGeoID, ForceLocalPort, logs_debug or "
       "logs_output_target)"},
      {{"demo", "now"}, "ocelctl demo: unexpected argument \"now\""},
  };
  for (const auto& c : cases) {
    const Outcome bad = Dispatch(c.args);
    // The message is the label because the first row has no arguments to show.
    EXPECT_EQ(bad.code, kExitUsage) << c.message;
    EXPECT_EQ(bad.out, "") << c.message;
    EXPECT_EQ(FirstLine(bad.err), c.message);
    // The line at fault, then where the usage is told: not the whole usage.
    EXPECT_EQ(bad.err.find("usage:"), std::string::npos) << bad.err;
    // Two line breaks mean exactly the message and the pointer to the help, each ended by its own.
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 2) << bad.err;
    // The leading line break puts the pointer at the start of a line, and the text stops after
    // "help" so that it matches with or without a verb's name.
    EXPECT_NE(bad.err.find("\nsee \"ocelctl help"), std::string::npos) << bad.err;
  }
}

// Bad values are refused before anything changes; good ones are taken as the system reads them.
TEST_F(VerbTableTest, ConfigSetTakesOnlyKnownKeysWithValuesTheirReaderUnderstands) {
  // The rows sit on the edges of what is taken: 65535 passes and 65536 does not, hexadecimal and a
  // trailing space are refused, and "True" fails where "true" passes.
  struct Case {
    std::string key;
    std::string value;
    bool taken;
  } cases[] = {
      {"LanguageID", "1031", true},      {"LanguageID", "65535", true},      {"LanguageID", "65536", false},
      {"LanguageID", "0x407", false},    {"LanguageID", "de", false},        {"LanguageID", "", false},
      {"UserGeoID", "244", true},        {"UserGeoID", "0", true},           {"UserGeoID", "94 ", false},
      {"ForceLocalPort", "true", true},  {"ForceLocalPort", "false", true},  {"ForceLocalPort", "True", false},
      {"ForceLocalPort", "1", false},    {"logs_debug", "0,0,5", true},      {"logs_debug", "5", false},
      {"logs_output_target", "0", true}, {"logs_output_target", "2", false}, {"Colour", "red", false},
  };
  for (const auto& c : cases) {
    const Outcome set = Dispatch({"config", "set", c.key, c.value});
    const Outcome got = Dispatch({"config", "get", c.key});
    if (c.taken) {
      EXPECT_EQ(set.code, kExitOk) << c.key << "=" << c.value << "\n" << set.err;
      EXPECT_EQ(got.out, c.value + "\n");
    } else {
      EXPECT_EQ(set.code, kExitUsage) << c.key << "=" << c.value;
      // The value is searched for instead of expecting one fixed answer, because get fails
      // differently for an unset key and an unknown one.
      EXPECT_EQ(got.out.find(c.value + "\n"), std::string::npos) << c.key << "=" << c.value;
    }
    // Each row must start with its key unset. If "0,0,5" stayed in logs_debug, get after the
    // refused "5" would print a text ending in "5" and a line break, and the check above would
    // fail.
    Dispatch({"config", "unset", c.key});
  }
  const Outcome wrong = Dispatch({"config", "set", "UserGeoID", "Germany"});
  EXPECT_EQ(FirstLine(wrong.err),
            "ocelctl config set: bad value \"Germany\" for UserGeoID: a geo id from 0 to 65535, such as 244 (0: the "
            "user's own)");
}

// Failures: one line that names the command and says what went wrong, exit code 1, no usage text.
// The same condition reads the same for every command.
TEST_F(VerbTableTest, FailuresNameTheCommandAndUseOneWordingPerCondition) {
  // The "already exists" row needs this printer; without it that add would succeed, so the test
  // stops here if it cannot be made.
  ASSERT_EQ(Dispatch({"printer", "add", "P"}).code, kExitOk);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"printer", "show", "Nobody"}, "ocelctl printer show: printer \"Nobody\" not found"},
      {{"printer", "remove", "Nobody"}, "ocelctl printer remove: printer \"Nobody\" not found"},
      {{"media", "show", "Nobody"}, "ocelctl media show: printer \"Nobody\" not found"},
      {{"media", "set", "Nobody", "--model", "LX44"}, "ocelctl media set: printer \"Nobody\" not found"},
      {{"media", "clear", "Nobody"}, "ocelctl media clear: printer \"Nobody\" not found"},
      {{"printer", "add", "P", "--port", "USB001"}, "ocelctl printer add: printer \"P\" already exists"},
      {{"config", "get", "LanguageID"}, "ocelctl config get: LanguageID is not set"},
  };
  for (const auto& c : cases) {
    const Outcome failed = Dispatch(c.args);
    EXPECT_EQ(failed.code, kExitFailure) << c.message;
    EXPECT_EQ(failed.out, "") << c.message;
    // The whole error text is compared, so a second line, such as the pointer to the help that
    // usage errors carry, fails the row.
    EXPECT_EQ(failed.err, c.message + "\n");
  }
  // Libraries of this process that log already may have written to the log meanwhile.
  ASSERT_EQ(Dispatch({"log", "clear"}).code, kExitOk);
  const Outcome noLog = Dispatch({"log", "show"});
  EXPECT_EQ(noLog.code, kExitFailure);
  // rfind from position 0 can only match at the start, which makes this a prefix test; the path
  // that follows is left open.
  EXPECT_EQ(noLog.err.rfind("ocelctl log show: no log at ", 0), 0u) << noLog.err;
}

// The level is the low digit and the categories are bits above it: "Error" is 2 and bidi 0x1000,
// giving 0x1002; "general" is 4 and its two categories add 0x300, giving 0x304. Names match in any
// mix of case shown here. An unknown level, a level above 5 or an unknown category gives -1
// instead of a partial mask.
TEST(LogVerb, MaskCombinesLevelAndCategories) {
  struct Case {
    std::string level;
    std::vector<std::string> categories;
    long long mask;
  } cases[] = {
      {"verbose", {}, 5}, {"0", {}, 0},  {"Error", {"bidi"}, 0x1002}, {"general", {"UndrvEntry", "sqlqueries"}, 0x304},
      {"loud", {}, -1},   {"6", {}, -1}, {"error", {"nosuch"}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(LogVerb::MaskFor(c.level, c.categories), c.mask) << c.level;
}

}  // namespace
