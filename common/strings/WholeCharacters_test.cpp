#include "common/strings/WholeCharacters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A pair cut in two is left out whole; a pair that fits, a lone unit and a text that fits stay.
TEST(WholeCharactersTest, ACutNeverFallsInsideAPair) {
  const std::u16string smile = u"\U0001F600";
  const struct {
    std::u16string text;
    size_t most;
    size_t units;
  } rows[] = {
      {std::u16string(99, u'a') + smile, 100, 99},
      {std::u16string(98, u'a') + smile, 100, 100},
      {std::u16string(99, u'a') + smile + u"b", 101, 101},
      {smile, 1, 0},
      {smile + smile, 3, 2},
      {u"abc", 2, 2},
      {u"abc", 5, 3},
      {std::u16string(1, u'\xD83D') + u"x", 1, 1},
      {u"", 0, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(WholeCharacters::UnitsWithin(row.text, row.most), row.units) << row.text.size() << " " << row.most;
  }
}

TEST(WholeCharactersTest, CopyIntoAFieldEndsBeforeAPairThatDoesNotFit) {
  WCHAR field[5];
  std::fill(std::begin(field), std::end(field), u'#');
  WholeCharacters::CopyInto(u"abc\U0001F600", field, 5);
  EXPECT_EQ(std::u16string(field), u"abc");
  WholeCharacters::CopyInto(u"ab\U0001F600", field, 5);
  EXPECT_EQ(std::u16string(field), u"ab\U0001F600");
}

}  // namespace
