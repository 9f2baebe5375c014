#include "tools/ocelctl/DemoVerb.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "FreshSystemRootTest.h"
#include "standin/SystemRoot.h"
#include "tools/ocelctl/DebugConfigFile.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using verbtest::Outcome;

class DemoVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  void TearDown() override {
    unsetenv("OCEL_DRIVER_PACKAGE");
    FreshSystemRootTest::TearDown();
  }

  // "ocelctl demo" in a process of its own, as a person runs it: the libraries' logs then start
  // with the configuration the demo writes, whatever this test program did before.
  Outcome RunDemo() const {
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "ocelctl";
    const std::string out = Root() + "/demo.out";
    const std::string err = Root() + "/demo.err";
    const std::string command = "'" + tool.string() + "' demo >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out).value_or(""), ReadFile(err).value_or("")};
  }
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
    // Each case in a root of its own, where the driver is not installed yet.
    standin::SetSystemRoot(Root() + "/case" + std::to_string(++index));
    const std::string configFile = DebugConfigFile().HostPath();
    if (c.configuration) {
      fs::create_directories(fs::path(configFile).parent_path());
      std::ofstream(configFile, std::ios::binary) << *c.configuration;
    }
    // The driver package cannot be found: adding the sample printer fails.
    if (c.stepFails) setenv("OCEL_DRIVER_PACKAGE", (Root() + "/no-package").c_str(), 1);
    const Outcome demo = RunDemo();
    unsetenv("OCEL_DRIVER_PACKAGE");

    EXPECT_EQ(demo.code, c.stepFails ? kExitFailure : kExitOk) << demo.out << demo.err;
    EXPECT_NE(demo.out.find("== diagnostic log\nlogging enabled (mask 5, file)"), std::string::npos) << demo.out;
    if (c.stepFails) {
      EXPECT_NE(demo.err.find("ocelctl printer add: cannot install the driver from"), std::string::npos) << demo.err;
    }
    EXPECT_EQ(ReadFile(configFile), c.configuration) << index;
  }
}

}  // namespace
