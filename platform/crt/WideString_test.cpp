/*
 * Checks the char16_t string functions and the narrow secure ones against literal expected
 * results: copying, comparing, searching, case mapping, number conversion, path splitting and
 * scanning. Most tests call a function on a small local buffer and check both the return code and
 * the text left behind. Several reuse one buffer across calls, so a check may depend on the
 * content that the previous call left.
 */
#include <gtest/gtest.h>

#include <string>

#include "crtwide.h"

namespace {

TEST(WideStringTest, SecureCopiesAndTheirResults) {
  char16_t buffer[4];
  EXPECT_EQ(wcscpy_s(buffer, u"abc"), 0);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  // Four characters plus the terminator need five slots; the array overload passes 4, so the copy
  // fails and empties the buffer.
  EXPECT_EQ(wcscpy_s(buffer, u"abcd"), ERANGE);
  EXPECT_EQ(buffer[0], u'\0');
  EXPECT_EQ(wcscpy_s(buffer, 4, nullptr), EINVAL);
  EXPECT_EQ(wcscpy_s(nullptr, 4, u"a"), EINVAL);

  // _TRUNCATE turns the same shortage into a cut: three characters are kept and STRUNCATE is
  // returned.
  EXPECT_EQ(wcsncpy_s(buffer, u"abcdef", _TRUNCATE), STRUNCATE);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  // A count shorter than the source is a complete success, not a truncation.
  EXPECT_EQ(wcsncpy_s(buffer, u"abcdef", 2), 0);
  EXPECT_EQ(std::u16string(buffer), u"ab");
  EXPECT_EQ(wcscat_s(buffer, u"c"), 0);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  // The buffer is already full with "abc", so the failed append must also wipe that text.
  EXPECT_EQ(wcscat_s(buffer, u"d"), ERANGE);
  EXPECT_EQ(buffer[0], u'\0');

  char narrow[3];
  EXPECT_EQ(strcpy_s(narrow, "ab"), 0);
  EXPECT_EQ(strcat_s(narrow, "c"), ERANGE);
  EXPECT_EQ(narrow[0], '\0');
}

// Every letter with a case compares without it, as the Unicode character data pairs them: Latin,
// Greek, Cyrillic, Armenian and the letters of the supplementary planes (a surrogate pair each).
TEST(WideStringTest, CaseBlindComparisonKnowsEveryLettersCase) {
  const struct {
    const char16_t* lower;
    const char16_t* upper;
  } pairs[] = {
      {u"fotoqualit\u00E4t", u"FOTOQUALIT\u00C4T"},
      {u"\u03C6\u03C9\u03C4\u03CC", u"\u03A6\u03A9\u03A4\u038C"},
      {u"\u0444\u043E\u0442\u043E", u"\u0424\u041E\u0422\u041E"},
      {u"\u0561\u0562", u"\u0531\u0532"},
      {u"\U00010428\U00010429", u"\U00010400\U00010401"},
      {u"\u01C6\u0180", u"\u01C4\u0243"},
  };
  for (const auto& pair : pairs) {
    EXPECT_EQ(_wcsicmp(pair.lower, pair.upper), 0) << std::u16string(pair.upper).size();
    // Confirms that the two spellings really differ, so the equality above can come only from
    // ignoring case.
    EXPECT_NE(wcscmp(pair.lower, pair.upper), 0);
  }
  // Both letters share the high surrogate D801 and differ in the low one, DC28 against DC01. The
  // upper case of the first is DC00, so they must stay different.
  EXPECT_NE(_wcsicmp(u"\U00010428", u"\U00010401"), 0);
  EXPECT_EQ(towupper(u'\u0180'), u'\u0243');
}

TEST(WideStringTest, CompareSearchAndCase) {
  EXPECT_EQ(wcslen(u"hello"), 5u);
  EXPECT_EQ(wcsnlen(u"hello", 3), 3u);
  EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
  EXPECT_EQ(wcsncmp(u"abcx", u"abcy", 3), 0);
  EXPECT_EQ(_wcsicmp(u"Spooler\u00C9", u"SPOOLER\u00E9"), 0);
  EXPECT_GT(_wcsicmp(u"b", u"A"), 0);
  EXPECT_EQ(_wcsnicmp(u"ABCx", u"abcy", 3), 0);
  const char16_t* path = u"C:\\dir\\file.txt";
  EXPECT_EQ(wcschr(path, u'\\'), path + 2);
  EXPECT_EQ(wcsrchr(path, u'\\'), path + 6);
  EXPECT_EQ(wcsstr(path, u"file"), path + 7);
  EXPECT_EQ(wcsstr(path, u"none"), nullptr);
  EXPECT_EQ(towupper(u'\u00E9'), u'\u00C9');
  EXPECT_EQ(towlower(u'A'), u'a');

  char16_t text[] = u"mixed Case \u00E4";
  EXPECT_EQ(_wcsupr_s(text), 0);
  EXPECT_EQ(std::u16string(text), u"MIXED CASE \u00C4");
  EXPECT_EQ(_wcslwr_s(text), 0);
  EXPECT_EQ(std::u16string(text), u"mixed case \u00E4");

  EXPECT_EQ(_stricmp("Abc", "aBC"), 0);
  EXPECT_LT(_strnicmp("abc", "ABD", 3), 0);
}

TEST(WideStringTest, Numbers) {
  // consumed is the expected distance from the start to end. It includes skipped blanks, a sign
  // and a 0x prefix, as in "  42xyz" with 4, and is 0 when no digit was found, as in "zz".
  struct Case {
    const char16_t* text;
    int base;
    uint32_t want;
    size_t consumed;
  } cases[] = {
      {u"  42xyz", 10, 42, 4}, {u"0x1F", 16, 31, 4},        {u"0x1F", 0, 31, 4},
      {u"017", 0, 15, 3},      {u"-1", 10, 4294967295u, 2}, {u"99999999999", 10, 4294967295u, 11},
      {u"zz", 10, 0, 0},
  };
  for (const auto& c : cases) {
    char16_t* end = nullptr;
    EXPECT_EQ(wcstoul(c.text, &end, c.base), c.want) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed);
  }
  EXPECT_EQ(_wtoi(u"-123abc"), -123);
  // One above the 32-bit maximum is clamped, even where the host's long has 64 bits.
  EXPECT_EQ(_wtol(u"2147483648"), 2147483647);
  EXPECT_EQ(wcstol(u"-2147483649", nullptr, 10), INT32_MIN);
  EXPECT_EQ(_wtoi64(u"9000000000"), 9000000000LL);
  EXPECT_DOUBLE_EQ(_wtof(u" 12.5mm"), 12.5);

