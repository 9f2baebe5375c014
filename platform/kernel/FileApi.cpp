// Files over host descriptors. FILE_APPEND_DATA without FILE_WRITE_DATA opens for appending
// (O_APPEND): every write lands at the end, atomically, whichever process writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <type_traits>

#include "CodePage.h"
#include "FileObject.h"
#include "LastErrorFailure.h"
#include "PathMapper.h"
#include "SystemClock.h"
#include "standin/Faults.h"
#include "standin/RootGroup.h"
#include "winbase.h"

using standin::kernel::FailWith;
using standin::kernel::FileObject;
using standin::kernel::HandleTable;
using standin::kernel::PathMapper;
using standin::kernel::SystemClock;

namespace standin::kernel {

FileObject::~FileObject() {
  close(fd_);
  if (!deleteOnClose_.empty()) unlink(deleteOnClose_.c_str());
}

}  // namespace standin::kernel

namespace {

constexpr DWORD kReadRights = GENERIC_READ | GENERIC_ALL | FILE_READ_DATA;
constexpr DWORD kWriteRights = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA;

std::shared_ptr<FileObject> FileOf(HANDLE handle) {
  auto file = HandleTable::Get<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads (into BYTE*) or writes (from const BYTE*) the whole count unless the file ends; with an
// OVERLAPPED record at its offset, else at the file pointer. A read at the end succeeds with 0.
template <typename Bytes>
BOOL Transfer(HANDLE handle, Bytes* buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped) {
  constexpr bool kWriting = std::is_const_v<Bytes>;
  if (done) *done = 0;
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!(kWriting ? file->CanWrite() : file->CanRead())) return FailWith(ERROR_ACCESS_DENIED);
  off_t offset =
      overlapped
          ? static_cast<off_t>((static_cast<uint64_t>(overlapped->u.s.OffsetHigh) << 32) | overlapped->u.s.Offset)
          : 0;
  DWORD total = 0;
  while (total < count) {
    ssize_t n;
    if constexpr (kWriting) {
      n = overlapped ? pwrite(file->Descriptor(), buffer + total, count - total, offset + total)
                     : write(file->Descriptor(), buffer + total, count - total);
    } else {
      n = overlapped ? pread(file->Descriptor(), buffer + total, count - total, offset + total)
                     : read(file->Descriptor(), buffer + total, count - total);
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // What went before the failure (a disk that filled up midway) is told, as the platform does.
      if (done) *done = total;
      return FailWith(PathMapper::ErrorFromErrno(errno, std::string()));
    }
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (done) *done = total;
  return TRUE;
}

}  // namespace

extern "C" {

HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE templateFile) {
  if (fileName && !PathMapper::IsValidName(fileName)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  // A path through a missing folder is refused without asking the host again.
  bool folderMissing = false;
  std::string host = fileName ? PathMapper::ToHost(fileName, &folderMissing) : std::string();
  if (host.empty()) {
    SetLastError(fileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  bool read = desiredAccess & kReadRights;
  bool write = desiredAccess & kWriteRights;
  bool append = !write && (desiredAccess & FILE_APPEND_DATA);
  if (!folderMissing && IsDirectory(host)) {
    // A folder opens only for its attributes (backup semantics), never as a file.
    if (!(flags & FILE_FLAG_BACKUP_SEMANTICS) || disposition != OPEN_EXISTING) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      SetLastError(PathMapper::ErrorFromErrno(errno, host));
      return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return HandleTable::Add(std::make_shared<FileObject>(fd, false, false, std::string()));
  }
  int mode = (read || !(write || append)) ? ((write || append) ? O_RDWR : O_RDONLY) : O_WRONLY;
  if (append) mode |= O_APPEND;
  // Only these dispositions tell the caller whether the file was there before.
  const bool tellsExisting = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  const bool existed = tellsExisting && !folderMissing && access(host.c_str(), F_OK) == 0;
  int openFlags = mode | O_CLOEXEC;
  switch (disposition) {
    case CREATE_NEW:
      openFlags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      openFlags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_ALWAYS:
      openFlags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      openFlags |= O_TRUNC;
      break;
    default:
      break;
  }
  // O_TRUNC needs write access on the host even when the caller asked only to read.
  if ((openFlags & O_TRUNC) && (openFlags & O_ACCMODE) == O_RDONLY) openFlags = (openFlags & ~O_ACCMODE) | O_RDWR;
  if (folderMissing) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if ((openFlags & (O_CREAT | O_TRUNC)) && standin::FailsNow(standin::FaultKind::kFileWrite)) {
    SetLastError(standin::kDiskFullError);
    return INVALID_HANDLE_VALUE;
  }
  int fd = open(host.c_str(), openFlags, 0666);
  if (fd < 0) {
    DWORD error = PathMapper::ErrorFromErrno(errno, host);
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : error);
    return INVALID_HANDLE_VALUE;
  }
  if (openFlags & O_CREAT) standin::ShareWithRootGroup(host, fd);
  std::string deleteOnClose = (flags & FILE_FLAG_DELETE_ON_CLOSE) ? host : std::string();
  HANDLE handle = HandleTable::Add(std::make_shared<FileObject>(fd, read, write || append, deleteOnClose));
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE templateFile) {
  if (!fileName) return CreateFileW(nullptr, access, shareMode, security, disposition, flags, templateFile);
  std::u16string wide = standin::crt::CodePage::AnsiToUtf16(fileName);
  return CreateFileW(wide.c_str(), access, shareMode, security, disposition, flags, templateFile);
}

BOOL WINAPI ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  return Transfer(handle, static_cast<BYTE*>(buffer), toRead, bytesRead, overlapped);
}

BOOL WINAPI WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  if (standin::FailsNow(standin::FaultKind::kFileWrite)) {
    if (bytesWritten) *bytesWritten = 0;
    SetLastError(standin::kDiskFullError);
    return FALSE;
  }
  return Transfer(handle, static_cast<const BYTE*>(buffer), toWrite, bytesWritten, overlapped);
}

BOOL WINAPI SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER newPointer, DWORD method) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (method > FILE_END) return FailWith(ERROR_INVALID_PARAMETER);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  off_t current = lseek(file->Descriptor(), 0, whence);
  if (current < 0) return FailWith(ERROR_INVALID_HANDLE);
  int64_t target = static_cast<int64_t>(current) + distance.QuadPart;
  if (target < 0) return FailWith(ERROR_NEGATIVE_SEEK);
  lseek(file->Descriptor(), static_cast<off_t>(target), SEEK_SET);
  if (newPointer) newPointer->QuadPart = target;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE handle, LONG distanceLow, PLONG distanceHigh, DWORD method) {
  LARGE_INTEGER distance;
  distance.QuadPart = distanceHigh
                          ? static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                  static_cast<uint32_t>(distanceLow))
                          : distanceLow;
  LARGE_INTEGER result;
  if (!SetFilePointerEx(handle, distance, &result, method)) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = result.u.HighPart;
  // A position whose low part looks like the failure value is told apart by a zero last error.
  SetLastError(ERROR_SUCCESS);
  return result.u.LowPart;
}

