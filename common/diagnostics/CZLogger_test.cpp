/*
 * Runs CZLogger against real files in C:\ZLOG: a test writes a configuration, constructs a logger,
 * prints through Log and reads the log file back as records and fields. The logger reads its
 * configuration only while it is constructed, so the file has to be in place before that.
 * Configuration, log and rotated log are state on disk shared between tests, which is why the
 * fixture removes them before and after each one. The last two tests reach the logger through
 * loaded DLLs instead of constructing one.
 */
#include "common/diagnostics/CZLogger.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "common/diagnostics/ZLog.h"
#include "ZLogTestSupport.h"
#include "standin/Clock.h"
#include "standin/DebugOutput.h"
#include "standin/Paths.h"

namespace {

using zlogtest::kConfigFile;
using zlogtest::kLogFile;
using zlogtest::kOldLogFile;
using zlogtest::Widen;

// Doubles as an index into the encoder's module names, where 3 is "CommonRenderExtn".
constexpr LONG kRenderModule = 3;

void Log(CZLogger& logger, LONG flags, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  logger.Print(flags, u"CZLoggerTest::Log", 1, format, args);
  va_end(args);
}

// The logger opens, writes and closes the file for each record, so whatever was printed before
// this call can be read here.
std::vector<std::u16string> LogFileRecords() {
  return zlogtest::SplitRecords(zlogtest::AsUtf16(zlogtest::ReadBytes(kLogFile)));
}

// Low byte first, as the log file stores its text: "A" (0x0041) becomes the bytes 41 00.
std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::u16string Decimal(uint64_t value) { return Widen(std::to_string(value)); }

// Gives each test an empty log folder. A leftover configuration would change what is filtered, and
// a leftover log would change the record counts.
class CZLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoveLogFolder(); }
  void TearDown() override {
    // Undoes the fixed time that the byte-for-byte test sets, so that later tests see a running
    // clock.
    standin::ResetClock();
    RemoveLogFolder();
  }

  // RemoveDirectoryW removes only an empty folder, so the three files go first. The results are
  // ignored because a test may have created none of them.
  static void RemoveLogFolder() {
    DeleteFileW(kLogFile);
    DeleteFileW(kOldLogFile);
    DeleteFileW(kConfigFile);
    RemoveDirectoryW(u"C:\\ZLOG");
  }
  static void Configure(const std::string& text) { zlogtest::WriteTextFile(kConfigFile, text); }
};

TEST_F(CZLoggerTest, WritesOneRecordByteForByte) {
  Configure("logs_debug=0,0,5\n");
  standin::SetFixedSystemTime(zlogtest::Time(2024, 3, 5, 9, 7, 3, 42));
  // The clock is fixed in system time but records carry local time, so the expected stamp is built
  // from this reading and holds in any time zone.
  SYSTEMTIME local{};
  GetLocalTime(&local);

  CZLogger logger(kRenderModule);
  // The mask 5 enables no category, so the Bidi bit is filtered out and only the level General (4)
  // reaches the record. In this wide format %s takes a wide string and %S a narrow one.
  Log(logger, LogCategory::Bidi + LogLevel::General, u"media %d of %s, \"%S\"", 7, u"roll", "loaded");

  const std::string bytes = zlogtest::ReadBytes(kLogFile);
  const std::vector<std::u16string> records = zlogtest::SplitRecords(zlogtest::AsUtf16(bytes));
  ASSERT_EQ(records.size(), 1u);
  // Only the elapsed milliseconds and the builder's address vary from run to run.
  const std::u16string elapsed = zlogtest::HeadField(records[0], 2);
  const std::u16string address = zlogtest::HeadField(records[0], 3);
  EXPECT_EQ(elapsed.find_first_not_of(u"0123456789"), std::u16string::npos) << "elapsed";
  // The encoder prints its own address with %p, which gives 16 hexadecimal digits for a 64-bit
  // pointer.
  EXPECT_EQ(address.size(), 16u);
  EXPECT_EQ(address.find_first_not_of(u"0123456789ABCDEF"), std::u16string::npos) << "address";

  char stamp[64];
  // Hours, minutes and seconds are padded with a space and milliseconds with zeros: 9:07:03 and 42
  // ms read " 9: 7: 3.042".
  std::snprintf(stamp, sizeof(stamp), "%u/%u/%u,%2u:%2u:%2u.%03u", local.wDay, local.wMonth, local.wYear, local.wHour,
                local.wMinute, local.wSecond, local.wMilliseconds);
  const std::u16string expected = Widen(stamp) + u"," + elapsed + u"," + address + u"," +
                                  Decimal(GetCurrentProcessId()) + u"," + Decimal(GetCurrentThreadId()) +
                                  u",\"CommonRenderExtn\",\"General\",\"media 7 of roll, \"loaded\"\","
                                  u"\"CZLoggerTest::Log\",\"1\"\r\n";
  // Comparing raw bytes also shows that no byte order mark precedes the first record.
  EXPECT_EQ(bytes, Utf16Bytes(expected));
}

