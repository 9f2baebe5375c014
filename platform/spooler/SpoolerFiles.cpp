/*
 * Checks, creates, reads and copies files through the platform's file functions. Reading and
 * copying work in chunks until a successful read returns zero bytes, and each closes the file it
 * opened through an owning handle. Failures come back as false, nullopt or an error code, not as
 * exceptions of their own. The error code lives in the thread's last-error value, so it has to be
 * fetched before another platform call can change it.
 */
#include "SpoolerFiles.h"

#include "standin/KernelHandle.h"
#include "windows.h"

namespace spooler {

bool FileExists(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Works from the top down by recursion. For "C:\a\b" the last backslash is at 4, so "C:\a" is made
// first; there it is at 2, which ends the recursion.
bool EnsureDirectory(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  // A plain file that already has this name counts as failure, since no folder can be made there.
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  size_t slash = path.find_last_of(u'\\');
  // Stop at the drive ("C:") or the root.
  if (slash != std::u16string::npos && slash > 2 && !EnsureDirectory(path.substr(0, slash))) return false;
  // Another process may create the folder after the attribute check above, so that error still
  // counts as success.
  return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// An empty file gives an empty vector, while nullopt means that opening or reading failed. Bytes
// read before an error are dropped, so a caller does not get part of a file as if it were whole.
std::optional<std::vector<BYTE>> ReadWholeFile(const std::u16string& path) {
  const standin::KernelHandle file = standin::OwnedFile(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::vector<BYTE> bytes;
  BYTE chunk[65536];
  DWORD read = 0;
  bool ok = true;
  while ((ok = ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr)) && read > 0) {
    bytes.insert(bytes.end(), chunk, chunk + read);
  }
  if (!ok) return std::nullopt;
  return bytes;
}

DWORD LastErrorOr(DWORD fallback) {
  const DWORD error = GetLastError();
  return error ? error : fallback;
}

// The target handle stays the caller's: it is neither rewound nor closed here. On failure, the
// pieces already written remain in the target.
DWORD CopyFileInto(const std::u16string& path, HANDLE to) {
  const standin::KernelHandle from = standin::OwnedFile(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!from) return GetLastError();
  std::vector<BYTE> chunk(1 << 20);
  DWORD status = ERROR_SUCCESS;
  for (DWORD read = 0;;) {
    if (!ReadFile(from.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr)) {
      status = GetLastError();
      break;
    }
    if (read == 0) break;
    DWORD written = 0;
    // WriteFile can report success and still write fewer bytes, perhaps without setting an error.
    // The fallback keeps such a short write from returning zero, which callers would read as
    // ERROR_SUCCESS.
    if (!WriteFile(to, chunk.data(), read, &written, nullptr) || written != read) {
      status = LastErrorOr(ERROR_WRITE_FAULT);
      break;
    }
  }
  return status;
}

}  // namespace spooler
