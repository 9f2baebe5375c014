// What is each account's own in a system root opened to a group, with each command in a process of
// its own account: a port's kept job, the account's own registry file, a root of the layout before
// each account had one, and the files every member reads.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GroupRootTestSupport.h"
#include "standin/CurrentUser.h"
#include "standin/Registry.h"
#include "standin/SystemRoot.h"
#include "windows.h"
#include "winreg.h"

namespace grouproot {
namespace {

std::string ReadAll(const std::string& path) { return jobinputtest::ReadFile(path); }

// The files of the shared registry, the database and its journal.
std::vector<std::string> SharedRegistryFiles(const std::string& root) {
  return {root + "/registry.db", root + "/registry.db-wal"};
}

std::string UserFolder(const std::u16string& sid) {
  return standin::SystemRoot() + "/users/" + std::string(sid.begin(), sid.end());
}

// The texts of those that any of the files holds, as they may be kept.
std::string HeldIn(const std::vector<std::string>& files, const std::vector<std::string>& texts) {
  std::string held;
  for (const std::string& text : texts) {
    for (const std::string& kept : Kept({text})) {
      for (const std::string& file : files) {
        if (ReadAll(file).find(kept) != std::string::npos) held += text + " in " + file + "\n";
      }
    }
  }
  return held;
}

// A member's settings of the printer P: its preferences with a PIN and an account id, a QuickSet
// and a form, each a text no other setting holds.
struct MemberSettings {
  const Account& account;
  std::string pin;
  std::string accountId;
  std::string quickSet;
  std::string form;

  std::vector<std::string> Secrets() const { return {pin, accountId, quickSet, form}; }
};

class GroupRootAccountsTest : public GroupRootTest {
 protected:
  // The member stores its settings with the tool.
  void Store(const MemberSettings& settings) const {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"options", "P", "--set", "Job storage=Store with PIN", "--pin",
                                                settings.pin, "--set", "Account ID=" + settings.accountId},
                                               {"quickset", "save", "P", settings.quickSet},
                                               {"forms", "add", "P", settings.form, "500x700mm"}}) {
      const Outcome stored = As(settings.account, args);
      ASSERT_EQ(stored.code, kExitOk) << settings.account.name << ": " << stored.err;
    }
  }
};

std::u16string SidOf(const Account& account) {
  const std::u16string current = standin::CurrentUserName();
  standin::SetCurrentUser(std::u16string(account.name, account.name + std::char_traits<char>::length(account.name)));
  std::u16string sid = standin::CurrentUserSid();
  standin::SetCurrentUser(current);
  return sid;
}

// A registry key with its name, values and sub-keys, as the registry calls read it.
struct KeyTree {
  struct Value {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
  };
  std::u16string name;
  std::vector<Value> values;
  std::vector<KeyTree> children;
};

