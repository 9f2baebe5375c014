/*
 * Asks for the shared application data folder through SHGetKnownFolderPath, which hands back
 * allocated memory, and SHGetFolderPathW, which fills a caller's buffer, and expects the same path
 * from both. The tests reach the folder from two sides: Windows paths go through the API, while
 * the fixture's host path lets them remove the folder or see whether it was created.
 */
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "FreshSystemRootTest.h"

namespace {

class KnownFoldersTest : public standin::testing::FreshSystemRootTest {
 protected:
  std::string ProgramDataOnHost() const { return Root() + "/drives/c/ProgramData"; }
};

constexpr KNOWNFOLDERID kUnknownFolder = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST_F(KnownFoldersTest, TheApplicationDataOfAllUsersIsAFixedFolder) {
  PWSTR path = nullptr;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramData, KF_FLAG_DEFAULT, nullptr, &path), S_OK);
  EXPECT_EQ(std::u16string(path), u"C:\\ProgramData");
  CoTaskMemFree(path);
  EXPECT_EQ(GetFileAttributesW(u"C:\\ProgramData"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

  WCHAR buffer[MAX_PATH];
  for (DWORD kind : {SHGFP_TYPE_CURRENT, SHGFP_TYPE_DEFAULT}) {
    // Overwrites the last answer, so the second kind cannot pass on the text left by the first.
    buffer[0] = u'x';
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, kind, buffer), S_OK);
    EXPECT_EQ(std::u16string(buffer), u"C:\\ProgramData");
  }
}

TEST_F(KnownFoldersTest, AMissingFolderFailsUnlessCreatedOrNotVerified) {
  std::filesystem::remove(ProgramDataOnHost());
  // A non-null start value shows that the failing call itself sets the pointer to null.
  PWSTR path = reinterpret_cast<PWSTR>(1);
  EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramData, KF_FLAG_DEFAULT, nullptr, &path),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(path, nullptr);
  WCHAR buffer[MAX_PATH] = u"old";
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(buffer[0], u'\0');

  // This has to come before the CSIDL_FLAG_CREATE call below, which makes the folder and would
  // spoil the check that nothing was created.
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramData, KF_FLAG_DONT_VERIFY, nullptr, &path), S_OK);
  EXPECT_EQ(std::u16string(path), u"C:\\ProgramData");
  CoTaskMemFree(path);
  EXPECT_FALSE(std::filesystem::exists(ProgramDataOnHost()));

  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer),
            S_OK);
  EXPECT_EQ(std::u16string(buffer), u"C:\\ProgramData");
  EXPECT_TRUE(std::filesystem::is_directory(ProgramDataOnHost()));
}

TEST_F(KnownFoldersTest, UnknownFoldersAndMissingArgumentsAreRefused) {
  PWSTR path = reinterpret_cast<PWSTR>(1);
  EXPECT_EQ(SHGetKnownFolderPath(kUnknownFolder, KF_FLAG_DEFAULT, nullptr, &path), E_INVALIDARG);
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramData, KF_FLAG_DEFAULT, nullptr, nullptr), E_INVALIDARG);
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0005, nullptr, SHGFP_TYPE_CURRENT, buffer), E_INVALIDARG);
  // 7 is neither SHGFP_TYPE_CURRENT (0) nor SHGFP_TYPE_DEFAULT (1).
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 7, buffer), E_INVALIDARG);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
}

}  // namespace
