// A scale that makes the paper smaller or longer than the printer takes is refused in words before
// anything is printed; at the ends of the range the job prints on the paper so scaled.
#include "tools/ocelctl/PaperRangeCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;
using verbtest::RunVerb;

class PaperRangeTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
    ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", "Roll 36in x 3m", "914.4x3000mm"}).code, kExitOk);
    job = Root() + "/one-page.txt";
    std::ofstream(job, std::ios::binary) << "page 36 36\n";
    output = Root() + "/scaled.prn";
  }

  // The paper the job's header names, in millimetres: its width and length (1/720 inch).
  static std::pair<double, double> HeaderPaper(const std::string& stream) {
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
    const auto millimetres = [&back](const char* name) {
      return std::strtod(back.Setting(name).value_or("0").c_str(), nullptr) * 25.4 / 720;
    };
    return {millimetres("PAPERWIDTH"), millimetres("PAPERLENGTH")};
  }

  std::string job;
  std::string output;
};

// The printer takes papers from 76.2 x 139.7 mm to 1117.6 x 3276.7 mm (devcaps extents): a scale
// that leaves that range is refused, exit 1, nothing written, naming the scales that keep the paper
// in it; the scales at its ends print on the paper so scaled.
TEST_F(PaperRangeTest, AScaleOutsideThePrintersPapersIsRefusedAndOneAtItsEndsPrints) {
  const std::string range = "outside the papers the printer takes (76.2 x 139.7 mm to 1117.6 x 3276.7 mm); ";
  const struct {
    const char* paper;
    const char* scale;
    const char* refusal;   // empty: printed
    double width, length;  // mm, of the paper printed
  } rows[] = {
      {"A3", "25", "the paper (297.0 x 420.0 mm) at 25 % is 74.2 x 105.0 mm, ", 0, 0},
      {"A3", "33", "the paper (297.0 x 420.0 mm) at 33 % is 98.0 x 138.6 mm, ", 0, 0},
      {"A3", "34", "", 297 * 0.34, 420 * 0.34},
      {"Roll 36in x 3m", "110", "the paper (914.4 x 3000.0 mm) at 110 % is 1005.8 x 3300.0 mm, ", 0, 0},
      {"Roll 36in x 3m", "109", "", 914.4 * 1.09, 3000 * 1.09},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.paper) + " at " + row.scale);
    std::remove(output.c_str());
    const Outcome outcome =
        RunVerb<PrintVerb>({job, "--printer", "LX44", "--paper", row.paper, "--scale", row.scale, "--output", output});
    if (*row.refusal != 0) {
      EXPECT_EQ(outcome.code, kExitFailure);
      const std::string scales = std::string(row.paper) == "A3" ? "scales from 34 to 376 % keep it within them\n"
                                                                : "scales from 25 to 109 % keep it within them\n";
      EXPECT_EQ(outcome.err, "ocelctl print: " + std::string(row.refusal) + range + scales);
      EXPECT_FALSE(std::ifstream(output).good());
      continue;
    }
    ASSERT_EQ(outcome.code, kExitOk) << outcome.err;
    const auto [width, length] = HeaderPaper(jobinputtest::ReadFile(output));
    EXPECT_NEAR(width, row.width, 0.2);
    EXPECT_NEAR(length, row.length, 0.2);
  }
}

// A scale the printing preferences hold is held to the same range as one the command names.
TEST_F(PaperRangeTest, AStoredScaleOutsideThePrintersPapersIsRefused) {
  const Outcome stored = RunVerb<OptionsVerb>(
      {"LX44", "--set", "Paper size=A3", "--set", "Resizing options=% of actual size", "--set", "Scale=25"});
  ASSERT_EQ(stored.code, kExitOk) << stored.err;
  const Outcome outcome = RunVerb<PrintVerb>({job, "--printer", "LX44", "--output", output});
  EXPECT_EQ(outcome.code, kExitFailure);
  EXPECT_EQ(outcome.err,
            "ocelctl print: the paper (297.0 x 420.0 mm) at 25 % is 74.2 x 105.0 mm, outside the papers the printer "
            "takes (76.2 x 139.7 mm to 1117.6 x 3276.7 mm); scales from 34 to 376 % keep it within them\n");
  EXPECT_FALSE(std::ifstream(output).good());
}

}  // namespace
