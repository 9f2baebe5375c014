// An INI file as any bytes, read through the private-profile functions into buffers of exactly
// the size given: every answer stays inside its buffer and is terminated there, a list of names
// ends in two terminators (a cut one answering its size less two), and every section and key that
// a list names answers a value.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PlatformFiles.h"
#include "TemporaryRoot.h"
#include "windows.h"

namespace {

constexpr char16_t kIni[] = u"C:\\Windows\\Temp\\input.ini";
constexpr DWORD kSizes[] = {1, 2, 3, 8, 4096};
// Room for every list of an input of the fuzzer's largest size (4096 bytes).
constexpr DWORD kWholeList = 8192;
constexpr size_t kNamesChecked = 4;
constexpr DWORD kValueSizes[] = {1, 2, 4096};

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
  for (DWORD size : kValueSizes) {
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

extern "C" int LLVMFuzzerInitialize(int*, char***) { return standin::testing::UseTemporaryRootForProcess() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!standin::testing::WritePlatformFile(kIni, data, size)) abort();
  bool whole = false;
  for (DWORD listSize : kSizes) ReadList(nullptr, listSize, &whole);
  const std::vector<std::u16string> sections = ReadList(nullptr, kWholeList, &whole);
  const bool namesAreWhole = !MayHoldNul(data, size);
  // The first few sections and keys: each value read reads the whole file again.
  for (size_t s = 0; s < sections.size() && s < kNamesChecked; ++s) {
    std::vector<std::u16string> keys;
    for (DWORD listSize : kSizes) keys = ReadList(sections[s].c_str(), listSize, &whole);
    if (!whole) keys = ReadList(sections[s].c_str(), kWholeList, &whole);
    for (size_t k = 0; k < keys.size() && k < kNamesChecked; ++k) {
      CheckValue(sections[s].c_str(), keys[k].c_str(), namesAreWhole);
    }
  }
  return 0;
}
