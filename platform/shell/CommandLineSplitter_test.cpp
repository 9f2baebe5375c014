/*
 * Checks the splitter with a table of command lines and their expected parts, covering blanks,
 * quotes and backslashes, and then the splitting of text that has no program token. The literals
 * are escaped for C++, so each pair of backslashes in the source is one in the tested line.
 */
#include "CommandLineSplitter.h"

#include <gtest/gtest.h>

namespace {

using standin::shell::CommandLineSplitter;
using Parts = std::vector<std::u16string>;

TEST(CommandLineSplitter, SplitsLikeAStartedProgram) {
  const struct {
    std::u16string line;
    Parts parts;
  } cases[] = {
      {u"prog", {u"prog"}},
      {u"\"C:\\a b\\p.exe\" x  y", {u"C:\\a b\\p.exe", u"x", u"y"}},
      {u"p -printer \"P 1\" -status", {u"p", u"-printer", u"P 1", u"-status"}},
      {u"p a\\\\\"b c\"", {u"p", u"a\\b c"}},  // 2n backslashes before a quote
      {u"p a\\\"b", {u"p", u"a\"b"}},          // 2n+1: a literal quote
      {u"p a\\b\\\\c", {u"p", u"a\\b\\\\c"}},  // backslashes alone stay
      {u"p \"\"", {u"p", u""}},                // an empty quoted argument
      {u"p \"a\"\"b\"", {u"p", u"a\"b"}},      // doubled quote inside quotes
      {u"C:\\Program Files\\p.exe x", {u"C:\\Program", u"Files\\p.exe", u"x"}},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch.
  for (const auto& c : cases) EXPECT_EQ(CommandLineSplitter::Split(c.line), c.parts);
}

TEST(CommandLineSplitter, ArgumentsWithoutProgram) {
  EXPECT_EQ(CommandLineSplitter::SplitArguments(u"url.dll,FileProtocolHandler http://h/p"),
            (Parts{u"url.dll,FileProtocolHandler", u"http://h/p"}));
  // Blanks alone give no argument, unlike Split, which would return an empty program.
  EXPECT_TRUE(CommandLineSplitter::SplitArguments(u"  ").empty());
}

}  // namespace
