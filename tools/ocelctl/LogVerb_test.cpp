#include "tools/ocelctl/LogVerb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FreshSystemRootTest.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

namespace fs = std::filesystem;
using verbtest::Has;
using verbtest::Outcome;

class LogVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  // The tool in a process of its own, whose libraries' logs start with the configuration there.
  Outcome Tool(const std::string& arguments) { return verbtest::RunToolProcess(arguments, Root()); }

  // The records "log show --errors" shows.
  std::vector<std::string> ErrorRecords() {
    std::vector<std::string> records;
    std::istringstream log(Tool("log show --errors").out);
    for (std::string line; std::getline(log, line);) records.push_back(line);
    return records;
  }
};

// Switched on without a level, the log keeps errors and warnings: what telling a failure needs.
TEST_F(LogVerbTest, TheLogKeepsErrorsAndWarningsUnlessALevelIsGiven) {
  EXPECT_TRUE(Has(Tool("log enable").out, "logging enabled (mask 3, file)"));
  EXPECT_TRUE(Has(Tool("log enable --level verbose").out, "logging enabled (mask 5, file)"));
}

// A good job, logged at every level and category, logs no record at level Error or Exception; a
// failed one logs its reason there, once, which "log show --errors" shows.
TEST_F(LogVerbTest, TheLogSaysWhyAJobFailedAndAGoodJobLogsNoErrors) {
  ASSERT_EQ(Tool("printer add P").code, kExitOk);
  ASSERT_EQ(Tool("log enable --level verbose --category undrventry --category sqlqueries --category memorymgt "
                 "--category performance --category bidi --category reserved")
                .code,
            kExitOk);
  const Outcome printed = Tool("print '" + std::string(OCEL_SAMPLE_JOBS_DIR) +
                               "/text-page.txt' --printer P --paper A4 --output '" + Root() + "/o.prn'");
  ASSERT_EQ(printed.code, kExitOk) << printed.err;
  EXPECT_TRUE(Has(Tool("log show").out, "\"Verbose\"")) << "nothing logged";
  const std::vector<std::string> noErrors = ErrorRecords();
  EXPECT_TRUE(noErrors.empty()) << noErrors.size() << " records, the first:\n" << noErrors.front();

  ASSERT_EQ(Tool("log clear").code, kExitOk);
  std::ofstream(Root() + "/truncated.pdf") << "%PDF-1.4\n1 0 obj\n";
  const Outcome failed = Tool("print '" + Root() + "/truncated.pdf' --printer P");
  ASSERT_EQ(failed.code, kExitFailure);
  std::string reason = failed.err;
  reason.pop_back();
  int found = 0;
  for (const std::string& record : ErrorRecords()) found += Has(record, "\"" + reason + "\"") ? 1 : 0;
  EXPECT_EQ(found, 1) << reason;
}

// Adding a printer, and good jobs of settings other than the defaults, log no Error record: the
// log's own example starts so.
TEST_F(LogVerbTest, AddingAPrinterAndGoodJobsOfOtherSettingsLogNoError) {
  ASSERT_EQ(Tool("log enable").code, kExitOk);
  ASSERT_EQ(Tool("printer add Plotter").code, kExitOk);
  for (const char* settings : {"--quality best", "--quickset Photos", "--resolution 600"}) {
    const Outcome printed = Tool("print '" + std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt' --printer Plotter " +
                                 settings + " --output '" + Root() + "/o.prn'");
    ASSERT_EQ(printed.code, kExitOk) << settings << "\n" << printed.err;
  }
  const std::vector<std::string> errors = ErrorRecords();
  EXPECT_TRUE(errors.empty()) << errors.size() << " records, the first:\n" << errors.front();
}

// Every line a failed command writes on standard error is in the log, once: a choice's refusal
// with its reason as well as the command's last line, and a failed "options --set" too.
TEST_F(LogVerbTest, EveryLineOfAFailedCommandIsLoggedOnce) {
  ASSERT_EQ(Tool("printer add P").code, kExitOk);
  ASSERT_EQ(Tool("log enable").code, kExitOk);
  const Outcome printed = Tool("print '" + std::string(OCEL_SAMPLE_JOBS_DIR) +
                               "/poster.png' --printer P --borderless --output '" + Root() + "/x.prn'");
  ASSERT_EQ(printed.code, kExitFailure) << printed.out;
  EXPECT_TRUE(Has(printed.err, "was refused: ")) << printed.err;
  const Outcome set = Tool("options P --set 'Borderless printing=On'");
  ASSERT_EQ(set.code, kExitFailure) << set.out;
  const std::vector<std::string> errors = ErrorRecords();
  for (const Outcome* failed : {&printed, &set}) {
    std::istringstream lines(failed->err);
    for (std::string line; std::getline(lines, line);) {
      int found = 0;
      for (const std::string& record : errors) found += Has(record, "\"" + line + "\",\"ocelctl\"") ? 1 : 0;
      EXPECT_EQ(found, 1) << line;
    }
  }
}

