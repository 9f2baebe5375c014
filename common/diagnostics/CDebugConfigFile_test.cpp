/*
 * Exercises the static functions of CDebugConfigFile on small files and on plain texts. A test
 * that needs a file writes it under C:\Temp first, then walks it with a visitor that either
 * collects the pairs or counts them and ends the walk early. The integer test touches no file and
 * compares a table of texts with the expected values.
 */
#include "common/diagnostics/CDebugConfigFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ZLogTestSupport.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The pairs come back in file order. The result of ForEachEntry is dropped, so an unreadable file
// and one without entries both give an empty vector.
Entries ReadEntries(const char* path) {
  Entries entries;
  CDebugConfigFile::ForEachEntry(path, [&](const std::string& key, const std::string& value) {
    entries.emplace_back(key, value);
    return true;
  });
  return entries;
}

TEST(CDebugConfigFileTest, SplitsLinesAtTheFirstEquals) {
  zlogtest::WriteTextFile(u"C:\\Temp\\parse.cfg",
                          "no equals here\n"
                          "a=1\r\n"
                          "b==x=y\n"
                          " c =2\n"
                          "=empty key\n"
                          "\n"
                          "last=no newline");
  // Lines without "=" give no entry. Only "\n" ends a line, so the "\r" stays in the value, and
  // spaces around a key are kept.
  const Entries expected = {{"a", "1\r"}, {"b", "=x=y"}, {" c ", "2"}, {"", "empty key"}, {"last", "no newline"}};
  EXPECT_EQ(ReadEntries("C:\\Temp\\parse.cfg"), expected);
}

TEST(CDebugConfigFileTest, StopsWhenTheVisitorSaysSo) {
  zlogtest::WriteTextFile(u"C:\\Temp\\stop.cfg", "a=1\nb=2\nc=3\n");
  int visited = 0;
  // Returning false at "b" ends the walk before "c", yet the result is still true: stopping early
  // is no failure.
  EXPECT_TRUE(CDebugConfigFile::ForEachEntry("C:\\Temp\\stop.cfg", [&](const std::string& key, const std::string&) {
    ++visited;
    return key != "b";
  }));
  EXPECT_EQ(visited, 2);
}

TEST(CDebugConfigFileTest, MissingFileCannotBeRead) {
  EXPECT_FALSE(CDebugConfigFile::ForEachEntry("C:\\Temp\\absent.cfg",
                                              [](const std::string&, const std::string&) { return true; }));
  EXPECT_FALSE(CDebugConfigFile::ForEachEntry(nullptr, [](const std::string&, const std::string&) { return true; }));
}

TEST(CDebugConfigFileTest, ParseIntegerReadsLikeAtoi) {
  // Digits end at the first other character, and values beyond 32 bits clamp to the nearest limit.
  const std::pair<std::string, LONG> cases[] = {{"5", 5},
                                                {"  \t42", 42},
                                                {"-17", -17},
                                                {"+8", 8},
                                                {"4097,3", 4097},
                                                {"12abc", 12},
                                                {"abc", 0},
                                                {"", 0},
                                                {"-", 0},
                                                {"5\r", 5},
                                                {"99999999999", 2147483647},
                                                {"-99999999999", -2147483647 - 1},
                                                {"2147483647", 2147483647}};
  for (const auto& [text, value] : cases) EXPECT_EQ(CDebugConfigFile::ParseInteger(text), value) << text;
}

}  // namespace
