#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "PlatformFiles.h"
#include "VersionTestSupport.h"
#include "standin/Paths.h"
#include "standin/Resources.h"
#include "windows.h"
#include "winver.h"

namespace {

// The version resource of a module file, read as an application reads it.
std::vector<BYTE> ReadVersion(const std::u16string& path) {
  DWORD handle = 7;
  const DWORD size = GetFileVersionInfoSizeW(reinterpret_cast<LPCWSTR>(path.c_str()), &handle);
  EXPECT_EQ(handle, 0u);
  std::vector<BYTE> block(size);
  if (size == 0 || !GetFileVersionInfoW(reinterpret_cast<LPCWSTR>(path.c_str()), 0, size, block.data())) block.clear();
  return block;
}

std::u16string QueryText(const std::vector<BYTE>& block, const char16_t* subBlock, UINT* length) {
  LPVOID value = nullptr;
  if (!VerQueryValueW(block.data(), reinterpret_cast<LPCWSTR>(subBlock), &value, length)) return u"<none>";
  return std::u16string(static_cast<const WCHAR*>(value));
}

TEST(VersionInfoTest, FixedInfoTranslationsAndTexts) {
  const std::vector<BYTE> block = ReadVersion(standin::ModuleBesideProgram("rsrc_fixture.dll"));
  ASSERT_FALSE(block.empty());

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &length));
  EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, (61u << 16) | 172u);
  EXPECT_EQ(fixed->dwFileVersionLS, (21112u << 16) | 200u);
  EXPECT_EQ(fixed->dwProductVersionMS, (61u << 16) | 172u);

  WORD* translations = nullptr;
  ASSERT_TRUE(
      VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translations), &length));
  ASSERT_EQ(length, 8u);
  EXPECT_EQ(std::vector<WORD>(translations, translations + 4), (std::vector<WORD>{1033, 1252, 1031, 1200}));

  EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\040904e4\\FileVersion", &length), u"61.172.21112.200");
  EXPECT_EQ(length, 17u);  // characters with the terminator
  EXPECT_EQ(QueryText(block, u"\\stringfileinfo\\040904E4\\FILEVERSION", &length), u"61.172.21112.200");
  EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\040904e4\\CompanyName", &length), u"Test fixture");
  EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\040904e4\\ProductName", &length), u"<none>");
  EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\040704b0\\FileVersion", &length), u"<none>");
}

TEST(VersionInfoTest, WithoutTranslationList) {
  const std::vector<BYTE> block = ReadVersion(standin::ModuleBesideProgram("rsrc_fixture_notrans.dll"));
  ASSERT_FALSE(block.empty());
  LPVOID value = nullptr;
  UINT length = 0;
  EXPECT_FALSE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\040904e4\\FileVersion", &length), u"Version 14.0.6129");
}

