/*
 * Runs the logging calls and the configuration look-up against real files and the process logger,
 * whose records the test support reads back from the debugger output. Each test drains that output
 * first, then checks the records its own calls produced. Expected system messages are fetched from
 * the system at run time, so the tests do not depend on its language.
 */
#include "common/diagnostics/ZLog.h"

#include <gtest/gtest.h>
#include <strsafe.h>

#include <string>
#include <vector>

#include "ZLogTestSupport.h"

namespace {

using zlogtest::kConfigFile;

// Uses the same 16-bit mask and flags as ZLogHRESULT, so both sides look up the same text.
std::u16string SystemMessage(DWORD code) {
  WCHAR text[256] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code & 0xFFFF,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, 256, nullptr);
  return text;
}

class ZLogTest : public ::testing::Test {
 protected:
  void SetUp() override { zlogtest::TakeProcessLog(); }
};

TEST_F(ZLogTest, ReadFromFileFindsTheFirstMatchingLine) {
  // Holds a duplicate key, one line ending in CR LF and a last line with no line end, each of
  // which a case below relies on.
  zlogtest::WriteTextFile(kConfigFile,
                          "logs_debug=0,0,5\n"
                          "LanguageID=1031\n"
                          "UserGeoID=94\r\n"
                          "LanguageID=1033\n"
                          "ForceLocalPort=true");
  // Only the line feed ends an entry, so the CR LF line yields "94\r". The misses start from
  // "unchanged" to prove that value is not cleared.
  const struct {
    const char* key;
    DWORD result;
    std::string value;
  } cases[] = {{"LanguageID", 0, "1031"},
               {"UserGeoID", 0, "94\r"},
               {"ForceLocalPort", 0, "true"},
               {"languageid", 1, "unchanged"},
               {"Missing", 1, "unchanged"}};
  for (const auto& c : cases) {
    std::string value = "unchanged";
    EXPECT_EQ(ReadFromFile(c.key, value), c.result) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  std::string value;
  EXPECT_EQ(ReadFromFile("LanguageID", value, "C:\\ZLOG\\DIRORI.cfg"), 0u);
  EXPECT_EQ(value, "1031");
}

TEST_F(ZLogTest, ReadFromFileWithoutTheFileFindsNothing) {
  // An earlier test may have left the file behind, so it is removed to make the look-up fail.
  DeleteFileW(kConfigFile);
  std::string value = "unchanged";
  EXPECT_EQ(ReadFromFile("LanguageID", value), 1u);
  EXPECT_EQ(ReadFromFile("LanguageID", value, "C:\\ZLOG\\elsewhere.cfg"), 1u);
  EXPECT_EQ(value, "unchanged");
}

TEST_F(ZLogTest, ZLogMessageWritesThroughTheProcessLogger) {
  // The flags carry a category and a zero level byte, so the record names the category alone.
  ZLogMessage(LogCategory::UndrvEntry, u"ZLogTest::Entry", 12, u"Entering %s", u"GetInfo");
  const std::vector<zlogtest::LogRecordText> records = zlogtest::TakeProcessLog();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].module, u"UIPlugin");
  EXPECT_EQ(records[0].categories, u"UndrvEntry");
  EXPECT_EQ(records[0].message, u"Entering GetInfo");
  EXPECT_EQ(records[0].classAndMethod, u"ZLogTest::Entry");
  EXPECT_EQ(records[0].line, u"12");
}

TEST_F(ZLogTest, ZLogHRESULTAddsTheSystemMessage) {
  const std::u16string message = SystemMessage(ERROR_INSUFFICIENT_BUFFER);
  ASSERT_FALSE(message.empty());
  // Both codes are 0x8007007A, whose low 16 bits are 122 (ERROR_INSUFFICIENT_BUFFER), so the two
  // records must end in the same system message.
  ZLogHRESULT(LogLevel::Error, u"ZLogTest::Text", 30, u"StringCchCopyW failed", STRSAFE_E_INSUFFICIENT_BUFFER);
  ZLogHRESULT(LogLevel::Warning, u"ZLogTest::NoText", 31, nullptr, HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
  const std::vector<zlogtest::LogRecordText> records = zlogtest::TakeProcessLog();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].message, u"StringCchCopyW failed; com error = " + message);
  EXPECT_EQ(records[0].categories, u"Error");
  EXPECT_EQ(records[0].classAndMethod, u"ZLogTest::Text");
  EXPECT_EQ(records[1].message, u"com error = " + message);
  EXPECT_EQ(records[1].categories, u"Warning");
}

TEST_F(ZLogTest, ZLogHRESULTReportsAnUnknownCode) {
  // The low 16 bits, 0xFFF0, have no system message, which forces the failure branch. The caller's
  // level Warning must not appear in the record.
  ZLogHRESULT(LogLevel::Warning, u"ZLogTest::Unknown", 40, u"odd", static_cast<HRESULT>(0x8007FFF0));
  const std::vector<zlogtest::LogRecordText> records = zlogtest::TakeProcessLog();
  ASSERT_EQ(records.size(), 1u);
  // The text is that of the error the failed look-up left behind, inserts untouched.
  EXPECT_EQ(records[0].message, u"FormatMessage failed: " + SystemMessage(ERROR_MR_MID_NOT_FOUND));
  // Guards the check above: only a message that contains an insert can show that inserts are left
  // alone.
  EXPECT_NE(SystemMessage(ERROR_MR_MID_NOT_FOUND).find(u"%1"), std::u16string::npos);
  EXPECT_EQ(records[0].categories, u"Error");
  EXPECT_EQ(records[0].classAndMethod, u"ZLogHRESULT");
}

}  // namespace