KeyTree ReadTree(HKEY key, std::u16string keyName = {}) {
  KeyTree tree;
  tree.name = std::move(keyName);
  WCHAR name[MAX_PATH] = {};
  for (DWORD index = 0;; ++index) {
    DWORD nameChars = MAX_PATH;
    DWORD type = 0;
    DWORD size = 0;
    if (RegEnumValueW(key, index, name, &nameChars, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(size);
    nameChars = MAX_PATH;
    EXPECT_EQ(RegEnumValueW(key, index, name, &nameChars, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
    tree.values.push_back({std::u16string(name, nameChars), type, data});
  }
  for (DWORD index = 0;; ++index) {
    DWORD nameChars = MAX_PATH;
    if (RegEnumKeyExW(key, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyExW(key, name, 0, KEY_READ, &child), ERROR_SUCCESS);
    tree.children.push_back(ReadTree(child, std::u16string(name, nameChars)));
    RegCloseKey(child);
  }
  return tree;
}

void WriteTree(HKEY key, const KeyTree& tree) {
  for (const KeyTree::Value& value : tree.values) {
    EXPECT_EQ(RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                             static_cast<DWORD>(value.data.size())),
              ERROR_SUCCESS);
  }
  for (const KeyTree& child : tree.children) {
    HKEY made = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, child.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
              ERROR_SUCCESS);
    WriteTree(made, child);
    RegCloseKey(made);
  }
}

// Makes the system root one of the layout before each account had a registry file of its own: each
// account's branch of HKEY_USERS in the shared registry, no folder users, no profiles listed.
void ToTheEarlierLayout(const std::vector<std::u16string>& sids) {
  std::vector<KeyTree> branches;
  for (const std::u16string& sid : sids) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_USERS, sid.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    branches.push_back(ReadTree(key));
    RegCloseKey(key);
  }
  standin::CloseRegistryStore();
  std::filesystem::remove_all(standin::SystemRoot() + "/users");
  for (size_t index = 0; index < sids.size(); ++index) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, sids[index].c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    WriteTree(key, branches[index]);
    RegCloseKey(key);
    const std::u16string profile = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + sids[index];
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, profile.c_str()), ERROR_SUCCESS);
  }
  standin::CloseRegistryStore();
}

// A root of the earlier layout holding two members' settings: each member's first command, in its
// own process, moves its settings whole to its own file and leaves nothing of them in the shared
// registry, its database or journal; the other member's wait there for it.
TEST_F(GroupRootAccountsTest, AnEarlierRootKeepsEachMembersSettingsUntilItRunsThenInItsOwnFileAlone) {
  const Outcome added = As(kAdministrator, {"printer", "add", "P"});
  ASSERT_EQ(added.code, kExitOk) << added.err;
  const std::vector<MemberSettings> members = {{kMember, "7391", "ACCU1Z9", "U1Quick", "U1Form"},
                                               {kSecondMember, "5826", "ACCU2K4", "U2Quick", "U2Form"}};
  for (const MemberSettings& member : members) Store(member);
  standin::SetSystemRoot(shared_);
  std::vector<std::u16string> sids;
  std::vector<std::string> own;
  for (const MemberSettings& member : members) {
    sids.push_back(SidOf(member.account));
    own.push_back(standin::DumpRegistryKey(HKEY_USERS, sids.back()));
    ASSERT_TRUE(Has(own.back(), "[HKEY_USERS\\" + std::string(sids.back().begin(), sids.back().end()) + "\\"));
  }
  ToTheEarlierLayout(sids);
  const std::vector<std::string> registry = SharedRegistryFiles(shared_);
  for (const MemberSettings& member : members) {
    for (const std::string& secret : member.Secrets()) ASSERT_NE(HeldIn(registry, {secret}), "") << secret;
  }

  for (size_t ran = 0; ran < members.size(); ++ran) {
    const Outcome shown = As(members[ran].account, {"options", "P"});
    EXPECT_EQ(shown.code, kExitOk) << shown.err;
    EXPECT_TRUE(Has(shown.out, members[ran].accountId)) << shown.out;
    EXPECT_EQ(HeldIn(registry, members[ran].Secrets()), "") << members[ran].account.name;
    EXPECT_EQ(standin::DumpRegistryKey(HKEY_USERS, sids[ran]), own[ran]) << members[ran].account.name;
    standin::CloseRegistryStore();
    for (size_t waiting = ran + 1; waiting < members.size(); ++waiting) {
      for (const std::string& secret : members[waiting].Secrets()) EXPECT_NE(HeldIn(registry, {secret}), "") << secret;
      EXPECT_FALSE(std::filesystem::exists(UserFolder(sids[waiting])));
    }
  }
  EXPECT_EQ(NotTheGroups(), "");
}

