/*
 * Gives a file or folder the group of the root it lies in, and that group the same rights as the
 * owner, provided the root is group-writable. Failures end the work silently, as nothing is
 * reported to the caller.
 */
#include "standin/RootGroup.h"

#include <sys/stat.h>
#include <unistd.h>

#include "standin/SystemRoot.h"

namespace standin {

void ShareWithGroupOf(const std::string& root, const std::string& hostPath, int descriptor) {
  // The slash check keeps /data/rootless from counting as inside /data/root.
  const bool inside =
      hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 && hostPath[root.size()] == '/';
  if (root.empty() || !inside) return;
  struct stat rootStatus {};
  if (stat(root.c_str(), &rootStatus) != 0 || !(rootStatus.st_mode & S_IWGRP)) return;
  struct stat made {};
  if ((descriptor >= 0 ? fstat(descriptor, &made) : lstat(hostPath.c_str(), &made)) != 0) return;
  if (made.st_uid != geteuid() || S_ISLNK(made.st_mode)) return;
  if (made.st_gid != rootStatus.st_gid) {
    // A group the account is not in stays as it is (the folder's set group id gives it anyway).
    if ((descriptor >= 0 ? fchown(descriptor, -1, rootStatus.st_gid)
                         : chown(hostPath.c_str(), static_cast<uid_t>(-1), rootStatus.st_gid)) != 0) {
      return;
    }
  }
  const mode_t mode = made.st_mode & 07777;
  // Copies the owner's bits to the group's place: 0644 gives 0600 >> 3 = 0060, so 0664; a folder
  // at 0755 becomes 0775, then 02775 with the set group id bit.
  mode_t shared = mode | ((mode & S_IRWXU) >> 3);
  if (S_ISDIR(made.st_mode)) shared |= S_ISGID;
  if (shared == mode) return;
  if (descriptor >= 0) {
    (void)fchmod(descriptor, shared);
  } else {
    (void)chmod(hostPath.c_str(), shared);
  }
}

void ShareWithRootGroup(const std::string& hostPath, int descriptor) {
  ShareWithGroupOf(SystemRoot(), hostPath, descriptor);
}

}  // namespace standin
