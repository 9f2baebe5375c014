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
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "products/driver/DriverPackage.h"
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
  // The commands, one after the other, in a child process where `folder` is a disk of `size`
  // filled to the last byte after `prepare` ran there (left empty when not `fill`); nothing when
  // this host gives the test no mount namespace.
  std::vector<Outcome> OnAFullDisk(const std::string& folder, const char* size,
                                   const std::vector<std::vector<std::string>>& commands,
                                   const std::function<void()>& prepare = nullptr, bool fill = true) {
    const std::string results = Root() + "/full-results";
    fs::create_directories(results);
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(kNoNamespace);
      fs::create_directories(folder);
      const std::string options = std::string("size=") + size;
      if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) _exit(kNoNamespace);
      if (prepare) prepare();
      if (fill) {
        std::ofstream filler(folder + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
      }
      for (size_t index = 0; index < commands.size(); ++index) {
        std::ostringstream outText, errText;
        const int code = VerbTable::Ocelctl().Dispatch(commands[index], outText, errText);
        std::ofstream(results + "/" + std::to_string(index)) << code << "\n"
                                                             << outText.str() << "\x1f" << errText.str();
      }
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<Outcome> outcomes;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) return outcomes;
    for (size_t index = 0; index < commands.size(); ++index) {
      const std::string text = jobinputtest::ReadFile(results + "/" + std::to_string(index));
      const size_t line = text.find('\n');
      const size_t separator = text.find('\x1f');
      if (line == std::string::npos || separator == std::string::npos) {
        outcomes.push_back({-1, "", text});
        continue;
      }
      outcomes.push_back(
          {std::stoi(text.substr(0, line)), text.substr(line + 1, separator - line - 1), text.substr(separator + 1)});
    }
    return outcomes;
  }
};

// A configuration that cannot be written whole is never said to be: the command names the full
// disk, and the configuration there before is kept.
TEST_F(FullDiskTest, AConfigurationOnAFullDiskIsNotSaidToBeWritten) {
  const std::string configuration = DebugConfigFile().HostPath();
  const std::string folder = fs::path(configuration).parent_path().string();
  const auto keepOne = [&] { std::ofstream(configuration, std::ios::binary) << "LanguageID=1031\n"; };
  const std::vector<std::vector<std::string>> commands = {
      {"log", "enable"}, {"config", "set", "UserGeoID", "94"}, {"config", "show"}};
  const std::vector<Outcome> outcomes = OnAFullDisk(folder, "1m", commands, keepOne);
  if (outcomes.empty()) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
  // The configuration kept asks for German.
  for (size_t index = 0; index < 2; ++index) {
    EXPECT_EQ(outcomes[index].code, kExitFailure) << outcomes[index].out;
    EXPECT_EQ(outcomes[index].out, "");
    EXPECT_EQ(outcomes[index].err, "ocelctl " + commands[index][0] + " " + commands[index][1] + ": " + configuration +
                                       " kann nicht geschrieben werden (der Datenträger, der " + folder +
                                       " enthält, ist voll)\n");
  }
  EXPECT_EQ(outcomes[2].out, "LanguageID=1031\n");
}

// A full temporary folder, a disk of its own, is named when the driver's data file cannot be
// unpacked there.
TEST_F(FullDiskTest, AFullTemporaryFolderIsNamed) {
  std::ostringstream out, err;
  ASSERT_EQ(VerbTable::Ocelctl().Dispatch({"printer", "add", "P"}, out, err), kExitOk) << err.str();
  const std::string temp = Root() + "/drives/c/Windows/Temp";
  const std::vector<Outcome> outcomes = OnAFullDisk(temp, "1m", {{"options", "P", "--set", "Paper size=A1"}});
  if (outcomes.empty()) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
  EXPECT_EQ(outcomes[0].code, kExitFailure) << outcomes[0].out;
  EXPECT_TRUE(verbtest::Has(outcomes[0].err, "(the disk that holds " + temp + " is full); free space there\n"))
      << outcomes[0].err;
}

// A temporary folder with room, but less than the data file needs: the disk is named too.
TEST_F(FullDiskTest, ATemporaryFolderTooSmallForTheDataFileIsNamed) {
  std::ostringstream out, err;
  ASSERT_EQ(VerbTable::Ocelctl().Dispatch({"printer", "add", "P"}, out, err), kExitOk) << err.str();
  const std::string temp = Root() + "/drives/c/Windows/Temp";
  const std::vector<Outcome> outcomes =
      OnAFullDisk(temp, "96k", {{"options", "P", "--set", "Paper size=A1"}}, nullptr, false);
  if (outcomes.empty()) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
  EXPECT_EQ(outcomes[0].code, kExitFailure) << outcomes[0].out;
  EXPECT_EQ(outcomes[0].err,
            "ocelctl options: the driver's feature model cannot be built: its data file cannot be written into "
            "C:\\Windows\\Temp\\ (the disk that holds " +
                temp + " is full); free space there\n");
}

// A system root on a full disk: the driver's files cannot be copied, and the disk is named rather
// than a device that does not work.
TEST_F(FullDiskTest, APrinterAddedOnAFullRootNamesTheDisk) {
  const std::string root = Root() + "/small";
  const std::vector<Outcome> outcomes =
      OnAFullDisk(root, "1m", {{"printer", "add", "P"}}, [&] { standin::SetSystemRoot(root); });
  if (outcomes.empty()) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
  EXPECT_EQ(outcomes[0].code, kExitFailure) << outcomes[0].out;
  EXPECT_TRUE(
      verbtest::Has(outcomes[0].err,
                    ": error 112: There is not enough space on the disk. (the disk that holds " + root + " is full)\n"))
      << outcomes[0].err;
}

