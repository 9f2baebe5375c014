/*
 * Checks the mapping between Windows and host paths, both directly and through the Win32 calls
 * built on it. Tests run against the fixture's system root, compare results with host paths under
 * Root(), and rely on the Windows, System32 and Temp folders already being on drive C. Some create
 * files or folders on the host side first, to see that lookups follow the real file system. The
 * working directory belongs to the whole process, so the test that changes it sets it again at its
 * end.
 */
#include "PathMapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FreshSystemRootTest.h"
#include "standin/Paths.h"
#include "winbase.h"

namespace {

using PathMapperTest = standin::testing::FreshSystemRootTest;

TEST_F(PathMapperTest, DrivesLiveInTheSystemRoot) {
  struct Case {
    const WCHAR* windows;
    std::string hostUnderRoot;
  } cases[] = {
      {u"C:\\Windows\\System32", "/drives/c/Windows/System32"},
      {u"c:/windows/SYSTEM32/", "/drives/c/Windows/System32"},  // existing names found without case
      {u"C:\\Windows\\Temp\\..\\System32\\.\\x.dll", "/drives/c/Windows/System32/x.dll"},
      {u"D:\\New Folder\\File.TXT", "/drives/d/New Folder/File.TXT"},  // new names as spelled
      {u"C:\\..\\..\\escape", "/drives/c/escape"},
      {u"\\ZLOG\\x.log", "/drives/c/ZLOG/x.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(standin::HostPath(c.windows), Root() + c.hostUnderRoot);
  // A leading slash marks a host path: no drive is involved, though backslashes still separate
  // names.
  EXPECT_EQ(standin::HostPath(u"/tmp\\some/host"), "/tmp/some/host");
}

TEST_F(PathMapperTest, TellsWhetherAFolderOnTheWayIsMissing) {
  // The temporary stream closes at the end of the statement, leaving an empty file for the cases
  // that name file.txt.
  ASSERT_TRUE(std::ofstream(Root() + "/drives/c/Windows/Temp/file.txt").good());
  struct Case {
    const WCHAR* windows;
    bool folderMissing;
  } cases[] = {
      {u"C:\\Windows\\Temp", false},
      {u"c:\\windows\\temp\\FILE.TXT", false},
      {u"C:\\Windows\\Temp\\new.txt", false},
      {u"C:\\NoSuchFolder\\x.txt", true},
      {u"C:\\windows\\NoSuchFolder\\deeper\\x.txt", true},
      {u"C:\\Windows\\Temp\\file.txt\\x", false},  // the file is found; what lies under it is not a folder's
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected answer, so the check fails if ToHost leaves the flag
    // unwritten.
    bool folderMissing = !c.folderMissing;
    const std::string host = standin::kernel::PathMapper::ToHost(c.windows, &folderMissing);
    EXPECT_EQ(folderMissing, c.folderMissing) << host;
    // The one-argument form must give the same path as the one that reports the flag.
    EXPECT_EQ(host, standin::HostPath(c.windows));
  }
}

// Once the drive's folder has been left alone a while its listing is kept: a path whose first
// name is missing is told from it, and a folder made afterwards is found all the same.
TEST_F(PathMapperTest, AKeptDriveListingFollowsTheDrive) {
  // Asking for the drive's root makes its folder when it is missing, so there is a folder to list.
  ASSERT_FALSE(standin::DriveRoot(u'C').empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The second pass repeats the same questions, so an answer drawn from a kept listing must equal
  // the first.
  for (int pass = 0; pass < 2; ++pass) {
    bool folderMissing = false;
    EXPECT_EQ(standin::kernel::PathMapper::ToHost(u"C:\\Zlog\\DIRORI.cfg", &folderMissing),
              Root() + "/drives/c/Zlog/DIRORI.cfg");
    EXPECT_TRUE(folderMissing);
    EXPECT_EQ(standin::kernel::PathMapper::ToHost(u"C:\\Zlog", &folderMissing), Root() + "/drives/c/Zlog");
    EXPECT_FALSE(folderMissing);
  }
  // Made behind the mapper's back and in another case, so the lookup must both notice the change
  // and return the spelling on disk.
  ASSERT_TRUE(std::filesystem::create_directory(Root() + "/drives/c/ZLOG"));
  // Starts true, so a stale or unwritten flag would show.
  bool folderMissing = true;
  EXPECT_EQ(standin::kernel::PathMapper::ToHost(u"C:\\Zlog\\DIRORI.cfg", &folderMissing),
            Root() + "/drives/c/ZLOG/DIRORI.cfg");
  EXPECT_FALSE(folderMissing);
}

TEST_F(PathMapperTest, WindowsPathOfAHostPath) {
  EXPECT_EQ(standin::WindowsPath(Root() + "/drives/c/Windows/System32/spool"), u"C:\\Windows\\System32\\spool");
  // A drive's own folder maps to its root with the backslash, not to a bare "C:".
  EXPECT_EQ(standin::WindowsPath(Root() + "/drives/c"), u"C:\\");
  EXPECT_EQ(standin::WindowsPath("/opt/build/bin/x.dll"), u"/opt\\build\\bin\\x.dll");
  // Cutting such a path at its last backslash and appending a name stays in the same folder.
  EXPECT_EQ(standin::HostPath(u"/opt\\build\\bin\\other.dll"), "/opt/build/bin/other.dll");
}

// Lengths returned on success leave out the terminator: 19 for "C:\Windows\System32" and 16 for
// the Temp folder with its trailing backslash.
TEST_F(PathMapperTest, FixedFoldersAndFullPaths) {
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(GetSystemDirectoryW(buffer, MAX_PATH), 19u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows\\System32");
  EXPECT_EQ(GetSystemDirectoryW(buffer, 5), 20u);  // the size needed, terminator included
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 16u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows\\Temp\\");
  EXPECT_EQ(GetFileAttributesW(buffer), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetWindowsDirectoryW(buffer, MAX_PATH), 10u);

  LPWSTR filePart = nullptr;
  // The file part must point into the buffer, behind the last backslash.
  EXPECT_EQ(GetFullPathNameW(u"c:\\a\\b\\..\\c.txt", MAX_PATH, buffer, &filePart), 10u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\a\\c.txt");
  EXPECT_EQ(std::u16string(filePart), u"c.txt");
  EXPECT_TRUE(GetVolumePathNameW(u"C:\\Windows\\System32\\spool", buffer, MAX_PATH));
  EXPECT_EQ(std::u16string(buffer), u"C:\\");

  // Moves the process's real working directory, which relative names are resolved against below.
  EXPECT_TRUE(SetCurrentDirectoryW(u"C:\\Windows"));
  EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 10u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows");
  // A relative name is matched without case too: "system32" finds System32 while the new name "x"
  // stays as spelled.
  EXPECT_EQ(standin::HostPath(u"system32\\x"), Root() + "/drives/c/Windows/System32/x");
  EXPECT_EQ(GetFullPathNameW(u"sub\\f.txt", MAX_PATH, buffer, nullptr), 20u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows\\sub\\f.txt");
  // Leaves the test's system root, so that later tests do not start with a working directory
  // inside it.
  std::filesystem::current_path("/");
}

TEST_F(PathMapperTest, DriverFolderCanBeBuiltLevelByLevel) {
  const WCHAR* levels[] = {u"C:\\Windows\\System32\\spool", u"C:\\Windows\\System32\\spool\\drivers",
                           u"C:\\Windows\\System32\\spool\\drivers\\x64",
                           u"C:\\Windows\\System32\\spool\\drivers\\x64\\3"};
  // The order matters: each call makes one level, and its parent must already be there.
  for (const WCHAR* level : levels) EXPECT_TRUE(CreateDirectoryW(level, nullptr));
  // Repeating the deepest level must report that it exists, while a child of a missing folder must
  // report the path and not the file.
  EXPECT_FALSE(CreateDirectoryW(levels[3], nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW(u"C:\\missing\\child", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(std::filesystem::is_directory(Root() + "/drives/c/Windows/System32/spool/drivers/x64/3"));
}

}  // namespace
