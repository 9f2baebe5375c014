#include "tools/ocelctl/FormsVerb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "tools/ocelctl/DevcapsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;

Outcome Forms(const std::vector<std::string>& args) { return verbtest::RunVerb<FormsVerb>(args); }

TEST(FormsVerbSizeTest, SizesAreReadWithTheirUnits) {
  const struct {
    const char* text;
    bool read;
    LONG width;
    LONG length;
  } cases[] = {
      {"1100x3000mm", true, 1100000, 3000000},
      {"1100mmx3000mm", true, 1100000, 3000000},
      {"36inx48in", true, 914400, 1219200},
      {"36x48in", true, 914400, 1219200},
      {"215900x279400", true, 215900, 279400},
      {"1100", false, 0, 0},
      {"x3000mm", false, 0, 0},
      {"0x3000mm", false, 0, 0},
      {"10x20furlong", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto size = FormsVerb::ParseFormSize(c.text);
    ASSERT_EQ(size.has_value(), c.read);
    if (!c.read) continue;
    EXPECT_EQ(size->first, c.width);
    EXPECT_EQ(size->second, c.length);
  }
}

class FormsVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    PrinterVerb printer;
    std::ostringstream out, err;
    ASSERT_EQ(printer.Run({"add", "LX44"}, out, err), kExitOk) << err.str();
  }
};

TEST_F(FormsVerbTest, FormsAreAddedListedAndDeletedWithTheDriversChecks) {
  const struct {
    std::vector<std::string> args;
    int code;
    std::string text;  // in the output, or in the error for a failure
  } steps[] = {
      {{"add", "LX44", "Banner", "1100x3000mm"}, kExitOk, "form Banner stored: 1100.0 x 3000.0 mm, id 1000\n"},
      {{"add", "LX44", "Poster", "600x900mm", "--borderless"}, kExitOk, "id 1001"},
      // The same name replaces the form, under its id.
      {{"add", "LX44", "Poster", "610x910mm"}, kExitOk, "form Poster stored: 610.0 x 910.0 mm, id 1001\n"},
      {{"add", "LX44", "Wide", "3000x1100mm"}, kExitFailure, "the width must not exceed the length"},
      {{"add", "LX44", "Huge", "1200x3000mm"}, kExitFailure, "widths 76.2 to 1117.6 mm"},
      {{"add", "LX44", "Odd", "big"}, kExitUsage, "bad value \"big\" for SIZE"},
      {{"add", "LX44", "Shared", "500x700mm", "--server"}, kExitOk, "server form Shared added"},
      {{"list", "LX44"},
       kExitOk,
       "user forms:\n  Banner  1100.0 x 3000.0 mm  id 1000\n  Poster  610.0 x 910.0 mm  id 1001\nserver forms:\n"},
      {{"list", "LX44"}, kExitOk, "  Shared  500.0 x 700.0 mm\n"},
      {{"delete", "LX44", "Poster"}, kExitOk, "form Poster deleted\n"},
      {{"delete", "LX44", "Poster"}, kExitFailure, "has no form \"Poster\" of the user"},
      {{"delete", "LX44", "Shared", "--server"}, kExitOk, "server form Shared deleted\n"},
      {{"list", "Nobody"}, kExitFailure, "printer \"Nobody\" not found"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.args[0] + " " + step.args[1] + (step.args.size() > 2 ? " " + step.args[2] : ""));
    const Outcome outcome = Forms(step.args);
    EXPECT_EQ(outcome.code, step.code) << outcome.out << outcome.err;
    const std::string& where = step.code == kExitOk ? outcome.out : outcome.err;
    EXPECT_NE(where.find(step.text), std::string::npos) << where;
  }
  const Outcome listed = Forms({"list", "LX44"});
  EXPECT_EQ(listed.out, "user forms:\n  Banner  1100.0 x 3000.0 mm  id 1000\nserver forms:\n");
}

// The road of a custom form: made with the tool, it is a paper of the printer for an application
// (DC_PAPERS and the others) and a job printed on it declares its size in the job's stream.
TEST_F(FormsVerbTest, AJobOnACustomFormDeclaresItsSize) {
  ASSERT_EQ(Forms({"add", "LX44", "Banner", "1100x3000mm"}).code, kExitOk);
  const Outcome papers = verbtest::RunVerb<DevcapsVerb>({"LX44", "papers"});
  ASSERT_EQ(papers.code, kExitOk) << papers.err;
  EXPECT_NE(papers.out.find("\n1000  Banner                1100.0    3000.0     43.31     118.11\n"), std::string::npos)
      << papers.out;
  EXPECT_NE(papers.out.find("Oversize: Banner"), std::string::npos) << papers.out;

  const std::string job = Root() + "/banner.txt";
  std::ofstream(job, std::ios::binary) << "page 3118 8504\nfill #000000 rect 72 72 144 144\n";
  const std::string output = Root() + "/banner.prn";
  const Outcome printed =
      verbtest::RunVerb<PrintVerb>({job, "--printer", "LX44", "--paper", "Banner", "--output", output});
  ASSERT_EQ(printed.code, kExitOk) << printed.out << printed.err;
  const streamread::JobStreamReadBack back = streamread::ReadJobStream(jobinputtest::ReadFile(output));
  EXPECT_EQ(back.faults, std::vector<std::string>());
  // Decipoints (1/720 inch), the paper across the feed and along it, rounded up by at most a few
  // device pixels.
  const auto decipoints = [&](const char* name) { return std::atol(back.Setting(name).value_or("0").c_str()); };
  EXPECT_NEAR(decipoints("PAPERWIDTH"), 1100 / 25.4 * 720 + 2, 3);
  EXPECT_NEAR(decipoints("PAPERLENGTH"), 3000 / 25.4 * 720 + 2, 3);
  EXPECT_EQ(back.pages.size(), 1u);
}

}  // namespace
