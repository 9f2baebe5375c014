// Test support: a system root opened to a group and used by separate host accounts, each command
// in a process of its own (the test runs as the superuser to change accounts): its owner, the
// superuser, two plain members of the group and an account outside it, each with the usual umask
// 022.
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "OtherAccountTestSupport.h"
#include "tools/ocelctl/Verb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace grouproot {

namespace fs = std::filesystem;
using verbtest::Has;
using verbtest::Outcome;

// Account and group ids this host does not use (checked before the test runs).
inline constexpr gid_t kGroup = 47100;

struct Account {
  const char* name;
  uid_t uid;
  bool inGroup;
};

inline const Account kAdministrator{"ocel-owner", 47101, true};
inline const Account kSecondAdministrator{"root", 0, false};
inline const Account kMember{"ocel-member", 47102, true};
inline const Account kOutsider{"ocel-outsider", 47103, false};
inline const Account kSecondMember{"ocel-member2", 47104, true};

// In a command's arguments, the name of the account that runs it.
inline constexpr char kOwnName[] = "ACCOUNT";

class GroupRootTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser";
    for (const Account& account : {kAdministrator, kMember, kOutsider, kSecondMember}) {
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
  Outcome As(const Account& account, std::vector<std::string> args) const { return In(shared_, account, args); }

  // The same in the system root `root`.
  Outcome In(const std::string& root, const Account& account, std::vector<std::string> args) const {
    std::replace(args.begin(), args.end(), std::string(kOwnName), std::string(account.name));
    const auto become = [&] {
      umask(022);
      setenv("OCEL_SYSTEM_ROOT", root.c_str(), 1);
      setenv("USER", account.name, 1);
      const gid_t groups[] = {kGroup};
      const bool switched = account.uid == 0 || (setgroups(account.inGroup ? 1 : 0, groups) == 0 &&
                                                 setgid(account.uid) == 0 && setuid(account.uid) == 0);
      return switched && chdir(Root().c_str()) == 0;
    };
    return verbtest::RunToolAs(become, args, Root());
  }

  // Whether the path is one of an account's own: its hive's folder and files, a job's output (of
  // the port FILE: or kept for a port's device) or spool file.
  bool IsAnAccountsOwn(const fs::path& path) const {
    const std::string relative = fs::relative(path, shared_).string();
    for (const char* folder :
         {"users/", "drives/c/out/", "drives/c/ports/", "drives/c/Windows/System32/spool/PRINTERS/"}) {
      if (relative.rfind(folder, 0) == 0) return true;
    }
    return false;
  }

  // Every file and folder of the root that is not the group's to read and write, with its mode; of
  // an account's own, every one that its group or others may use.
  std::string NotTheGroups() const {
    std::string found;
    for (const auto& entry : fs::recursive_directory_iterator(shared_)) {
      struct stat st {};
      if (lstat(entry.path().c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
      const mode_t needed = S_ISDIR(st.st_mode) ? (S_ISGID | S_IRWXG) : (S_IRGRP | S_IWGRP);
      const bool wrong = IsAnAccountsOwn(entry.path()) ? (st.st_mode & 077) != 0
                                                       : st.st_gid != kGroup || (st.st_mode & needed) != needed;
      if (wrong) {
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

// Whether the account may use the file or folder as its status gives: `bits` of the owner's
// rights (S_IRUSR, S_IWUSR, S_IXUSR), taken from the owner's, the group's or the others' part.
inline bool May(const Account& account, const struct stat& st, mode_t bits) {
  if (st.st_uid == account.uid) return (st.st_mode & bits) == bits;
  if (st.st_gid == account.uid || (account.inGroup && st.st_gid == kGroup))
    return (st.st_mode & (bits >> 3)) == bits >> 3;
  return (st.st_mode & (bits >> 6)) == bits >> 6;
}

// The texts as they may be kept: as they are and in UTF-16.
inline std::vector<std::string> Kept(const std::vector<std::string>& texts) {
  std::vector<std::string> kept;
  for (const std::string& text : texts) {
    kept.push_back(text);
    std::string wide;
    for (char c : text) wide += std::string{c, '\0'};
    kept.push_back(wide);
  }
  return kept;
}

// Every file of the root that holds one of the texts and that the account may read or write, or
// remove from its folder, with what it may do.
inline std::string WithinReach(const std::string& root, const Account& account, const std::vector<std::string>& texts) {
  std::string found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    struct stat folder {};
    if (lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (stat(entry.path().parent_path().c_str(), &folder) != 0) continue;
    const std::string content = jobinputtest::ReadFile(entry.path().string());
    const bool holds = std::any_of(texts.begin(), texts.end(),
                                   [&](const std::string& text) { return content.find(text) != std::string::npos; });
    if (!holds) continue;
    const bool removes = May(account, folder, S_IWUSR | S_IXUSR) &&
                         (!(folder.st_mode & S_ISVTX) || st.st_uid == account.uid || folder.st_uid == account.uid);
    if (May(account, st, S_IRUSR)) found += entry.path().string() + " read\n";
    if (May(account, st, S_IWUSR)) found += entry.path().string() + " write\n";
    if (removes) found += entry.path().string() + " remove\n";
  }
  return found;
}

}  // namespace grouproot
