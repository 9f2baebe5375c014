// Every administrator's and user's verb that changes what the system keeps, run as the superuser,
// as the account that owns the system root and as another account, with a damaged driver package,
// a full disk and a refused write: a verb either does all it says (exit 0) or fails saying why
// (stderr, non-zero exit) and leaves the person's preferences, sets, forms, printers and files as
// they were. The accounts act in this process (its effective user), so that the faults, which are
// the stand-in's own, reach them.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FreshSystemRootTest.h"
#include "products/driver/DriverPackage.h"
#include "standin/CurrentUser.h"
#include "standin/Faults.h"
#include "tools/ocelctl/VerbTable.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

namespace fs = std::filesystem;
using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunTool;

enum class Account { kSuperuser, kRootsOwner, kAnother };
enum class Fault { kDamagedPackage, kFullDisk, kRefusedWrite };

const char* Named(Account account) {
  return account == Account::kSuperuser    ? "the superuser"
         : account == Account::kRootsOwner ? "the root's owner"
                                           : "another account";
}
const char* Named(Fault fault) {
  return fault == Fault::kDamagedPackage ? "a damaged package"
         : fault == Fault::kFullDisk     ? "a full disk"
                                         : "a refused write";
}

class UsersDataUnderFaultsTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    // The other account acts through its effective user, which only the superuser may change.
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (nobody == nullptr) GTEST_SKIP() << "needs the superuser and the account nobody";
    std::tie(uid_, gid_) = std::make_pair(nobody->pw_uid, nobody->pw_gid);
    if (!CanReach(DriverPackage::Folder())) GTEST_SKIP() << "the account nobody cannot read the driver package";
    ASSERT_EQ(RunTool({"printer", "add", "P"}).code, kExitOk);
    damaged_ = Root() + "/damaged";
    fs::copy(DriverPackage::Folder(), damaged_, fs::copy_options::recursive);
    fs::resize_file(fs::path(damaged_) / "QXI41LX.CAB", 15000);
    std::ofstream(Root() + "/plan.txt") << "page 288 144\nfill #0000FF rect 144 72 36 36\n";
    std::ofstream(Root() + "/account.xml")
        << "<?xml version=\"1.0\"?><psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" version=\"1\">"
           "<psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value xsi:type=\"xsd:string\">Bridge 7</psf:Value>"
           "</psf:ParameterInit></psf:PrintTicket>";
  }
  void TearDown() override {
    if (uid_ != 0) static_cast<void>(chown(Root().c_str(), 0, 0));
    FreshSystemRootTest::TearDown();
  }

  // Whether the account can read the folder.
  bool CanReach(const std::string& folder) {
    bool reached = false;
    {
      const ActingAs acting(*this, Account::kAnother);
      reached = access(folder.c_str(), R_OK | X_OK) == 0;
    }
    return reached;
  }

  // The process acts as the account while one lives: its effective user, and the platform's user.
  class ActingAs {
   public:
    ActingAs(const UsersDataUnderFaultsTest& test, Account account) : m_name(standin::CurrentUserName()) {
      if (account == Account::kSuperuser) return;
      // The root is opened to the account, and owned by it when it is the root's owner. Each
      // account's own registry folder keeps its rights: one others may write is refused to it.
      for (auto entry = fs::recursive_directory_iterator(test.Root()); entry != fs::recursive_directory_iterator();
           ++entry) {
        if (entry->path().parent_path() == fs::path(test.Root()) / "users") {
          entry.disable_recursion_pending();
          continue;
        }
        fs::permissions(entry->path(), fs::perms::all, fs::perm_options::add);
      }
      fs::permissions(test.Root(), fs::perms::all, fs::perm_options::add);
      EXPECT_EQ(chown(test.Root().c_str(), account == Account::kRootsOwner ? test.uid_ : 0, 0), 0);
      EXPECT_EQ(setegid(test.gid_), 0);
      EXPECT_EQ(seteuid(test.uid_), 0);
      standin::SetCurrentUser(u"nobody");
      m_switched = true;
    }
    ~ActingAs() {
      if (!m_switched) return;
      EXPECT_EQ(seteuid(0), 0);
      EXPECT_EQ(setegid(0), 0);
      standin::SetCurrentUser(m_name);
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

   private:
    std::u16string m_name;
    bool m_switched = false;
  };

  // What the account keeps and sees: its preferences, sets and forms, the printer and the job's file.
  std::string Kept() const {
    std::string kept;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"options", "P"},
                                                                                      {"quickset", "list", "P"},
                                                                                      {"forms", "list", "P"},
                                                                                      {"ticket", "P"},
                                                                                      {"printer", "show", "P"}}) {
      const Outcome shown = RunTool(args);
      kept += shown.out + shown.err;
    }
    return kept + (fs::exists(Output()) ? "a job's file\n" : "no job's file\n");
  }
  std::string Output() const { return Root() + "/plan.prn"; }

  // The account's own set and form, and none of the new ones, before a verb runs (each account
  // names its own: an administrator's set is everyone's).
  void Prepare(const std::string& account) {
    RunTool({"quickset", "save", "P", "Own set " + account});
    RunTool({"forms", "add", "P", "OwnForm " + account, "600x900mm"});
    RunTool({"quickset", "delete", "P", "New set " + account});
    RunTool({"forms", "delete", "P", "NewForm " + account});
    fs::remove(Output());
  }

  uid_t uid_ = 0;
  gid_t gid_ = 0;
  std::string damaged_;
};

