#include "FileIdentity.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace standin::kernel {

int64_t FileIdentity::Nanoseconds(const timespec& time) {
  constexpr int64_t kPerSecond = 1'000'000'000;
  return static_cast<int64_t>(time.tv_sec) * kPerSecond + time.tv_nsec;
}

int64_t FileIdentity::SettleTime(const std::string& hostPath) {
  constexpr int64_t kSecond = 1'000'000'000;
  struct statfs fs {};
  if (statfs(hostPath.c_str(), &fs) != 0) return -1;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return kSecond / 10;
    default:  // file systems with coarse times (FAT keeps two seconds)
      return 3 * kSecond;
  }
}

std::optional<FileIdentity> FileIdentity::Of(const std::string& hostPath) {
  struct stat status {};
  if (stat(hostPath.c_str(), &status) != 0) return std::nullopt;
  FileIdentity identity;
  identity.m_device = status.st_dev;
  identity.m_inode = status.st_ino;
  identity.m_size = status.st_size;
  identity.m_modifiedNanoseconds = Nanoseconds(status.st_mtim);
  return identity;
}

bool FileIdentity::Settled(const std::string& hostPath) const {
  const int64_t settle = SettleTime(hostPath);
  if (settle < 0) return false;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now) - m_modifiedNanoseconds > settle;
}

}  // namespace standin::kernel
