/*
 * Turns the name in a launch into the path of an existing file. Resolve goes through the candidate
 * folders and leaves the test of each path to Existing, which also tries ".exe"; ResolveUnquoted
 * calls Resolve on ever longer starts of a command line.
 */
#include "ProgramResolver.h"

#include <windows.h>

namespace standin::shell {

namespace {

bool IsFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A drive prefix counts too, so "C:app.exe" is not searched for in the folders.
bool HasFolder(const std::u16string& name) {
  return name.find(u'\\') != std::u16string::npos || name.find(u'/') != std::u16string::npos ||
         (name.size() >= 2 && name[1] == u':');
}

// Only a dot after the last slash counts: "C:\v1.2\app" has no extension, so ".exe" is still
// tried.
bool HasExtension(const std::u16string& name) {
  const size_t slash = name.find_last_of(u"\\/");
  const size_t dot = name.rfind(u'.');
  return dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
}

std::u16string Folder(UINT (*query)(LPWSTR, UINT)) {
  WCHAR buffer[MAX_PATH] = {};
  const UINT length = query(buffer, MAX_PATH);
  // A length of 0 is a failure and one of MAX_PATH or more means the buffer was too small; both
  // give an empty folder, which Resolve skips.
  return length > 0 && length < MAX_PATH ? std::u16string(buffer, length) : std::u16string();
}

std::u16string CurrentFolder() {
  WCHAR buffer[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
  return length > 0 && length < MAX_PATH ? std::u16string(buffer, length) : std::u16string();
}

std::u16string Existing(const std::u16string& path) {
  if (IsFile(path)) return path;
  if (!HasExtension(path) && IsFile(path + u".exe")) return path + u".exe";
  return {};
}

}  // namespace

bool ProgramResolver::IsUrl(const std::u16string& text) {
  const size_t colon = text.find(u':');
  // In "C:\a" the colon is at 1, so it is a drive path.
  if (colon == std::u16string::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char16_t c = text[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    if (!letter && !(i > 0 && other)) return false;
  }
  return true;
}

std::u16string ProgramResolver::Resolve(const std::u16string& name, const std::u16string& directory) {
  if (name.empty()) return {};
  if (HasFolder(name)) return Existing(name);
  for (const std::u16string& folder :
       {directory, CurrentFolder(), Folder(GetSystemDirectoryW), Folder(GetWindowsDirectoryW)}) {
    if (folder.empty()) continue;
    const std::u16string separator = folder.back() == u'\\' ? u"" : u"\\";
    std::u16string found = Existing(folder + separator + name);
    if (!found.empty()) return found;
  }
  return {};
}

// Each round extends the piece to the next blank and the last takes the whole line, so the
// shortest piece that names a file wins.
std::u16string ProgramResolver::ResolveUnquoted(const std::u16string& commandLine, const std::u16string& directory,
                                                size_t& consumed) {
  size_t end = 0;
  while (true) {
    end = commandLine.find_first_of(u" \t", end);
    const size_t length = end == std::u16string::npos ? commandLine.size() : end;
    std::u16string found = Resolve(commandLine.substr(0, length), directory);
    if (!found.empty()) {
      consumed = length;
      return found;
    }
    if (end == std::u16string::npos) break;
    // Steps past this blank; otherwise the search would find it again forever.
    ++end;
  }
  consumed = 0;
  return {};
}

}  // namespace standin::shell