BOOL WINAPI SetEndOfFile(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!file->CanWrite()) return FailWith(ERROR_ACCESS_DENIED);
  off_t position = lseek(file->Descriptor(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(file->Descriptor(), position) != 0)
    return FailWith(PathMapper::ErrorFromErrno(errno, std::string()));
  return TRUE;
}

BOOL WINAPI GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  struct stat st;
  if (fstat(file->Descriptor(), &st) != 0) return FailWith(ERROR_INVALID_HANDLE);
  size->QuadPart = st.st_size;
  return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size.u.HighPart);
  SetLastError(ERROR_SUCCESS);
  return size.u.LowPart;
}

BOOL WINAPI GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  struct stat st;
  if (fstat(file->Descriptor(), &st) != 0) return FailWith(ERROR_INVALID_HANDLE);
  if (creation)
    *creation = SystemClock::ToFileTime(SystemClock::FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec));
  if (lastAccess)
    *lastAccess = SystemClock::ToFileTime(SystemClock::FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec));
  if (lastWrite)
    *lastWrite = SystemClock::ToFileTime(SystemClock::FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
  return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return FALSE;
  if (!file->CanWrite()) return FailWith(ERROR_ACCESS_DENIED);
  fsync(file->Descriptor());
  return TRUE;
}

}  // extern "C"
