// What the stand-in makes in a root opened to a group is the group's to read and write, whatever the
// umask; in a root kept to its owner it is as the umask says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "FreshSystemRootTest.h"
#include "standin/Paths.h"
#include "standin/SystemRoot.h"
#include "winbase.h"

namespace {

class RootGroupTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    m_umask = umask(022);
  }
  void TearDown() override {
    umask(m_umask);
    FreshSystemRootTest::TearDown();
  }

  static mode_t ModeOf(const std::u16string& path) {
    struct stat st {};
    EXPECT_EQ(stat(standin::HostPath(path).c_str(), &st), 0);
    return st.st_mode & 07777;
  }

  mode_t m_umask = 0;
};

TEST_F(RootGroupTest, WhatIsMadeTakesTheGroupsRightsOnlyInARootOpenedToIt) {
  struct Case {
    mode_t root;
    mode_t file;
    mode_t folder;
  } cases[] = {
      {0700, 0644, 0755},
      {02770, 0664, 02775},
      {0770, 0664, 02775},
  };
  int made = 0;
  for (const Case& each : cases) {
    ASSERT_EQ(chmod(Root().c_str(), each.root), 0);
    const std::u16string name = u"C:\\made" + std::u16string(1, static_cast<char16_t>(u'0' + made++));
    ASSERT_TRUE(CreateDirectoryW(name.c_str(), nullptr));
    const std::u16string file = name + u"\\job.prn";
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    CloseHandle(handle);
    const std::u16string copy = name + u"\\copy.prn";
    ASSERT_TRUE(CopyFileW(file.c_str(), copy.c_str(), FALSE));
    EXPECT_EQ(ModeOf(name), each.folder) << std::oct << each.root;
    EXPECT_EQ(ModeOf(file), each.file) << std::oct << each.root;
    EXPECT_EQ(ModeOf(copy), each.file) << std::oct << each.root;
  }
  // The root's own layout, made when the root is set, too.
  ASSERT_EQ(chmod(Root().c_str(), 02770), 0);
  const std::string again = Root() + "/again";
  std::filesystem::create_directory(again);
  ASSERT_EQ(chmod(again.c_str(), 02770), 0);
  standin::SetSystemRoot(again);
  EXPECT_EQ(ModeOf(u"C:\\Windows\\Temp"), static_cast<mode_t>(02775));
  EXPECT_EQ(ModeOf(u"C:\\"), static_cast<mode_t>(02775));
}

}  // namespace
