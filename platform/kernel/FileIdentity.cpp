#include "FileIdentity.h"

#include <sys/stat.h>
#include <time.h>

namespace standin::kernel {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
// File times advance in ticks of a few milliseconds; a tenth of a second is well past one.
constexpr int64_t kSettledNanoseconds = kNanosecondsPerSecond / 10;

int64_t Nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

}  // namespace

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

bool FileIdentity::Settled() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now) - m_modifiedNanoseconds > kSettledNanoseconds;
}

}  // namespace standin::kernel
