// Windows paths on the host: drive letters live in the system root, separators are either
// slash, and names are found case-insensitively as on the platform's file systems.
#include "PathMapper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "CharCase.h"
#include "CodePage.h"
#include "FolderListings.h"
#include "standin/Paths.h"
#include "standin/RootGroup.h"
#include "standin/SystemRoot.h"
#include "winbase.h"

using standin::crt::CharCase;
using standin::crt::CodePage;

namespace standin::kernel {
namespace {

// Both separators are accepted, so mixed spellings such as "c:/windows\x" split the same way.
bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
bool IsDriveLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// lstat does not follow a final link, so a link whose target is gone still counts as existing.
bool Exists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

// The error overload does not throw for a failed lookup; when the working directory cannot be
// read, for instance after it was removed, relative paths start at the host root.
std::string CurrentDirectory() {
  std::error_code error;
  std::string cwd = std::filesystem::current_path(error).string();
  return error ? std::string("/") : cwd;
}

// Splits on either separator, drops "." and empty parts, resolves ".." without climbing above
// the base, and strips the trailing dots and blanks the platform ignores in a name.
void AppendComponents(std::u16string_view path, std::vector<std::u16string>* parts) {
  size_t i = 0;
  while (i < path.size()) {
    size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::u16string part(path.substr(i, end - i));
    // Steps past the separator; after the last part it lands beyond the end, which stops the loop.
    i = end + 1;
    if (part.empty() || part == u".") continue;
    // Has to be tested before the trailing dots are stripped, or ".." would shrink to nothing and
    // be dropped instead of climbing one level.
    if (part == u"..") {
      if (!parts->empty()) parts->pop_back();
      continue;
    }
    while (!part.empty() && (part.back() == u'.' || part.back() == u' ')) part.pop_back();
    // A part made only of dots and blanks, such as "...", is empty by now and vanishes.
    if (!part.empty()) parts->push_back(std::move(part));
  }
}

// An empty base yields an absolute host path: parts "tmp" and "x" give "/tmp/x". No parts give the
// base itself.
std::string Joined(const std::string& base, const std::vector<std::u16string>& parts) {
  std::string joined = base;
  for (const auto& part : parts) {
    joined += '/';
    joined += CodePage::Utf16ToUtf8(part);
  }
  return joined;
}

// folderMissing: whether a part before the last was not found.
std::string Resolve(const std::string& base, const std::vector<std::u16string>& parts, bool* folderMissing) {
  *folderMissing = false;
  const std::string exact = Joined(base, parts);
  // A path that exists as spelled needs just this one check and no folder search. Without parts
  // the base is the answer, and an empty base stands for the host root.
  if (parts.empty() || Exists(exact)) return parts.empty() && base.empty() ? "/" : exact;
  std::string host = base;
  bool searching = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Each name is looked up in the folder found so far. Once one is missing nothing below it can
    // exist, so the remaining names are appended as spelled, without lookups. For
    // Windows\new\x.txt with "new" absent, the search stops at index 1 of 3 and the folder counts
    // as missing; with only x.txt absent it does not.
    if (searching) {
      bool found = false;
      const std::string entry = FolderListings::Shared().FindEntry(host, parts[i], &found);
      host += '/';
      host += entry;
      searching = found;
      *folderMissing = !found && i + 1 < parts.size();
    } else {
      host += '/';
      host += CodePage::Utf16ToUtf8(parts[i]);
    }
  }
  return host;
}

// The letter is lowered so that "C:" and "c:" share one folder, drives/c under the system root.
std::string DrivePath(WCHAR letter) { return SystemRoot() + "/drives/" + static_cast<char>(CharCase::Lower(letter)); }

// A drive's folder, in the root's folder of drives.
void MakeFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // The parent is passed on as well, because create_directories may have just made both levels.
  ShareWithRootGroup(std::filesystem::path(folder).parent_path().string());
  ShareWithRootGroup(folder);
}

