/*
 * Launches programs, files and URLs through ShellExecuteW, ShellExecuteExW and CreateProcessW,
 * then checks both the returned result and what the journal recorded. MakeFile puts empty files
 * where the search should find them, and Execute and StartProcess shorten the calls. The expected
 * counts and positions of launches hold only if each test begins with an empty journal.
 */
#include <gtest/gtest.h>
#include <processthreadsapi.h>
#include <shellapi.h>
#include <windows.h>

#include "standin/Shell.h"
#include "FreshSystemRootTest.h"

namespace {

void MakeFile(const std::u16string& path) {
  std::u16string folder = path.substr(0, path.rfind(u'\\'));
  // Starts at 3 to skip "C:\". For "C:\Tools\App Dir\app.exe" the loop creates "C:\Tools" and the
  // call after it "C:\Tools\App Dir". Results are ignored, since a folder may already exist.
  for (size_t at = folder.find(u'\\', 3); at != std::u16string::npos; at = folder.find(u'\\', at + 1))
    CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // On failure this leaves only MakeFile; the calling test goes on.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

intptr_t Execute(LPCWSTR file, LPCWSTR parameters = nullptr) {
  // The HINSTANCE is really a number, so it is converted to be compared with 32 and the SE_ERR_
  // codes.
  return reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, u"open", file, parameters, nullptr, SW_SHOWNORMAL));
}

// CreateProcessW with default start-up information; closes the handles it gets.
bool StartProcess(LPCWSTR application, std::u16string commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write to the command line, so it gets the buffer of this function's own
  // copy, never the caller's string.
  if (!CreateProcessW(application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    EXPECT_EQ(process.hProcess, nullptr);
    return false;
  }
  EXPECT_NE(process.dwProcessId, 0u);
  EXPECT_TRUE(CloseHandle(process.hProcess));
  EXPECT_TRUE(CloseHandle(process.hThread));
  return true;
}

using ShellTest = standin::testing::FreshSystemRootTest;

TEST_F(ShellTest, ShellExecuteOpensUrlsAndExistingFilesAndRecordsEveryCall) {
  // The bare name "rundll32.exe" below is found through the system folder, which is why the file
  // is made there.
  MakeFile(u"C:\\Windows\\System32\\rundll32.exe");
  EXPECT_GT(Execute(u"https://example.test/a?b=1"), 32);
  EXPECT_GT(Execute(u"rundll32.exe", u"url.dll,FileProtocolHandler http://h/p"), 32);
  EXPECT_EQ(Execute(u"C:\\missing.txt"), SE_ERR_FNF);

  const auto launches = standin::ShellLaunches();
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_EQ(launches[0].function, u"ShellExecuteW");
  EXPECT_EQ(launches[0].verb, u"open");
  EXPECT_EQ(launches[0].program, u"https://example.test/a?b=1");
  EXPECT_EQ(launches[0].showCommand, static_cast<DWORD>(SW_SHOWNORMAL));
  EXPECT_EQ(launches[0].error, 0u);
  EXPECT_EQ(launches[1].program, u"C:\\Windows\\System32\\rundll32.exe");
  EXPECT_EQ(launches[1].arguments, (std::vector<std::u16string>{u"url.dll,FileProtocolHandler", u"http://h/p"}));
  EXPECT_EQ(launches[2].error, static_cast<DWORD>(SE_ERR_FNF));
  // Holds only while OCEL_SHELL_RUN is not "1" in the environment of the test, since that would
  // make launches run.
  EXPECT_FALSE(launches[0].ran);
}

TEST_F(ShellTest, AnAnswerRefusesOneTarget) {
  // Set in upper case and launched in lower case, to show that case does not matter.
  standin::SetShellLaunchAnswer(u"HTTP://H/", SE_ERR_ACCESSDENIED);
  EXPECT_EQ(Execute(u"http://h/"), SE_ERR_ACCESSDENIED);
  EXPECT_GT(Execute(u"http://other/"), 32);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.lpVerb = u"open";
  info.lpFile = u"http://h/";
  info.nShow = SW_SHOWNORMAL;
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(reinterpret_cast<intptr_t>(info.hInstApp), SE_ERR_ACCESSDENIED);
  standin::SetShellLaunchAnswer(u"http://h/", 0);
  EXPECT_GT(Execute(u"http://h/"), 32);
}

TEST_F(ShellTest, CreateProcessFindsTheProgramAndHandsOutClosableHandles) {
  MakeFile(u"C:\\Tools\\App Dir\\app.exe");
  // The quotes keep the blank in "App Dir" inside the program's path and make "P 1" one argument;
  // the program itself is not among the recorded arguments.
  const std::u16string line = u"\"C:\\Tools\\App Dir\\app.exe\" -printer \"P 1\" -status";
  ASSERT_TRUE(StartProcess(nullptr, line));
  const auto launches = standin::ShellLaunches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].function, u"CreateProcessW");
  EXPECT_EQ(launches[0].commandLine, line);
  EXPECT_EQ(launches[0].program, u"C:\\Tools\\App Dir\\app.exe");
  EXPECT_EQ(launches[0].arguments, (std::vector<std::u16string>{u"-printer", u"P 1", u"-status"}));
}

TEST_F(ShellTest, AnUnquotedPathWithBlanksIsSearchedPieceByPiece) {
  MakeFile(u"C:\\Program Files\\Browser\\browse.exe");
  // The first piece, "C:\Program", has no extension, so ".exe" is added and this file matches
  // before the longer path is tried.
  MakeFile(u"C:\\Program.exe");
  const std::u16string line = u"C:\\Program Files\\Browser\\browse.exe http://h/";
  ASSERT_TRUE(StartProcess(nullptr, line));
  // The platform takes the first piece that exists: another program than the one meant.
  EXPECT_EQ(standin::ShellLaunches().back().program, u"C:\\Program.exe");
  // With the application name given, nothing is searched.
  ASSERT_TRUE(StartProcess(u"C:\\Program Files\\Browser\\browse.exe", line));
  EXPECT_EQ(standin::ShellLaunches().back().program, u"C:\\Program Files\\Browser\\browse.exe");
}

TEST_F(ShellTest, CreateProcessOfAMissingProgramFails) {
  EXPECT_FALSE(StartProcess(nullptr, u"C:\\nowhere\\p.exe x"));
  // Read before ShellLaunches, whose registry calls could change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(standin::ShellLaunches().back().error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
