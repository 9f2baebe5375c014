/*
 * Keeps font file contents in one process-wide map by path, each stamped with the size and time
 * stat gave. A request checks the file first, then under the lock shares the kept buffer or
 * replaces a stale one.
 */
#include "FontFileBytes.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <mutex>

namespace {

// A file as it was when read: a later change of its size or time reads it again.
struct Kept {
  off_t size = 0;
  struct timespec modified {};
  FontFileBytes::Bytes bytes;
};

struct Store {
  std::mutex mutex;
  std::map<std::string, Kept> files;
  size_t held = 0;
};

Store& Files() {
  static Store store;
  return store;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

FontFileBytes::Bytes FontFileBytes::Of(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
      static_cast<unsigned long long>(info.st_size) > kLargestFileBytes) {
    return nullptr;
  }
  Store& store = Files();
  std::lock_guard<std::mutex> lock(store.mutex);
  auto found = store.files.find(path);
  if (found != store.files.end()) {
    if (found->second.size == info.st_size && SameTime(found->second.modified, info.st_mtim)) {
      return found->second.bytes;
    }
    // Subtracted before the erase, while the entry's size can still be read.
    store.held -= found->second.bytes->size();
    store.files.erase(found);
  }
  const size_t size = static_cast<size_t>(info.st_size);
  // Nothing is evicted to make room: with 40 MiB held, a 30 MiB file gets null.
  if (store.held + size > kBudgetBytes) return nullptr;
  auto bytes = std::make_shared<std::vector<unsigned char>>(size);
  std::ifstream file(path, std::ios::binary);
  // A short read fails too, and leaves neither an entry nor a charge to the budget.
  if (!file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size))) return nullptr;
  store.held += size;
  store.files[path] = Kept{info.st_size, info.st_mtim, bytes};
  return bytes;
}
