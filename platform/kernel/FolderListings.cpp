/*
 * Finds the host entry for a name regardless of case and reads a folder only when it has to.
 * FindEntry first tries a kept listing whose folder has not changed, then the exact spelling on
 * disk, and only then reads the folder and perhaps keeps the result. Peek answers from kept
 * listings alone. The mutex guards just the map: a kept listing is no longer modified, so searches
 * run without the lock.
 */
#include "FolderListings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "CharCase.h"
#include "CodePage.h"
#include "FileIdentity.h"

using standin::crt::CharCase;
using standin::crt::CodePage;

namespace standin::kernel {

struct FolderListings::Listing {
  struct Entry {
    std::string host;
    std::u16string name;
  };
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  std::vector<Entry> entries;

  // Device and inode catch another folder put at the same path; the two times catch changes within
  // the same folder.
  bool Describes(const struct stat& st) const {
    return device == st.st_dev && inode == st.st_ino && modified.tv_sec == st.st_mtim.tv_sec &&
           modified.tv_nsec == st.st_mtim.tv_nsec && changed.tv_sec == st.st_ctim.tv_sec &&
           changed.tv_nsec == st.st_ctim.tv_nsec;
  }

  // Two passes let the exact spelling win wherever it stands: with "config.CFG" listed before
  // "Config.cfg", a search for "Config.cfg" returns the latter.
  std::string Search(const std::string& spelled, const std::u16string& name, bool* found) const {
    for (const Entry& entry : entries) {
      if (entry.host == spelled) {
        *found = true;
        return spelled;
      }
    }
    for (const Entry& entry : entries) {
      if (entry.name.size() == name.size() &&
          CharCase::CompareNoCase(entry.name.c_str(), name.c_str(), name.size()) == 0) {
        *found = true;
        return entry.host;
      }
    }
    *found = false;
    return spelled;
  }
};

namespace {

constexpr size_t kMostFolders = 256;
// lstat does not follow links, so a link whose target is gone still counts as an entry, as it does
// in a listing.
bool Exists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

}  // namespace

FolderListings::FolderListings(bool keepAll) : m_keepAll(keepAll) {}

FolderListings::~FolderListings() = default;

FolderListings& FolderListings::Shared() {
  static FolderListings listings;
  return listings;
}

std::shared_ptr<const FolderListings::Listing> FolderListings::Kept(const std::string& folder, const struct stat& st) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_listings.find(folder);
  // An outdated listing is passed over, not erased; it stays until Keep replaces it or clears the
  // map.
  return it != m_listings.end() && it->second->Describes(st) ? it->second : nullptr;
}

void FolderListings::Keep(const std::string& folder, std::shared_ptr<const Listing> listing) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // When 256 folders are held, a new one empties the whole map first. Replacing the listing of a
  // folder already held clears nothing.
  if (m_listings.size() >= kMostFolders && m_listings.count(folder) == 0) m_listings.clear();
  m_listings[folder] = std::move(listing);
}

FolderListings::Known FolderListings::Peek(const std::string& folder, const std::u16string& name) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Known::kNoFolder;
  std::shared_ptr<const Listing> kept = Kept(folder, st);
  if (!kept) return Known::kUnknown;
  bool found = false;
  kept->Search(CodePage::Utf16ToUtf8(name), name, &found);
  return found ? Known::kPresent : Known::kAbsent;
}

std::string FolderListings::FindEntry(const std::string& folder, const std::u16string& name, bool* found) {
  const std::string spelled = CodePage::Utf16ToUtf8(name);
  // An empty folder means the root; joining it with "/" and the name below still gives a right
  // path.
  const std::string path = folder.empty() ? "/" : folder;
  // Taken before the folder's times, so that a change after the look at them bears a later time.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  struct stat st;
  *found = false;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return spelled;
  if (std::shared_ptr<const Listing> kept = Kept(path, st)) return kept->Search(spelled, name, found);
  *found = Exists(folder + "/" + spelled);
  if (*found) return spelled;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), &closedir);
  if (!dir) return spelled;
  auto listing = std::make_shared<Listing>();
  // These come from the stat made before the reading, so a change during the reading leaves them
  // older than the folder's and the listing is not used again.
  listing->device = st.st_dev;
  listing->inode = st.st_ino;
  listing->modified = st.st_mtim;
  listing->changed = st.st_ctim;
  while (dirent* entry = readdir(dir.get())) {
    listing->entries.push_back({entry->d_name, CodePage::Utf8ToUtf16(entry->d_name)});
  }
  const std::string match = listing->Search(spelled, name, found);
  const long long latest = std::max(FileIdentity::Nanoseconds(st.st_mtim), FileIdentity::Nanoseconds(st.st_ctim));
  const long long settled = FileIdentity::SettleTime(path);
  // With a settle time of 2 s, a folder changed 1 s ago is not kept, and one changed 3 s ago is. A
  // negative settle time keeps nothing unless m_keepAll is set. match is a copy, so moving the
  // listing away does not affect it.
  if (m_keepAll || (settled >= 0 && FileIdentity::Nanoseconds(now) - latest > settled)) Keep(path, std::move(listing));
  return match;
}

}  // namespace standin::kernel
