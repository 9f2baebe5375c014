// The file a job is delivered to, opened as the job starts. A regular file, or a name where there is
// none yet, is written as a new file beside it and renamed over it once the job is whole: a job that
// fails leaves the file that was there as it was, and removes only the file it made itself. A file
// that must stay the file it is (another owner or group, or hard links) has the bytes copied into
// it once the job is whole instead (only a failure of that copy itself can cut it); so has one in a
// folder that refuses new files, whose job is written in the temporary folder. A device
// or a pipe at the path is written in place and never removed. The file beside is named
// ".NAME.part-PID-N" after the writing process; such files of processes that run no more (killed in
// the middle of a job) are removed by the next job to the same target. In the system root, a job's
// output is its account's alone (JobFileRights) and another account's file is never replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "windows.h"

namespace spooler {

class JobOutputFile {
 public:
  // Opens the output for the path; answers a platform error code.
  [[nodiscard]] static DWORD Open(const std::u16string& target, std::optional<JobOutputFile>& output);

  JobOutputFile(JobOutputFile&& other) noexcept;
  JobOutputFile& operator=(JobOutputFile&&) = delete;
  JobOutputFile(const JobOutputFile&) = delete;
  ~JobOutputFile();

  HANDLE Handle() const { return m_handle; }
  // Closes the output and puts the file written in the target's place.
  [[nodiscard]] DWORD Commit();
  // Closes the output; the file written beside the target goes, the target stays as it was.
  void Drop();

 private:
  JobOutputFile(HANDLE handle, std::u16string written, std::u16string target, std::optional<unsigned> mode,
                bool copiedInto);
  // A new file for the job in the folder, named after the target.
  [[nodiscard]] static DWORD OpenBeside(const std::filesystem::path& path, const std::filesystem::path& folder,
                                        bool copiedInto, const std::u16string& replaced, bool exists,
                                        unsigned existingMode, std::optional<JobOutputFile>& output);
  // The bytes written copied into the target, which keeps its owner, group, mode and links.
  DWORD CopyIntoTarget() const;
  void Close();

  HANDLE m_handle;
  std::u16string m_written;        // the file beside the target; empty: written in place
  std::u16string m_target;         // the file m_written replaces
  std::optional<unsigned> m_mode;  // the permissions of the file replaced, which the new one keeps
  bool m_copiedInto = false;       // the bytes go into the target rather than replace it
};

}  // namespace spooler