TEST_F(CZLoggerTest, FiltersCallsByTheConfiguredMask) {
  // Flags not above the mask pass unchanged. With 4097, the Bidi bit (4096) moves to the enabled
  // categories and the mask drops to 1: Bidi + General is 4100, keeps Bidi, and loses level 4
  // because it is above 1. With 5, a lone UndrvEntry is cleared to 0, becomes level 6, and is
  // dropped because 6 is above 5. With 7, that same 6 is written.
  const struct {
    const char* config;  // null: no configuration file
    LONG flags;
    LONG written;
  } cases[] = {
      {nullptr, LogLevel::Exception, 0},
      {nullptr, LogLevel::Verbose, 0},
      {nullptr, LogCategory::Bidi + LogLevel::General, 0},
      {nullptr, LogCategory::UndrvEntry, 0},
      {"logs_debug=0,0,5\n", LogLevel::Exception, 1},
      {"logs_debug=0,0,5\n", LogLevel::Verbose, 5},
      {"logs_debug=0,0,5\n", 6, 0},
      {"logs_debug=0,0,5\n", LogCategory::Bidi + LogLevel::General, LogLevel::General},
      {"logs_debug=0,0,5\n", LogCategory::UndrvEntry, 0},
      {"logs_debug=0,0,5\n", LogCategory::UndrvEntry + LogLevel::Verbose, LogLevel::Verbose},
      {"logs_debug=0,0,4097\n", LogCategory::Bidi + LogLevel::General, LogCategory::Bidi},
      {"logs_debug=0,0,4097\n", LogLevel::Error, 0},
      {"logs_debug=0,0,4097\n", LogLevel::Exception, LogLevel::Exception},
      {"logs_debug=0,0,4097\n", LogCategory::Bidi + LogLevel::Exception, LogCategory::Bidi + LogLevel::Exception},
      {"logs_debug=0,0,4097\n", LogCategory::Bidi + LogCategory::SQLQueries + 5, LogCategory::Bidi},
      {"logs_debug=0,0,4097\n", LogCategory::UndrvEntry, 0},
      {"logs_debug=4\n", LogLevel::General, LogLevel::General},
      {"logs_debug=4\n", LogLevel::Verbose, 0},
      {"logs_debug=0,7\n", 7, 7},
      {"logs_debug=a,b,3,9\n", LogLevel::Warning, LogLevel::Warning},
      {"logs_debug=a,b,3,9\n", LogLevel::General, 0},
      {"logs_debug=0,0,5\r\n", LogLevel::Verbose, LogLevel::Verbose},
      {"logs_debug=0,0,5\nlogs_debug=0,0,1\n", LogLevel::Error, 0},
      {"logs_debug=0,0,1\nlogs_debug=0,0,5\n", LogLevel::Error, LogLevel::Error},
      {"Logs_debug=0,0,5\n", LogLevel::Exception, 0},
      {"logs_debug =0,0,5\n", LogLevel::Exception, 0},
      // Bits that name no category stay in the mask: a lone disabled category is then below it.
      {"logs_debug=0,0,16389\n", LogCategory::UndrvEntry, LogCategory::UndrvEntry},
      {"logs_debug=0,0,16389\n", LogLevel::Verbose, LogLevel::Verbose},
      {"logs_debug=0,0,16389\n", 0x8000 + LogLevel::Verbose, 0x8000 + LogLevel::Verbose},
      // Nothing left after the disabled categories go becomes level 6, written when the mask allows it.
      {"logs_debug=0,0,7\n", LogCategory::UndrvEntry, 6},
      {"logs_debug=0,0,5\n", 0x8000 + 7, 0x8000},
  };
  for (const auto& c : cases) {
    // The file of the previous case must go, or a case with a null config would read it.
    DeleteFileW(kConfigFile);
    if (c.config) Configure(c.config);
    // A new logger for each case, since the mask is set only in the constructor.
    CZLogger logger(kRenderModule);
    EXPECT_EQ(logger.FilterFlags(c.flags), c.written)
        << (c.config ? c.config : "(no file)") << " flags 0x" << std::hex << c.flags;
  }
}

