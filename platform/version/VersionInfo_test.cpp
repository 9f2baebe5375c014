#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translations),
                             &length));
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

}  // namespace
