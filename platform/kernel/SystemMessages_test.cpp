/*
 * Checks FormatMessageW, the captured debug output and the user, computer and version queries
 * against exact expected results. The message tests cover the system table, where inserts stay as
 * text, and string sources, whose inserts come from an array or from the va_list that
 * FormatWithInserts passes on. Language, debug output and current user are state held behind the
 * standin functions, so a test sets or clears what it relies on first, and the language test
 * resets the locale after its rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "standin/CurrentUser.h"
#include "standin/DebugOutput.h"
#include "standin/Locale.h"
#include "winbase.h"

namespace {

TEST(SystemMessagesTest, SystemMessageTable) {
  WCHAR buffer[256];
  DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // The returned length leaves out the terminator: 42 characters of text plus \r\n make 44.
  EXPECT_EQ(FormatMessageW(flags, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, 256, nullptr), 44u);
  EXPECT_EQ(std::u16string(buffer), u"The system cannot find the file specified.\r\n");
  // 0x80070005 is the HRESULT form of Win32 error 5, and it must find the same text as the plain
  // code.
  EXPECT_GT(FormatMessageW(flags, nullptr, 0x80070005, 0, buffer, 256, nullptr), 0u);
  EXPECT_EQ(std::u16string(buffer), u"Access is denied.\r\n");
  // With FORMAT_MESSAGE_IGNORE_INSERTS the %1 stays in the text, so no arguments are needed.
  EXPECT_GT(FormatMessageW(flags, nullptr, ERROR_BAD_EXE_FORMAT, 0, buffer, 256, nullptr), 0u);
  EXPECT_EQ(std::u16string(buffer), u"%1 is not a valid Win32 application.\r\n");

  // Cleared first, so the code read below must come from the failing call.
  SetLastError(0);
  EXPECT_EQ(FormatMessageW(flags, nullptr, 0x4005, 0, buffer, 256, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
  // Ten units cannot hold 44 characters and a terminator; the call has to fail, not cut the text
  // short.
  EXPECT_EQ(FormatMessageW(flags, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  LPWSTR allocated = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer parameter carries the address of a pointer,
  // hence the cast. The caller owns the block and gives it back with LocalFree, which returns null
  // on success.
  DWORD length = FormatMessageW(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_MR_MID_NOT_FOUND, 0,
                                reinterpret_cast<LPWSTR>(&allocated), 0, nullptr);
  ASSERT_NE(allocated, nullptr);
  EXPECT_EQ(std::u16string(allocated, length).substr(0, 39), u"The system cannot find message text for");
  EXPECT_EQ(LocalFree(allocated), nullptr);
}

// A message in the language asked for; a neutral id asks for the user's UI language, then the
// system's, then English; a language the table lacks is refused.
TEST(SystemMessagesTest, MessagesInTheLanguageAskedFor) {
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // 1033 is US English, 1031 German, 3079 Austrian German and 1036 French. 3079 is 0x0C07 and 1031
  // is 0x0407: they share the primary language 7, so German text answers both. French falls back
  // only when the id asked for is neutral; asked for by name it is refused.
  const struct {
    LANGID user;
    LANGID system;
    DWORD asked;
    const char16_t* text;  // null: refused
  } rows[] = {
      {1033, 1033, 1031, u"Zugriff verweigert\r\n"},
      {1033, 1033, 3079, u"Zugriff verweigert\r\n"},
      {1031, 1031, 1033, u"Access is denied.\r\n"},
      {1031, 1033, 0, u"Zugriff verweigert\r\n"},
      {1031, 1033, LANG_USER_DEFAULT, u"Zugriff verweigert\r\n"},
      {1036, 1031, 0, u"Zugriff verweigert\r\n"},
      {1036, 1036, 0, u"Access is denied.\r\n"},
      {1033, 1033, 1036, nullptr},
  };
  for (const auto& row : rows) {
    standin::SetUserDefaultUILanguage(row.user);
    standin::SetSystemDefaultUILanguage(row.system);
    WCHAR buffer[256] = {};
    SetLastError(0);
    const DWORD length = FormatMessageW(flags, nullptr, ERROR_ACCESS_DENIED, row.asked, buffer, 256, nullptr);
    if (row.text) {
      EXPECT_EQ(std::u16string(buffer, length), row.text) << row.user << " " << row.asked;
    } else {
      EXPECT_EQ(length, 0u);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
    }
  }
  standin::ResetLocale();
  WCHAR buffer[256] = {};
  // The German id is given outright, so the text does not depend on the locale just reset.
  EXPECT_GT(FormatMessageW(flags, nullptr, 0x80070002, 1031, buffer, 256, nullptr), 0u);
  EXPECT_EQ(std::u16string(buffer), u"Das System kann die angegebene Datei nicht finden.\r\n");
}

TEST(SystemMessagesTest, InsertsFromAStringSource) {
  WCHAR buffer[64];
  // Each insert takes one pointer-sized slot: the string goes in as its address, the number as its
  // value.
  DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>(u"spool"), 42};
  // %2!d! formats the second slot as a decimal number, %n becomes \r\n, and %0 ends the message,
  // so the word after it never appears.
  DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, u"%1 has %2!d! jobs%n%0ignored", 0, 0,
                     buffer, 64, reinterpret_cast<va_list*>(arguments));
  EXPECT_EQ(std::u16string(buffer, length), u"spool has 42 jobs\r\n");
}

// Turns a variadic call into the va_list pointer that FormatMessageW expects when
// FORMAT_MESSAGE_ARGUMENT_ARRAY is absent.
DWORD FormatWithInserts(WCHAR* buffer, DWORD size, const WCHAR* source, ...) {
  va_list args;
  va_start(args, source);
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_STRING, source, 0, 0, buffer, size, &args);
  va_end(args);
  return length;
}

TEST(SystemMessagesTest, InsertsFromAnArgumentList) {
  WCHAR buffer[64];
  // Insert numbers pick arguments by position, not by where they stand in the text: %1 is 0xAB,
  // printed as 00AB, and %2 is the string, printed first.
  DWORD length = FormatWithInserts(buffer, 64, u"%2 before %1!04X!", 0xABu, u"text");
  EXPECT_EQ(std::u16string(buffer, length), u"text before 00AB");
  EXPECT_EQ(FormatWithInserts(buffer, 64, u"100%% done%."), 10u);
  EXPECT_EQ(std::u16string(buffer), u"100% done.");
}

TEST(SystemMessagesTest, DebugOutputIsCaptured) {
  standin::ClearDebugOutput();
  OutputDebugStringW(u"first line\n");
  // The narrow call's byte 0xE9 has to arrive as the single UTF-16 unit U+00E9.
  OutputDebugStringA("second \xE9");
  EXPECT_EQ(standin::TakeDebugOutput(), (std::vector<std::u16string>{u"first line\n", u"second \u00E9"}));
  EXPECT_TRUE(standin::DebugOutputLines().empty());
}

TEST(SystemMessagesTest, UserAndComputerNames) {
  standin::SetCurrentUser(u"Printer Admin");
  WCHAR name[64];
  // Too small on purpose: the failing call writes back the size needed, 13 characters plus the
  // terminator, and the next call succeeds with exactly those 14.
  DWORD size = 3;
  EXPECT_FALSE(GetUserNameW(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, 14u);
  EXPECT_TRUE(GetUserNameW(name, &size));
  EXPECT_EQ(std::u16string(name), u"Printer Admin");
  std::u16string sid = standin::CurrentUserSid();
  EXPECT_EQ(sid.rfind(u"S-1-5-21-", 0), 0u);
  // The prefix holds four of the six hyphens, so three parts follow it.
  EXPECT_EQ(std::count(sid.begin(), sid.end(), u'-'), 6);
  standin::SetCurrentUser(u"printer admin");
  EXPECT_EQ(standin::CurrentUserSid(), sid);  // stable, and account names ignore case
  standin::SetCurrentUser(u"someone else");
  EXPECT_NE(standin::CurrentUserSid(), sid);

  size = 64;
  EXPECT_TRUE(GetComputerNameW(name, &size));
  // On success the size is the length without the terminator.
  EXPECT_EQ(size, std::u16string(name).size());
  EXPECT_LE(size, static_cast<DWORD>(MAX_COMPUTERNAME_LENGTH));
  OSVERSIONINFOW version{};
  // The caller states the structure's size before the call, which is how the platform tells its
  // variants apart.
  version.dwOSVersionInfoSize = sizeof(version);
  EXPECT_TRUE(GetVersionExW(&version));
  EXPECT_EQ(version.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

}  // namespace