// The level (column 8) and the message (column 9) of each record "log show" gives; a message may
// hold line breaks, so a record runs until the next line that starts with a date.
std::vector<std::pair<std::string, std::string>> LevelsAndMessages(const std::string& shown) {
  std::vector<std::string> records;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    const bool starts = line.size() > 11 && line[2] == '/' && line[5] == '/' && line[10] == ',';
    if (starts || records.empty()) {
      records.push_back(line);
    } else {
      records.back() += "\n" + line;
    }
  }
  std::vector<std::pair<std::string, std::string>> fields;
  for (const std::string& record : records) {
    // "component","level","message","function","line"
    const size_t level = record.find("\",\"") + 3;
    const size_t message = record.find("\",\"", level) + 3;
    const size_t function = record.rfind("\",\"", record.rfind("\",\"") - 1);
    fields.emplace_back(record.substr(level, message - 3 - level), record.substr(message, function - message));
  }
  return fields;
}

// At the default level a good print's log is what a person reads to find a fault: no Error, and only
// the warnings below, each about this machine rather than the job.
TEST_F(LogVerbTest, AGoodPrintLogsNoErrorAndOnlyTheNamedWarnings) {
  struct ExpectedWarning {
    const char* message;
    int most;
    const char* why;
  };
  const ExpectedWarning expected[] = {
      {"GetAppInfo() Failed", 2,
       "the printing tool carries no version information: the job's accounting gives no application description "
       "and version"},
      {"RegQueryValueEx failed for ProductName ;error=2", 1,
       "the platform stand-in names no product: the job's accounting line for it is empty"},
      {"File OCELRENDER.DLL not same as requested", 1,
       "the stand-in reports the rendering plug-in as the printer's driver file, not the core driver, so the job "
       "carries no comment line with its version"},
      {"Failed to get the details to use for COMMENT PJL", 1, "the line above's consequence"},
  };
  ASSERT_EQ(Tool("printer add P").code, kExitOk);
  ASSERT_EQ(Tool("log enable").code, kExitOk);
  const Outcome printed = Tool("print '" + std::string(OCEL_SAMPLE_JOBS_DIR) +
                               "/text-page.txt' --printer P --paper A4 --output '" + Root() + "/o.prn'");
  ASSERT_EQ(printed.code, kExitOk) << printed.err;
  std::map<std::string, int> warnings;
  for (const auto& [level, message] : LevelsAndMessages(Tool("log show").out)) {
    EXPECT_FALSE(Has(level, "Error") || Has(level, "Exception")) << level << ": " << message;
    if (Has(level, "Warning")) ++warnings[message];
  }
  for (const auto& logged : warnings) {
    const std::string& message = logged.first;
    const auto* found = std::find_if(std::begin(expected), std::end(expected),
                                     [&](const ExpectedWarning& warning) { return message == warning.message; });
    ASSERT_NE(found, std::end(expected)) << logged.second << " x an unexpected warning: " << message;
    EXPECT_LE(logged.second, found->most) << message << " (" << found->why << ")";
  }
}

// "show --errors" keeps the records at level Error or Exception, with or without categories, a
// message's line breaks, commas and quotes included; the other records stay out.
TEST_F(LogVerbTest, ShowErrorsKeepsTheRecordsAtErrorLevelWhole) {
  const std::string records[] = {
      "16/12/2026,19: 5: 1.002,0,0x1,7,8,\"UIPlugin\",\"Warning\",\"a warning, \"\",\"Error\"\",\"A::B\",\"1\"\r\n",
      "16/12/2026,19: 5: 1.003,1,0x1,7,8,\"UIPlugin\",\"Error\",\"two\r\n1/2/3,lines\",\"ocelctl\",\"2\"\r\n",
      "16/12/2026,19: 5: 1.004,1,0x1,7,8,\"Render\",\"UndrvEntry/Exception\",\"thrown\",\"C::D\",\"3\"\r\n",
      "16/12/2026,19: 5: 1.005,1,0x1,7,8,\"Render\",\"UndrvEntry\",\"Entering\",\"C::D\",\"4\"\r\n"};
  std::string utf16;
  for (const std::string& record : records) {
    for (const char c : record) utf16 += std::string{c, '\0'};
  }
  fs::create_directories(Root() + "/drives/c/ZLOG");
  std::ofstream(Root() + "/drives/c/ZLOG/zlog.csv", std::ios::binary) << utf16;
  const auto lf = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  };
  EXPECT_EQ(Tool("log show --errors").out, lf(records[1] + records[2]));
  EXPECT_EQ(Tool("log show").out, lf(records[0] + records[1] + records[2] + records[3]));
}

}  // namespace
