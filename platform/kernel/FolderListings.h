// The names in host folders, for finding a name without regard to case. A folder's listing is
// kept and used again while the folder is the same one with the same change times, so a lookup
// that misses (a configuration file that is not there, read on every write of a job) costs one
// look at the folder instead of reading it whole each time.
//
// A listing is kept only when the folder had not changed for a while when it was read: a later
// change then bears a later time whatever the file system's time step (a clock tick on the local
// Linux file systems, 2 s on FAT volumes, unknown elsewhere). A host clock set back by more than
// that while the folder is kept could hide a change.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace standin::kernel {

class FolderListings {
 public:
  // keepAll keeps every listing however recent its folder's last change (for tests).
  explicit FolderListings(bool keepAll = false);
  ~FolderListings();
  FolderListings(const FolderListings&) = delete;
  FolderListings& operator=(const FolderListings&) = delete;

  // The listings the path look-ups of the process share.
  static FolderListings& Shared();

  // What one look at a folder tells of a name in it: no such folder, nothing (no listing of it
  // kept), or from its kept listing whether an entry of that name, in any case, is there.
  enum class Known { kNoFolder, kUnknown, kAbsent, kPresent };
  Known Peek(const std::string& folder, const std::u16string& name);

  // The entry of folder named name: as spelled when such an entry exists, else the first one
  // equal to it ignoring case; name as spelled and found false when there is none (or no folder).
  std::string FindEntry(const std::string& folder, const std::u16string& name, bool* found);

 private:
  struct Listing;
  std::shared_ptr<const Listing> Kept(const std::string& folder, const struct stat& st);
  void Keep(const std::string& folder, std::shared_ptr<const Listing> listing);

  const bool m_keepAll;
  std::mutex m_mutex;
  std::unordered_map<std::string, std::shared_ptr<const Listing>> m_listings;
};

}  // namespace standin::kernel
