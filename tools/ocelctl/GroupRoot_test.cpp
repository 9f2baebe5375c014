// A system root opened to a group and used by four accounts: its owner, the superuser, a plain
// member of the group and an account outside it, each with the usual umask 022. Each verb does for
// each account what the administration page's table of rights says; nothing one account does
// changes what the others see or shuts them out of a file.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "OtherAccountTestSupport.h"
#include "tools/ocelctl/Verb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

namespace fs = std::filesystem;
using verbtest::Has;
using verbtest::Outcome;

// Account and group ids this host does not use (checked before the test runs).
constexpr gid_t kGroup = 47100;

struct Account {
  const char* name;
  uid_t uid;
  bool inGroup;
};

const Account kAdministrator{"ocel-owner", 47101, true};
const Account kSecondAdministrator{"root", 0, false};
const Account kMember{"ocel-member", 47102, true};
const Account kOutsider{"ocel-outsider", 47103, false};

// In a command's arguments, the name of the account that runs it.
constexpr char kOwnName[] = "ACCOUNT";

constexpr char kRefused[] = "only a user who may change the printer's settings ";

class GroupRootTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser";
    for (const Account& account : {kAdministrator, kMember, kOutsider}) {
      if (getpwuid(account.uid) != nullptr) GTEST_SKIP() << "the account id " << account.uid << " is in use";
    }
    if (getgrgid(kGroup) != nullptr) GTEST_SKIP() << "the group id " << kGroup << " is in use";
    // The test's own folder lets every account through to the shared root and the job file.
    fs::permissions(Root(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    shared_ = Root() + "/shared";
    fs::create_directory(shared_);
    // Opened to the group as the administration page says.
    ASSERT_EQ(chown(shared_.c_str(), kAdministrator.uid, kGroup), 0);
    ASSERT_EQ(chmod(shared_.c_str(), 02770), 0);
    job_ = Root() + "/text-page.txt";
    fs::copy_file(std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt", job_);
    fs::permissions(job_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A build in a folder closed to other accounts (a home folder) gives them no tool to run.
    if (As(kOutsider, {"help"}).code != kExitOk) GTEST_SKIP() << "other accounts cannot run " << Tool();
  }

  static std::string Tool() { return verbtest::ToolBesideTheTests(); }

  // The tool run by the account in a process of its own, its umask 022, its own group first and the
  // shared one besides when it is a member.
  Outcome As(const Account& account, std::vector<std::string> args) const {
    std::replace(args.begin(), args.end(), std::string(kOwnName), std::string(account.name));
    const auto become = [&] {
      umask(022);
      setenv("OCEL_SYSTEM_ROOT", shared_.c_str(), 1);
      setenv("USER", account.name, 1);
      const gid_t groups[] = {kGroup};
      const bool switched = account.uid == 0 || (setgroups(account.inGroup ? 1 : 0, groups) == 0 &&
                                                 setgid(account.uid) == 0 && setuid(account.uid) == 0);
      return switched && chdir(Root().c_str()) == 0;
    };
    return verbtest::RunToolAs(become, args, Root());
  }

  // Every file and folder of the root that is not the group's to read and write, with its mode.
  std::string NotTheGroups() const {
    std::string found;
    for (const auto& entry : fs::recursive_directory_iterator(shared_)) {
      struct stat st {};
      if (lstat(entry.path().c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
      const mode_t needed = S_ISDIR(st.st_mode) ? (S_ISGID | S_IRWXG) : (S_IRGRP | S_IWGRP);
      if (st.st_gid != kGroup || (st.st_mode & needed) != needed) {
        char mode[8];
        snprintf(mode, sizeof(mode), "%04o", static_cast<unsigned>(st.st_mode & 07777));
        found += entry.path().string() + " " + mode + " group " + std::to_string(st.st_gid) + "\n";
      }
    }
    return found;
  }

  // What every account of the root sees of what belongs to everyone, as its owner reads it.
  std::string Everyones() const {
    std::string seen;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"config", "show"},
                                                                                      {"printer", "list"},
                                                                                      {"quickset", "list", "P"},
                                                                                      {"media", "show", "P"},
                                                                                      {"forms", "list", "P"}}) {
      seen += As(kAdministrator, args).out;
    }
    // The log's first record: the log cleared or switched off loses it.
    const std::string log = As(kAdministrator, {"log", "show"}).out;
    return seen + log.substr(0, log.find('\n'));
  }

  std::string shared_;
  std::string job_;
};

struct Row {
  std::vector<std::string> args;
  bool administers;  // changes what every account sees
};

TEST_F(GroupRootTest, EachAccountDoesWhatItsRightsSayAndLeavesTheOthersTheirs) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"printer", "add", "P", "--port", "USB001"}, {"printer", "add", "F"}, {"log", "enable"}}) {
    const Outcome made = As(kAdministrator, args);
    ASSERT_EQ(made.code, kExitOk) << made.err;
  }
  EXPECT_EQ(NotTheGroups(), "");

  const std::vector<Row> rows = {
      {{"printer", "list"}, false},
      {{"printer", "show", "P"}, false},
      {{"options", "P", "--set", "Copies=2"}, false},
      // An administrator's set is for everyone: each account names its own.
      {{"quickset", "save", "P", kOwnName}, false},
      {{"forms", "add", "P", "Own", "500x700mm"}, false},
      {{"ticket", "P"}, false},
      {{"devcaps", "P"}, false},
      {{"media", "show", "P"}, false},
      {{"config", "show"}, false},
      {{"log", "show"}, false},
      {{"print", job_, "--printer", "F"}, false},
      {{"config", "set", "LanguageID", "1033"}, true},
      {{"config", "unset", "LanguageID"}, true},
      {{"log", "clear"}, true},
      {{"log", "disable"}, true},
      {{"log", "enable"}, true},
      {{"media", "set", "P", "--input", "kind=roll,index=1,width=24in,id=1,name=Plain Paper"}, true},
      {{"media", "clear", "P"}, true},
      {{"media", "custom", "P", "--id", "Extra"}, true},
      {{"media", "custom", "P", "--id", "Extra", "--remove"}, true},
      {{"quickset", "save", "P", "Everyone", "--for-everyone"}, true},
      {{"quickset", "delete", "P", "Everyone"}, true},
      {{"forms", "add", "P", "Server", "600x900mm", "--server"}, true},
      {{"forms", "delete", "P", "Server", "--server"}, true},
      {{"printer", "add", "Q"}, true},
      {{"printer", "set-port", "Q", "--port", "LPT1:"}, true},
      {{"printer", "remove", "Q"}, true},
      {{"printer", "install-driver"}, true},
      {{"demo"}, true},
  };

  // The superuser first: what it makes (C:\out, the configuration) stays the group's.
  for (const Account& account : {kSecondAdministrator, kAdministrator}) {
    for (const Row& row : rows) {
      const Outcome outcome = As(account, row.args);
      EXPECT_EQ(outcome.code, kExitOk) << account.name << ": " << row.args[0] << " " << row.args[1] << "\n"
                                       << outcome.err;
      EXPECT_EQ(NotTheGroups(), "") << account.name << ": " << row.args[0] << " " << row.args[1];
    }
  }

  // What the member's refused commands would change is there to change.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"config", "set", "LanguageID", "1033"},
           {"media", "set", "P", "--input", "kind=roll,index=1,width=36in,id=1,name=Plain Paper"},
           {"quickset", "save", "P", "Everyone", "--for-everyone"},
           {"forms", "add", "P", "Server", "600x900mm", "--server"},
           {"printer", "add", "Q"}}) {
    const Outcome made = As(kAdministrator, args);
    ASSERT_EQ(made.code, kExitOk) << made.err;
  }
  const std::string before = Everyones();
  ASSERT_TRUE(Has(before, "LanguageID")) << before;

  for (const Row& row : rows) {
    const Outcome outcome = As(kMember, row.args);
    const std::string command = "ocelctl " + row.args[0] + (row.args.size() > 1 ? " " + row.args[1] : "");
    if (row.administers) {
      EXPECT_EQ(outcome.code, kExitFailure) << command << "\n" << outcome.out;
      EXPECT_EQ(outcome.err.rfind(command + ": ", 0), 0u) << outcome.err;
      EXPECT_TRUE(Has(outcome.err, kRefused)) << outcome.err;
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
      EXPECT_EQ(Everyones(), before) << command;
    } else {
      EXPECT_EQ(outcome.code, kExitOk) << command << "\n" << outcome.err;
    }
    EXPECT_EQ(NotTheGroups(), "") << command;
  }

  for (const Row& row : rows) {
    const Outcome outcome = As(kOutsider, row.args);
    EXPECT_EQ(outcome.code, kExitFailure) << row.args[0] << "\n" << outcome.out;
    EXPECT_TRUE(Has(outcome.err, "the system root " + shared_ + " is not writable")) << outcome.err;
  }
  EXPECT_EQ(Everyones(), before);

  // Each account still prints to the file the others printed last.
  for (const Account& account : {kMember, kAdministrator, kSecondAdministrator}) {
    const Outcome printed = As(account, {"print", job_, "--printer", "F"});
    EXPECT_EQ(printed.code, kExitOk) << account.name << "\n" << printed.err;
  }
  EXPECT_EQ(NotTheGroups(), "");
}