TEST_F(GroupRootAccountsTest, AJobToAPortAnotherAccountPrintedToLastIsKeptInAFileOfItsOwn) {
  const Outcome added = As(kAdministrator, {"printer", "add", "P", "--port", "USB001"});
  ASSERT_EQ(added.code, kExitOk) << added.err;
  const std::string ports = shared_ + "/drives/c/ports/";
  const Outcome first = As(kMember, {"print", job_, "--printer", "P"});
  ASSERT_EQ(first.code, kExitOk) << first.err;
  EXPECT_TRUE(Has(first.out, "kept in " + ports + "USB001.prn,")) << first.out;
  const std::string kept = ReadAll(ports + "USB001.prn");
  ASSERT_FALSE(kept.empty());

  const Outcome second = As(kSecondMember, {"print", job_, "--printer", "P", "--copies", "2"});
  EXPECT_EQ(second.code, kExitOk) << second.err;
  EXPECT_TRUE(Has(second.out, "kept in " + ports + "USB001-ocel-member2.prn,")) << second.out;
  EXPECT_EQ(ReadAll(ports + "USB001.prn"), kept);
  const std::string own = ReadAll(ports + "USB001-ocel-member2.prn");
  EXPECT_NE(own, kept);
  EXPECT_FALSE(own.empty());
  for (const auto& [file, owner] :
       std::map<std::string, uid_t>{{"USB001.prn", kMember.uid}, {"USB001-ocel-member2.prn", kSecondMember.uid}}) {
    struct stat status {};
    ASSERT_EQ(stat((ports + file).c_str(), &status), 0) << file;
    EXPECT_EQ(status.st_uid, owner) << file;
  }
  EXPECT_EQ(NotTheGroups(), "");
}

// With the log at its most detailed and every job's stream copied for debugging (the machine
// allowing it), a member's settings and its PIN job reach no file another member may read or write:
// not the log, not the copy, not the job's record. The copy, the member's alone, lies in the log's
// folder, which every member writes: another member may remove it (as it may the log).
TEST_F(GroupRootAccountsTest, AMembersSettingsReachNoLogOrCopyAnotherMemberReads) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"printer", "add", "P", "--port", "USB001"},
                                             {"log", "enable", "--level", "verbose"},
                                             {"config", "set", "ForceLocalPort", "true"}}) {
    const Outcome made = As(kAdministrator, args);
    ASSERT_EQ(made.code, kExitOk) << made.err;
  }
  standin::SetSystemRoot(shared_);
  HKEY debug = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Debug", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &debug, nullptr),
            ERROR_SUCCESS);
  const DWORD allowed = 1;
  ASSERT_EQ(
      RegSetValueExW(debug, u"ForceLocalPort", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&allowed), sizeof(allowed)),
      ERROR_SUCCESS);
  RegCloseKey(debug);
  standin::CloseRegistryStore();

  const MemberSettings member{kMember, "7391", "ACCU1Z9", "U1Quick", "U1Form"};
  Store(member);
  const Outcome printed = As(kMember, {"print", job_, "--printer", "P"});
  ASSERT_EQ(printed.code, kExitOk) << printed.err;
  const std::string zlog = shared_ + "/drives/c/ZLOG/";
  const std::string copy = ReadAll(zlog + "forcedPort.prn");
  ASSERT_TRUE(Has(copy, "PRIVACYPIN"));
  ASSERT_FALSE(ReadAll(zlog + "zlog.csv").empty());
  // The other member's job is copied beside it, into a file of its own.
  const Outcome other = As(kSecondMember, {"print", job_, "--printer", "P"});
  ASSERT_EQ(other.code, kExitOk) << other.err;
  EXPECT_EQ(ReadAll(zlog + "forcedPort.prn"), copy);
  EXPECT_TRUE(Has(ReadAll(zlog + "forcedPort-ocel-member2.prn"), "@PJL"));
  EXPECT_EQ(WithinReach(shared_, kSecondMember, Kept(member.Secrets())), zlog + "forcedPort.prn remove\n");
}

}  // namespace
}  // namespace grouproot
