// What tells one state of a file from another without reading it: its device, inode, size and
// modification time. A file rewritten or replaced gets another identity, unless the change falls
// within the tick of the clock file times advance by; a file that has not settled (modified
// within the last tenth of a second) may therefore not be told from its next state.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace standin::kernel {

class FileIdentity {
 public:
  // Nothing when the file cannot be found.
  static std::optional<FileIdentity> Of(const std::string& hostPath);

  // Modified long enough ago that any later change shows in its identity.
  bool Settled() const;

  bool operator==(const FileIdentity&) const = default;

 private:
  dev_t m_device = 0;
  ino_t m_inode = 0;
  off_t m_size = 0;
  int64_t m_modifiedNanoseconds = 0;
};

}  // namespace standin::kernel