TEST_F(CZLoggerTest, NothingIsWrittenWithoutConfiguration) {
  CZLogger logger(kRenderModule);
  // With no configuration the mask is 0. Levels 1 to 5 are above it and are cleared; 0x100 loses
  // its category, becomes level 6 and is cleared as well.
  for (LONG flags : {1, 2, 3, 4, 5, 0x100, 0x3F05}) Log(logger, flags, u"line");
  EXPECT_FALSE(zlogtest::FileExists(kLogFile));
}

TEST_F(CZLoggerTest, CutsMessagesAfterAThousandCharacters) {
  Configure("logs_debug=0,0,5\n");
  std::u16string longText;
  // The repeating alphabet makes a text cut at the wrong place or shifted by a character differ
  // from the expected one.
  for (int index = 0; index < 1500; ++index) longText += static_cast<char16_t>(u'A' + index % 26);
  CZLogger logger(kRenderModule);
  Log(logger, LogLevel::General, u"%s", longText.c_str());
  // Exactly 1000 characters is the longest message that is written uncut.
  Log(logger, LogLevel::General, u"%s", longText.substr(0, 1000).c_str());
  const std::vector<std::u16string> records = LogFileRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(zlogtest::QuotedFields(records[0]).message, longText.substr(0, 1000));
  EXPECT_EQ(zlogtest::QuotedFields(records[1]).message, longText.substr(0, 1000));
}

TEST_F(CZLoggerTest, NullFormatWritesNothing) {
  Configure("logs_debug=0,0,5\n");
  CZLogger logger(kRenderModule);
  Log(logger, LogLevel::General, nullptr);
  // Print returns before it formats anything, and the log file is created only when a record is
  // appended.
  EXPECT_FALSE(zlogtest::FileExists(kLogFile));
}

TEST_F(CZLoggerTest, NamesUnknownModulesAndLevels) {
  // The mask has to be 7 here: level 7 would be removed by a mask of 5 and no record would be
  // written.
  Configure("logs_debug=0,0,7\n");
  CZLogger logger(9);
  Log(logger, 7, u"odd");
  const std::vector<std::u16string> records = LogFileRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(zlogtest::QuotedFields(records[0]).module, u"Unknown_DLL with id = 9");
  EXPECT_EQ(zlogtest::QuotedFields(records[0]).categories, u"Unknown_Category");
}

TEST_F(CZLoggerTest, OutputTargetChoosesDebuggerFileOrNothing) {
  // Without a target the file is used, and the last of several settings wins. A text without
  // digits such as "debugger" parses as 0, which is the debugger target, while 7 matches neither
  // target and the record is discarded.
  const struct {
    const char* config;
    size_t debuggerRecords;
    size_t fileRecords;
  } cases[] = {
      {"logs_debug=0,0,5\n", 0, 1},
      {"logs_debug=0,0,5\nlogs_output_target=1\n", 0, 1},
      {"logs_debug=0,0,5\nlogs_output_target=0\n", 1, 0},
      {"logs_output_target=1\nlogs_debug=0,0,5\nlogs_output_target=0\n", 1, 0},
      {"logs_debug=0,0,5\nlogs_output_target=7\n", 0, 0},
      {"logs_debug=0,0,5\r\nlogs_output_target=0\r\n", 1, 0},
      {"logs_debug=0,0,5\nlogs_output_target=debugger\n", 1, 0},
  };
  for (const auto& c : cases) {
    DeleteFileW(kLogFile);
    Configure(c.config);
    // Drops what earlier cases sent to the debugger, so that the count below belongs to this
    // logger alone.
    standin::ClearDebugOutput();
    CZLogger logger(kRenderModule);
    Log(logger, LogLevel::General, u"target");
    const std::vector<std::u16string> debugger = standin::TakeDebugOutput();
    EXPECT_EQ(debugger.size(), c.debuggerRecords) << c.config;
    for (const std::u16string& record : debugger)
      EXPECT_EQ(zlogtest::QuotedFields(record).message, u"target") << c.config;
    EXPECT_EQ(LogFileRecords().size(), c.fileRecords) << c.config;
  }
}

