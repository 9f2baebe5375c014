// What a process made of a file it reads again and again (a module's resources, an INI file),
// kept while the file keeps its identity. A file that had not settled when it was read, or that
// changed while it was read, is read again next time.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "FileIdentity.h"

namespace standin::kernel {

template <typename T>
class FileCache {
 public:
  // The file's content as `read` makes it (a null answer is a failure, not kept).
  template <typename Read>
  std::shared_ptr<T> Get(const std::string& hostPath, Read&& read) {
    const std::optional<FileIdentity> before = FileIdentity::Of(hostPath);
    if (before) {
      std::lock_guard<std::mutex> guard(m_lock);
      const auto found = m_files.find(hostPath);
      if (found != m_files.end() && found->second.first == *before) return found->second.second;
    }
    std::shared_ptr<T> content = std::forward<Read>(read)();
    if (content && before && before->Settled(hostPath) && FileIdentity::Of(hostPath) == before) {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_files.size() >= kMostFiles) m_files.clear();
      m_files.insert_or_assign(hostPath, std::make_pair(*before, content));
    }
    return content;
  }

 private:
  // The same few files are asked for again and again; more than this start the cache afresh.
  static constexpr size_t kMostFiles = 64;

  std::mutex m_lock;
  std::map<std::string, std::pair<FileIdentity, std::shared_ptr<T>>> m_files;
};

}  // namespace standin::kernel
