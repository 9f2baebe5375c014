// Maps Windows paths onto host paths and back (see standin/Paths.h for the rules).
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

namespace standin::kernel {

// The platform's error for a write beyond the file size the process may write (errno EFBIG).
inline constexpr DWORD kFileTooLargeError = 223;

class PathMapper {
 public:
  // Empty for an empty or null path.
  static std::string ToHost(std::u16string_view windowsPath);
  // ToHost, telling too whether a folder on the way is missing, so that the path names nothing.
  static std::string ToHost(std::u16string_view windowsPath, bool* folderMissing);
  static std::u16string ToWindows(const std::string& hostPath);
  static std::string DriveFolder(WCHAR letter);
  // False for names the platform refuses (ERROR_INVALID_NAME): wildcards, quotes, angle brackets,
  // bars, or a colon anywhere but after a drive letter.
  static bool IsValidName(std::u16string_view windowsPath);
  // The full Windows form of a path, resolved lexically as spelled: "C:\a\..\b" is "C:\b", a
  // relative path is joined to the current folder; a trailing separator is kept.
  static std::u16string FullWindowsPath(std::u16string_view path);
  // The Windows error for a host path that does not exist: ERROR_FILE_NOT_FOUND when its folder
  // exists, else ERROR_PATH_NOT_FOUND.
  static DWORD MissingError(const std::string& hostPath);
  // The Windows error for an errno of a file-system call on hostPath.
  static DWORD ErrorFromErrno(int error, const std::string& hostPath);
};

}  // namespace standin::kernel
