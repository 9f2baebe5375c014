// Each user's branch of HKEY_USERS in a hive of its own: where it is kept and with which rights,
// how a branch of a root made with one store for all moves there, and a copied root.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RegistryTestSupport.h"
#include "standin/Registry.h"

namespace registry_test {
namespace {

namespace fs = std::filesystem;

class UserHivesTest : public RegistryTest {};

constexpr char16_t kPrinters[] = u"Printers\\DevModePerUser";

// A value whose bytes no other data of the registry holds, named after the user.
Bytes Secret(const std::u16string& user) { return StringBytes(u"PIN-7391-of-" + user); }

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string HiveFolder(const std::u16string& sid) { return standin::SystemRoot() + "/users/" + Narrow(sid); }

// Whether any of the files holds the bytes.
bool AnyHolds(const std::vector<std::string>& files, const Bytes& bytes) {
  const std::string wanted(bytes.begin(), bytes.end());
  return std::any_of(files.begin(), files.end(), [&](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return content.find(wanted) != std::string::npos;
  });
}

std::vector<std::string> MachineFiles() {
  const std::string database = standin::RegistryDatabasePath();
  return {database, database + "-wal"};
}

// The user's own settings, written as the user: a value and one in a sub-key below.
void StoreAs(const std::u16string& user) {
  standin::SetCurrentUser(user);
  HKEY key = CreateKey(HKEY_CURRENT_USER, kPrinters);
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"P", REG_BINARY, Secret(user)));
  RegCloseKey(key);
  key = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvane\\{GUID}\\QXCustomForms\\Own");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Width", REG_DWORD, DwordBytes(5000)));
  RegCloseKey(key);
}

// What the current user reads of them.
void ExpectStoredFor(const std::u16string& user) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kPrinters, 0, KEY_READ, &key)) << Narrow(user);
  EXPECT_EQ(ReadValue(key, u"P"), (StoredValue{REG_BINARY, Secret(user)})) << Narrow(user);
  RegCloseKey(key);
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Corvane\\{GUID}\\QXCustomForms\\Own", 0, KEY_READ, &key));
  EXPECT_EQ(ReadValue(key, u"Width"), (StoredValue{REG_DWORD, DwordBytes(5000)}));
  RegCloseKey(key);
}

TEST_F(UserHivesTest, AUsersBranchIsKeptInAFileOfItsOwnAloneAndNotInTheMachines) {
  StoreAs(u"alice");
  const std::u16string sid = standin::CurrentUserSid();
  standin::CloseRegistryStore();

  const std::string hive = HiveFolder(sid) + "/user.db";
  EXPECT_TRUE(AnyHolds({hive, hive + "-wal"}, Secret(u"alice")));
  EXPECT_FALSE(AnyHolds(MachineFiles(), Secret(u"alice")));
  struct stat status {};
  ASSERT_EQ(stat(hive.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(HiveFolder(sid).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // No account removes or renames another's folder.
  ASSERT_EQ(stat((standin::SystemRoot() + "/users").c_str(), &status), 0);
  EXPECT_NE(status.st_mode & S_ISVTX, 0u);

  // HKEY_USERS lists the hive and leads into it, as HKEY_CURRENT_USER does.
  EXPECT_EQ(SubKeyNames(HKEY_USERS), std::vector<std::u16string>{sid});
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExW(HKEY_USERS, (sid + u"\\" + kPrinters).c_str(), 0, KEY_READ | KEY_SET_VALUE, &key));
  EXPECT_EQ(ReadValue(key, u"P"), (StoredValue{REG_BINARY, Secret(u"alice")}));
  RegCloseKey(key);
  ExpectStoredFor(u"alice");
}

TEST_F(UserHivesTest, ABranchOfARootWithOneStoreMovesWhollyWhenItsUserFirstRuns) {
  // The earlier layout: every user's branch in the machine's store, as HKEY_USERS keeps the branch
  // of a user without a hive.
  for (const std::u16string user : {u"bob", u"carol"}) {
    standin::SetCurrentUser(user);
    const std::u16string sid = standin::CurrentUserSid();
    standin::SetCurrentUser(u"admin");
    HKEY key = CreateKey(HKEY_USERS, (sid + u"\\" + kPrinters).c_str());
    ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"P", REG_BINARY, Secret(user)));
    RegCloseKey(key);
    key = CreateKey(HKEY_USERS, (sid + u"\\Software\\Corvane\\{GUID}\\QXCustomForms\\Own").c_str());
    ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Width", REG_DWORD, DwordBytes(5000)));
    RegCloseKey(key);
    ASSERT_FALSE(fs::exists(HiveFolder(sid)));
  }
  standin::CloseRegistryStore();
  ASSERT_TRUE(AnyHolds(MachineFiles(), Secret(u"bob")));

  standin::SetCurrentUser(u"bob");
  ExpectStoredFor(u"bob");
  standin::CloseRegistryStore();
  EXPECT_FALSE(AnyHolds(MachineFiles(), Secret(u"bob")));
  EXPECT_TRUE(AnyHolds(MachineFiles(), Secret(u"carol")));
  EXPECT_TRUE(fs::exists(HiveFolder(standin::CurrentUserSid()) + "/user.db"));

  // Carol, who has not run, keeps her branch where it was until she does.
  standin::SetCurrentUser(u"carol");
  const std::u16string carol = standin::CurrentUserSid();
  standin::SetCurrentUser(u"bob");
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, (carol + u"\\" + kPrinters).c_str(), 0, KEY_READ, &key));
  EXPECT_EQ(ReadValue(key, u"P"), (StoredValue{REG_BINARY, Secret(u"carol")}));
  RegCloseKey(key);
  EXPECT_EQ(SubKeyNames(HKEY_USERS).size(), 2u);  // bob's hive, carol's branch

  standin::SetCurrentUser(u"carol");
  ExpectStoredFor(u"carol");
  standin::CloseRegistryStore();
  EXPECT_FALSE(AnyHolds(MachineFiles(), Secret(u"carol")));
  EXPECT_EQ(SubKeyNames(HKEY_USERS).size(), 2u);
}

TEST_F(UserHivesTest, ACopiedRootKeepsEveryUsersSettings) {
  StoreAs(u"alice");
  StoreAs(u"bob");
  standin::CloseRegistryStore();
  const std::string copy = standin::SystemRoot() + ".copy";
  fs::remove_all(copy);
  fs::copy(standin::SystemRoot(), copy, fs::copy_options::recursive);
  standin::SetSystemRoot(copy);
  for (const std::u16string user : {u"alice", u"bob"}) {
    standin::SetCurrentUser(user);
    ExpectStoredFor(user);
  }
}

TEST_F(UserHivesTest, AHiveFolderOthersMayWriteIsRefusedNotUsed) {
  standin::SetCurrentUser(u"dave");
  fs::create_directories(HiveFolder(standin::CurrentUserSid()));
  fs::permissions(HiveFolder(standin::CurrentUserSid()), fs::perms::all);
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_ACCESS_DENIED,
            RegCreateKeyExW(HKEY_CURRENT_USER, kPrinters, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  EXPECT_FALSE(fs::exists(HiveFolder(standin::CurrentUserSid()) + "/user.db"));
}

}  // namespace
}  // namespace registry_test
