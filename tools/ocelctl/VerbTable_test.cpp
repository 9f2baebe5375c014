#include "tools/ocelctl/VerbTable.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tools/ocelctl/LogVerb.h"

namespace {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

Outcome Dispatch(const std::vector<std::string>& args) {
  VerbTable table;
  table.Add(std::make_unique<LogVerb>());
  std::ostringstream out, err;
  int code = table.Dispatch(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace

TEST(VerbTable, HelpGoesToStdoutAndErrorsToStderrWithTheirExitCodes) {
  auto help = Dispatch({"--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_NE(help.out.find("log"), std::string::npos);

  auto verbHelp = Dispatch({"log", "--help"});
  EXPECT_EQ(verbHelp.code, kExitOk);
  EXPECT_NE(verbHelp.out.find("ocelctl log enable"), std::string::npos);

  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"frobnicate"}, {"help", "frobnicate"}, {"log"}}) {
    auto bad = Dispatch(args);
    EXPECT_EQ(bad.code, kExitUsage);
    EXPECT_TRUE(bad.out.empty());
    EXPECT_FALSE(bad.err.empty());
  }
}

TEST(LogVerb, MaskCombinesLevelAndCategories) {
  struct Case {
    std::string level;
    std::vector<std::string> categories;
    long long mask;
  } cases[] = {
      {"verbose", {}, 5},
      {"0", {}, 0},
      {"Error", {"bidi"}, 0x1002},
      {"general", {"UndrvEntry", "sqlqueries"}, 0x304},
      {"loud", {}, -1},
      {"6", {}, -1},
      {"error", {"nosuch"}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(LogVerb::MaskFor(c.level, c.categories), c.mask) << c.level;
}