TEST_F(CZLoggerTest, RotatesOnlyALogFileAboveTenMillionBytes) {
  const struct {
    size_t size;
    bool rotated;
  } cases[] = {{10000000, false}, {10000001, true}};
  // The limit itself does not rotate; one byte more does.
  for (const auto& c : cases) {
    // These 5 bytes tell the outcomes apart: they survive when nothing is rotated and are replaced
    // by the large file when it is.
    zlogtest::WriteTextFile(kOldLogFile, "older");
    zlogtest::WriteTextFile(kLogFile, std::string(c.size, 'x'));
    // Constructing the logger is the whole action under test. Rotation happens there even without
    // a configuration.
    CZLogger logger(kRenderModule);
    EXPECT_EQ(zlogtest::FileExists(kLogFile), !c.rotated) << c.size;
    EXPECT_EQ(zlogtest::ReadBytes(kOldLogFile).size(), c.rotated ? c.size : 5u) << c.size;
    DeleteFileW(kLogFile);
  }
}

// A logger that is already running leaves a file that grows past the limit where it is.
TEST_F(CZLoggerTest, DoesNotRotateWhileRunning) {
  Configure("logs_debug=0,0,5\n");
  // The logger has to exist before the large file is written, because the size is checked only
  // during construction.
  CZLogger logger(kRenderModule);
  const std::string large(10000002, 'x');
  zlogtest::WriteTextFile(kLogFile, large);
  Log(logger, LogLevel::General, u"after");
  EXPECT_FALSE(zlogtest::FileExists(kOldLogFile));
  const std::string bytes = zlogtest::ReadBytes(kLogFile);
  ASSERT_GT(bytes.size(), large.size());
  EXPECT_EQ(bytes.compare(0, large.size(), large), 0);
  // The filler is not UTF-16 records, so the new record is decoded from the first byte after it.
  EXPECT_EQ(zlogtest::QuotedFields(zlogtest::AsUtf16(bytes.substr(large.size()))).message, u"after");
}

TEST_F(CZLoggerTest, CreatesAMissingLogFolder) {
  Configure("logs_debug=0,0,5\n");
  CZLogger logger(kRenderModule);
  // The folder can be removed only once it is empty. The logger keeps the mask it has already
  // read, so the next call is still written.
  DeleteFileW(kConfigFile);
  ASSERT_TRUE(RemoveDirectoryW(u"C:\\ZLOG"));
  // The first open expects an existing file and fails; the logger then creates the folder and
  // opens again, this time creating the file.
  Log(logger, LogLevel::General, u"first");
  const std::vector<std::u16string> records = LogFileRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(zlogtest::QuotedFields(records[0]).message, u"first");
}

TEST_F(CZLoggerTest, AppendsAfterExistingRecords) {
  Configure("logs_debug=0,0,5\n");
  // Written as UTF-16 with a line end, so that it splits into a record just like those the logger
  // adds.
  zlogtest::WriteTextFile(kLogFile, Utf16Bytes(u"earlier\r\n"));
  CZLogger logger(kRenderModule);
  Log(logger, LogLevel::General, u"one");
  Log(logger, LogLevel::General, u"two");
  const std::vector<std::u16string> records = LogFileRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], u"earlier\r\n");
  EXPECT_EQ(zlogtest::QuotedFields(records[1]).message, u"one");
  EXPECT_EQ(zlogtest::QuotedFields(records[2]).message, u"two");
}

// Loggers of several deliverables (and processes) append to one file at the same time; no record
// may overwrite another.
TEST_F(CZLoggerTest, ConcurrentLoggersLoseNoRecord) {
  Configure("logs_debug=0,0,5\n");
  constexpr int kWriters = 4;
  constexpr int kRecordsEach = 250;
  std::vector<std::thread> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.emplace_back([writer] {
      // Each thread has a logger and therefore a write lock of its own, so the locks do not order
      // the threads among each other. Only the append-only file access keeps their records apart.
      CZLogger logger(writer);
      for (int index = 0; index < kRecordsEach; ++index)
        Log(logger, LogLevel::General, u"writer %d record %d", writer, index);
    });
  }
  // All writers must be finished before the file is read, or the count would be short.
  for (std::thread& writer : writers) writer.join();
  const std::vector<std::u16string> records = LogFileRecords();
  ASSERT_EQ(records.size(), static_cast<size_t>(kWriters * kRecordsEach));
  std::vector<int> seen(kWriters, 0);
  for (const std::u16string& record : records) {
    const zlogtest::LogRecordText fields = zlogtest::QuotedFields(record);
    ASSERT_EQ(fields.classAndMethod, u"CZLoggerTest::Log") << std::string(record.begin(), record.end());
    // "writer " is 7 characters long, so index 7 holds the writer's number. This reads one digit,
    // so kWriters must not exceed 10.
    const int writer = fields.message[7] - u'0';
    ASSERT_GE(writer, 0);
    ASSERT_LT(writer, kWriters);
    // Records of different writers may interleave, but those of one writer stay in order. Its next
    // record must therefore carry the number of records already seen from it, which reveals lost,
    // repeated and swapped ones.
    EXPECT_EQ(fields.message, u"writer " + Decimal(writer) + u" record " + Decimal(seen[writer]));
    ++seen[writer];
  }
}

