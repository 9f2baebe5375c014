#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "FreshSystemRootTest.h"
#include "standin/Paths.h"
#include "winbase.h"

namespace {

using FileApiTest = standin::testing::FreshSystemRootTest;

std::string Contents(const WCHAR* path) {
  std::ifstream in(standin::HostPath(path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(HANDLE file, const std::string& text) {
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
  ASSERT_EQ(written, text.size());
}

TEST_F(FileApiTest, DispositionsAndTheirErrors) {
  const WCHAR* path = u"C:\\Windows\\Temp\\data.bin";
  struct Step {
    DWORD disposition;
    bool opens;
    DWORD lastError;
  } steps[] = {
      {OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
      {TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND},
      {CREATE_NEW, true, ERROR_SUCCESS},
      {CREATE_NEW, false, ERROR_FILE_EXISTS},
      {OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {OPEN_EXISTING, true, ERROR_SUCCESS},
      {TRUNCATE_EXISTING, true, ERROR_SUCCESS},
  };
  for (const auto& step : steps) {
    SetLastError(12345);
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, step.disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, step.opens) << step.disposition;
    EXPECT_EQ(GetLastError(), step.lastError) << step.disposition;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  for (const DWORD disposition : {CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS}) {
    for (const WCHAR* missing : {u"C:\\NoSuchFolder\\x.txt", u"C:\\Windows\\Temp\\data.bin\\x.txt"}) {
      SetLastError(12345);
      EXPECT_EQ(CreateFileW(missing, GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << disposition;
    }
  }
  EXPECT_EQ(GetFileAttributesW(u"C:\\NoSuchFolder\\x.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Windows\\none.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  for (const WCHAR* bad : {u"C:\\Windows\\*.txt", u"C:\\a:b", u"C:\\x<y"}) {
    EXPECT_EQ(CreateFileW(bad, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  }
}

TEST_F(FileApiTest, ReadWriteSeekSizeThroughAnyCase) {
  HANDLE file = CreateFileW(u"C:\\Windows\\Temp\\Log.TXT", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  Write(file, "hello world");
  EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
  Write(file, "WORLD");
  DWORD high = 1;
  EXPECT_EQ(GetFileSize(file, &high), 11u);
  EXPECT_EQ(high, 0u);
  char byte;
  DWORD read = 7;
  EXPECT_FALSE(ReadFile(file, &byte, 1, &read, nullptr));  // opened for writing only
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(FlushFileBuffers(file));
  CloseHandle(file);

  file = CreateFileW(u"c:\\WINDOWS\\temp\\log.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char buffer[32] = {};
  EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "hello WORLD");
  EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &read, nullptr));
  EXPECT_EQ(read, 0u);  // end of file: success with nothing read
  LARGE_INTEGER size;
  EXPECT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 11);
  LARGE_INTEGER back;
  back.QuadPart = -20;
  EXPECT_FALSE(SetFilePointerEx(file, back, nullptr, FILE_END));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  CloseHandle(file);
}

TEST_F(FileApiTest, AppendDataFromTwoProcessesNeverOverwrites) {
  const WCHAR* path = u"C:\\Windows\\Temp\\shared.log";
  constexpr int kLines = 200;
  auto appendLines = [&](char tag) {
    for (int i = 0; i < kLines; ++i) {
      // Each writer opens its own handle and seeks to the start: only O_APPEND keeps both.
      HANDLE file =
          CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
      if (file == INVALID_HANDLE_VALUE) return false;
      SetFilePointer(file, 0, nullptr, FILE_BEGIN);
      std::string line = std::string(1, tag) + std::to_string(i) + "\n";
      DWORD written = 0;
      bool ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
      CloseHandle(file);
      if (!ok) return false;
    }
    return true;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(appendLines('b') ? 0 : 1);
  EXPECT_TRUE(appendLines('a'));
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::istringstream lines(Contents(path));
  std::set<std::string> seen;
  for (std::string line; std::getline(lines, line);) seen.insert(line);
  EXPECT_EQ(seen.size(), 2u * kLines);
}

TEST_F(FileApiTest, MoveCopyDeleteAndFind) {
  HANDLE file = CreateFileW(u"C:\\Windows\\Temp\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  Write(file, "A");
  CloseHandle(file);
  EXPECT_TRUE(CopyFileW(u"C:\\Windows\\Temp\\a.txt", u"C:\\Windows\\Temp\\b.txt", TRUE));
  EXPECT_FALSE(CopyFileW(u"C:\\Windows\\Temp\\a.txt", u"C:\\Windows\\Temp\\b.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_FALSE(MoveFileExW(u"C:\\Windows\\Temp\\a.txt", u"C:\\Windows\\Temp\\b.txt", 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileExW(u"C:\\Windows\\Temp\\A.TXT", u"C:\\Windows\\Temp\\c.dat", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Contents(u"C:\\Windows\\Temp\\c.dat"), "A");

  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(u"C:\\Windows\\Temp\\*.TXT", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(data.cFileName), u"b.txt");
  EXPECT_EQ(data.nFileSizeLow, 1u);
  EXPECT_FALSE(FindNextFileW(find, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_FALSE(CloseHandle(find));  // a search ends with FindClose
  EXPECT_TRUE(FindClose(find));
  find = FindFirstFileW(u"C:\\Windows\\Temp\\?.dat", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(data.cFileName), u"c.dat");
  FindClose(find);
  EXPECT_EQ(FindFirstFileW(u"C:\\Windows\\Temp\\*.none", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Windows\\Temp"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(DeleteFileW(u"C:\\Windows\\Temp\\b.txt"));
  EXPECT_FALSE(DeleteFileW(u"C:\\Windows\\Temp\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileW(u"C:\\Windows\\Temp"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FileApiTest, TempFileNames) {
  WCHAR name[MAX_PATH];
  UINT number = GetTempFileNameW(u"C:\\Windows\\Temp", u"ocelx", 0, name);
  ASSERT_NE(number, 0u);
  std::u16string text(name);
  EXPECT_EQ(text.rfind(u"C:\\Windows\\Temp\\oce", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 4), u".TMP");
  EXPECT_NE(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);  // created
  EXPECT_EQ(GetTempFileNameW(u"C:\\Windows\\Temp\\", u"ab", 0x1F, name), 0x1Fu);
  EXPECT_EQ(std::u16string(name), u"C:\\Windows\\Temp\\ab1F.TMP");
  EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);  // a given number creates nothing
}

}  // namespace
