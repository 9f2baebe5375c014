// What tells one state of a file from another without reading it: its device, inode, size and
// modification time. A file rewritten or replaced gets another identity, unless the change falls
// within one step of the clock its file system keeps file times by; a file that has not settled
// (modified within the last step or so) may therefore not be told from its next state.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <optional>
#include <string>

namespace standin::kernel {

class FileIdentity {
 public:
  // Nothing when the file cannot be found.
  static std::optional<FileIdentity> Of(const std::string& hostPath);

  // A file time in nanoseconds since the epoch.
  static int64_t Nanoseconds(const timespec& time);
  // How long a file or folder must have been left unchanged before any later change is sure to
  // show in its times: longer than its file system's time step; -1 when that cannot be told.
  static int64_t SettleTime(const std::string& hostPath);

  // The file of this identity, at hostPath, was modified long enough ago that any later change
  // shows in its identity.
  bool Settled(const std::string& hostPath) const;

  bool operator==(const FileIdentity&) const = default;

 private:
  dev_t m_device = 0;
  ino_t m_inode = 0;
  off_t m_size = 0;
  int64_t m_modifiedNanoseconds = 0;
};

}  // namespace standin::kernel
