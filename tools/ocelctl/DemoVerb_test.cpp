#include "tools/ocelctl/DemoVerb.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "TemporaryRoot.h"
#include "standin/SystemRoot.h"
#include "tools/ocelctl/DebugConfigFile.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  return jobinputtest::ReadFile(path);
}

using verbtest::Outcome;

// One run of the demo: what it wrote, the root it ran in and its log configuration afterwards.
struct DemoRun {
  Outcome outcome;
  std::string root;
  std::optional<std::string> configuration;
};

class DemoVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  // A whole run costs about half a minute (the floor plan's roll page is rastered whole), so the
  // plain run, in an empty root without a log configuration, is made once for the tests that only
  // read what it left.
  static void SetUpTestSuite() {
    const std::string previous = standin::SystemRoot();
    suiteRoot_ = standin::testing::MakeTemporaryRoot();
    ASSERT_FALSE(suiteRoot_.empty());
    plainRun_ = RunDemoIn(suiteRoot_, std::nullopt, false);
    if (!previous.empty()) standin::SetSystemRoot(previous);
  }

  static void TearDownTestSuite() {
    std::error_code ignored;
    if (!suiteRoot_.empty()) fs::remove_all(suiteRoot_, ignored);
  }

  void TearDown() override {
    unsetenv("OCEL_DRIVER_PACKAGE");
    FreshSystemRootTest::TearDown();
  }

  static const DemoRun& PlainRun() { return plainRun_; }

  // The demo in `root`, where the driver is not installed yet, with the log configuration
  // `configuration` there before it (none when absent); with `stepFails`, the driver package
  // cannot be found and adding the sample printer fails. The root stays the system root.
  static DemoRun RunDemoIn(const std::string& root, const std::optional<std::string>& configuration, bool stepFails) {
    standin::SetSystemRoot(root);
    const std::string configFile = DebugConfigFile().HostPath();
    if (configuration) {
      fs::create_directories(fs::path(configFile).parent_path());
      std::ofstream(configFile, std::ios::binary) << *configuration;
    }
    if (stepFails) setenv("OCEL_DRIVER_PACKAGE", (root + "/no-package").c_str(), 1);
    const Outcome outcome = RunDemo(root);
    unsetenv("OCEL_DRIVER_PACKAGE");
    return {outcome, root, ReadFile(configFile)};
  }

  // "ocelctl demo" in a process of its own, as a person runs it: the libraries' logs then start
  // with the configuration the demo writes, whatever this test program did before.
  static Outcome RunDemo(const std::string& folder) {
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "ocelctl";
    const std::string out = folder + "/demo.out";
    const std::string err = folder + "/demo.err";
    const std::string command = "'" + tool.string() + "' demo >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out).value_or(""), ReadFile(err).value_or("")};
  }

 private:
  static inline std::string suiteRoot_;
  // Until the run is made: no exit code, nothing written.
  static inline DemoRun plainRun_{{-1, "", ""}, "", std::nullopt};
};

// The demo switches the log on for its run; the log configuration it found is there afterwards,
// byte for byte, or absent again, also when a step fails.
TEST_F(DemoVerbTest, LeavesTheLogConfigurationAsItFoundIt) {
  struct Case {
    std::optional<std::string> configuration;
    bool stepFails;
  } cases[] = {
      {std::nullopt, false},
      {std::string("LanguageID=1031\r\nlogs_debug=0,0,1\r\nnote without end"), false},
      {std::nullopt, true},
      {std::string("UserGeoID=94\n"), true},
  };
  int index = 0;
  for (const auto& c : cases) {
    ++index;
    // Each case in a root of its own; the case without a configuration or a failing step is the
    // suite's plain run.
    const bool plain = !c.configuration && !c.stepFails;
    const DemoRun run =
        plain ? PlainRun() : RunDemoIn(Root() + "/case" + std::to_string(index), c.configuration, c.stepFails);
    const Outcome& demo = run.outcome;

    EXPECT_EQ(demo.code, c.stepFails ? kExitFailure : kExitOk) << demo.out << demo.err;
    // A configuration that asks for German has the demo speak it.
    const bool german = c.configuration && c.configuration->find("LanguageID=1031") != std::string::npos;
    EXPECT_NE(demo.out.find(german ? "== Diagnoseprotokoll\nProtokoll eingeschaltet (Maske 5, file)"
                                   : "== diagnostic log\nlogging enabled (mask 5, file)"),
              std::string::npos)
        << demo.out;
    if (c.stepFails) {
      EXPECT_NE(demo.err.find("ocelctl printer add: cannot install the driver from"), std::string::npos) << demo.err;
    }
    EXPECT_EQ(run.configuration, c.configuration) << index;
  }
}

