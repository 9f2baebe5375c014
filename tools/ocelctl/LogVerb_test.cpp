#include "tools/ocelctl/LogVerb.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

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

  // The log's lines at level Error.
  std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    std::istringstream log(Tool("log show").out);
    for (std::string line; std::getline(log, line);) {
      if (Has(line, ",\"Error\",")) lines.push_back(line);
    }
    return lines;
  }
};

// A good job logs none of the errors that are no errors; a failed one logs its reason at the level
// of an error, once.
TEST_F(LogVerbTest, TheLogSaysWhyAJobFailedAndAGoodJobLogsNoFalseErrors) {
  ASSERT_EQ(Tool("printer add P").code, kExitOk);
  ASSERT_EQ(Tool("log enable").code, kExitOk);
  const Outcome printed = Tool("print '" + std::string(OCEL_SAMPLE_JOBS_DIR) +
                               "/text-page.txt' --printer P --output '" + Root() + "/o.prn'");
  ASSERT_EQ(printed.code, kExitOk) << printed.err;
  for (const std::string& line : ErrorLines()) {
    for (const char* noError : {"is not the owner of target", "zoruDevmode is NULL", "hResource could not be loaded"})
      EXPECT_FALSE(Has(line, noError)) << line;
  }

  ASSERT_EQ(Tool("log clear").code, kExitOk);
  std::ofstream(Root() + "/truncated.pdf") << "%PDF-1.4\n1 0 obj\n";
  const Outcome failed = Tool("print '" + Root() + "/truncated.pdf' --printer P");
  ASSERT_EQ(failed.code, kExitFailure);
  std::string reason = failed.err;
  reason.pop_back();
  int found = 0;
  for (const std::string& line : ErrorLines()) found += Has(line, "\"" + reason + "\"") ? 1 : 0;
  EXPECT_EQ(found, 1) << reason;
}

}  // namespace