// Every writing road on a full root says that the root's disk is full, a print to a roomy disk
// does not blame its output file, and what was stored before stays as it was.
TEST_F(FullDiskTest, EveryWriteOnAFullRootNamesItsDiskAndKeepsWhatWasStored) {
  const std::string root = Root() + "/small";
  const std::string output = Root() + "/roomy.prn";
  const auto setUp = [&] {
    standin::SetSystemRoot(root);
    std::ostringstream out, err;
    if (VerbTable::Ocelctl().Dispatch({"printer", "add", "P"}, out, err) != kExitOk) _exit(2);
  };
  const std::vector<Outcome> outcomes = OnAFullDisk(
      root, "200m",
      {{"options", "P", "--set", "Paper size=A1"},
       {"quickset", "save", "P", "During full"},
       {"forms", "add", "P", "Roll30", "500x600mm"},
       {"print", std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt", "--printer", "P", "--output", output},
       {"options", "P"},
       {"quickset", "list", "P"},
       {"forms", "list", "P"}},
      setUp);
  if (outcomes.empty()) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
  const std::string full = "(the disk that holds " + root + " is full)\n";
  for (size_t index = 0; index < 4; ++index) {
    EXPECT_EQ(outcomes[index].code, kExitFailure) << index << "\n" << outcomes[index].out;
    EXPECT_TRUE(verbtest::Has(outcomes[index].err, full)) << outcomes[index].err;
    EXPECT_FALSE(verbtest::Has(outcomes[index].err, "cannot write " + output)) << outcomes[index].err;
  }
  EXPECT_TRUE(verbtest::Has(outcomes[4].out, "  * Letter\n"));
  EXPECT_FALSE(verbtest::Has(outcomes[5].out, "During full"));
  EXPECT_FALSE(verbtest::Has(outcomes[6].out, "Roll30"));
}

// A host temporary folder too small for the package's data file to be checked there is named, and
// the package is not called damaged.
TEST_F(FullDiskTest, AHostTemporaryFolderTooSmallForThePackageCheckIsNamed) {
  const std::string hostTemp = Root() + "/host-temp";
  const std::vector<Outcome> outcomes = OnAFullDisk(
      hostTemp, "96k", {{"printer", "install-driver"}}, [&] { setenv("TMPDIR", hostTemp.c_str(), 1); }, false);
  if (outcomes.empty()) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
  EXPECT_EQ(outcomes[0].code, kExitFailure) << outcomes[0].out;
  EXPECT_EQ(outcomes[0].err, "ocelctl printer install-driver: cannot install the driver from " +
                                 DriverPackage::Folder() + ": its data file LX44.ZDF cannot be taken out into " +
                                 hostTemp +
                                 " to be checked: the disk that holds it is full; free space there; every "
                                 "printer keeps its driver\n");
}

// A log on a disk that fills up holds whole records only: the record that finds no room is left out
// whole, and each record after it starts a line of its own.
TEST_F(FullDiskTest, ALogOnADiskThatFillsUpKeepsWholeRecords) {
  std::ostringstream out, err;
  ASSERT_EQ(VerbTable::Ocelctl().Dispatch({"printer", "add", "P"}, out, err), kExitOk) << err.str();
  ASSERT_EQ(VerbTable::Ocelctl().Dispatch({"log", "enable", "--level", "verbose"}, out, err), kExitOk) << err.str();
  const std::string configuration = DebugConfigFile().HostPath();
  const std::string logFolder = fs::path(configuration).parent_path().string();
  const std::string settings = jobinputtest::ReadFile(configuration);
  const std::string kept = Root() + "/kept-zlog.csv";
  const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "ocelctl";
  // The tool in a process of its own, whose logger reads the configuration on the small disk.
  const auto logOnASmallDisk = [&] {
    std::ofstream(configuration, std::ios::binary) << settings;
    for (int job = 0; job < 3; ++job) {
      const int status = std::system(("'" + tool.string() + "' print '" + OCEL_SAMPLE_JOBS_DIR +
                                      "/text-page.txt' --printer P --output '" + Root() + "/o.prn' >/dev/null 2>&1")
                                         .c_str());
      static_cast<void>(status);
    }
    fs::copy_file(logFolder + "/zlog.csv", kept, fs::copy_options::overwrite_existing);
  };
  static_cast<void>(OnAFullDisk(logFolder, "16k", {}, logOnASmallDisk, false));
  if (!fs::exists(kept)) GTEST_SKIP() << "no mount namespace for a small disk of the test's own";
  const std::string bytes = jobinputtest::ReadFile(kept);
  ASSERT_GT(bytes.size(), 8000u) << "the disk did not fill up";
  ASSERT_EQ(bytes.size() % 2, 0u);
  std::string text;
  for (size_t at = 0; at < bytes.size(); at += 2) text += bytes[at + 1] == 0 ? bytes[at] : '?';
  ASSERT_TRUE(text.ends_with("\"\r\n")) << text.substr(text.size() - std::min<size_t>(text.size(), 200));
  // Every record starts with its date and time: at the start of the file or after the end of another.
  const std::regex recordStart(R"(\d{1,2}/\d{1,2}/\d{4},[ \d]{2}:[ \d]{2}:[ \d]{2}\.\d{3},)");
  size_t records = 0;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), recordStart); match != std::sregex_iterator();
       ++match, ++records) {
    const size_t at = static_cast<size_t>(match->position());
    EXPECT_TRUE(at == 0 || (at >= 3 && text.compare(at - 3, 3, "\"\r\n") == 0))
        << "a record joins the line of a cut one:\n"
        << text.substr(at - std::min<size_t>(at, 120), 240);
  }
  EXPECT_GT(records, 10u);
}

}  // namespace
