#include "tools/ocelctl/ConfigVerb.h"

#include <gtest/gtest.h>

#include "FreshSystemRootTest.h"
#include "tools/ocelctl/DebugConfigFile.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;

class ConfigVerbTest : public standin::testing::FreshSystemRootTest {};

// Setting and unsetting say what they did, and where.
TEST_F(ConfigVerbTest, SetAndUnsetSayWhatTheyDid) {
  const std::string file = DebugConfigFile().HostPath();
  const struct {
    std::vector<std::string> args;
    std::string said;
  } steps[] = {
      {{"set", "LanguageID", "1031"}, "LanguageID set to 1031 in " + file + "\n"},
      {{"unset", "LanguageID"}, "LanguageID unset in " + file + "\n"},
      {{"unset", "LanguageID"}, "LanguageID was not set in " + file + "\n"},
  };
  for (const auto& step : steps) {
    const Outcome outcome = verbtest::RunVerb<ConfigVerb>(step.args);
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.out, step.said);
  }
}

}  // namespace
