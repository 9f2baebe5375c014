/*
 * These tests run the process status calls against live processes: the test process under an image
 * path it sets itself, and a spawned child that is killed halfway. Names are checked through
 * OpenProcess handles and the current-process pseudo handle, for a module, a short buffer and a
 * closed handle. The memory tests check that the record size decides how much is filled and that
 * the counters follow memory really touched. Failing calls are judged by both their result and
 * GetLastError, so the error is read right after the call it belongs to.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FreshSystemRootTest.h"
#include "psapi.h"
#include "standin/Paths.h"
#include "standin/Process.h"
#include "winbase.h"

extern char** environ;

namespace {

class ProcessStatusTest : public standin::testing::FreshSystemRootTest {
 protected:
  // A test may have set another image path through a free function, not through the fixture, so a
  // fixed one is set here before the base class tears down.
  void TearDown() override {
    standin::SetProcessImagePath(u"C:\\Windows\\System32\\ocelhost.exe");
    FreshSystemRootTest::TearDown();
  }
};

// The string takes its length from the call's result, so a failed call, which returns 0, reads as
// an empty string.
std::string FileNameEx(HANDLE process, HMODULE module = nullptr) {
  char name[MAX_PATH] = {};
  DWORD length = GetModuleFileNameExA(process, module, name, MAX_PATH);
  return std::string(name, length);
}

TEST_F(ProcessStatusTest, TheCurrentProcessIsItsImage) {
  standin::SetProcessImagePath(u"C:\\Windows\\System32\\splwow64.exe");
  HANDLE opened = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, GetCurrentProcessId());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(FileNameEx(opened), "C:\\Windows\\System32\\splwow64.exe");
  EXPECT_EQ(FileNameEx(GetCurrentProcess()), "C:\\Windows\\System32\\splwow64.exe");

  // A module of this process answers as GetModuleFileNameW does.
  HMODULE psapi = LoadLibraryW(u"psapi.dll");
  ASSERT_NE(psapi, nullptr);
  WCHAR wide[MAX_PATH];
  // The count leaves out the terminator: 3 for the drive, 8 for Windows and its backslash, 9 for
  // System32 and its backslash, 9 for psapi.dll, 29 in all.
  EXPECT_EQ(GetModuleFileNameExW(opened, psapi, wide, MAX_PATH), 29u);
  EXPECT_EQ(std::u16string(wide), u"C:\\Windows\\System32\\psapi.dll");
  FreeLibrary(psapi);

  // Too small a buffer gets the name cut and terminated, and the length copied.
  char small[4] = "xyz";
  SetLastError(ERROR_SUCCESS);
  // One of the 4 places goes to the terminator, which leaves 3 for the drive prefix.
  EXPECT_EQ(GetModuleFileNameExA(opened, nullptr, small, 4), 3u);
  EXPECT_STREQ(small, "C:\\");
  EXPECT_EQ(GetModuleFileNameExA(opened, nullptr, small, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  CloseHandle(opened);

  // The handle value is the same as above but closed, so it must no longer name the process.
  EXPECT_EQ(GetModuleFileNameExA(opened, nullptr, small, 4), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Another process is known by its program; once it has ended, no more.
TEST_F(ProcessStatusTest, AChildProcessIsItsProgram) {
  // The path is resolved first because /bin or sleep itself may be a symbolic link, and the
  // comparison below needs the file that really runs.
  const std::string program = std::filesystem::canonical("/bin/sleep").string();
  std::vector<char*> argv{const_cast<char*>("sleep"), const_cast<char*>("60"), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, static_cast<DWORD>(child));
  ASSERT_NE(process, nullptr);

  WCHAR wide[MAX_PATH];
  ASSERT_GT(GetModuleFileNameExW(process, nullptr, wide, MAX_PATH), 0u);
  EXPECT_EQ(std::u16string(wide), standin::WindowsPath(program));
  EXPECT_EQ(standin::HostPath(wide), program);
  // A module handle of this process means nothing in the child, so the call fails instead of
  // answering with a module of the caller.
  EXPECT_EQ(FileNameEx(process, GetModuleHandleW(nullptr)), "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  PROCESS_MEMORY_COUNTERS counters{};
  EXPECT_TRUE(GetProcessMemoryInfo(process, &counters, sizeof(counters)));
  EXPECT_GT(counters.WorkingSetSize, 0u);

  kill(child, SIGKILL);
  // Until it is waited for, a killed child stays behind as a zombie with its process id; reaping
  // it makes the end complete before the checks.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(FileNameEx(process), "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(GetProcessMemoryInfo(process, &counters, sizeof(counters)));
  CloseHandle(process);
}

TEST_F(ProcessStatusTest, MemoryInfoChecksTheRecordSize) {
  struct Case {
    DWORD cb;
    BOOL result;
    DWORD filled;
  } cases[] = {
      {sizeof(PROCESS_MEMORY_COUNTERS) - 1, FALSE, 0},
      {sizeof(PROCESS_MEMORY_COUNTERS), TRUE, sizeof(PROCESS_MEMORY_COUNTERS)},
      {sizeof(PROCESS_MEMORY_COUNTERS_EX), TRUE, sizeof(PROCESS_MEMORY_COUNTERS_EX)},
  };
  for (const Case& c : cases) {
    // The larger record is passed in every case, so no accepted size can write past it. Zeroed
    // fields show what a call left alone.
    PROCESS_MEMORY_COUNTERS_EX counters{};
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PPROCESS_MEMORY_COUNTERS>(&counters), c.cb),
              c.result);
    EXPECT_EQ(counters.cb, c.filled);
    if (!c.result) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
      continue;
    }
    EXPECT_GT(counters.PageFaultCount, 0u);
    EXPECT_GE(counters.PeakWorkingSetSize, counters.WorkingSetSize);
    EXPECT_GE(counters.PeakPagefileUsage, counters.PagefileUsage);
    // With 72 bytes the field lies past the given size and keeps its 0; with 80 it is filled and
    // equals the page file use.
    EXPECT_EQ(counters.PrivateUsage, c.filled == sizeof(PROCESS_MEMORY_COUNTERS_EX) ? counters.PagefileUsage : 0u);
  }
  PROCESS_MEMORY_COUNTERS counters{};
  EXPECT_FALSE(GetProcessMemoryInfo(nullptr, &counters, sizeof(counters)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// The working set is what the process has touched.
TEST_F(ProcessStatusTest, TouchedMemoryIsInTheWorkingSet) {
  PROCESS_MEMORY_COUNTERS before{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before)));
  constexpr SIZE_T kTouched = 64u << 20;
  // Filling with 1 writes to every page; memory that is only reserved would not count as used.
  std::vector<char> block(kTouched, 1);
  PROCESS_MEMORY_COUNTERS after{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after)));
  // Half of the 64 MiB, 32 MiB, is enough, which leaves room for other memory the process gives
  // back between the two readings.
  EXPECT_GE(after.WorkingSetSize, before.WorkingSetSize + kTouched / 2);
  EXPECT_GE(after.PagefileUsage, before.PagefileUsage + kTouched / 2);
  EXPECT_EQ(block[kTouched - 1], 1);
}

}  // namespace
