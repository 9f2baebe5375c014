// A system root opened to a group and used by four accounts: its owner, the superuser, a plain
// member of the group and an account outside it, each with the usual umask 022. Each verb does for
// each account what the administration page's table of rights says; nothing one account does
// changes what the others see or shuts them out of a file.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GroupRootTestSupport.h"

namespace grouproot {
namespace {

constexpr char kRefused[] = "only a user who may change the printer's settings ";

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
      const std::string command = row.args[0] + (row.args.size() > 1 ? " " + row.args[1] : "");
      EXPECT_EQ(outcome.code, kExitOk) << account.name << ": " << command << "\n" << outcome.err;
      EXPECT_EQ(NotTheGroups(), "") << account.name << ": " << command;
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

// A member's own settings (its preferences with a PIN and an account id, its QuickSet and form) are
// in no file another member may read, write or remove, before, during and after the member's PIN
// job; another member running every verb leaves them whole, and prints beside them under a name of
// its own; and a copied root keeps them.
TEST_F(GroupRootTest, AMembersOwnSettingsAreOutOfTheOtherMembersReach) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"printer", "add", "P"}, {"printer", "add", "F"}, {"print", job_, "--printer", "P"}}) {
    const Outcome made = As(kAdministrator, args);
    ASSERT_EQ(made.code, kExitOk) << made.err;
  }
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"options", "P", "--set", "Job storage=Store with PIN", "--pin", "7391", "--set", "Account ID=ACCU1Z9"},
           {"quickset", "save", "P", "U1Quick"},
           {"forms", "add", "P", "U1Form", "500x700mm"}}) {
    const Outcome stored = As(kMember, args);
    ASSERT_EQ(stored.code, kExitOk) << stored.err;
  }
  const auto settings = [&](const std::string& root) {
    std::string seen;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"options", "P"}, {"quickset", "list", "P"}, {"forms", "list", "P"}}) {
      seen += In(root, kMember, args).out;
    }
    return seen;
  };
  const std::string own = settings(shared_);
  ASSERT_TRUE(Has(own, "ACCU1Z9") && Has(own, "U1Quick") && Has(own, "U1Form")) << own;
  const std::vector<std::string> secrets = Kept({"7391", "ACCU1Z9", "U1Quick", "U1Form"});
  EXPECT_EQ(WithinReach(shared_, kSecondMember, secrets), "");

  // During the PIN job: its stream held up in a pipe of one page while the job is spooled whole.
  const std::string pipe = shared_ + "/drives/c/out/held.prn";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(chown(pipe.c_str(), kMember.uid, kGroup), 0);
  Outcome printed;
  std::thread job([&] { printed = As(kMember, {"print", job_, "--printer", "P", "--output", "C:\\out\\held.prn"}); });
  const int reader = open(pipe.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  fcntl(reader, F_SETPIPE_SZ, 4096);
  int queued = 0;
  for (int wait = 0; wait < 600 && (ioctl(reader, FIONREAD, &queued) != 0 || queued < 4096); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(queued, 4096);
  EXPECT_EQ(WithinReach(shared_, kSecondMember, secrets), "");
  std::string stream;
  char buffer[4096];
  for (ssize_t read = 0; (read = ::read(reader, buffer, sizeof(buffer))) > 0;) stream.append(buffer, read);
  close(reader);
  job.join();
  EXPECT_EQ(printed.code, kExitOk) << printed.err;
  EXPECT_TRUE(Has(stream, "PRIVACYPIN")) << stream.substr(0, 400);

  // After it, printed again to the port's file.
  const Outcome printedToPort = As(kMember, {"print", job_, "--printer", "P"});
  ASSERT_EQ(printedToPort.code, kExitOk) << printedToPort.err;
  EXPECT_EQ(WithinReach(shared_, kSecondMember, secrets), "");
  EXPECT_EQ(NotTheGroups(), "");

  // The other member runs every verb, its own print to the same file among them.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"printer", "list"},
                                             {"printer", "show", "P"},
                                             {"options", "P", "--set", "Copies=2"},
                                             {"quickset", "save", "P", "U1Quick"},
                                             {"quickset", "delete", "P", "U1Quick"},
                                             {"forms", "delete", "P", "U1Form"},
                                             {"ticket", "P"},
                                             {"devcaps", "P"},
                                             {"capabilities", "P"},
                                             {"media", "show", "P"},
                                             {"config", "show"},
                                             {"log", "show"},
                                             {"print", job_, "--printer", "P"},
                                             {"printer", "remove", "P"},
                                             {"log", "clear"},
                                             {"demo"}}) {
    As(kSecondMember, args);
  }
  EXPECT_EQ(settings(shared_), own);
  const Outcome otherPrinted = As(kSecondMember, {"print", job_, "--printer", "P"});
  EXPECT_EQ(otherPrinted.code, kExitOk) << otherPrinted.err;
  EXPECT_TRUE(Has(otherPrinted.out, "text-page-ocel-member2.prn")) << otherPrinted.out;
  EXPECT_EQ(NotTheGroups(), "");

  // A copied root, its owners and rights kept, is the same root.
  const std::string copy = Root() + "/copy";
  ASSERT_EQ(system(("cp -a " + shared_ + " " + copy).c_str()), 0);
  EXPECT_EQ(settings(copy), own);
  EXPECT_EQ(As(kAdministrator, {"printer", "list"}).code, kExitOk);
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
}  // namespace grouproot
