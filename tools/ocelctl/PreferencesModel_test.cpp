// A command builds the driver's feature model from the data file only for the devmodes it cannot
// do without: the log counts the builds of one options listing and one print.
#include "tools/ocelctl/PreferencesModel.h"

#include <gtest/gtest.h>

#include <string>

#include "FreshSystemRootTest.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;
using verbtest::RunTool;
using verbtest::RunToolProcess;

// What the model's build logs in its category, each time.
constexpr char kModelBuilt[] = "The feature model is built from the data file";

class PreferencesModelTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunTool({"printer", "add", "P"}).code, kExitOk);
    ASSERT_EQ(RunTool({"log", "enable", "--level", "exception", "--category", "performance"}).code, kExitOk);
  }

  // The command in a process of its own, and how often it built the model.
  int ModelBuilds(const std::string& command) {
    EXPECT_EQ(RunTool({"log", "clear"}).code, kExitOk);
    const Outcome run = RunToolProcess(command, Root());
    EXPECT_EQ(run.code, kExitOk) << command << "\n" << run.err;
    const std::string log = RunTool({"log", "show"}).out;
    int builds = 0;
    for (size_t at = log.find(kModelBuilt); at != std::string::npos; at = log.find(kModelBuilt, at + 1)) ++builds;
    return builds;
  }
};

// Without stored preferences the driver's defaults are made once, read into the tool's model, and
// read again as the driver keeps them; a print's settling changes nothing and builds nothing, and
// its paper-range check asks the driver for its largest extent alone (the job is not scaled), from
// defaults of the driver's own and a model of its answer. Stored preferences take the defaults'
// place: they are not made, and preferences the driver kept read back as they were.
TEST_F(PreferencesModelTest, ACommandBuildsTheModelOnlyForTheDevmodesItNeeds) {
  const std::string print =
      std::string("print '") + OCEL_SAMPLE_JOBS_DIR + "/text-page.txt' --printer P --output '" + Root() + "/job.prn'";
  EXPECT_EQ(ModelBuilds("options P"), 3);
  EXPECT_EQ(ModelBuilds(print), 5);
  ASSERT_EQ(RunToolProcess("options P --set Copies=2", Root()).code, kExitOk);
  EXPECT_EQ(ModelBuilds("options P"), 1);
  EXPECT_EQ(ModelBuilds(print), 3);
}

}  // namespace
