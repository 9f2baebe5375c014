// Commands on a disk with no room left, each a small disk of its own (a size-limited tmpfs in a
// mount namespace of a child process, gone with the child): the command fails saying which disk is
// full, and what was stored before stays as it was.
#include "tools/ocelctl/FullDisk.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "standin/SystemRoot.h"
#include "tools/ocelctl/DebugConfigFile.h"
#include "tools/ocelctl/VerbTable.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

namespace fs = std::filesystem;
using verbtest::Outcome;

constexpr int kNoNamespace = 77;

class FullDiskTest : public standin::testing::FreshSystemRootTest {
 protected:
  // The command in a child process where `folder` is a disk of `size` filled to the last byte,
  // after `prepare` ran there; nullopt when this host gives the test no mount namespace.
  std::optional<Outcome> OnAFullDisk(const std::string& folder, const char* size, const std::vector<std::string>& args,
                                     const std::function<void()>& prepare = nullptr) {
    const std::string out = Root() + "/full.out";
    const std::string err = Root() + "/full.err";
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(kNoNamespace);
      fs::create_directories(folder);
      const std::string options = std::string("size=") + size;
      if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) _exit(kNoNamespace);
      if (prepare) prepare();
      {
        std::ofstream filler(folder + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
      }
      std::ostringstream outText, errText;
      const int code = VerbTable::Ocelctl().Dispatch(args, outText, errText);
      std::ofstream(out) << outText.str();
      std::ofstream(err) << errText.str();
      _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) return std::nullopt;
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, jobinputtest::ReadFile(out),
                   jobinputtest::ReadFile(err)};
  }
};

// A configuration that cannot be written whole is never said to be: the command names the full
// disk, and the configuration there before is kept.
TEST_F(FullDiskTest, AConfigurationOnAFullDiskIsNotSaidToBeWritten) {
  const std::string configuration = DebugConfigFile().HostPath();
  const std::string folder = fs::path(configuration).parent_path().string();
  const auto keepOne = [&] { std::ofstream(configuration, std::ios::binary) << "LanguageID=1031\n"; };
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"log", "enable"}, {"config", "set", "UserGeoID", "94"}}) {
    SCOPED_TRACE(args[0]);
    const auto outcome = OnAFullDisk(folder, "1m", args, keepOne);
    if (!outcome) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
    EXPECT_EQ(outcome->code, kExitFailure) << outcome->out;
    EXPECT_EQ(outcome->out, "");
    EXPECT_EQ(outcome->err, "ocelctl " + args[0] + " " + args[1] + ": cannot write " + configuration +
                                " (the disk that holds " + folder + " is full)\n");
  }
}

// A full temporary folder, a disk of its own, is named when the driver's data file cannot be
// unpacked there.
TEST_F(FullDiskTest, AFullTemporaryFolderIsNamed) {
  std::ostringstream out, err;
  ASSERT_EQ(VerbTable::Ocelctl().Dispatch({"printer", "add", "P"}, out, err), kExitOk) << err.str();
  const std::string temp = Root() + "/drives/c/Windows/Temp";
  const auto outcome = OnAFullDisk(temp, "1m", {"options", "P", "--set", "Paper size=A1"});
  if (!outcome) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
  EXPECT_EQ(outcome->code, kExitFailure) << outcome->out;
  EXPECT_TRUE(verbtest::Has(outcome->err, "(the disk that holds " + temp + " is full)\n")) << outcome->err;
}

// A system root on a full disk: the driver's files cannot be copied, and the disk is named rather
// than a device that does not work.
TEST_F(FullDiskTest, APrinterAddedOnAFullRootNamesTheDisk) {
  const std::string root = Root() + "/small";
  const auto outcome = OnAFullDisk(root, "1m", {"printer", "add", "P"}, [&] { standin::SetSystemRoot(root); });
  if (!outcome) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
  EXPECT_EQ(outcome->code, kExitFailure) << outcome->out;
  EXPECT_TRUE(verbtest::Has(
      outcome->err, ": error 112: There is not enough space on the disk. (the disk that holds " + root + " is full)\n"))
      << outcome->err;
}

}  // namespace