  char16_t buffer[12];
  EXPECT_EQ(_itow_s(-1234, buffer, 12, 10), 0);
  EXPECT_EQ(std::u16string(buffer), u"-1234");
  // With radix 16 the 32-bit pattern is printed without a sign.
  EXPECT_EQ(_itow_s(-1, buffer, 12, 16), 0);
  EXPECT_EQ(std::u16string(buffer), u"ffffffff");
  EXPECT_EQ(_itow_s(123456, buffer, 4, 10), ERANGE);
  EXPECT_EQ(buffer[0], u'\0');
}

TEST(WideStringTest, SplitPath) {
  char16_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
  EXPECT_EQ(_wsplitpath_s(u"C:\\Windows\\System32\\ocelui.dll", drive, dir, name, ext), 0);
  EXPECT_EQ(std::u16string(drive), u"C:");
  EXPECT_EQ(std::u16string(dir), u"\\Windows\\System32\\");
  EXPECT_EQ(std::u16string(name), u"ocelui");
  EXPECT_EQ(std::u16string(ext), u".dll");
  // Drive and directory are left out by passing null with size 0. A name without a dot yields an
  // empty extension, not an error.
  EXPECT_EQ(_wsplitpath_s(u"noext", nullptr, 0, nullptr, 0, name, _MAX_FNAME, ext, _MAX_EXT), 0);
  EXPECT_EQ(std::u16string(name), u"noext");
  EXPECT_EQ(std::u16string(ext), u"");
}

TEST(WideStringTest, Scanning) {
  char16_t c = 0;
  // %*u reads the port number without storing or counting it, so only %c adds to the result.
  EXPECT_EQ(swscanf(u"LPT1:", u"LPT%*u%c", &c), 1);
  EXPECT_EQ(c, u':');
  // The digit is consumed and nothing is left for %c. The expected result is 0, not the -1 that
  // wholly empty input gives below.
  EXPECT_EQ(swscanf(u"COM3", u"COM%*u%c", &c), 0);
  int32_t value = 0;
  uint32_t hex = 0;
  // The targets are 32 bits wide, so %ld and %lx must not store a 64-bit host long, which would
  // overwrite neighbouring memory.
  EXPECT_EQ(swscanf(u"-17 ff", u"%ld %lx", &value, &hex), 2);
  EXPECT_EQ(value, -17);
  EXPECT_EQ(hex, 0xFFu);
  float f = 0;
  double d = 0;
  EXPECT_EQ(swscanf(u"1.5 2.25", u"%f %lf", &f, &d), 2);
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_DOUBLE_EQ(d, 2.25);
  char16_t word[4];
  EXPECT_EQ(swscanf_s(u"ab cd", u"%s", word, 4u), 1);
  EXPECT_EQ(std::u16string(word), u"ab");
  // Six characters and a terminator do not fit in four slots, so the conversion fails and is not
  // counted.
  EXPECT_EQ(swscanf_s(u"abcdef", u"%s", word, 4u), 0);
  EXPECT_EQ(swscanf(u"", u"%d", &value), -1);
  unsigned int port = 0;
  char trail = 0;
  // The 1u is the size argument that the secure form requires after a %c destination. Only the
  // number is converted, because the input ends there.
  EXPECT_EQ(sscanf_s("TS12", "TS%u%c", &port, &trail, 1u), 1);
  EXPECT_EQ(port, 12u);
}

}  // namespace
