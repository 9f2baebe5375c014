/*
 * Sends a table of help requests through HtmlHelpW and compares the launch recorded for each with
 * the expected file, topic, command and error. One help file is created first, so that rows can
 * tell an existing file from an absent one.
 */
#include <htmlhelp.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "FreshSystemRootTest.h"
#include "standin/Shell.h"

namespace {

using HtmlHelpTest = standin::testing::FreshSystemRootTest;

TEST_F(HtmlHelpTest, EveryRequestIsRecordedWithItsFileTopicAndCommand) {
  CreateDirectoryW(u"C:\\Help", nullptr);
  // Only existence matters, so the file stays empty.
  HANDLE file = CreateFileW(u"C:\\Help\\guide.chm", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  struct Row {
    LPCWSTR request;
    UINT command;
    std::u16string file;
    std::u16string topic;
    DWORD error;
  };
  const Row rows[] = {
      {u"C:\\Help\\guide.chm::/6001.html", HH_DISPLAY_TOPIC, u"C:\\Help\\guide.chm", u"/6001.html", 0},
      {u"C:\\Help\\guide.chm::/intro.html>main", HH_DISPLAY_TOPIC, u"C:\\Help\\guide.chm", u"/intro.html", 0},
      {u"C:\\Help\\guide.chm", HH_DISPLAY_TOC, u"C:\\Help\\guide.chm", u"", 0},
      {u"C:\\Help\\gone.chm::/1.html", HH_DISPLAY_TOPIC, u"C:\\Help\\gone.chm", u"/1.html", ERROR_FILE_NOT_FOUND},
      {nullptr, HH_DISPLAY_TOPIC, u"", u"", ERROR_INVALID_PARAMETER},
      {nullptr, HH_CLOSE_ALL, u"", u"", 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(HtmlHelpW(nullptr, row.request, row.command, 0), nullptr);
    // The newest record belongs to the call just made.
    const standin::ShellLaunch launch = standin::ShellLaunches().back();
    EXPECT_EQ(launch.function, u"HtmlHelpW");
    EXPECT_EQ(launch.file, row.file);
    EXPECT_EQ(launch.parameters, row.topic);
    EXPECT_EQ(launch.showCommand, row.command);
    EXPECT_EQ(launch.error, row.error);
    // The program is set only when the file was found; for HH_CLOSE_ALL without a file both are
    // empty.
    EXPECT_EQ(launch.program, row.error == 0 ? row.file : u"");
    EXPECT_FALSE(launch.ran);
  }
  // Six rows must leave six records, so failed requests are recorded too and nothing else is.
  EXPECT_EQ(standin::ShellLaunches().size(), std::size(rows));
}

}  // namespace