TEST_F(UsersDataUnderFaultsTest, EachVerbDoesAllItSaysOrFailsSayingWhyAndKeepsTheUsersData) {
  struct Verb {
    std::vector<std::string> args;
    // Whether the run did what it says, by what it wrote, what is kept and its own arguments.
    std::function<bool(const Outcome&, const std::string& kept, const std::vector<std::string>& args)> done;
  };
  const std::vector<Verb> verbs = {
      {{"printer", "install-driver", "--from", "PACKAGE"},
       [](const Outcome& run, const std::string&, const auto&) { return Has(run.out, "printer P upgraded\n"); }},
      {{"options", "P", "--set", "Paper size=A2"},
       [](const Outcome&, const std::string& kept, const auto&) { return Has(kept, "  * A2\n"); }},
      {{"quickset", "save", "P", "New set ACCOUNT"},
       [](const Outcome&, const std::string& kept, const auto& args) { return Has(kept, args[3]); }},
      {{"quickset", "delete", "P", "Own set ACCOUNT"},
       [](const Outcome&, const std::string& kept, const auto& args) { return !Has(kept, args[3]); }},
      {{"forms", "add", "P", "NewForm ACCOUNT", "500x700mm"},
       [](const Outcome&, const std::string& kept, const auto& args) { return Has(kept, args[3]); }},
      {{"forms", "delete", "P", "OwnForm ACCOUNT"},
       [](const Outcome&, const std::string& kept, const auto& args) { return !Has(kept, args[3]); }},
      {{"ticket", "P", "--from", "ROOT/account.xml"},
       [](const Outcome&, const std::string& kept, const auto&) { return Has(kept, ">Bridge 7<"); }},
      {{"print", "ROOT/plan.txt", "--printer", "P", "--output", "ROOT/plan.prn"},
       [](const Outcome&, const std::string& kept, const auto&) { return Has(kept, "a job's file\n"); }},
  };
  for (const Account account : {Account::kSuperuser, Account::kRootsOwner, Account::kAnother}) {
    for (const Fault fault : {Fault::kDamagedPackage, Fault::kFullDisk, Fault::kRefusedWrite}) {
      for (const Verb& verb : verbs) {
        const std::string name = std::to_string(static_cast<int>(account));
        std::vector<std::string> args;
        for (std::string arg : verb.args) {
          if (const size_t at = arg.find("ACCOUNT"); at != std::string::npos) arg.replace(at, 7, name);
          if (arg == "PACKAGE") arg = fault == Fault::kDamagedPackage ? damaged_ : DriverPackage::Folder();
          if (arg.rfind("ROOT/", 0) == 0) arg = Root() + arg.substr(4);
          args.push_back(arg);
        }
        SCOPED_TRACE(std::string(Named(account)) + ", " + Named(fault) + ": ocelctl " + args[0] + " " + args[1]);
        const ActingAs acting(*this, account);
        Prepare(name);
        const std::string before = Kept();
        if (fault == Fault::kFullDisk) standin::ArmFault(standin::FaultKind::kFileWrite, 1);
        if (fault == Fault::kRefusedWrite) standin::ArmFault(standin::FaultKind::kRegistryWrite, 1);
        const Outcome run = RunTool(args);
        const bool fired = standin::FaultFired();
        standin::DisarmFault();
        const std::string after = Kept();
        if (run.code == kExitOk) {
          EXPECT_TRUE(verb.done(run, after, args)) << "exit 0, yet not done:\n" << run.out << run.err << after;
          EXPECT_FALSE(fault == Fault::kDamagedPackage && args[0] == "printer") << run.out;
          continue;
        }
        EXPECT_NE(run.err, "") << "failed without a word";
        EXPECT_TRUE(Has(run.err, "ocelctl " + args[0])) << run.err;
        EXPECT_EQ(after, before) << "failed (" << run.err << "), yet changed what is kept";
        // Without the fault, only the administrator's verb may fail, for another account.
        if (!fired && fault != Fault::kDamagedPackage) {
          EXPECT_TRUE(account == Account::kAnother && args[0] == "printer") << run.err;
        }
        // Another account is refused before the package is looked at.
        if (fault == Fault::kDamagedPackage && args[0] == "printer" && account == Account::kAnother) {
          EXPECT_TRUE(Has(run.err, "only a user who may change the printer's settings")) << run.err;
        } else if (fault == Fault::kDamagedPackage && args[0] == "printer") {
          EXPECT_TRUE(Has(run.err, "its file QXI41LX.CAB is damaged")) << run.err;
          EXPECT_TRUE(Has(run.err, "every printer keeps its driver")) << run.err;
        }
      }
    }
  }
}

}  // namespace
