#include "JobOutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "JobFileRights.h"
#include "JobOwner.h"
#include "SpoolerFiles.h"
#include "standin/Paths.h"

namespace spooler {
namespace {

// The piece a job's bytes are copied into a kept file by.
constexpr DWORD kCopyBytes = 1 << 20;
// Names tried beside the target before the folder is taken to refuse new files.
constexpr unsigned kBesideNamesTried = 100;
// The most digits of a process id (the kernel's largest is 4194304).
constexpr size_t kProcessIdDigits = 9;

// The start of the names of the files written beside the target: ".NAME.part-", then the writing
// process's id, '-' and the attempt.
std::string PartPrefix(const std::filesystem::path& target) { return "." + target.filename().string() + ".part-"; }

size_t DigitsAt(const std::string& text, size_t start) {
  size_t end = start;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - start;
}

// The writing process's id of a file written beside the target; empty for a name of any other form.
std::optional<std::string> PartWriter(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const size_t idDigits = DigitsAt(name, prefix.size());
  const size_t dash = prefix.size() + idDigits;
  if (idDigits == 0 || idDigits > kProcessIdDigits || dash >= name.size() || name[dash] != '-') return std::nullopt;
  const size_t attemptDigits = DigitsAt(name, dash + 1);
  if (attemptDigits == 0 || dash + 1 + attemptDigits != name.size()) return std::nullopt;
  return name.substr(prefix.size(), idDigits);
}

// A process that ended in the middle of a job (killed, crashed) left its file beside the target;
// the next job to the target removes those whose process runs no more. A running process's file
// is its job in progress and stays.
void RemovePartsLeftBehind(const std::filesystem::path& target) {
  const std::string prefix = PartPrefix(target);
  std::error_code error;
  std::filesystem::directory_iterator entry(target.parent_path(), error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::optional<std::string> writer = PartWriter(entry->path().filename().string(), prefix);
    std::error_code unread;
    if (!writer || entry->symlink_status(unread).type() != std::filesystem::file_type::regular) continue;
    if (JobOwner::StillRuns(std::u16string(writer->begin(), writer->end()))) continue;
    std::filesystem::remove(entry->path(), unread);
  }
}

}  // namespace

DWORD JobOutputFile::Open(const std::u16string& target, std::optional<JobOutputFile>& output) {
  const std::string host = standin::HostPath(target);
  if (host.empty()) return ERROR_PATH_NOT_FOUND;
  struct stat existing {};
  const bool exists = stat(host.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    // A device or a pipe takes the bytes where it is (a folder is refused by the open).
    HANDLE handle = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastErrorOr(ERROR_WRITE_FAULT);
    output.emplace(JobOutputFile(handle, {}, target, std::nullopt, false));
    return ERROR_SUCCESS;
  }
  // A file the user may not write is not replaced either.
  if (exists && access(host.c_str(), W_OK) != 0) return ERROR_ACCESS_DENIED;
  // Through a symbolic link, the file it names is the one replaced; the link stays.
  std::error_code error;
  std::filesystem::path path = exists ? std::filesystem::canonical(host, error) : std::filesystem::path(host);
  if (error) path = host;
  // Another account's output in the system root is its own: no job replaces it.
  if (exists && JobFileRights::IsAnotherAccounts(path.string())) return ERROR_ACCESS_DENIED;
  JobFileRights::KeepEntriesToOwners(path.parent_path().string());
  const std::u16string replaced = standin::WindowsPath(path.string());
  // A file someone else owns, of another group or with other names (hard links) stays the file it
  // is: the job's bytes are copied into it once whole. So is one in a folder that refuses new files,
  // whose job is written in the temporary folder.
  const bool copiedInto =
      exists && (existing.st_nlink > 1 || existing.st_uid != geteuid() || existing.st_gid != getegid());
  RemovePartsLeftBehind(path);
  DWORD status = OpenBeside(path, path.parent_path(), copiedInto, replaced, exists, existing.st_mode, output);
  if (status == ERROR_ACCESS_DENIED && exists) {
    WCHAR temporary[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, temporary) == 0) return status;
    const std::filesystem::path folder = standin::HostPath(temporary);
    RemovePartsLeftBehind(folder / path.filename());
    status = OpenBeside(path, folder, true, replaced, exists, existing.st_mode, output);
  }
  return status;
}

