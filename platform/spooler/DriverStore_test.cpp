// Drivers installed from staged files: copied into the version folder, reported with full paths.
#include <gtest/gtest.h>

#include "SpoolerKey.h"
#include "SpoolerTestSupport.h"

using namespace spooler_test;

namespace {

// Ends with a backslash so that a bare file name can be appended directly.
constexpr char16_t kVersionFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";

// Changes ASCII letters only, which is enough for these paths; they are compared this way because
// file names on the platform ignore case.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) c = (c >= u'a' && c <= u'z') ? c - 32 : c;
  return text;
}

class SpoolerDriverTest : public InstalledPrinterTest {
 protected:
  // Runs the size query and the real query on the printer handle of the base fixture. The
  // structure's text pointers lead into the answered buffer, so the vector must outlive every use
  // of the info.
  std::vector<BYTE> Driver(DWORD level) {
    return QueryWithSize([&](BYTE* buffer, DWORD size, DWORD* needed) {
      return GetPrinterDriverW(handle, nullptr, level, buffer, size, needed);
    });
  }
};

// The registry record keeps bare names, so this checks that the query turns each of them into a
// full path, the dependent files included.
TEST_F(SpoolerDriverTest, LevelThreeListsDependentFilesAsInstalledPaths) {
  std::vector<BYTE> buffer = Driver(3);
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  EXPECT_EQ(info->cVersion, 3u);
  EXPECT_EQ(std::u16string(info->pName), driver);
  EXPECT_EQ(std::u16string(info->pEnvironment), u"Windows x64");
  EXPECT_EQ(Upper(info->pDriverPath), Upper(kVersionFolder) + u"UNIDRV.DLL");
  EXPECT_EQ(Upper(info->pDataFile), Upper(kVersionFolder) + u"QXDATA.GPD");
  EXPECT_EQ(Upper(info->pConfigFile), Upper(kVersionFolder) + u"UNIDRVUI.DLL");
  EXPECT_EQ(std::u16string(info->pDefaultDataType), u"RAW");
  std::vector<std::u16string> dependents = spooler::SplitMultiString(info->pDependentFiles, 1000);
  ASSERT_EQ(dependents.size(), 2u);
  EXPECT_EQ(Upper(dependents[0]), Upper(kVersionFolder) + u"QXI40.INI");
  EXPECT_EQ(Upper(dependents[1]), Upper(kVersionFolder) + u"QXDATA.CAB");
  // The list ends with an empty text inside the buffer.
  const WCHAR* end = info->pDependentFiles + dependents[0].size() + 1 + dependents[1].size() + 1;
  // The folder takes 40 characters and the names 9 and 10, so the closing empty text sits at index
  // 50 + 51 = 101. Its place is checked against the buffer's end before it is read.
  EXPECT_LT(reinterpret_cast<const BYTE*>(end), buffer.data() + buffer.size());
  EXPECT_EQ(*end, u'\0');
}

TEST_F(SpoolerDriverTest, InstalledFilesHoldTheStagedContents) {
  std::vector<BYTE> buffer = Driver(3);
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  for (const std::u16string& path : spooler::SplitMultiString(info->pDependentFiles, 1000)) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << std::string(path.begin(), path.end());
    char content[64] = {};
    DWORD read = 0;
    // At most 63 bytes are read into the 64, and the text is then built from the count read, so it
    // needs no terminator.
    ReadFile(file, content, sizeof(content) - 1, &read, nullptr);
    CloseHandle(file);
    const std::u16string name = path.substr(path.find_last_of(u'\\') + 1);
    // Each staged file holds its own name, so a copy that landed under another file's name would
    // show here. Unlike the path checks, this comparison minds case.
    EXPECT_EQ(std::string(content, read), "contents of " + std::string(name.begin(), name.end()));
  }
}

TEST_F(SpoolerDriverTest, LevelOneNamesTheDriver) {
  std::vector<BYTE> buffer = Driver(1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const DRIVER_INFO_1W*>(buffer.data())->pName), driver);
}

TEST(SpoolerDriverDirectory, IsTheSystemSpoolDriversFolderWithSizeProtocol) {
  std::vector<BYTE> buffer = QueryWithSize([](BYTE* data, DWORD size, DWORD* needed) {
    return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, data, size, needed);
  });
  const std::u16string expected = u"C:\\Windows\\System32\\spool\\drivers\\x64";
  // The path has 37 characters; with the terminator that makes 38 of two bytes each, so 76 bytes
  // exactly, with no slack.
  EXPECT_EQ(buffer.size(), (expected.size() + 1) * sizeof(WCHAR));
  EXPECT_EQ(Upper(reinterpret_cast<const WCHAR*>(buffer.data())), Upper(expected));
}

// All three calls use the same missing path. The second and third must still fail for their
// environment and level, which shows that those are checked before the store looks for files.
TEST(SpoolerDriverInstall, RefusesMissingFilesOtherEnvironmentsAndLevels) {
  const std::u16string name = UniqueName(u"Driver");
  const std::u16string missing = u"C:\\staging\\nowhere\\UNIDRV.DLL";
  EXPECT_FALSE(AddDriver(name, missing, {}));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(AddDriver(name, missing, {}, u"Windows NT x86"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ENVIRONMENT));
  EXPECT_FALSE(AddDriver(name, missing, {}, u"", 4));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  // Nothing of the failed installs was recorded.
  EXPECT_FALSE(spooler::SpoolerKey::Exists(
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\" + name));
}

}  // namespace
