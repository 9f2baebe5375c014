/*
 * Applies ownership rules to job files, but only for paths inside the system root; paths elsewhere
 * keep their mode and are not treated as another account's.
 */
#include "JobFileRights.h"

#include <sys/stat.h>
#include <unistd.h>

#include "standin/OwnOutputName.h"
#include "standin/SystemRoot.h"

namespace spooler {

bool JobFileRights::InSystemRoot(const std::string& hostPath) {
  const std::string root = standin::SystemRoot();
  // The slash test stops a sibling with the same prefix: with root "/r", "/r/a" is inside, but
  // "/rx" and "/r" itself are not.
  return hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 && hostPath[root.size()] == '/';
}

void JobFileRights::KeepToOwner(const std::string& hostPath) { standin::OwnOutputName::KeepToOwner(hostPath); }

unsigned JobFileRights::OwnersMode(const std::string& hostPath, unsigned mode) {
  // For example, 0664 becomes 0600.
  return InSystemRoot(hostPath) ? mode & 07700 : mode;
}

void JobFileRights::KeepEntriesToOwners(const std::string& hostFolder) {
  struct stat folder {};
  if (!InSystemRoot(hostFolder) || stat(hostFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return;
  if (folder.st_uid != geteuid() || (folder.st_mode & S_ISVTX) != 0) return;
  (void)chmod(hostFolder.c_str(), (folder.st_mode & 07777) | S_ISVTX);
}

bool JobFileRights::IsAnotherAccounts(const std::string& hostPath) {
  struct stat file {};
  // lstat judges a symbolic link by its own owner, not its target's.
  return InSystemRoot(hostPath) && lstat(hostPath.c_str(), &file) == 0 && file.st_uid != geteuid();
}

}  // namespace spooler
