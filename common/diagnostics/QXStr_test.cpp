/*
 * Runs the QXStr routines on small buffers and checks three things together: the result code, what
 * the buffer holds afterwards and the lines logged. Most tests are tables whose rows carry a call
 * as a lambda or its arguments, with the expected outcome beside it. The log is shared by the
 * process and emptied by reading it, so the fixture clears it before each test and the loops read
 * it after each call.
 */
#include "common/diagnostics/QXStr.h"

#include <gtest/gtest.h>

#include <strsafe.h>

#include <functional>
#include <string>
#include <vector>

#include "ZLogTestSupport.h"

namespace {

using zlogtest::LogRecordText;

// Room for seven units and the terminator; the rows are built around this limit.
constexpr size_t kSmall = 8;

class QXStrTest : public ::testing::Test {
 protected:
  void SetUp() override { zlogtest::TakeProcessLog(); }

  // Messages logged since the last call, each checked to be an Error line of where.
  static std::vector<std::u16string> LoggedMessages(const std::u16string& where) {
    // Reading also empties the log. With no records the loop checks nothing, so callers that
    // expect silence may pass an empty name.
    std::vector<std::u16string> messages;
    for (const LogRecordText& record : zlogtest::TakeProcessLog()) {
      EXPECT_EQ(record.categories, u"Error");
      EXPECT_EQ(record.classAndMethod, where);
      messages.push_back(record.message);
    }
    return messages;
  }
  // Used for lines that end in an error description, which is left out of the comparison. A text
  // shorter than the prefix compares unequal.
  static bool StartsWith(const std::u16string& text, const std::u16string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
  }
};

// Of 300 units, 259 fit beside the terminator in MAX_PATH (260). The '#' sits just past the stated
// capacity and shows that nothing is written there.
TEST_F(QXStrTest, CopyCutsAndTerminatesATooLongText) {
  const std::u16string source(300, u'm');
  WCHAR destination[MAX_PATH + 1];
  destination[MAX_PATH] = u'#';
  EXPECT_EQ(QXStr::QXWcsCpy(destination, MAX_PATH, source.c_str()), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(destination), source.substr(0, 259));
  EXPECT_EQ(destination[MAX_PATH], u'#');
  const std::vector<std::u16string> messages = LoggedMessages(u"QXStr::QXWcsCpy");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(StartsWith(messages[0], u"StringCchCopyW failed; com error = "));
}

// "ab" plus "123456" needs nine units with the terminator, so eight keep "ab12345". A capacity of
// 0 or 2147483648, one above STRSAFE_MAX_CCH, is E_INVALIDARG and leaves the buffer alone.
TEST_F(QXStrTest, WideRoutines) {
  WCHAR buffer[kSmall];
  const struct {
    std::u16string before;
    std::function<HRESULT()> call;
    HRESULT result;
    std::u16string after;
    std::u16string where;
    std::u16string failureText;
  } cases[] = {
      {u"", [&] { return QXStr::QXWcsCpy(buffer, kSmall, u"seven.."); }, S_OK, u"seven..", u"", u""},
      {u"", [&] { return QXStr::QXWcsCpy(buffer, kSmall, u"eight..."); }, STRSAFE_E_INSUFFICIENT_BUFFER, u"eight..",
       u"QXStr::QXWcsCpy", u"StringCchCopyW failed"},
      {u"ab", [&] { return QXStr::QXWcsCpy(buffer, 0, u"x"); }, E_INVALIDARG, u"ab", u"QXStr::QXWcsCpy",
       u"StringCchCopyW failed"},
      {u"ab", [&] { return QXStr::QXWcsCat(buffer, kSmall, u"12"); }, S_OK, u"ab12", u"", u""},
      {u"ab", [&] { return QXStr::QXWcsCat(buffer, kSmall, u"123456"); }, STRSAFE_E_INSUFFICIENT_BUFFER, u"ab12345",
       u"QXStr::QXWcsCat", u"StringCchCatW failed"},
      {u"ab", [&] { return QXStr::QXWcsCat(buffer, size_t{2147483648u}, u"x"); }, E_INVALIDARG, u"ab",
       u"QXStr::QXWcsCat", u"StringCchCatW failed"},
      {u"ab", [&] { return QXStr::QXWcsNCat(buffer, kSmall, u"123456", 2); }, S_OK, u"ab12", u"", u""},
      {u"ab", [&] { return QXStr::QXWcsNCat(buffer, kSmall, u"123456", 6); }, STRSAFE_E_INSUFFICIENT_BUFFER, u"ab12345",
       u"QXStr::QXWcsNCat", u"StringCchCatNW failed"},
      {u"ab", [&] { return QXStr::QXWcsNCpy(buffer, kSmall, u"123456", 3); }, S_OK, u"123", u"", u""},
      {u"ab", [&] { return QXStr::QXWcsNCpy(buffer, kSmall, u"123456789", 9); }, STRSAFE_E_INSUFFICIENT_BUFFER,
       u"1234567", u"QXStr::QXWcsNCpy", u"StringCchCopyNW failed"},
  };
  for (const auto& c : cases) {
    // The lambdas hold buffer by reference, so each call works on the text its row puts here; the
    // + 1 copies the terminator.
    std::char_traits<char16_t>::copy(buffer, c.before.c_str(), c.before.size() + 1);
    EXPECT_EQ(c.call(), c.result) << std::string(c.after.begin(), c.after.end());
    EXPECT_EQ(std::u16string(buffer), c.after);
    const std::vector<std::u16string> messages = LoggedMessages(c.where);
    // An empty failureText marks a row that must succeed without a line.
    ASSERT_EQ(messages.size(), c.failureText.empty() ? 0u : 1u);
    if (!messages.empty()) {
      EXPECT_TRUE(StartsWith(messages[0], c.failureText + u"; com error = ")) << c.result;
    }
  }
}

// The char versions keep the same limit: "abc" plus "defgh" is cut to seven chars, "abcdefg".
TEST_F(QXStrTest, NarrowRoutines) {
  char buffer[kSmall];
  const struct {
    std::string before;
    std::function<HRESULT()> call;
    HRESULT result;
    std::string after;
    std::u16string where;
    std::u16string failureText;
  } cases[] = {
      {"", [&] { return QXStr::QXStrCpy(buffer, kSmall, "abc"); }, S_OK, "abc", u"", u""},
      {"", [&] { return QXStr::QXStrCpy(buffer, kSmall, "abcdefghij"); }, STRSAFE_E_INSUFFICIENT_BUFFER, "abcdefg",
       u"QXStr::QXStrCpy", u"StringCchCopyA failed"},
      {"abc", [&] { return QXStr::QXStrCat(buffer, kSmall, "def"); }, S_OK, "abcdef", u"", u""},
      {"abc", [&] { return QXStr::QXStrCat(buffer, kSmall, "defgh"); }, STRSAFE_E_INSUFFICIENT_BUFFER, "abcdefg",
       u"QXStr::QXStrCat", u"StringCchCatA failed"},
  };
  for (const auto& c : cases) {
    std::char_traits<char>::copy(buffer, c.before.c_str(), c.before.size() + 1);
    EXPECT_EQ(c.call(), c.result) << c.after;
    EXPECT_EQ(std::string(buffer), c.after);
    const std::vector<std::u16string> messages = LoggedMessages(c.where);
    ASSERT_EQ(messages.size(), c.failureText.empty() ? 0u : 1u);
    if (!messages.empty()) {
      EXPECT_TRUE(StartsWith(messages[0], c.failureText + u"; com error = ")) << c.after;
    }
  }
}

TEST_F(QXStrTest, NullBuffersAreRefusedWithTheirOwnLine) {
  WCHAR wide[kSmall] = u"keep";
  char narrow[kSmall] = "keep";
  const struct {
    std::function<int()> call;
    std::u16string line;
  } cases[] = {
      {[&] { return QXStr::CheckBuffers(nullptr, wide); }, u"string1 is NULL"},
      {[&] { return QXStr::CheckBuffers(wide, nullptr); }, u"string2 is NULL"},
      {[&] { return QXStr::CheckBuffers(nullptr, nullptr); }, u"Both strings are NULL"},
      {[&] { return QXStr::QXWcsCmp(nullptr, u"text"); }, u"string1 is NULL"},
      {[&] { return QXStr::QXWcsCmp(nullptr, nullptr); }, u"Both strings are NULL"},
      {[&] { return QXStr::QXStrCmp("text", nullptr); }, u"string2 is NULL"},
      {[&] { return QXStr::QXStrICmp(nullptr, "text"); }, u"string1 is NULL"},
      {[&] { return QXStr::QXWcsICmp(u"text", nullptr); }, u"string2 is NULL"},
      {[&] { return QXStr::QXWcsCat(wide, kSmall, nullptr); }, u"string2 is NULL"},
      {[&] { return QXStr::QXStrCat(nullptr, kSmall, "x"); }, u"string1 is NULL"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), E_INVALIDARG);
    // The log is read directly because the concatenations add a second line under their own name.
    // Only the first, from CheckBuffers, is compared, and at least one is required.
    const std::vector<zlogtest::LogRecordText> records = zlogtest::TakeProcessLog();
    ASSERT_GE(records.size(), 1u);
    EXPECT_EQ(records[0].message, c.line);
    EXPECT_EQ(records[0].classAndMethod, u"QXStr::CheckBuffers");
    EXPECT_EQ(records[0].categories, u"Error");
  }
  // A concatenation from null must leave the old text, whereas a copy from null empties it.
  EXPECT_EQ(std::u16string(wide), u"keep");
  EXPECT_EQ(std::string(narrow), "keep");
}

