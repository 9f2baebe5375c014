/*
 * Asks statvfs about the disk under a path's nearest existing folder and turns a lack of space or
 * inodes into a message naming that folder; a disk that cannot be queried counts as having room.
 */
#include "tools/ocelctl/FullDisk.h"

#include <sys/statvfs.h>

#include <filesystem>

#include "standin/SystemRoot.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

// Less than this left is no room: no stored file of the system is smaller.
constexpr unsigned long long kLeastRoom = 64 * 1024;

bool NoRoom(const std::string& folder) {
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0) return false;
  // Blocks open to unprivileged users: 15 of 4096 bytes give 61440, no room; 16 give 65536, just
  // enough.
  const unsigned long long room = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
  // Some file systems report zero inodes in total, so zero free ones mean full only when a total
  // is given.
  return room < kLeastRoom || (disk.f_files != 0 && disk.f_favail == 0);
}

}  // namespace

std::optional<std::string> FullDisk::Of(const std::string& path) {
  std::error_code error;
  std::filesystem::path folder(path);
  // The root is its own parent, which ends the climb; a relative path may run out to empty
  // instead.
  while (!folder.empty() && !std::filesystem::is_directory(folder, error) && folder != folder.parent_path())
    folder = folder.parent_path();
  if (folder.empty() || !NoRoom(folder.string())) return std::nullopt;
  return ToolTexts::Text(ToolText::DiskFull, {folder.string()});
}

std::optional<std::string> FullDisk::OfTheSystem() {
  const std::string root = standin::SystemRoot();
  // The root comes first, so folders sharing its full disk are reported under the root's name.
  for (const char* folder : {"", "/drives/c/Windows/Temp", "/drives/c/Windows/System32/spool", "/drives/c/ZLOG"}) {
    if (auto full = Of(root + folder)) return full;
  }
  return std::nullopt;
}