// A path on a drive: one look at the drive's folder makes it when it is missing and, from the
// folder's kept listing, may tell at once that the path's first name is not there.
std::string ResolveOnDrive(WCHAR letter, const std::vector<std::u16string>& parts, bool* folderMissing) {
  const std::string drive = DrivePath(letter);
  if (parts.empty()) {
    if (!Exists(drive)) MakeFolder(drive);
    return drive;
  }
  // Looks up the first name only. A missing drive is made and then resolved like any other, and an
  // answer that settles nothing also falls through to the full search.
  switch (FolderListings::Shared().Peek(drive, parts.front())) {
    case FolderListings::Known::kNoFolder:
      MakeFolder(drive);
      break;
    case FolderListings::Known::kAbsent:
      *folderMissing = parts.size() > 1;
      // With the first name absent nothing below it exists, so the spelling given is the result.
      // C:\Zlog\x.cfg has two parts and reports a missing folder; C:\Zlog alone does not.
      return Joined(drive, parts);
    default:
      break;
  }
  return Resolve(drive, parts, folderMissing);
}

}  // namespace

// The path is returned even when the folder could not be made, since MakeFolder ignores its
// errors.
std::string PathMapper::DriveFolder(WCHAR letter) {
  const std::string folder = DrivePath(letter);
  if (!Exists(folder)) MakeFolder(folder);
  return folder;
}

std::string PathMapper::ToHost(std::u16string_view path) {
  bool folderMissing = false;
  return ToHost(path, &folderMissing);
}

// The start of the path picks the base: a drive letter its drive, a backslash drive C, a slash the
// host root, and anything else the working directory. An empty path gives an empty result.
std::string PathMapper::ToHost(std::u16string_view path, bool* folderMissing) {
  *folderMissing = false;
  if (path.empty()) return {};
  // The long-path prefix changes nothing here.
  if (path.size() >= 4 && path.substr(0, 4) == u"\\\\?\\") path.remove_prefix(4);
  std::vector<std::u16string> parts;
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':') {
    AppendComponents(path.substr(2), &parts);
    return ResolveOnDrive(path[0], parts, folderMissing);
  }
  // Only a backslash gets here, so "\ZLOG\x.log" lies on drive C while "/tmp/x" stays a host path.
  if (path[0] != u'/' && IsSeparator(path[0])) {
    AppendComponents(path, &parts);
    return ResolveOnDrive(u'C', parts, folderMissing);
  }
  // The working directory's names go in first, so that ".." in a relative path can climb out of
  // it.
  if (path[0] != u'/') AppendComponents(CodePage::Utf8ToUtf16(CurrentDirectory()), &parts);
  AppendComponents(path, &parts);
  return Resolve(std::string(), parts, folderMissing);
}

// The counterpart of ToHost: a path under a drive's folder gets its letter back, and other host
// paths keep their leading slash.
std::u16string PathMapper::ToWindows(const std::string& hostPath) {
  std::filesystem::path absolute(hostPath);
  if (absolute.is_relative()) absolute = std::filesystem::path(CurrentDirectory()) / absolute;
  // Works on the text alone, without following links, and may leave a trailing slash, which is cut
  // off next except for the root.
  std::string host = absolute.lexically_normal().string();
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  std::string drives = SystemRoot() + "/drives/";
  // The letter must be a whole name: drives/c and drives/c/x match, drives/cd does not.
  if (host.compare(0, drives.size(), drives) == 0 && host.size() > drives.size() &&
      IsDriveLetter(host[drives.size()]) && (host.size() == drives.size() + 1 || host[drives.size() + 1] == '/')) {
    std::u16string windows;
    windows += CharCase::Upper(static_cast<WCHAR>(host[drives.size()]));
    windows += u":\\";
    // Skips the letter and its slash. For a bare drives/c the start would lie one past the end,
    // where substr throws, so it is capped and the result is "C:\".
    std::u16string rest = CodePage::Utf8ToUtf16(host.substr(std::min(host.size(), drives.size() + 2)));
    for (char16_t& c : rest) c = c == u'/' ? u'\\' : c;
    return windows + rest;
  }
  std::u16string windows = CodePage::Utf8ToUtf16(host);
  // Starts at 1 to keep the leading slash: "/opt/x" becomes "/opt\x", which ToHost still reads as
  // a host path. A leading backslash would send it to drive C.
  for (size_t i = 1; i < windows.size(); ++i) windows[i] = windows[i] == u'/' ? u'\\' : windows[i];
  return windows;
}