// The copies empty the destination themselves, before the null check fails, so the old text can't
// be taken for the result.
TEST_F(QXStrTest, CopyFromNullLeavesAnEmptyDestination) {
  WCHAR wide[kSmall] = u"old";
  char narrow[kSmall] = "old";
  EXPECT_EQ(QXStr::QXWcsCpy(wide, kSmall, nullptr), E_INVALIDARG);
  EXPECT_EQ(QXStr::QXWcsNCpy(wide, kSmall, nullptr, 3), E_INVALIDARG);
  EXPECT_EQ(QXStr::QXStrCpy(narrow, kSmall, nullptr), E_INVALIDARG);
  EXPECT_EQ(wide[0], u'\0');
  EXPECT_EQ(narrow[0], '\0');
}

TEST_F(QXStrTest, LengthWithinAMaximum) {
  // 99 is a value no call here should give, so a length that was not written would show.
  size_t length = 99;
  EXPECT_EQ(QXStr::QXWcsLen(u"four", 260, &length), S_OK);
  EXPECT_EQ(length, 4u);
  EXPECT_TRUE(LoggedMessages(u"").empty());

  // A maximum of 4 fails for "four" because the terminator would be the fifth unit; 0 and
  // 2147483648 are outside the range strsafe accepts.
  const struct {
    LPCWSTR text;
    size_t maximum;
    std::u16string line;
  } failures[] = {
      {u"four", 0, u"StringCchLength failed; com error = "},
      {u"four", 4, u"StringCchLength failed; com error = "},
      {u"four", size_t{2147483648u}, u"StringCchLength failed; com error = "},
      {nullptr, 260, u"Destination String is NULL"},
  };
  for (const auto& f : failures) {
    length = 99;
    EXPECT_EQ(QXStr::QXWcsLen(f.text, f.maximum, &length), E_INVALIDARG);
    EXPECT_EQ(length, 0u);
    const std::vector<std::u16string> messages = LoggedMessages(u"QXStr::QXWcsLen");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(StartsWith(messages[0], f.line)) << f.maximum;
  }
  // Without a place for the length there is nothing to set to 0; only the code and the line tell
  // the caller which argument was null.
  EXPECT_EQ(QXStr::QXWcsLen(u"four", 260, nullptr), E_INVALIDARG);
  EXPECT_EQ(LoggedMessages(u"QXStr::QXWcsLen"), std::vector<std::u16string>{u"cchLength is NULL"});
  EXPECT_EQ(QXStr::QXWcsLen(nullptr, 260, nullptr), E_INVALIDARG);
  EXPECT_EQ(LoggedMessages(u"QXStr::QXWcsLen"),
            std::vector<std::u16string>{u"cchLength and Destination String are NULL"});
}

