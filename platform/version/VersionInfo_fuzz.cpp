// The version resource of a module file as any bytes: an input that starts like an ELF file is the
// module file itself, any other is the version resource of a module made around it. The block is
// read into memory of exactly its size, whole and cut short, and queried as an application
// queries it: every value VerQueryValueW answers lies inside the block, and every text ends in its
// terminator within the length answered.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PlatformFiles.h"
#include "TemporaryRoot.h"
#include "VersionTestSupport.h"
#include "windows.h"
#include "winver.h"

namespace {

constexpr char16_t kModule[] = u"C:\\Windows\\Temp\\module.dll";

void CheckValue(const BYTE* block, DWORD size, const std::u16string& subBlock, bool text) {
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block, subBlock.c_str(), &value, &length)) return;
  const BYTE* begin = static_cast<const BYTE*>(value);
  const size_t bytes = text ? length * sizeof(WCHAR) : length;
  if (begin < block || begin > block + size || bytes > static_cast<size_t>(block + size - begin)) abort();
  if (text) {
    WCHAR last;
    std::memcpy(&last, begin + bytes - sizeof(WCHAR), sizeof last);
    if (length == 0 || last != 0) abort();
  }
}

// The queries an application makes: the fixed information, the translations, and texts of the
// first translation and of the usual code pages.
void Query(const BYTE* block, DWORD size) {
  CheckValue(block, size, u"\\", false);
  CheckValue(block, size, u"\\VarFileInfo\\Translation", false);
  std::vector<std::u16string> tables = {u"040904e4", u"040904b0"};
  LPVOID value = nullptr;
  UINT length = 0;
  if (VerQueryValueW(block, u"\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
    WORD pair[2];
    std::memcpy(pair, value, sizeof pair);
    WCHAR key[16];
    swprintf_s(key, u"%04x%04x", pair[0], pair[1]);
    tables.push_back(key);
  }
  for (const std::u16string& table : tables) {
    for (const char16_t* name : {u"FileVersion", u"CompanyName", u"ProductName", u"FileDescription"}) {
      CheckValue(block, size, u"\\StringFileInfo\\" + table + u"\\" + name, true);
    }
  }
}

// The version resource read into memory of exactly dwLen bytes, then queried.
void ReadAndQuery(DWORD length) {
  if (length == 0) return;
  std::unique_ptr<BYTE[]> block(new BYTE[length]);
  if (GetFileVersionInfoW(kModule, 0, length, block.get())) Query(block.get(), length);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return standin::testing::UseTemporaryRootForProcess() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool wholeFile = size >= 4 && std::memcmp(data,
                                                  "\x7f"
                                                  "ELF",
                                                  4) == 0;
  const std::vector<BYTE> module =
      wholeFile ? std::vector<BYTE>(data, data + size) : versiontest::ModuleWithVersionResource({data, data + size});
  if (!standin::testing::WritePlatformFile(kModule, module.data(), module.size())) abort();
  DWORD handle = 0;
  const DWORD resourceSize = GetFileVersionInfoSizeW(kModule, &handle);
  if (!wholeFile && resourceSize != size && size != 0) abort();
  ReadAndQuery(resourceSize);
  ReadAndQuery(resourceSize / 2);
  return 0;
}