TEST(VersionInfoTest, FilesWithoutVersion) {
  DWORD handle = 0;
  EXPECT_EQ(GetFileVersionInfoSizeW(u"C:\\missing\\app.exe", &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The test program carries no resources at all.
  const std::u16string program = standin::WindowsPath(std::filesystem::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(GetFileVersionInfoSizeW(reinterpret_cast<LPCWSTR>(program.c_str()), &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

using versiontest::TextValue;
using versiontest::VersionNode;

// A crafted module file with the given version resource, in the test's system root.
std::u16string CraftedModule(const std::vector<BYTE>& version) {
  const std::u16string path = u"C:\\modules\\crafted.dll";
  CreateDirectoryW(u"C:\\modules", nullptr);
  const std::vector<BYTE> module = versiontest::ModuleWithVersionResource(version);
  EXPECT_TRUE(standin::testing::WritePlatformFile(path, module.data(), module.size()));
  return path;
}

WORD RootLength(const std::vector<BYTE>& block) { return static_cast<WORD>(block[0] | (block[1] << 8)); }

// The root claims 0xFFF0 bytes but the resource holds only its 40; a text node "A" lies right
// behind the copied block in the caller's memory, where the walk must not go.
TEST(VersionInfoTest, TheWalkStaysInsideTheCopiedBlock) {
  const std::vector<BYTE> version = VersionNode(u"VS_VERSION_INFO", 0, 0, {}, {}, 0xFFF0);
  ASSERT_EQ(version.size(), 40u);
  const std::u16string module = CraftedModule(version);
  DWORD handle = 0;
  ASSERT_EQ(GetFileVersionInfoSizeW(module.c_str(), &handle), 40u);
  std::vector<BYTE> memory(40);
  const std::vector<BYTE> behind = VersionNode(u"A", 1, 2, TextValue(u"B"));
  memory.insert(memory.end(), behind.begin(), behind.end());

  ASSERT_TRUE(GetFileVersionInfoW(module.c_str(), 0, 40, memory.data()));
  EXPECT_EQ(RootLength(memory), 40u);
  LPVOID value = nullptr;
  UINT length = 0;
  EXPECT_FALSE(VerQueryValueW(memory.data(), u"\\A", &value, &length));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

// A buffer shorter than the resource gets the resource cut, and its root with it.
TEST(VersionInfoTest, AShortBufferCutsTheBlock) {
  const std::u16string fixture = standin::ModuleBesideProgram("rsrc_fixture.dll");
  std::vector<BYTE> block(60);
  ASSERT_TRUE(GetFileVersionInfoW(fixture.c_str(), 0, 60, block.data()));
  EXPECT_EQ(RootLength(block), 60u);
  LPVOID value = nullptr;
  UINT length = 0;
  // The fixed information (52 bytes behind the 40 of the root's header and key) was cut off.
  EXPECT_FALSE(VerQueryValueW(block.data(), u"\\", &value, &length));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));

  EXPECT_FALSE(GetFileVersionInfoW(fixture.c_str(), 0, 5, block.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// The string tables hand out texts only, each ending in its terminator within its length.
TEST(VersionInfoTest, StringTableValuesAreTerminatedTexts) {
  std::vector<BYTE> values;
  for (const std::vector<BYTE>& value :
       {VersionNode(u"Open", 1, 2, {'A', 0, 'B', 0}), VersionNode(u"Binary", 0, 4, {'A', 0, 'B', 0}),
        VersionNode(u"Closed", 1, 2, TextValue(u"A"))}) {
    values.insert(values.end(), value.begin(), value.end());
  }
  const std::vector<BYTE> strings =
      VersionNode(u"StringFileInfo", 1, 0, {}, VersionNode(u"040904e4", 1, 0, {}, values));
  const std::u16string module = CraftedModule(VersionNode(u"VS_VERSION_INFO", 0, 0, {}, strings));
  DWORD handle = 0;
  std::vector<BYTE> block(GetFileVersionInfoSizeW(module.c_str(), &handle));
  ASSERT_TRUE(GetFileVersionInfoW(module.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
  UINT length = 0;
  for (const char16_t* damaged : {u"\\StringFileInfo\\040904e4\\Open", u"\\StringFileInfo\\040904e4\\Binary"}) {
    EXPECT_EQ(QueryText(block, damaged, &length), u"<none>");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  }
  EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\040904e4\\Closed", &length), u"A");
  EXPECT_EQ(length, 2u);
}

// The version of a module file is read once while the file stays as it was, and anew when it is
// rewritten (even to the same size) or replaced by another file of the same size and time.
TEST(VersionInfoTest, AModuleRewrittenOrReplacedIsReadAnew) {
  const auto moduleOf = [](const char16_t* version) {
    const std::vector<BYTE> strings =
        VersionNode(u"StringFileInfo", 1, 0, {},
                    VersionNode(u"040904e4", 1, 0, {}, VersionNode(u"FileVersion", 1, 4, TextValue(version))));
    return VersionNode(u"VS_VERSION_INFO", 0, 0, {}, strings);
  };
  const auto versionOf = [](const std::u16string& module) {
    UINT length = 0;
    return QueryText(ReadVersion(module), u"\\StringFileInfo\\040904e4\\FileVersion", &length);
  };
  // Dated back, so that the file counts as settled and is kept.
  const auto age = [](const std::u16string& module, const timespec& when) {
    const timespec times[2] = {when, when};
    return utimensat(AT_FDCWD, standin::HostPath(module).c_str(), times, 0) == 0;
  };
  const timespec aMinuteAgo{time(nullptr) - 60, 0};
  const std::u16string module = CraftedModule(moduleOf(u"1.0"));
  ASSERT_TRUE(age(module, aMinuteAgo));
  EXPECT_EQ(versionOf(module), u"1.0");
  EXPECT_EQ(versionOf(module), u"1.0");

  const std::vector<BYTE> rewritten = versiontest::ModuleWithVersionResource(moduleOf(u"2.0"));
  ASSERT_TRUE(standin::testing::WritePlatformFile(module, rewritten.data(), rewritten.size()));
  EXPECT_EQ(versionOf(module), u"2.0");

  // Another file of the same size and time moved into its place.
  const timespec twoMinutesAgo{aMinuteAgo.tv_sec - 60, 0};
  ASSERT_TRUE(age(module, twoMinutesAgo));
  EXPECT_EQ(versionOf(module), u"2.0");
  const std::u16string other = u"C:\\modules\\other.dll";
  const std::vector<BYTE> replacement = versiontest::ModuleWithVersionResource(moduleOf(u"3.0"));
  ASSERT_TRUE(standin::testing::WritePlatformFile(other, replacement.data(), replacement.size()));
  ASSERT_TRUE(age(other, twoMinutesAgo));
  ASSERT_EQ(std::rename(standin::HostPath(other).c_str(), standin::HostPath(module).c_str()), 0);
  EXPECT_EQ(versionOf(module), u"3.0");
}

}  // namespace