// A root whose registry another account made for itself alone says so, and not that the registry
// is damaged or the printer missing.
TEST_F(GroupRootTest, ARegistryShutToTheGroupIsNamedAsSuch) {
  ASSERT_EQ(As(kAdministrator, {"printer", "add", "P"}).code, kExitOk);
  const std::string registry = shared_ + "/registry.db";
  ASSERT_EQ(chmod(registry.c_str(), 0644), 0);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"printer", "list"}, {"options", "P", "--set", "Copies=2"}}) {
    const Outcome outcome = As(kMember, args);
    EXPECT_EQ(outcome.code, kExitFailure) << args[0];
    EXPECT_EQ(outcome.err, "ocelctl " + args[0] + (args[0] == "printer" ? " list" : "") + ": cannot write " + registry +
                               ": access is denied (every account that uses the system root must be able to write "
                               "its files: open the root to their group)\n");
  }
}

// Under the German UI the refusals to a member and the registry shut to the group are German, each
// what the member tried.
TEST_F(GroupRootTest, UnderGermanTheRefusalsAndTheShutRegistryAreGerman) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"config", "set", "LanguageID", "1031"},
                                             {"printer", "add", "P"},
                                             {"quickset", "save", "P", "Alle", "--for-everyone"}}) {
    const Outcome made = As(kAdministrator, args);
    ASSERT_EQ(made.code, kExitOk) << made.err;
  }
  const std::string only = "nur ein Benutzer, der die Einstellungen des Druckers ändern darf, ";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } rows[] = {
      {{"printer", "add", "Q"}, "ocelctl printer add: " + only + "fügt einen Drucker hinzu\n"},
      {{"printer", "set-port", "P", "--port", "FILE:"},
       "ocelctl printer set-port: " + only + "verlegt einen Drucker an einen anderen Anschluss\n"},
      {{"printer", "remove", "P"}, "ocelctl printer remove: " + only + "entfernt einen Drucker\n"},
      {{"printer", "install-driver"}, "ocelctl printer install-driver: " + only + "installiert den Treiber\n"},
      {{"log", "enable"}, "ocelctl log enable: " + only + "schaltet das Protokoll ein\n"},
      {{"log", "disable"}, "ocelctl log disable: " + only + "schaltet das Protokoll aus\n"},
      {{"log", "clear"}, "ocelctl log clear: " + only + "leert das Protokoll\n"},
      {{"media", "clear", "P"}, "ocelctl media clear: " + only + "ändert die Medien, die der Drucker meldet\n"},
      {{"media", "custom", "P", "--id", "300"},
       "ocelctl media custom: " + only + "ändert die Medienliste des Druckers\n"},
      {{"demo"}, "ocelctl demo: " + only + "führt die Vorführung aus, die den Drucker LX44 ersetzt\n"},
      {{"config", "unset", "LanguageID"},
       "ocelctl config unset: " + only + "ändert die Konfiguration, die jedes Konto liest\n"},
      {{"quickset", "save", "P", "Meine", "--for-everyone"},
       "ocelctl quickset save: " + only + "speichert eine Schnelleinstellung für alle\n"},
      {{"quickset", "delete", "P", "Alle"},
       "ocelctl quickset delete: \"Alle\" ist eine Schnelleinstellung für alle: " + only + "löscht sie\n"},
      {{"forms", "add", "P", "Server", "600x900mm", "--server"},
       "ocelctl forms add: " + only + "fügt ein Formular des Druckservers hinzu\n"},
      {{"forms", "delete", "P", "Server", "--server"},
       "ocelctl forms delete: " + only + "löscht ein Formular des Druckservers\n"},
  };
  for (const auto& row : rows) {
    const Outcome outcome = As(kMember, row.args);
    EXPECT_EQ(outcome.code, kExitFailure) << row.args[0] << "\n" << outcome.out;
    EXPECT_EQ(outcome.err, row.err);
  }
  const std::string registry = shared_ + "/registry.db";
  ASSERT_EQ(chmod(registry.c_str(), 0644), 0);
  EXPECT_EQ(As(kMember, {"printer", "list"}).err,
            "ocelctl printer list: " + registry +
                " kann nicht geschrieben werden: Zugriff verweigert (jedes Konto, das den Systemstamm nutzt, muss "
                "dessen Dateien schreiben können: öffnen Sie den Stamm für die Gruppe dieser Konten)\n");
}

}  // namespace
