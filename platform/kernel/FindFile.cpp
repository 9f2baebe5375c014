// Folder searches with the platform's wildcards: '*' any run of characters, '?' one character,
// matched without regard to case; "*.*" matches every name.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "CharCase.h"
#include "CodePage.h"
#include "HandleTable.h"
#include "PathMapper.h"
#include "SystemClock.h"
#include "crtwide.h"
#include "winbase.h"

using standin::crt::CharCase;
using standin::crt::CodePage;
using standin::kernel::HandleTable;
using standin::kernel::PathMapper;
using standin::kernel::SystemClock;

namespace {

// A search is a snapshot. FindFirstFileW reads, filters and sorts the whole folder into entries,
// and FindNextFileW only steps through them, so files created or deleted later do not change what
// a running search returns.
class FindSearch : public standin::kernel::KernelObject {
 public:
  // CloseHandle refuses such a handle with ERROR_INVALID_HANDLE; FindClose is the call that ends a
  // search.
  bool ClosableByCloseHandle() const override { return false; }
  std::vector<WIN32_FIND_DATAW> entries;
  size_t next = 0;
};

// The pattern must cover the whole name, not just its beginning. For '*' each possible rest of the
// name is tried in turn: "a*c" against "abbc" tries "c" on "bbc", "bc" and "c", and the last one
// matches.
bool Matches(const char16_t* pattern, const char16_t* name) {
  if (*pattern == 0) return *name == 0;
  if (*pattern == u'*') {
    for (const char16_t* n = name;; ++n) {
      // The match is tried before the test for the end, so '*' can also stand for nothing: "a*"
      // matches "a".
      if (Matches(pattern + 1, n)) return true;
      if (*n == 0) return false;
    }
  }
  // The '*' case has returned by now, so the pattern still needs a character here, even for '?':
  // "a?" does not match "a".
  if (*name == 0) return false;
  if (*pattern != u'?' && CharCase::Lower(*pattern) != CharCase::Lower(*name)) return false;
  return Matches(pattern + 1, name + 1);
}

// When stat fails, as for a link whose target is gone, the entry is still returned with its name,
// and its attributes, times and size stay zero.
WIN32_FIND_DATAW EntryFor(const std::string& hostPath, const std::u16string& name) {
  WIN32_FIND_DATAW data{};
  struct stat st;
  if (stat(hostPath.c_str(), &st) == 0) {
    data.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // Only the owner's write permission counts; those of group and others are not looked at.
    if (!(st.st_mode & S_IWUSR)) data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    data.ftCreationTime = SystemClock::ToFileTime(SystemClock::FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec));
    data.ftLastAccessTime =
        SystemClock::ToFileTime(SystemClock::FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec));
    data.ftLastWriteTime =
        SystemClock::ToFileTime(SystemClock::FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
    if (!S_ISDIR(st.st_mode)) {
      // The size is split into two 32-bit halves: 5 GiB, 0x140000000, gives high 1 and low
      // 0x40000000. Folders keep size 0.
      data.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
      data.nFileSizeLow = static_cast<DWORD>(st.st_size);
    }
  }
  // _TRUNCATE shortens a name that does not fit in MAX_PATH characters with its terminator,
  // instead of failing.
  wcsncpy_s(data.cFileName, MAX_PATH, name.c_str(), _TRUNCATE);
  return data;
}

void ToNarrow(const WIN32_FIND_DATAW& wide, WIN32_FIND_DATAA* narrow) {
  narrow->dwFileAttributes = wide.dwFileAttributes;
  narrow->ftCreationTime = wide.ftCreationTime;
  narrow->ftLastAccessTime = wide.ftLastAccessTime;
  narrow->ftLastWriteTime = wide.ftLastWriteTime;
  narrow->nFileSizeHigh = wide.nFileSizeHigh;
  narrow->nFileSizeLow = wide.nFileSizeLow;
  narrow->dwReserved0 = narrow->dwReserved1 = 0;
  std::string name = CodePage::Utf16ToAnsi(wide.cFileName);
  strncpy_s(narrow->cFileName, MAX_PATH, name.c_str(), _TRUNCATE);
  narrow->cAlternateFileName[0] = 0;
}

}  // namespace

