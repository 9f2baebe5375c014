// Whether a disk the system writes to has no room left: the disk of the system root, and of the
// folders in it that may be disks of their own (the temporary folder, the spool folder, the log
// folder). A write that failed for want of room is then told by its disk, which the roads below
// the tool do not always carry up.
#pragma once

#include <optional>
#include <string>

class FullDisk {
 public:
  // "the disk that holds FOLDER is full" for the first of the system's folders whose disk has no
  // room; nullopt when each has room.
  static std::optional<std::string> OfTheSystem();
  // The same for the disk that holds a path (its nearest folder that exists).
  static std::optional<std::string> Of(const std::string& path);
};