// Each module that links the shared library keeps its own logger and module id.
TEST_F(CZLoggerTest, TwoModulesInOneProcessKeepTheirOwnLoggers) {
  Configure("logs_debug=0,0,5\nlogs_output_target=1\n");
  using LogTestLine = void (*)(LPCWSTR);
  const struct {
    const char* file;
    std::u16string text;
  } modules[] = {{"zlogtest_uiplugin.dll", u"from the UI plug-in"},
                 {"zlogtest_presentation.dll", u"from the presentation library"}};
  for (const auto& module : modules) {
    const std::u16string path = standin::WindowsPath(std::string(OCEL_TEST_MODULE_DIR) + "/" + module.file);
    HMODULE handle = LoadLibraryW(path.c_str());
    ASSERT_NE(handle, nullptr) << module.file;
    // GetProcAddress returns an untyped function address, so LogTestLine must match the exported
    // function's real signature.
    auto logTestLine = reinterpret_cast<LogTestLine>(reinterpret_cast<void*>(GetProcAddress(handle, "LogTestLine")));
    ASSERT_NE(logTestLine, nullptr) << module.file;
    logTestLine(module.text.c_str());
    FreeLibrary(handle);
  }
  const std::vector<std::u16string> records = LogFileRecords();
  ASSERT_EQ(records.size(), 2u);
  // The two names differ although the same process wrote both records, so each module stamped its
  // own id.
  EXPECT_EQ(zlogtest::QuotedFields(records[0]).module, u"UIPlugin");
  EXPECT_EQ(zlogtest::QuotedFields(records[0]).message, u"from the UI plug-in");
  EXPECT_EQ(zlogtest::QuotedFields(records[1]).module, u"Presentation");
  EXPECT_EQ(zlogtest::QuotedFields(records[1]).message, u"from the presentation library");
}

// A refusal writes its line to the log file, whose file calls change the last error, and only then
// sets the error the caller is told: the caller reads ERROR_INVALID_DATA, not the logger's.
TEST_F(CZLoggerTest, ARefusalLeavesItsOwnLastErrorAfterWritingTheLogFile) {
  Configure("logs_debug=0,0,5\nlogs_output_target=1\n");
  const std::u16string path = standin::WindowsPath(std::string(OCEL_TEST_MODULE_DIR) + "/zlogtest_uiplugin.dll");
  HMODULE handle = LoadLibraryW(path.c_str());
  ASSERT_NE(handle, nullptr);
  using RefuseTestCall = void (*)(LPCWSTR);
  auto refuse = reinterpret_cast<RefuseTestCall>(reinterpret_cast<void*>(GetProcAddress(handle, "RefuseTestCall")));
  ASSERT_NE(refuse, nullptr);
  for (int call = 0; call < 2; ++call) {  // the first call also creates the module's logger
    // Clears the error left by the previous round, so that the second call cannot pass on the
    // first one's value.
    SetLastError(0);
    refuse(u"pName is invalid");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << "call " << call;
  }
  FreeLibrary(handle);
  const std::vector<std::u16string> records = LogFileRecords();
  ASSERT_EQ(records.size(), 2u);
  for (const std::u16string& record : records) {
    const zlogtest::LogRecordText fields = zlogtest::QuotedFields(record);
    EXPECT_EQ(fields.categories, u"Error");
    EXPECT_EQ(fields.message, u"pName is invalid");
    EXPECT_EQ(fields.classAndMethod, u"TestModule::RefuseTestCall");
  }
}

}  // namespace
