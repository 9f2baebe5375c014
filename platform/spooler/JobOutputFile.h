// The file a job is delivered to, opened as the job starts. A regular file, or a name where there is
// none yet, is written as a new file beside it and renamed over it once the job is whole: a job that
// fails leaves the file that was there as it was, and removes only the file it made itself. A device
// or a pipe at the path is written in place and never removed. The file beside is named
// ".NAME.part-PID-N" after the writing process; such files of processes that run no more (killed in
// the middle of a job) are removed by the next job to the same target.
#pragma once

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
  JobOutputFile(HANDLE handle, std::u16string written, std::u16string target, std::optional<unsigned> mode);
  void Close();

  HANDLE m_handle;
  std::u16string m_written;        // the file beside the target; empty: written in place
  std::u16string m_target;         // the file m_written replaces
  std::optional<unsigned> m_mode;  // the permissions of the file replaced, which the new one keeps
};

}  // namespace spooler
