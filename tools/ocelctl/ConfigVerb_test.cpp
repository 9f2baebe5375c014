#include "tools/ocelctl/ConfigVerb.h"

#include <gtest/gtest.h>

#include "FreshSystemRootTest.h"
#include "tools/ocelctl/DebugConfigFile.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;

class ConfigVerbTest : public standin::testing::FreshSystemRootTest {};

// Setting and unsetting say what they did, and where, in the language the configuration then asks for.
TEST_F(ConfigVerbTest, SetAndUnsetSayWhatTheyDid) {
  const std::string file = DebugConfigFile().HostPath();
  const struct {
    std::vector<std::string> args;
    std::string said;
  } steps[] = {
      {{"set", "UserGeoID", "94"}, "UserGeoID set to 94 in " + file + "\n"},
      {{"unset", "UserGeoID"}, "UserGeoID unset in " + file + "\n"},
      {{"unset", "UserGeoID"}, "UserGeoID was not set in " + file + "\n"},
      // The language set is the one the tool speaks from then on, the line that says so first.
      {{"set", "LanguageID", "1031"}, "LanguageID in " + file + " auf 1031 gesetzt\n"},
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