// The two expectations can differ in sign: "abc" against "ABD" is 1 by code unit, as 'a' (97) is
// above 'A' (65), but -1 without case, as c comes before d.
TEST_F(QXStrTest, ComparisonsGiveSignOrZero) {
  const struct {
    const char* first;
    const char* second;
    int exact;
    int ignoringCase;  // sign only
  } cases[] = {
      {"abc", "abc", 0, 0},  {"abc", "abd", -1, -1}, {"abd", "abc", 1, 1}, {"ab", "abc", -1, -1},
      {"ABC", "abc", -1, 0}, {"abc", "ABD", 1, -1},  {"\xE9", "e", 1, 1},  {"", "", 0, 0},
  };
  auto sign = [](int value) { return (value > 0) - (value < 0); };
  for (const auto& c : cases) {
    const std::u16string first(c.first, c.first + std::char_traits<char>::length(c.first));
    const std::u16string second(c.second, c.second + std::char_traits<char>::length(c.second));
    std::u16string wideFirst, wideSecond;
    // Building first from plain chars can sign-extend 0xE9 to 0xFFE9. Narrowing each unit again
    // and widening it through unsigned char gives 0x00E9.
    for (char ch : first) wideFirst += static_cast<char16_t>(static_cast<unsigned char>(ch));
    for (char ch : second) wideSecond += static_cast<char16_t>(static_cast<unsigned char>(ch));
    EXPECT_EQ(QXStr::QXStrCmp(c.first, c.second), c.exact) << c.first << " " << c.second;
    EXPECT_EQ(QXStr::QXWcsCmp(wideFirst.c_str(), wideSecond.c_str()), c.exact) << c.first << " " << c.second;
    // The size of the number is left to the C library, so it is reduced to its sign first.
    EXPECT_EQ(sign(QXStr::QXStrICmp(c.first, c.second)), c.ignoringCase) << c.first << " " << c.second;
    EXPECT_EQ(sign(QXStr::QXWcsICmp(wideFirst.c_str(), wideSecond.c_str())), c.ignoringCase)
        << c.first << " " << c.second;
  }
  EXPECT_TRUE(LoggedMessages(u"").empty());
}

TEST_F(QXStrTest, WideToMultiByteGivesANewBuffer) {
  // A junk non-null pointer, so that the checks show out being overwritten on success and set to
  // null on failure.
  char* converted = reinterpret_cast<char*>(1);
  EXPECT_EQ(QXStr::QXWcsToMbs(u"Gr\u00FC\u00DFe", &converted, CP_UTF8), 1);
  ASSERT_NE(converted, nullptr);
  // The literal is split because the hex escape \x9F would otherwise take the following e as
  // another digit.
  EXPECT_EQ(std::string(converted),
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  delete[] converted;

  converted = reinterpret_cast<char*>(1);
  EXPECT_EQ(QXStr::QXWcsToMbs(nullptr, &converted, CP_UTF8), 0);
  EXPECT_EQ(converted, nullptr);
  EXPECT_EQ(QXStr::QXWcsToMbs(u"x", nullptr, CP_UTF8), 0);
}

}  // namespace