// Each sample comes out on the paper it is made for, in the file the demo names: the floor plan
// (914 by 1200 mm) on Arch E, 36 by 48 inches; the 3-by-2 poster picture across 60 by 90 cm; the
// A4 letter on A4. Sizes in the job header are decipoints (1/720 inch), the paper across the
// feed and along it, rounded up by at most a few device pixels.
TEST_F(DemoVerbTest, PrintsEachSampleOnThePaperItIsMadeFor) {
  const Outcome& demo = PlainRun().outcome;
  ASSERT_EQ(demo.code, kExitOk) << demo.out << demo.err;
  const struct {
    const char* line;
    const char* stream;
    double widthInches;
    double lengthInches;
  } samples[] = {
      {"cad-roll.pdf on Arch E, portrait, to C:\\out\\cad-roll.prn: printed 1 page, ", "cad-roll.prn", 36, 48},
      {"poster.png on 60 x 90 cm, landscape, to C:\\out\\poster.prn: printed 1 page, ", "poster.prn", 900 / 25.4,
       600 / 25.4},
      {"text-page.txt on A4, portrait, to C:\\out\\text-page.prn: printed 1 page, ", "text-page.prn", 210 / 25.4,
       297 / 25.4},
  };
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.stream);
    const std::string path = PlainRun().root + "/drives/c/out/" + sample.stream;
    // The line names the file the stream went to.
    EXPECT_NE(demo.out.find(sample.line), std::string::npos) << demo.out;
    EXPECT_NE(demo.out.find(" bytes to " + path + " (job "), std::string::npos) << demo.out;
    const std::optional<std::string> stream = ReadFile(path);
    ASSERT_TRUE(stream);
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(*stream);
    EXPECT_EQ(back.faults, std::vector<std::string>());
    const auto decipoints = [&](const char* name) { return std::atol(back.Setting(name).value_or("0").c_str()); };
    EXPECT_NEAR(decipoints("PAPERWIDTH"), sample.widthInches * 720 + 2, 3);
    EXPECT_NEAR(decipoints("PAPERLENGTH"), sample.lengthInches * 720 + 2, 3);
    EXPECT_EQ(back.pages.size(), 1u);
  }
}

// The demo's rolls carry the media ids of their media types, so the automatic rotation matches a
// job to the rolls of its medium: an ANSI D page on photo gloss, 22 inches upright, is not turned to
// its 34 inches, wider than the only photo-gloss roll (24 inches).
TEST_F(DemoVerbTest, TheSampleRollsAreMatchedByTheirMedia) {
  ASSERT_EQ(PlainRun().outcome.code, kExitOk) << PlainRun().outcome.err;
  standin::SetSystemRoot(PlainRun().root);
  const std::string job = PlainRun().root + "/frame.txt";
  std::ofstream(job) << "page 612 792\nstroke #000000 2 path M 10 10 L 600 10 L 600 780\n";
  const std::string output = PlainRun().root + "/gloss.prn";
  const Outcome printed = verbtest::RunVerb<PrintVerb>({job, "--printer", "LX44", "--paper", "ANSI D", "--media",
                                                        "Photo Gloss", "--rotate", "auto", "--output", output});
  standin::SetSystemRoot(Root());
  ASSERT_EQ(printed.code, kExitOk) << printed.err;
  EXPECT_FALSE(verbtest::Has(printed.err, "turned by a quarter")) << printed.err;
  const std::optional<std::string> stream = ReadFile(output);
  ASSERT_TRUE(stream);
  EXPECT_EQ(streamread::ReadJobStream(*stream).Setting("PAPERWIDTH").value_or("nothing"), "15842");
}

}  // namespace