DWORD JobOutputFile::OpenBeside(const std::filesystem::path& path, const std::filesystem::path& folder, bool copiedInto,
                                const std::u16string& replaced, bool exists, unsigned existingMode,
                                std::optional<JobOutputFile>& output) {
  for (unsigned attempt = 0; attempt < kBesideNamesTried; ++attempt) {
    const std::filesystem::path beside =
        folder / (PartPrefix(path) + std::to_string(getpid()) + "-" + std::to_string(attempt));
    const std::u16string written = standin::WindowsPath(beside.string());
    HANDLE handle = CreateFileW(written.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      // Before it takes a byte, the job's file is its account's alone.
      JobFileRights::KeepToOwner(beside.string());
      std::optional<unsigned> mode;
      if (exists) mode = JobFileRights::OwnersMode(path.string(), existingMode & 07777);
      output.emplace(JobOutputFile(handle, written, replaced, mode, copiedInto));
      return ERROR_SUCCESS;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return LastErrorOr(ERROR_WRITE_FAULT);
}

JobOutputFile::JobOutputFile(HANDLE handle, std::u16string written, std::u16string target, std::optional<unsigned> mode,
                             bool copiedInto)
    : m_handle(handle),
      m_written(std::move(written)),
      m_target(std::move(target)),
      m_mode(mode),
      m_copiedInto(copiedInto) {}

JobOutputFile::JobOutputFile(JobOutputFile&& other) noexcept
    : m_handle(other.m_handle),
      m_written(std::move(other.m_written)),
      m_target(std::move(other.m_target)),
      m_mode(other.m_mode),
      m_copiedInto(other.m_copiedInto) {
  other.m_handle = INVALID_HANDLE_VALUE;
  other.m_written.clear();
}

JobOutputFile::~JobOutputFile() { Drop(); }

DWORD JobOutputFile::Commit() {
  const BOOL closed = CloseHandle(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
  DWORD status = closed ? ERROR_SUCCESS : LastErrorOr(ERROR_WRITE_FAULT);
  if (status == ERROR_SUCCESS && !m_written.empty() && m_copiedInto) {
    status = CopyIntoTarget();
    if (status == ERROR_SUCCESS) JobFileRights::KeepToOwner(standin::HostPath(m_target));
  } else if (status == ERROR_SUCCESS && !m_written.empty()) {
    if (m_mode) chmod(standin::HostPath(m_written).c_str(), *m_mode);
    if (MoveFileExW(m_written.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      m_written.clear();
    } else {
      status = LastErrorOr(ERROR_WRITE_FAULT);
    }
  }
  Drop();
  return status;
}

DWORD JobOutputFile::CopyIntoTarget() const {
  HANDLE from = CreateFileW(m_written.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (from == INVALID_HANDLE_VALUE) return LastErrorOr(ERROR_READ_FAULT);
  HANDLE to = CreateFileW(m_target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD status = to == INVALID_HANDLE_VALUE ? LastErrorOr(ERROR_WRITE_FAULT) : ERROR_SUCCESS;
  std::vector<BYTE> buffer(kCopyBytes);
  for (DWORD read = 0; status == ERROR_SUCCESS;) {
    if (!ReadFile(from, buffer.data(), kCopyBytes, &read, nullptr)) {
      status = LastErrorOr(ERROR_READ_FAULT);
    } else if (read == 0) {
      break;
    } else {
      DWORD written = 0;
      if (!WriteFile(to, buffer.data(), read, &written, nullptr) || written != read) {
        status = LastErrorOr(ERROR_WRITE_FAULT);
      }
    }
  }
  if (to != INVALID_HANDLE_VALUE && !CloseHandle(to) && status == ERROR_SUCCESS)
    status = LastErrorOr(ERROR_WRITE_FAULT);
  CloseHandle(from);
  return status;
}

void JobOutputFile::Drop() {
  Close();
  if (!m_written.empty()) DeleteFileW(m_written.c_str());
  m_written.clear();
}

void JobOutputFile::Close() {
  if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
}

}  // namespace spooler
