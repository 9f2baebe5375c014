// An INI file as any bytes, read through the private-profile functions into buffers of exactly
// the size given: every answer stays inside its buffer and is terminated there, a list of names
// ends in two terminators (a cut one answering its size less two), and every section and key that
// a list names answers a value.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TemporaryRoot.h"
#include "windows.h"

namespace {

constexpr char16_t kIni[] = u"C:\\fuzz\\input.ini";
constexpr DWORD kSizes[] = {1, 2, 3, 8, 4096};
// Room for every list of an input of the fuzzer's largest size (4096 bytes).
constexpr DWORD kWholeList = 8192;

void WriteIni(const uint8_t* data, size_t size) {
  HANDLE file = CreateFileW(kIni, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) abort();
  DWORD written = 0;
  if (size && !WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr)) abort();
  CloseHandle(file);
}

// A list (of sections, or of a section's keys) read into a buffer of `size` characters; the names
// it holds when the whole list fitted.
std::vector<std::u16string> ReadList(const WCHAR* section, DWORD size, bool* whole) {
  std::unique_ptr<WCHAR[]> buffer(new WCHAR[size]);
  const DWORD answer = GetPrivateProfileStringW(section, nullptr, u"", buffer.get(), size, kIni);
  *whole = false;
  if (size == 1) {
    if (answer != 0 || buffer[0] != 0) abort();
    return {};
  }
  if (answer > size - 2 || buffer[answer] != 0) abort();
  // Two terminators end a list that is not empty: the last name's and the list's, or a cut's two.
  if (answer > 0 && buffer[answer - 1] != 0 && !(answer == size - 2 && buffer[size - 1] == 0)) abort();
  if (answer == size - 2) return {};  // perhaps cut
  std::vector<std::u16string> names;
  for (DWORD at = 0; at < answer;) {
    std::u16string name(buffer.get() + at);
    at += static_cast<DWORD>(name.size()) + 1;
    names.push_back(std::move(name));
  }
  *whole = true;
  return names;
}

// Whether the text may hold a character 0, which splits a listed name in two: a 0 byte, or in a
// UTF-16 file (with its byte-order mark) a 0 unit.
bool MayHoldNul(const uint8_t* data, size_t size) {
  const bool utf16 = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
  for (size_t i = utf16 ? 2 : 0; i < size; i += utf16 ? 2 : 1) {
    if (data[i] == 0 && (!utf16 || (i + 1 < size && data[i + 1] == 0))) return true;
  }
  return false;
}

void CheckValue(const WCHAR* section, const WCHAR* key, bool namesAreWhole) {
  for (DWORD size : kSizes) {
    std::unique_ptr<WCHAR[]> buffer(new WCHAR[size]);
    SetLastError(ERROR_SUCCESS);
    const DWORD answer = GetPrivateProfileStringW(section, key, u"\x01", buffer.get(), size, kIni);
    if (answer > size - 1 || buffer[answer] != 0) abort();
    // A key the list named is there: its value, not the default.
    if (namesAreWhole && GetLastError() != ERROR_SUCCESS) abort();
  }
  GetPrivateProfileIntW(section, key, -1, kIni);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!standin::testing::UseTemporaryRootForProcess()) return 1;
  return CreateDirectoryW(u"C:\\fuzz", nullptr) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteIni(data, size);
  bool whole = false;
  for (DWORD listSize : kSizes) ReadList(nullptr, listSize, &whole);
  const std::vector<std::u16string> sections = ReadList(nullptr, kWholeList, &whole);
  const bool namesAreWhole = !MayHoldNul(data, size);
  for (const std::u16string& section : sections) {
    std::vector<std::u16string> keys;
    for (DWORD listSize : kSizes) keys = ReadList(section.c_str(), listSize, &whole);
    if (!whole) keys = ReadList(section.c_str(), kWholeList, &whole);
    for (const std::u16string& key : keys) CheckValue(section.c_str(), key.c_str(), namesAreWhole);
  }
  return 0;
}
