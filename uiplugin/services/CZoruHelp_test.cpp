/*
 * Tests the choice of language code, the building of member names, and the extraction, remembering
 * and opening of help files on printer P1. Each test sets up the UI language or the stored path it
 * needs, calls CZoruHelp and checks the resulting path, file contents, log or recorded help
 * launch. Registry state carries the remembered path from one CZoruHelp object to the next, so the
 * order of the calls inside a test matters.
 */
#include "uiplugin/services/CZoruHelp.h"

#include <gtest/gtest.h>
#include <htmlhelp.h>

#include <string>
#include <vector>

#include "HostIoTestSupport.h"
#include "common/printer/CRegistry.h"
#include "ZLogTestSupport.h"
#include "standin/Locale.h"
#include "standin/Paths.h"
#include "standin/Shell.h"

namespace {

// The tests' driver with a help cabinet of English, German, traditional Chinese and Portuguese
// help files (QXI<code>FX.CHM, each holding "help <code>"), on the printer P1.
class HelpTest : public hostiotest::HostIoTest {
 protected:
  void SetUp() override {
    HostIoTest::SetUp();
    ASSERT_TRUE(CopyFileW(standin::WindowsPath(OCEL_TEST_HELP_CABINET).c_str(),
                          driverfixture::DriverDirectoryFile(u"QXIHLFX.CAB").c_str(), FALSE));
    // Earlier launches are dropped, so that a launch read later comes from the running test.
    standin::ClearShellLaunches();
  }
  void TearDown() override {
    // A language chosen by one test must not reach the next, since some tests rely on the default.
    standin::ResetLocale();
    HostIoTest::TearDown();
  }
  static std::string Contents(LPCWSTR path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<none>";
    char bytes[64] = {};
    DWORD read = 0;
    ReadFile(file, bytes, sizeof(bytes) - 1, &read, nullptr);
    CloseHandle(file);
    return std::string(bytes, read);
  }
  // GetTempPathW returns the folder with its closing backslash, so a prefix match means a file
  // below this folder and not a sibling with a longer name.
  static std::u16string TempFolder() {
    WCHAR folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
  }
};

TEST_F(HelpTest, TheLanguageCodeFollowsTheUILanguageWithItsFallBacks) {
  struct Row {
    LANGID language;
    const char16_t* code;
    std::vector<std::u16string> log;
  };
  const std::u16string primary = u"No match found in the Language Identifier. Processing primary ID locale help file";
  const std::u16string english = u"No match found in the Language Identifier. Processing English locale help file";
  // The primary-language message is expected even where an exact row exists, because the general
  // row comes first: 0x0404 passes {4, 0} before it meets {4, 1}. Language 0 matches the very
  // first row and logs nothing.
  const Row rows[] = {
      {0x0404, u"HT", {primary}},  // Chinese, traditional: after the Chinese row
      {0x0804, u"HC", {primary}}, {0x0C04, u"HT", {primary}},
      {0x0407, u"DE", {primary}},  // German (Germany): the German row
      {0x0416, u"PT", {primary}},  // Portuguese (Brazil)
      {0x041D, u"EN", {english}},  // Swedish: no row
      {0x0409, u"EN", {primary}}, {0x0000, u"EN", {}},
  };
  for (const Row& row : rows) {
    standin::SetUserDefaultUILanguage(row.language);
    // Empties the log, so that only messages of the call under test are compared.
    zlogtest::TakeProcessLog();
    EXPECT_EQ(CZoruHelp::extractLangID(), row.code) << row.language;
    std::vector<std::u16string> log;
    for (const auto& record : zlogtest::TakeProcessLog()) log.push_back(record.message);
    EXPECT_EQ(log, row.log) << row.language;
  }
}

TEST_F(HelpTest, TheMemberNameIsMadeFromTheCabinetsName) {
  struct Row {
    const char16_t* cabinet;
    bool made;
    const char16_t* member;
  };
  const Row rows[] = {
      {u"C:\\drv\\ABCDL12.CAB", true, u"ABCEN12.CHM"},
      {u"C:\\drv\\QXIHL41.CAB", true, u"QXIEN41.CHM"},
      {u"C:\\drv\\ABCD", true, u"ABCEN"},  // no "L" and no ".": no ".CHM"
      {u"ABCDL12.CAB", false, u""},
  };
  // English fixes the code at "EN", leaving the cabinet's name as the only thing that varies
  // between the rows.
  standin::SetUserDefaultUILanguage(0x0409);
  for (const Row& row : rows) {
    CZoruHelp help;
    std::u16string member;
    EXPECT_EQ(help.getHelpFileName(row.cabinet, u"C:\\Temp\\", member), row.made);
    // The member name and path are compared only after success; for a refused cabinet path the
    // return value alone is checked.
    if (row.made) {
      EXPECT_EQ(member, row.member);
      EXPECT_EQ(std::u16string(help.HelpFilePath()), u"C:\\Temp\\" + member);
    }
  }
}

TEST_F(HelpTest, TheHelpFileOfTheUsersLanguageIsExtractedOnceAndItsTopicOpened) {
  struct Row {
    LANGID language;
    const char* contents;
  };
  // French has no help file in the cabinet: the English one is shown.
  const Row rows[] = {{0x0409, "help EN"}, {0x0407, "help DE"}, {0x0416, "help PT"},
                      {0x0404, "help HT"}, {0x041D, "help EN"}, {0x040C, "help EN"}};
  for (const Row& row : rows) {
    standin::SetUserDefaultUILanguage(row.language);
    // Each language is a user of its own: the remembered file is forgotten.
    RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Corvane");
    // Two separate objects are used so that the second can learn the path only from what the first
    // one stored.
    CZoruHelp first;
    EXPECT_EQ(first.ExtractHelpFile(u"P1"), 1);
    const std::u16string path = first.HelpFilePath();
    EXPECT_EQ(path.rfind(TempFolder(), 0), 0u);
    // The lower-case ending belongs to the random file name; a member name ends in ".CHM", so the
    // path built by getHelpFileName() would fail here.
    EXPECT_EQ(path.substr(path.size() - 4), u".chm");
    EXPECT_EQ(Contents(path.c_str()), row.contents) << row.language;
    // The next request finds the remembered file.
    CZoruHelp second;
    EXPECT_EQ(second.ExtractHelpFile(u"P1"), 1);
    // File names are random, so an equal path shows that the remembered file was reused and not
    // extracted again.
    EXPECT_EQ(std::u16string(second.HelpFilePath()), path);
    second.DisplayHelpTopic(nullptr, 6001);
    const standin::ShellLaunch shown = standin::ShellLaunches().back();
    EXPECT_EQ(shown.function, u"HtmlHelpW");
    EXPECT_EQ(shown.file, path);
    // The recorded launch holds the file and the topic separately, split at the "::" that
    // DisplayHelpTopic() puts between them.
    EXPECT_EQ(shown.parameters, u"/6001.html");
    EXPECT_EQ(shown.showCommand, static_cast<DWORD>(HH_DISPLAY_TOPIC));
    EXPECT_EQ(shown.error, 0u);
  }
}

TEST_F(HelpTest, ARememberedFileOutsideTheUsersTemporaryFolderOrGoneIsExtractedAnew) {
  CreateDirectoryW(u"C:\\Shared", nullptr);
  // The planted file exists and can be read, so its location is the only reason left to turn it
  // down.
  ASSERT_TRUE(CopyFileW(standin::WindowsPath(OCEL_TEST_HELP_CABINET).c_str(), u"C:\\Shared\\planted.chm", FALSE));
  CZoruHelp first;
  first.ExtractHelpFile(u"P1");
  const std::u16string extracted = first.HelpFilePath();
  // Printer data and the user's key both naming a file another account placed.
  const std::u16string planted = u"C:\\Shared\\planted.chm";
  // Two bytes for each character, with the terminating NUL counted.
  const DWORD bytes = static_cast<DWORD>((planted.size() + 1) * 2);
  // The path is planted in the printer data and in the user's key, so the test holds whichever of
  // them the lookup reads.
  ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"CHMFile"), REG_SZ,
                            reinterpret_cast<BYTE*>(const_cast<char16_t*>(planted.c_str())), bytes),
            static_cast<DWORD>(ERROR_SUCCESS));
  HKEY key = nullptr;
  ASSERT_TRUE(CRegistry::GetGUIDKeyForRestrictedUser(printer, u"HELPFileInfo", &key, 1));
  RegSetValueExW(key, u"CHMFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(planted.c_str()), bytes);
  RegCloseKey(key);
  CZoruHelp second;
  second.ExtractHelpFile(u"P1");
  // The path must differ from the planted one and also lie in the temporary folder; an empty path
  // would pass the first check but not the second.
  EXPECT_NE(std::u16string(second.HelpFilePath()), planted);
  EXPECT_EQ(std::u16string(second.HelpFilePath()).rfind(TempFolder(), 0), 0u);
  // A remembered file that was deleted is extracted again.
  ASSERT_TRUE(DeleteFileW(second.HelpFilePath()));
  // The path stored by the second object now names a deleted file. Opening it fails, which leads
  // to a new extraction under another random name.
  CZoruHelp third;
  third.ExtractHelpFile(u"P1");
  EXPECT_EQ(Contents(third.HelpFilePath()), "help EN");
  EXPECT_NE(std::u16string(third.HelpFilePath()), extracted);
}

}  // namespace
