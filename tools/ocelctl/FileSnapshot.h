// A file's bytes, or its absence, taken when made and put back by Restore() or, failing that, at
// the end of the scope: a command that changes a person's file for its own run leaves it as it was.
#pragma once

#include <optional>
#include <string>

class FileSnapshot {
 public:
  explicit FileSnapshot(std::string hostPath);
  ~FileSnapshot();
  FileSnapshot(const FileSnapshot&) = delete;
  FileSnapshot& operator=(const FileSnapshot&) = delete;

  // False when the file is there but cannot be read: nothing may change it then.
  bool Taken() const { return m_taken; }
  // Writes the bytes back, or removes the file when there was none; true when the file is as it
  // was. Puts it back once; later calls answer the first one's result.
  bool Restore();

 private:
  std::string m_hostPath;
  std::optional<std::string> m_bytes;
  bool m_taken = false;
  std::optional<bool> m_restored;
};
