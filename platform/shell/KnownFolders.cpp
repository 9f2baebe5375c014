// SHGetKnownFolderPath and SHGetFolderPathW over the stand-in's fixed drive layout. The folders
// are the same for every user: the token is not read.
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

// One folder under both of its names, the GUID for SHGetKnownFolderPath and the CSIDL number for
// SHGetFolderPathW.
struct KnownFolder {
  const KNOWNFOLDERID* id;
  int csidl;
  const char16_t* path;
};

// An identifier without a row here makes either function return E_INVALIDARG.
constexpr KnownFolder kFolders[] = {
    {&FOLDERID_ProgramData, CSIDL_COMMON_APPDATA, u"C:\\ProgramData"},
};

const KnownFolder* FolderOf(REFKNOWNFOLDERID id) {
  for (const KnownFolder& folder : kFolders) {
    // Compares the GUID's bytes, not its address, so a caller's own copy matches as well.
    if (std::memcmp(folder.id, &id, sizeof(KNOWNFOLDERID)) == 0) return &folder;
  }
  return nullptr;
}

const KnownFolder* FolderOf(int csidl) {
  for (const KnownFolder& folder : kFolders) {
    if (folder.csidl == csidl) return &folder;
  }
  return nullptr;
}

// The folder's path after the existence check or creation the flags ask for.
HRESULT PathOf(const KnownFolder& folder, DWORD flags, std::u16string& path) {
  path = folder.path;
  // ERROR_ALREADY_EXISTS is accepted because the folder may appear between the check and the
  // creation.
  if ((flags & KF_FLAG_CREATE) != 0 && GetFileAttributesW(folder.path) == INVALID_FILE_ATTRIBUTES &&
      !CreateDirectoryW(folder.path, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return HRESULT_FROM_WIN32(GetLastError());
  }
  // Also runs after a creation, and rejects a plain file that bears the folder's name. With
  // KF_FLAG_DONT_VERIFY the path is returned even if nothing exists there.
  if ((flags & KF_FLAG_DONT_VERIFY) == 0) {
    const DWORD attributes = GetFileAttributesW(folder.path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
  }
  return S_OK;
}

}  // namespace

extern "C" HRESULT WINAPI SHGetKnownFolderPath(REFKNOWNFOLDERID rfid, DWORD dwFlags, HANDLE, PWSTR* ppszPath) {
  if (ppszPath == nullptr) return E_INVALIDARG;
  *ppszPath = nullptr;
  const KnownFolder* folder = FolderOf(rfid);
  if (folder == nullptr) return E_INVALIDARG;
  std::u16string path;
  const HRESULT result = PathOf(*folder, dwFlags, path);
  if (FAILED(result)) return result;
  const size_t bytes = (path.size() + 1) * sizeof(WCHAR);
  // The caller owns this block and releases it with CoTaskMemFree. C:\ProgramData has 14
  // characters, so 15 * 2 = 30 bytes are requested.
  auto* copy = static_cast<PWSTR>(CoTaskMemAlloc(bytes));
  if (copy == nullptr) return E_OUTOFMEMORY;
  std::memcpy(copy, path.c_str(), bytes);
  *ppszPath = copy;
  return S_OK;
}

extern "C" HRESULT WINAPI SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD dwFlags, LPWSTR pszPath) {
  if (pszPath == nullptr) return E_INVALIDARG;
  // Leaves an empty string in the buffer for the failures below.
  pszPath[0] = u'\0';
  if (dwFlags != SHGFP_TYPE_CURRENT && dwFlags != SHGFP_TYPE_DEFAULT) return E_INVALIDARG;
  // The create flag shares the number with the folder and must be removed before the lookup; it is
  // passed on as KF_FLAG_CREATE below.
  const KnownFolder* folder = FolderOf(csidl & ~CSIDL_FLAG_CREATE);
  if (folder == nullptr) return E_INVALIDARG;
  std::u16string path;
  const HRESULT result = PathOf(*folder, (csidl & CSIDL_FLAG_CREATE) != 0 ? KF_FLAG_CREATE : KF_FLAG_DEFAULT, path);
  if (FAILED(result)) return result;
  // The caller's buffer is taken to hold MAX_PATH characters, terminator included.
  if (path.size() >= MAX_PATH) return E_FAIL;
  std::memcpy(pszPath, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
  return S_OK;
}