bool PathMapper::IsValidName(std::u16string_view path) {
  // The prefix goes first because its question mark would fail the check below.
  if (path.size() >= 4 && path.substr(0, 4) == u"\\\\?\\") path.remove_prefix(4);
  for (size_t i = 0; i < path.size(); ++i) {
    char16_t c = path[i];
    if (c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|' || c < 0x20) return false;
    // A colon may stand only right after a drive letter, at index 1 once the prefix is gone.
    if (c == u':' && !(i == 1 && IsDriveLetter(path[0]))) return false;
  }
  return true;
}

// Works on the text alone, so names keep their spelling and need not exist: "c:\a\b\..\c.txt"
// gives "C:\a\c.txt".
std::u16string PathMapper::FullWindowsPath(std::u16string_view path) {
  if (path.empty()) return {};
  if (path.size() >= 4 && path.substr(0, 4) == u"\\\\?\\") path.remove_prefix(4);
  std::u16string prefix;
  std::vector<std::u16string> parts;
  if (path[0] == u'/') {
    prefix = u"/";
    AppendComponents(path, &parts);
  } else if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':') {
    prefix = std::u16string(1, CharCase::Upper(path[0])) + u":\\";
    AppendComponents(path.substr(2), &parts);
  } else if (IsSeparator(path[0])) {
    prefix = u"C:\\";
    AppendComponents(path, &parts);
  } else {
    // ToWindows returns a path that starts with a drive or a slash, so the second call takes one
    // of the branches above and the recursion ends there.
    return FullWindowsPath(ToWindows(CurrentDirectory()) + u"\\" + std::u16string(path));
  }
  std::u16string full = prefix;
  // The prefix already ends in a separator, so none goes before the first part.
  for (size_t i = 0; i < parts.size(); ++i) full += (i ? u"\\" : u"") + parts[i];
  // A trailing separator in the input is kept. Without parts the prefix already ends in one, and a
  // second would double it.
  if (!parts.empty() && IsSeparator(path.back())) full += u'\\';
  return full;
}

// ENOENT does not say which name was missing, so the parent is checked: an existing folder means
// the file is missing, otherwise the path is. stat follows links, so a link to a folder counts as
// one. A bare name has no parent and reports the file.
DWORD PathMapper::MissingError(const std::string& hostPath) {
  std::string parent = std::filesystem::path(hostPath).parent_path().string();
  struct stat st;
  return parent.empty() || (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? ERROR_FILE_NOT_FOUND
                                                                                   : ERROR_PATH_NOT_FOUND;
}

// The error arrives by value, so the stat made for ENOENT may change errno without harm. hostPath
// matters for that case alone.
DWORD PathMapper::ErrorFromErrno(int error, const std::string& hostPath) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return MissingError(hostPath);
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EFBIG:
      return kFileTooLargeError;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace standin::kernel

namespace standin {

std::string HostPath(LPCWSTR windowsPath) {
  // A null path becomes an empty string, the same answer as for an empty path.
  return windowsPath ? kernel::PathMapper::ToHost(windowsPath) : std::string();
}
std::string HostPath(const std::u16string& windowsPath) { return kernel::PathMapper::ToHost(windowsPath); }
std::u16string WindowsPath(const std::string& hostPath) { return kernel::PathMapper::ToWindows(hostPath); }
std::string DriveRoot(WCHAR driveLetter) { return kernel::PathMapper::DriveFolder(driveLetter); }
DWORD HostPathError(int error, const std::string& hostPath) {
  return kernel::PathMapper::ErrorFromErrno(error, hostPath);
}

}  // namespace standin
