#include "tools/ocelctl/LogVerb.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

namespace fs = std::filesystem;
using verbtest::Has;
using verbtest::Outcome;

class LogVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  // The tool in a process of its own, whose libraries' logs start with the configuration there.
  Outcome Tool(const std::string& arguments) {
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "ocelctl";
    const std::string out = Root() + "/tool.out";
    const std::string err = Root() + "/tool.err";
    const int status =
        std::system(("'" + tool.string() + "' " + arguments + " >'" + out + "' 2>'" + err + "'").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, jobinputtest::ReadFile(out), jobinputtest::ReadFile(err)};
  }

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