extern "C" {

HANDLE WINAPI FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
  if (!fileName || !findData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string request = fileName;
  size_t slash = request.find_last_of(u"\\/");
  std::u16string folder = slash == std::u16string::npos ? u"." : request.substr(0, slash + 1);
  if (slash == std::u16string::npos && request.size() >= 2 && request[1] == u':') folder = request.substr(0, 2) + u"\\";
  std::u16string pattern = slash == std::u16string::npos ? request : request.substr(slash + 1);
  // A request that ends in a slash names no entry, so it fails here and does not list the folder.
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Without this the dot would have to be in the name, and "README" would be missed. Other
  // patterns, such as "*.txt", keep their dot as a literal character.
  if (pattern == u"*.*") pattern.erase(1);  // "*"
  std::string hostFolder = PathMapper::ToHost(folder);
  DIR* dir = opendir(hostFolder.c_str());
  if (!dir) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // True for a folder such as "C:\", but not for "C:\data\". The host lists "." and ".." there
  // too, so the loop leaves them out.
  bool isDriveRoot = folder.size() <= 3 && folder.size() >= 2 && folder[1] == u':';
  auto search = std::make_shared<FindSearch>();
  while (dirent* entry = readdir(dir)) {
    std::string hostName = entry->d_name;
    if (isDriveRoot && (hostName == "." || hostName == "..")) continue;
    std::u16string name = CodePage::Utf8ToUtf16(hostName);
    if (Matches(pattern.c_str(), name.c_str())) search->entries.push_back(EntryFor(hostFolder + "/" + hostName, name));
  }
  closedir(dir);
  // A folder that opens but holds no match gives a different error from one that can't be opened,
  // so callers can tell the two apart.
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Listing order: "." and ".." first, then by name.
  std::stable_sort(search->entries.begin(), search->entries.end(), [](const auto& a, const auto& b) {
    // Names alone would not keep the two dot entries in front: "!a" sorts before "." because '!'
    // has the lower code.
    auto rank = [](const WIN32_FIND_DATAW& d) {
      return wcscmp(d.cFileName, u".") == 0 ? 0 : wcscmp(d.cFileName, u"..") == 0 ? 1 : 2;
    };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    // Names that differ only in case compare equal here, and the stable sort leaves them in the
    // order the host listed them.
    return _wcsicmp(a.cFileName, b.cFileName) < 0;
  });
  *findData = search->entries[0];
  // Entry 0 has just been handed out, so FindNextFileW goes on with entry 1.
  search->next = 1;
  SetLastError(ERROR_SUCCESS);
  return HandleTable::Add(search);
}

BOOL WINAPI FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW findData) {
  auto search = HandleTable::Get<FindSearch>(handle);
  if (!search || !findData) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // next stays at the end once it is reached, so further calls go on failing in the same way.
  if (search->next >= search->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *findData = search->entries[search->next++];
  return TRUE;
}

HANDLE WINAPI FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  if (!fileName || !findData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  WIN32_FIND_DATAW wide;
  HANDLE handle = FindFirstFileW(CodePage::AnsiToUtf16(fileName).c_str(), &wide);
  // On failure wide may never have been filled, so it is not read; findData stays as it was, and
  // the error FindFirstFileW set remains for the caller.
  if (handle != INVALID_HANDLE_VALUE) ToNarrow(wide, findData);
  return handle;
}

BOOL WINAPI FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA findData) {
  WIN32_FIND_DATAW wide;
  // findData is tested first, so a null buffer does not use up an entry of the search.
  if (!findData || !FindNextFileW(handle, &wide)) return FALSE;
  ToNarrow(wide, findData);
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE handle) {
  // The check must come first, because HandleTable::Remove takes out whatever object the handle
  // names.
  if (!HandleTable::Get<FindSearch>(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  HandleTable::Remove(handle);
  return TRUE;
}

}  // extern "C"
