// Test and tool control of the stand-in: how Windows paths map onto host paths. Not a platform API.
//
// "X:\..." (any drive letter, either case) is <system root>/drives/<lower-case letter>/...;
// backslashes and slashes both separate; "." and ".." are resolved and never leave the drive.
// Existing components are found case-insensitively, missing ones are kept as spelled. A path that
// starts with "/" is a host path (separators converted only); a path without drive is relative to
// the host's current directory, one starting with a single "\" is on drive C:.
#pragma once

#include <string>

#include "windef.h"

namespace standin {

// The host path of a Windows path (UTF-8).
std::string HostPath(LPCWSTR windowsPath);
std::string HostPath(const std::u16string& windowsPath);
// The Windows path of a host path: "C:\..." inside the drives folder; any other host path keeps
// its leading "/" and gets backslashes as separators ("/tmp\build\x.dll"), so that code splitting
// at the last backslash and joining again gets back to the same host folder.
std::u16string WindowsPath(const std::string& hostPath);
// The host folder of a drive letter (created when missing).
std::string DriveRoot(WCHAR driveLetter);
// The platform's error for an errno of a host call on the host path, as its file functions give
// it (ENOENT is ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND, EACCES ERROR_ACCESS_DENIED, ...).
DWORD HostPathError(int error, const std::string& hostPath);

}  // namespace standin
