/*
 * Checks INI lookups through the private-profile functions, not by calling the reader class
 * itself. Each test writes exact bytes to a platform path, mapped to a host path, then compares
 * the buffer, the answered length and in places the last error. The cases cover matching and
 * trimming, cut buffers and lists, UTF-16 input, a missing file, and a file that changes between
 * two reads.
 */
#include "ProfileReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "FreshSystemRootTest.h"
#include "standin/Paths.h"
#include "winbase.h"

namespace {

class ProfileReaderTest : public standin::testing::FreshSystemRootTest {
 protected:
  // The stream is a temporary, so the file is flushed and closed when the statement ends and the
  // next read sees all of it. Binary mode keeps \r\n and zero bytes as given.
  void WriteIni(const WCHAR* path, const std::string& bytes) {
    std::ofstream(standin::HostPath(path), std::ios::binary) << bytes;
  }
};

const WCHAR* kIni = u"C:\\Windows\\Temp\\driver.ini";

// Names match without regard to case, and the first of two equal sections wins: GENERAL/model
// answers "Ocel 44", not "ignored". A key without "=" exists with an empty value, so its default
// is not used.
TEST_F(ProfileReaderTest, ValuesSectionsAndDefaults) {
  WriteIni(kIni,
           "; comment\r\n[General]\r\n  Model = \"Ocel 44\" \r\nPort=9100\r\nHex=0x1F\r\nNeg=-2\r\n"
           "[general]\r\nModel=ignored\r\n[Paths]\r\nDir=C:\\data\r\nFlag\r\n");
  WCHAR buffer[64];
  struct Case {
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* fallback;
    std::u16string want;
  } cases[] = {
      {u"GENERAL", u"model", u"x", u"Ocel 44"}, {u"Paths", u"Dir", u"x", u"C:\\data"},
      {u"Paths", u"Flag", u"x", u""},           {u"Paths", u"Missing", u"fallback  ", u"fallback"},
      {u"Nowhere", u"Model", nullptr, u""},
  };
  for (const auto& c : cases) {
    DWORD length = GetPrivateProfileStringW(c.section, c.key, c.fallback, buffer, 64, kIni);
    EXPECT_EQ(std::u16string(buffer), c.want);
    // The length leaves out the terminator: "Ocel 44" answers 7, and the default "fallback  "
    // answers 8 once its trailing blanks are gone.
    EXPECT_EQ(length, c.want.size());
  }
  EXPECT_EQ(GetPrivateProfileIntW(u"General", u"Port", 5, kIni), 9100u);
  EXPECT_EQ(GetPrivateProfileIntW(u"General", u"Hex", 5, kIni), 31u);
  // The function answers an unsigned number, so a negative value has to be cast back before it is
  // compared.
  EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntW(u"General", u"Neg", 5, kIni)), -2);
  // A key that exists but holds no number answers 0; the default 5 is kept for a key that is
  // missing, as on the next line.
  EXPECT_EQ(GetPrivateProfileIntW(u"General", u"Model", 5, kIni), 0u);
  EXPECT_EQ(GetPrivateProfileIntW(u"General", u"None", 5, kIni), 5u);
}

TEST_F(ProfileReaderTest, TruncationAndLists) {
  WriteIni(kIni, "[A]\nlong=abcdefghij\nk2=v\n[B]\n");
  WCHAR buffer[6];
  // Ten characters into a buffer of six leave five and the terminator.
  EXPECT_EQ(GetPrivateProfileStringW(u"A", u"long", u"", buffer, 6, kIni), 5u);
  EXPECT_EQ(std::u16string(buffer), u"abcde");

  WCHAR list[16];
  DWORD length = GetPrivateProfileStringW(nullptr, nullptr, u"", list, 16, kIni);
  // The length counts each name's own terminator but not the list's: A, 0, B, 0 make 4, so length
  // + 1 takes in the closing one.
  EXPECT_EQ(std::u16string(list, length + 1), std::u16string(u"A\0B\0\0", 5));
  length = GetPrivateProfileStringW(u"a", nullptr, u"", list, 16, kIni);
  EXPECT_EQ(std::u16string(list, length + 1), std::u16string(u"long\0k2\0\0", 9));
  length = GetPrivateProfileStringW(u"A", nullptr, u"", list, 6, kIni);
  EXPECT_EQ(length, 4u);  // cut lists answer size-2 and end in two terminators
  EXPECT_EQ(std::u16string(list, 6), std::u16string(u"long\0\0", 6));
}

TEST_F(ProfileReaderTest, UnicodeFilesAndMissingFiles) {
  // The size 18 is given because the text holds zero bytes that would end a plain literal. The
  // last unit, 0x2020, is made of two bytes that each look like a blank, so trimming must work on
  // characters and not on bytes.
  WriteIni(kIni, std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE9\0\x20\x20", 18));
  WCHAR buffer[8];
  EXPECT_EQ(GetPrivateProfileStringW(u"s", u"K", u"", buffer, 8, kIni), 2u);
  EXPECT_EQ(std::u16string(buffer), u"\u00E9\u2020");
  SetLastError(0);
  EXPECT_EQ(GetPrivateProfileStringW(u"s", u"k", u"dflt", buffer, 8, u"C:\\Windows\\Temp\\none.ini"), 4u);
  EXPECT_EQ(std::u16string(buffer), u"dflt");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A bare file name is in the Windows folder.
  WriteIni(u"C:\\Windows\\bare.ini", "[x]\ny=1\n");
  EXPECT_EQ(GetPrivateProfileIntW(u"x", u"y", 0, u"bare.ini"), 1u);
}

// A file read once is not read again while it stays as it was; rewritten to the same size, or
// removed, it is seen as it is now.
TEST_F(ProfileReaderTest, AFileRewrittenOrRemovedIsReadAsItIsNow) {
  // Sets both file times a minute back, so that the later rewrite surely carries a different time
  // even where the clock is coarse.
  const auto dateBack = [](const WCHAR* path) {
    const timespec aMinuteAgo{time(nullptr) - 60, 0};
    const timespec times[2] = {aMinuteAgo, aMinuteAgo};
    return utimensat(AT_FDCWD, standin::HostPath(path).c_str(), times, 0) == 0;
  };
  WriteIni(kIni, "[Model]\nName=LX44\n");
  ASSERT_TRUE(dateBack(kIni));
  WCHAR buffer[16];
  for (int read = 0; read < 2; ++read) {
    ASSERT_EQ(GetPrivateProfileStringW(u"Model", u"Name", u"", buffer, 16, kIni), 4u);
    EXPECT_EQ(std::u16string(buffer), u"LX44");
  }
  // Same number of bytes as before, so the size alone cannot show the change.
  WriteIni(kIni, "[Model]\nName=LX36\n");
  ASSERT_EQ(GetPrivateProfileStringW(u"Model", u"Name", u"", buffer, 16, kIni), 4u);
  EXPECT_EQ(std::u16string(buffer), u"LX36");
  ASSERT_EQ(std::remove(standin::HostPath(kIni).c_str()), 0);
  SetLastError(0);
  // The default is four characters long like the old value, so the text and the last error tell a
  // fresh answer from a stale one.
  EXPECT_EQ(GetPrivateProfileStringW(u"Model", u"Name", u"none", buffer, 16, kIni), 4u);
  EXPECT_EQ(std::u16string(buffer), u"none");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
