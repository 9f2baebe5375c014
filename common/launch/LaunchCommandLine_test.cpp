/*
 * Checks the URL filter, the quoting and the parsing of registered commands as plain text
 * functions; no program is started. The quoting is tested in both directions, against the expected
 * text and by splitting it again.
 */
#include "common/launch/LaunchCommandLine.h"

#include <gtest/gtest.h>

#include "standin/Shell.h"

namespace {

TEST(LaunchCommandLine, OnlyTheSystemsUrlSchemesAreLaunchable) {
  const struct {
    LPCWSTR url;
    bool launchable;
  } cases[] = {
      {u"http://192.168.1.20/hp/device", true},
      {u"HTTPS://support.example/lx44?lang=de&x=%20", true},
      {u"qxpudcs://BIDI~USB001~80/webpage", true},
      {u"http://", false},
      {u"C:\\Windows\\System32\\cmd.exe", false},
      {u"file:///C:/Windows/System32/cmd.exe", false},
      {u"javascript:alert(1)", false},
      {u"\\\\server\\share\\tool.exe", false},
      {u"http://h/a b", false},
      {u"http://h/\" -new-window", false},
      {u"http://h/\t", false},
      {u"http://h/a|b", false},
      {u"", false},
      {nullptr, false},
  };
  // The message prints 1 or 0 in place of the URL, because the last row is a null pointer.
  for (const auto& c : cases) EXPECT_EQ(LaunchCommandLine::IsLaunchableUrl(c.url), c.launchable) << (c.url ? 1 : 0);
}

// The rows with backslashes cover both doubling rules, before an inner quote and before the
// closing one; C:\a\b shows that others stay single.
TEST(LaunchCommandLine, QuotedArgumentsReadBackUnchanged) {
  const struct {
    std::u16string argument;
    std::u16string quoted;
  } cases[] = {
      {u"-status", u"-status"},
      {u"P 1", u"\"P 1\""},
      {u"", u"\"\""},
      {u"P1\" -evil \"x", u"\"P1\\\" -evil \\\"x\""},
      {u"a\\\"b", u"\"a\\\\\\\"b\""},
      {u"ends in \\", u"\"ends in \\\\\""},
      {u"C:\\a\\b", u"C:\\a\\b"},
  };
  for (const auto& c : cases) {
    const std::u16string quoted = LaunchCommandLine::QuoteArgument(c.argument);
    EXPECT_EQ(quoted, c.quoted);
    // The leading p takes the program's place, so the argument must come back as exactly one
    // second element.
    const auto split = standin::SplitCommandLine(u"p " + quoted);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[1], c.argument);
  }
  // QuoteArgument would leave P1 bare.
  EXPECT_EQ(LaunchCommandLine::AlwaysQuoted(u"P1"), u"\"P1\"");
}

TEST(LaunchCommandLine, ProgramOfARegisteredCommand) {
  EXPECT_EQ(LaunchCommandLine::ProgramOfCommand(u"\"C:\\Program Files\\IE\\iexplore.exe\" -nohome %1"),
            u"C:\\Program Files\\IE\\iexplore.exe");
  EXPECT_EQ(LaunchCommandLine::ProgramOfCommand(u"  C:\\Program Files\\IE\\IEXPLORE.EXE "),
            u"C:\\Program Files\\IE\\IEXPLORE.EXE");
  EXPECT_EQ(LaunchCommandLine::ProgramOfCommand(u"\"C:\\unterminated"), u"");
  EXPECT_EQ(LaunchCommandLine::ProgramOfCommand(u"   "), u"");
}

}  // namespace
