/*
 * Drives the system root check with real folders and files: a usable root, roots blocked by a file
 * or by /proc, and an account's folder with the wrong owner or mode. Some cases hand a root to the
 * check, others let it take the current one, and the last test goes through the command table and
 * reads exit code and output. The expected texts are spelled out in English and German, so a
 * change of wording in the tool has to be made here too. A test that switches the UI language
 * resets it at its end.
 */
#include "tools/ocelctl/SystemRootCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "standin/CurrentUser.h"
#include "standin/Locale.h"
#include "standin/SystemRoot.h"
#include "tools/ocelctl/VerbTable.h"

namespace {

namespace fs = std::filesystem;

class SystemRootCheckTest : public standin::testing::FreshSystemRootTest {
 protected:
  // A file where a folder should be.
  std::string FileInTheWay(const std::string& name) {
    const std::string path = Root() + "/" + name;
    // The name may have a folder in it: "blocked/drives" makes the folder "blocked" and then a
    // plain file "drives" inside it.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "not a folder";
    return path;
  }
};

TEST_F(SystemRootCheckTest, AUsableRootHasNoProblemAndIsMadeWhenMissing) {
  EXPECT_EQ(SystemRootCheck::Problem(), std::nullopt);
  // Neither "new" nor "new/root" exists yet, so the check has to make both levels before its fixed
  // folders.
  const std::string fresh = Root() + "/new/root";
  EXPECT_EQ(SystemRootCheck::Problem(fresh), std::nullopt);
  EXPECT_TRUE(fs::is_directory(fresh + "/drives/c/Windows/System32"));
  EXPECT_TRUE(fs::is_directory(fresh + "/drives/c/Windows/Temp"));
}

TEST_F(SystemRootCheckTest, EachKindOfUnusableRootIsNamed) {
  const std::string file = FileInTheWay("file");
  // "blocked" itself is a folder that takes the check's write probe; only the later step, making
  // drives/c/Windows/System32, fails on the file "drives".
  FileInTheWay("blocked/drives");
  struct Case {
    std::string root;
    std::string problem;
  } cases[] = {
      {file, "the system root " + file + " is not a folder"},
      {file + "/sub",
       "the system root " + file + "/sub cannot be made: error 3: The system cannot find the path specified."},
      // Nobody, not even the administrator, makes files in /proc.
      {"/proc", "the system root /proc is not writable: "},
      {"/proc/ocel", "the system root /proc/ocel cannot be made: "},
      {Root() + "/blocked", "the system root " + Root() + "/blocked cannot hold its folder " + Root() +
                                "/blocked/drives/c/Windows/System32: "},
  };
  for (const auto& c : cases) {
    const auto problem = SystemRootCheck::Problem(c.root);
    ASSERT_TRUE(problem.has_value()) << c.root;
    // rfind from position 0 matches at the start only, so a case may stop before the cause: for
    // /proc the text ends at ": " and the system's own words stay open.
    EXPECT_EQ(problem->rfind(c.problem, 0), 0u) << *problem;
    EXPECT_NE(problem->find("(OCEL_SYSTEM_ROOT names the system root)"), std::string::npos) << *problem;
  }
  EXPECT_TRUE(fs::is_regular_file(file));
}

// Under the German UI the problem, the platform's words for its cause and the hint are German.
TEST_F(SystemRootCheckTest, UnderGermanEachProblemIsGerman) {
  standin::SetUserDefaultUILanguage(1031);
  const std::string file = FileInTheWay("file");
  FileInTheWay("blocked/drives");
  const std::string hint = " (OCEL_SYSTEM_ROOT nennt den Systemstamm)";
  const struct {
    std::string root;
    std::string problem;
  } cases[] = {
      {file, "der Systemstamm " + file + " ist kein Ordner" + hint},
      {file + "/sub", "der Systemstamm " + file +
                          "/sub kann nicht angelegt werden: Fehler 3: Das System kann den angegebenen Pfad nicht "
                          "finden." +
                          hint},
      {Root() + "/blocked", "der Systemstamm " + Root() + "/blocked kann seinen Ordner " + Root() +
                                "/blocked/drives/c/Windows/System32 nicht aufnehmen: Fehler 3: Das System kann den "
                                "angegebenen Pfad nicht finden." +
                                hint},
  };
  // Compares the whole text, hint included, where the English cases compare only its start.
  for (const auto& c : cases) EXPECT_EQ(SystemRootCheck::Problem(c.root), c.problem);
  EXPECT_EQ(
      SystemRootCheck::Problem("/proc")->rfind("in den Systemstamm /proc kann nicht geschrieben werden: Fehler ", 0),
      0u);
  standin::ResetLocale();
}

// An account's own registry file in a folder that is not its alone (others may write it, another
// account owns it) is named as this account's own, not the shared registry, in the UI's language.
TEST_F(SystemRootCheckTest, AnAccountsOwnRegistryShutToItIsNamed) {
  // A SID holds only ASCII characters, so copying it character by character into a narrow string
  // loses nothing.
  const std::u16string sid = standin::CurrentUserSid();
  const std::string folder = Root() + "/users/" + std::string(sid.begin(), sid.end());
  fs::create_directories(folder);
  const std::string own = folder + "/user.db";
  // Replaces the mode with 0770: the account still owns the folder, but its group may write there,
  // which is enough for a refusal.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all);
  // The message names user.db although only its folder was changed, and it comes without the
  // OCEL_SYSTEM_ROOT hint, as the root itself is usable.
  EXPECT_EQ(SystemRootCheck::Problem(),
            "cannot use " + own +
                ": access is denied (this account's own settings are kept in a folder that it alone owns and may "
                "write: give the folder back to the account, with chown -R and chmod 700)");
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(SystemRootCheck::Problem(), std::nullopt);
  // Another account's folder (the superuser alone gives it away).
  if (geteuid() == 0) {
    ASSERT_EQ(chown(folder.c_str(), 47105, 47105), 0);
  } else {
    // Without "add" the call would replace the mode and take away the owner's own rights; with it
    // 0700 becomes 0702.
    fs::permissions(folder, fs::perms::others_write, fs::perm_options::add);
  }
  standin::SetUserDefaultUILanguage(1031);
  EXPECT_EQ(SystemRootCheck::Problem(),
            own +
                " kann nicht verwendet werden: Zugriff verweigert (die eigenen Einstellungen dieses Kontos liegen in "
                "einem Ordner, der nur ihm gehört und den nur es schreiben darf: geben Sie dem Konto den Ordner "
                "zurück, mit chown -R und chmod 700)");
  standin::ResetLocale();
}

// Every command that needs the root says what is wrong with it, exit code 1, and changes nothing.
TEST_F(SystemRootCheckTest, EveryCommandReportsAnUnusableRoot) {
  const std::string file = FileInTheWay("file");
  const std::vector<std::vector<std::string>> commands = {
      {"printer", "add", "P"},
      {"printer", "show", "P"},
      {"printer", "list"},
      {"printer", "remove", "P"},
      {"media", "set", "P"},
      {"media", "show", "P"},
      {"media", "clear", "P"},
      {"log", "enable"},
      {"log", "disable"},
      {"log", "show"},
      {"log", "clear"},
      {"config", "show"},
      {"config", "get", "LanguageID"},
      {"config", "set", "LanguageID", "1031"},
      {"config", "unset", "LanguageID"},
      {"demo"},
  };
  for (const std::string& root : {file, std::string("/proc")}) {
    standin::SetSystemRoot(root);
    for (const auto& args : commands) {
      std::ostringstream out, err;
      const int code = VerbTable::Ocelctl().Dispatch(args, out, err);
      std::string command = "ocelctl";
      // Takes at most two words: "config set LanguageID 1031" is reported as "ocelctl config set",
      // and "demo" as "ocelctl demo".
      for (size_t index = 0; index < args.size() && index < 2; ++index) command += " " + args[index];
      EXPECT_EQ(code, kExitFailure) << command;
      EXPECT_EQ(out.str(), "") << command;
      // The space after the root makes sure the path ends there, whichever problem follows.
      EXPECT_EQ(err.str().rfind(command + ": the system root " + root + " ", 0), 0u) << err.str();
    }
  }
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "not a folder");
}

}  // namespace
