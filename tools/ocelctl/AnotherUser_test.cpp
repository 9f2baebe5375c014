// A second account on the same system root: it keeps its own preferences and sets, and whatever it
// tries on the printer's data, or on the sets for everyone, is refused and changes nothing.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "OtherAccountTestSupport.h"
#include "tools/ocelctl/VerbTable.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

namespace fs = std::filesystem;
using verbtest::Has;
using verbtest::Outcome;

Outcome AsAdministrator(const std::vector<std::string>& args) { return verbtest::RunTool(args); }

class AnotherUserTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    const passwd* account = getpwnam("nobody");
    if (geteuid() != 0 || account == nullptr) GTEST_SKIP() << "needs the superuser and the account nobody";
    uid_ = account->pw_uid;
    gid_ = account->pw_gid;
    // A build in a folder closed to other accounts (a home folder) gives the account no tool to run.
    const pid_t child = fork();
    if (child == 0) _exit(BecomeNobody() && access(Tool().c_str(), X_OK) == 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) GTEST_SKIP() << "the account nobody cannot run " << Tool();
  }

  static std::string Tool() { return verbtest::ToolBesideTheTests(); }
  bool BecomeNobody() const { return setgroups(0, nullptr) == 0 && setgid(gid_) == 0 && setuid(uid_) == 0; }

  // The tool run by the account nobody, in a process of its own; the root is opened to it first.
  Outcome AsNobody(const std::vector<std::string>& args) {
    fs::permissions(Root(), fs::perms::all, fs::perm_options::add);
    // Each account's own hive stays its own.
    const fs::path users = fs::path(Root()) / "users";
    for (auto entry = fs::recursive_directory_iterator(Root()); entry != fs::recursive_directory_iterator(); ++entry) {
      if (entry->path().parent_path() == users) {
        entry.disable_recursion_pending();
        continue;
      }
      fs::permissions(entry->path(), fs::perms::all, fs::perm_options::add);
    }
    return verbtest::RunToolAs([this] { return BecomeNobody(); }, args, Root());
  }

  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

TEST_F(AnotherUserTest, KeepsItsOwnPreferencesAndSetsAndIsRefusedThePrintersData) {
  ASSERT_EQ(AsAdministrator({"printer", "add", "P", "--port", "USB001"}).code, kExitOk);
  ASSERT_EQ(AsAdministrator({"quickset", "save", "P", "Admin set"}).code, kExitOk);

  // Its own: preferences and a set only it sees.
  const Outcome options = AsNobody({"options", "P", "--set", "Paper size=A2"});
  EXPECT_EQ(options.code, kExitOk) << options.err;
  const Outcome saved = AsNobody({"quickset", "save", "P", "Nobody set"});
  EXPECT_EQ(saved.code, kExitOk) << saved.err;
  EXPECT_EQ(saved.out,
            "QuickSet \"Nobody set\" saved (yours); it keeps Paper size, Print quality, Media type, Paper source, "
            "Orientation, Color and Copies\n");
  EXPECT_TRUE(Has(AsNobody({"quickset", "list", "P"}).out, "Nobody set (yours)"));

  // The administrator's: refused, each saying so.
  struct Refused {
    std::vector<std::string> args;
    std::string says;
  } refused[] = {
      {{"quickset", "save", "P", "Everyone", "--for-everyone"}, "only a user who may change the printer's settings"},
      {{"quickset", "delete", "P", "Admin set"}, "only a user who may change the printer's settings deletes it"},
      {{"printer", "remove", "P"}, "only a user who may change the printer's settings removes a printer"},
      {{"printer", "add", "Q"}, "only a user who may change the printer's settings adds a printer"},
  };
  for (const Refused& each : refused) {
    const Outcome outcome = AsNobody(each.args);
    EXPECT_EQ(outcome.code, kExitFailure) << each.args[1] << "\n" << outcome.out << outcome.err;
    EXPECT_TRUE(Has(outcome.err, each.says)) << outcome.err;
  }

  // The administrator's state is as it was: the set for everyone, the printer, its own paper.
  const Outcome sets = AsAdministrator({"quickset", "list", "P"});
  EXPECT_TRUE(Has(sets.out, "Admin set (for everyone)")) << sets.out;
  EXPECT_FALSE(Has(sets.out, "Nobody set")) << sets.out;
  EXPECT_FALSE(Has(sets.out, "Everyone")) << sets.out;
  EXPECT_TRUE(Has(AsAdministrator({"options", "P"}).out, "  * Letter\n"));
  EXPECT_FALSE(Has(AsAdministrator({"printer", "list"}).out, "Q\t"));
}

}  // namespace
