// Folders, file attributes, moves and copies, and the system's fixed folders.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "CharCase.h"
#include "CodePage.h"
#include "LastErrorFailure.h"
#include "ModuleTable.h"
#include "PathMapper.h"
#include "SystemClock.h"
#include "TextOut.h"
#include "crtwide.h"
#include "standin/Faults.h"
#include "standin/RootGroup.h"
#include "winbase.h"

using standin::crt::CodePage;
using standin::kernel::DeliverText;
using standin::kernel::FailWith;
using standin::kernel::PathMapper;
using standin::kernel::SystemClock;

namespace {

constexpr std::u16string_view kWindowsDirectory = u"C:\\Windows";
constexpr std::u16string_view kSystemDirectory = u"C:\\Windows\\System32";
constexpr std::u16string_view kTempDirectory = u"C:\\Windows\\Temp\\";

// Whether the disk that holds a file has no room for another block.
bool NoRoomLeft(const std::string& file) {
  struct statvfs disk {};
  const std::string folder = std::filesystem::path(file).parent_path().string();
  return statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0;
}

// The host path of a caller's path; empty (with the last error set) when there is none.
std::string HostOf(LPCWSTR path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  if (!PathMapper::IsValidName(path)) {
    SetLastError(ERROR_INVALID_NAME);
    return {};
  }
  std::string host = PathMapper::ToHost(path);
  if (host.empty()) SetLastError(ERROR_PATH_NOT_FOUND);
  return host;
}

DWORD AttributesOf(const struct stat& st) {
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

bool StatPath(const std::string& host, struct stat* st) {
  if (stat(host.c_str(), st) == 0) return true;
  SetLastError(PathMapper::ErrorFromErrno(errno, host));
  return false;
}

std::u16string Widen(LPCSTR text) { return CodePage::AnsiToUtf16(text ? text : ""); }

template <typename CharT>
DWORD DeliverWindowsText(std::u16string_view text, CharT* buffer, DWORD size) {
  if constexpr (std::is_same_v<CharT, char>) {
    std::string narrow = CodePage::Utf16ToAnsi(text);
    return DeliverText<char>(narrow, buffer, size);
  } else {
    return DeliverText<char16_t>(text, buffer, size);
  }
}

}  // namespace

extern "C" {

BOOL WINAPI CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
  std::string host = HostOf(path);
  if (host.empty()) return FALSE;
  if (mkdir(host.c_str(), 0777) != 0) {
    return FailWith(errno == EEXIST   ? ERROR_ALREADY_EXISTS
                    : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                      : PathMapper::ErrorFromErrno(errno, host));
  }
  standin::ShareWithRootGroup(host);
  return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security) {
  return path ? CreateDirectoryW(Widen(path).c_str(), security) : FailWith(ERROR_INVALID_PARAMETER);
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR path) {
  std::string host = HostOf(path);
  if (host.empty()) return FALSE;
  struct stat st;
  if (!StatPath(host, &st)) return FALSE;
  if (!S_ISDIR(st.st_mode)) return FailWith(ERROR_DIRECTORY);
  if (rmdir(host.c_str()) != 0) return FailWith(PathMapper::ErrorFromErrno(errno, host));
  return TRUE;
}

BOOL WINAPI DeleteFileW(LPCWSTR path) {
  std::string host = HostOf(path);
  if (host.empty()) return FALSE;
  struct stat st;
  if (!StatPath(host, &st)) return FALSE;
  if (S_ISDIR(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
  standin::kernel::ReleaseIdleModuleFile(host);
  if (unlink(host.c_str()) != 0) return FailWith(PathMapper::ErrorFromErrno(errno, host));
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR path) {
  return path ? DeleteFileW(Widen(path).c_str()) : FailWith(ERROR_INVALID_PARAMETER);
}

BOOL WINAPI CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
  std::string from = HostOf(existing);
  std::string to = from.empty() ? std::string() : HostOf(target);
  if (from.empty() || to.empty()) return FALSE;
  struct stat st;
  if (!StatPath(from, &st)) return FALSE;
  if (S_ISDIR(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
  struct stat targetStat;
  if (stat(to.c_str(), &targetStat) == 0) {
    if (failIfExists) return FailWith(ERROR_FILE_EXISTS);
    if (S_ISDIR(targetStat.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
  }
  if (standin::FailsNow(standin::FaultKind::kFileWrite)) return FailWith(standin::kDiskFullError);
  // A driver module kept loaded goes before its file is replaced.
  standin::kernel::ReleaseIdleModuleFile(to);
  // The copy is made beside the target and renamed over it, so that the target is replaced rather
  // than written over: a module still loaded from it keeps the image it was loaded from, as a
  // loaded image is never changed under its code (written in place, its pages would take the new
  // file's bytes while it runs).
  const std::string copy = to + ".copying-" + std::to_string(getpid());
  std::error_code error;
  std::filesystem::copy_file(from, copy, std::filesystem::copy_options::overwrite_existing, error);
  if (!error) standin::ShareWithRootGroup(copy);
  if (!error && rename(copy.c_str(), to.c_str()) != 0) error.assign(errno, std::generic_category());
  // The host's copy tells a write cut short as an input/output error: a target disk left without
  // room is what cut it (asked before the part copied is removed and gives the room back).
  if (error.value() == EIO && NoRoomLeft(copy)) error.assign(ENOSPC, std::generic_category());
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    return FailWith(PathMapper::ErrorFromErrno(error.value(), to));
  }
  return TRUE;
}

BOOL WINAPI MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags) {
  std::string from = HostOf(existing);
  if (from.empty()) return FALSE;
  if (!target) return FailWith(ERROR_INVALID_PARAMETER);
  std::string to = HostOf(target);
  if (to.empty()) return FALSE;
  struct stat st;
  if (!StatPath(from, &st)) return FALSE;
  struct stat targetStat;
  // A name that differs only in case is the same file: renaming it is allowed.
  if (stat(to.c_str(), &targetStat) == 0 && !(targetStat.st_ino == st.st_ino && targetStat.st_dev == st.st_dev)) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return FailWith(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(targetStat.st_mode) || S_ISDIR(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
  }
  standin::kernel::ReleaseIdleModuleFile(from);
  standin::kernel::ReleaseIdleModuleFile(to);
  if (rename(from.c_str(), to.c_str()) == 0) return TRUE;
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && !S_ISDIR(st.st_mode)) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return FailWith(PathMapper::ErrorFromErrno(error.value(), to));
    unlink(from.c_str());
    return TRUE;
  }
  return FailWith(PathMapper::ErrorFromErrno(errno, to));
}

BOOL WINAPI MoveFileW(LPCWSTR existing, LPCWSTR target) { return MoveFileExW(existing, target, MOVEFILE_COPY_ALLOWED); }

DWORD WINAPI GetFileAttributesW(LPCWSTR path) {
  std::string host = HostOf(path);
  struct stat st;
  if (host.empty() || !StatPath(host, &st)) return INVALID_FILE_ATTRIBUTES;
  return AttributesOf(st);
}

DWORD WINAPI GetFileAttributesA(LPCSTR path) {
  if (!path) return FailWith(ERROR_INVALID_PARAMETER), INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(Widen(path).c_str());
}

BOOL WINAPI GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
  if (level != GetFileExInfoStandard || !information) return FailWith(ERROR_INVALID_PARAMETER);
  std::string host = HostOf(path);
  struct stat st;
  if (host.empty() || !StatPath(host, &st)) return FALSE;
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
  data->dwFileAttributes = AttributesOf(st);
  data->ftCreationTime = SystemClock::ToFileTime(SystemClock::FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec));
  data->ftLastAccessTime =
      SystemClock::ToFileTime(SystemClock::FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec));
  data->ftLastWriteTime = SystemClock::ToFileTime(SystemClock::FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  return TRUE;
}

DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer) { return DeliverWindowsText(kTempDirectory, buffer, size); }

DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer) { return DeliverWindowsText(kTempDirectory, buffer, size); }

UINT WINAPI GetSystemDirectoryW(LPWSTR buffer, UINT size) { return DeliverWindowsText(kSystemDirectory, buffer, size); }
UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) { return DeliverWindowsText(kSystemDirectory, buffer, size); }
UINT WINAPI GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
  return DeliverWindowsText(kWindowsDirectory, buffer, size);
}

// "<path>\<up to 3 prefix characters><hex number>.TMP"; with a number of 0 the stand-in picks
// one that names no existing file and creates the file.
UINT WINAPI GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefix, UINT unique, LPWSTR tempFileName) {
  if (!pathName || !tempFileName) return FailWith(ERROR_INVALID_PARAMETER), 0;
  std::u16string folder = pathName;
  std::string hostFolder = PathMapper::ToHost(folder);
  struct stat st;
  if (hostFolder.empty() || stat(hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return FailWith(ERROR_DIRECTORY), 0;
  if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
  std::u16string start = folder + std::u16string(prefix ? std::u16string_view(prefix).substr(0, 3) : u"");
  auto nameFor = [&](UINT number) {
    WCHAR hex[16];
    swprintf_s(hex, 16, u"%X", number & 0xFFFF);
    return start + hex + u".TMP";
  };
  if (unique != 0) {
    std::u16string name = nameFor(unique);
    if (name.size() >= MAX_PATH) return FailWith(ERROR_BUFFER_OVERFLOW), 0;
    wcscpy_s(tempFileName, MAX_PATH, name.c_str());
    return unique & 0xFFFF;
  }
  UINT number = static_cast<UINT>(GetTickCount()) & 0xFFFF;
  for (int attempt = 0; attempt < 0x10000; ++attempt, number = (number + 1) & 0xFFFF) {
    if (number == 0) continue;
    std::u16string name = nameFor(number);
    if (name.size() >= MAX_PATH) return FailWith(ERROR_BUFFER_OVERFLOW), 0;
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      wcscpy_s(tempFileName, MAX_PATH, name.c_str());
      SetLastError(ERROR_SUCCESS);
      return number;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  return FailWith(ERROR_FILE_EXISTS), 0;
}

BOOL WINAPI GetVolumePathNameW(LPCWSTR fileName, LPWSTR volumePath, DWORD size) {
  if (!fileName || !volumePath || size == 0) return FailWith(ERROR_INVALID_PARAMETER);
  std::u16string full(MAX_PATH * 4, u'\0');
  DWORD length = GetFullPathNameW(fileName, static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return FALSE;
  // Every drive is one volume; host paths live on the host's root.
  std::u16string volume = full[1] == u':' ? full.substr(0, 2) + u"\\" : u"/";
  if (DeliverText<char16_t>(volume, volumePath, size) >= size) return FailWith(ERROR_FILENAME_EXCED_RANGE);
  return TRUE;
}

DWORD WINAPI GetFullPathNameW(LPCWSTR fileName, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
  if (filePart) *filePart = nullptr;
  if (!fileName || !*fileName) return FailWith(ERROR_INVALID_NAME), 0;
  std::u16string full = PathMapper::FullWindowsPath(fileName);
  DWORD result = DeliverText<char16_t>(full, buffer, size);
  if (result < size && filePart) {
    size_t slash = full.find_last_of(u"\\/");
    if (slash != std::u16string::npos && slash + 1 < full.size()) *filePart = buffer + slash + 1;
  }
  return result;
}

DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  std::error_code error;
  std::string cwd = std::filesystem::current_path(error).string();
  if (error) return FailWith(ERROR_PATH_NOT_FOUND), 0;
  return DeliverText<char16_t>(PathMapper::ToWindows(cwd), buffer, size);
}

BOOL WINAPI SetCurrentDirectoryW(LPCWSTR path) {
  std::string host = HostOf(path);
  if (host.empty()) return FALSE;
  if (chdir(host.c_str()) != 0) return FailWith(PathMapper::ErrorFromErrno(errno, host));
  return TRUE;
}

}  // extern "C"
