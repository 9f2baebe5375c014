/*
 * Maps a SID to its folder and database below the system root, and makes or judges those folders
 * by owner and mode bits. Paths are built anew on each call, so they follow a change of the system
 * root. Folder and Database do not check the name themselves; Exists, MakeOwnFolder and
 * ShutToThisAccount test IsSidName before they touch the path.
 */
#include "UserHiveFiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "RegistryName.h"
#include "standin/CurrentUser.h"
#include "standin/RootGroup.h"
#include "standin/SystemRoot.h"

namespace registry {
namespace {

// A SID is short: "S-1-5-21-" and three 32-bit numbers, or a well-known one.
constexpr size_t kMaxSidLength = 64;

std::string UsersFolder() { return standin::SystemRoot() + "/users"; }

// The SID's folder name, upper-cased ("s-1-5" names the same hive as "S-1-5").
std::string FolderName(std::u16string_view sid) {
  std::string name;
  // The cast to char loses nothing for names that pass IsSidName, as those are ASCII.
  for (char16_t c : sid) name.push_back(c == u's' ? 'S' : static_cast<char>(c));
  return name;
}

// A folder this account owns and no other may write.
bool IsThisAccountsAlone(const struct stat& folder) {
  return S_ISDIR(folder.st_mode) && folder.st_uid == geteuid() && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

// Accepts "S-1-5-18" and refuses "S-" as too short. Slashes and dots are refused, so the name
// stays a single path component.
bool UserHiveFiles::IsSidName(std::u16string_view name) {
  if (name.size() < 3 || name.size() > kMaxSidLength || (name[0] != u'S' && name[0] != u's') || name[1] != u'-') {
    return false;
  }
  for (char16_t c : name.substr(2)) {
    if (c != u'-' && (c < u'0' || c > u'9')) return false;
  }
  return true;
}

bool UserHiveFiles::IsOwn(std::u16string_view sid) { return SameName(sid, standin::CurrentUserSid()); }

std::string UserHiveFiles::Folder(std::u16string_view sid) { return UsersFolder() + "/" + FolderName(sid); }

std::string UserHiveFiles::Database(std::u16string_view sid) { return Folder(sid) + "/user.db"; }

bool UserHiveFiles::Exists(std::u16string_view sid) {
  struct stat folder {};
  // lstat does not follow links, so a symbolic link with a SID's name does not count as a hive.
  return IsSidName(sid) && lstat(Folder(sid).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
}

std::vector<std::u16string> UserHiveFiles::Present() {
  std::vector<std::u16string> sids;
  DIR* folder = opendir(UsersFolder().c_str());
  if (!folder) return sids;
  while (const dirent* entry = readdir(folder)) {
    const std::u16string name(entry->d_name, entry->d_name + std::char_traits<char>::length(entry->d_name));
    if (IsSidName(name) && Exists(name)) sids.push_back(name);
  }
  closedir(folder);
  return sids;
}

void UserHiveFiles::MakeUsersFolder() {
  const std::string users = UsersFolder();
  // Also returns when the folder already exists, leaving its mode as it is; only the call that
  // made it sets sharing and the sticky bit.
  if (mkdir(users.c_str(), 0700) != 0) return;
  standin::ShareWithRootGroup(users);
  struct stat made {};
  // The mode is read back after sharing, so the sticky bit is added to whatever permissions that
  // step left.
  if (stat(users.c_str(), &made) == 0) (void)chmod(users.c_str(), (made.st_mode & 07777) | S_ISVTX);
}

bool UserHiveFiles::MakeOwnFolder(std::u16string_view sid) {
  if (!IsSidName(sid)) return false;
  MakeUsersFolder();
  const std::string folder = Folder(sid);
  // A folder from an earlier run is acceptable here; the ownership check below decides whether it
  // may be used.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat made {};
  return lstat(folder.c_str(), &made) == 0 && IsThisAccountsAlone(made);
}

bool UserHiveFiles::ShutToThisAccount(std::u16string_view sid) {
  struct stat folder {};
  if (!IsSidName(sid) || lstat(Folder(sid).c_str(), &folder) != 0) return false;
  if (IsOwn(sid)) return !IsThisAccountsAlone(folder);
  // The superuser is not shut out of another SID's hive. Any other account must own the folder and
  // have full access to it.
  return geteuid() != 0 && (folder.st_uid != geteuid() || access(Folder(sid).c_str(), R_OK | W_OK | X_OK) != 0);
}

}  // namespace registry
