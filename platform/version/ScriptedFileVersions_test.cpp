/*
 * Checks that a version scripted for a path comes back through the public version functions with
 * no module file on disk. Read takes the application's route, size, then copy, then three queries
 * into the copied block, and the test compares what it collected with each scripted text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standin/FileVersions.h"
#include "winbase.h"
#include "winver.h"

namespace {

// The texts and the fixed version an application sees of a path through the version functions.
struct Seen {
  std::u16string fileVersion;
  DWORD high = 0;
  DWORD low = 0;
  WORD language = 0;
  WORD codePage = 0;
};

bool Read(const char16_t* path, Seen* seen) {
  // Starts non-zero so that the check below proves the size call wrote 0 to it.
  DWORD handle = 7;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0 || handle != 0) return false;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(path, 0, size, block.data())) return false;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), u"\\", &value, &length) || length != sizeof(VS_FIXEDFILEINFO)) return false;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  seen->high = fixed->dwFileVersionMS;
  seen->low = fixed->dwFileVersionLS;
  // Four bytes are exactly one pair of WORDs, language first, then code page.
  if (!VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length) || length != 4) return false;
  std::memcpy(&seen->language, value, 2);
  std::memcpy(&seen->codePage, static_cast<BYTE*>(value) + 2, 2);
  if (!VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\FileVersion", &value, &length)) return false;
  seen->fileVersion = static_cast<const char16_t*>(value);
  return true;
}

TEST(ScriptedFileVersionTest, APathGivenAVersionAnswersItAsAnExecutablesResourceWould) {
  struct Row {
    const char16_t* version;
    DWORD high;
    DWORD low;
  };
  // Each pair of parts packs into one DWORD, high part first: 6611 is 0x19D3 and 1000 is 0x3E8,
  // giving 0x19D303E8. Absent parts count as 0.
  const Row rows[] = {
      {u"12.0.6611.1000", 0x000C0000, 0x19D303E8}, {u"6.1", 0x00060001, 0}, {u"Version 14", 14 << 16, 0}};
  for (const Row& row : rows) {
    standin::SetFileVersion(u"C:\\Program Files\\Sheets\\EXCEL.EXE", row.version);
    Seen seen;
    // Spelled in another case than the path set above, so the lookup must ignore case.
    ASSERT_TRUE(Read(u"c:\\program files\\sheets\\excel.exe", &seen));
    EXPECT_EQ(seen.fileVersion, row.version);
    EXPECT_EQ(seen.high, row.high);
    EXPECT_EQ(seen.low, row.low);
    EXPECT_EQ(seen.language, 0x0409);
    EXPECT_EQ(seen.codePage, 0x04B0);
  }
  standin::SetFileVersion(u"C:\\Program Files\\Sheets\\EXCEL.EXE", u"");
  EXPECT_EQ(GetFileVersionInfoSizeW(u"C:\\Program Files\\Sheets\\EXCEL.EXE", nullptr), 0u);
  standin::SetFileVersion(u"C:\\A.EXE", u"1.0");
  standin::ClearFileVersions();
  EXPECT_EQ(GetFileVersionInfoSizeW(u"C:\\A.EXE", nullptr), 0u);
}

}  // namespace
