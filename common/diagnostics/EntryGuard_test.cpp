/*
 * Checks GuardedEntry as an exported entry uses it: one answer, one last error and a fixed set of
 * log lines for each way the body can end. The table covers an HRESULT entry with entering and
 * exiting lines; the last test covers a BOOL entry, whose two failure answers are the same.
 */
#include "common/diagnostics/EntryGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ZLogTestSupport.h"

namespace {

constexpr LONG kEntryLine = LogLevel::Verbose | LogCategory::UndrvEntry;

struct GuardCase {
  const char* name;
  int thrown;  // 0 none, 1 std::bad_alloc, 2 another exception
  HRESULT answer;
  DWORD lastError;
  std::vector<std::u16string> lines;
};

class EntryGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(EntryGuardTest, AnswersAndLogsOnce) {
  const GuardCase& guardCase = GetParam();
  TEntryGuard<HRESULT> entry = HresultEntry(u"Entry::Method", 7, E_FAIL);
  entry.enteringFlags = entry.exitingFlags = kEntryLine;
  // Used for the other exception only: std::bad_alloc replaces it with ERROR_NOT_ENOUGH_MEMORY,
  // and a normal return leaves the 0 set below.
  entry.lastErrorOnException = ERROR_INVALID_DATA;
  zlogtest::TakeProcessLog();
  SetLastError(0);
  const HRESULT answer = GuardedEntry(entry, [&]() -> HRESULT {
    if (guardCase.thrown == 1) throw std::bad_alloc();
    if (guardCase.thrown == 2) throw std::runtime_error("broken");
    return S_FALSE;
  });
  EXPECT_EQ(answer, guardCase.answer);
  EXPECT_EQ(GetLastError(), guardCase.lastError);
  std::vector<std::u16string> lines;
  for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) {
    EXPECT_EQ(record.classAndMethod, u"Entry::Method");
    lines.push_back(record.message);
  }
  // A throw skips the Exiting line, so the exception line follows Entering directly.
  EXPECT_EQ(lines, guardCase.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryGuardTest,
    ::testing::Values(
        GuardCase{"Returns", 0, S_FALSE, 0, {u"Entering", u"Exiting"}},
        GuardCase{"OutOfMemory", 1, E_OUTOFMEMORY, ERROR_NOT_ENOUGH_MEMORY, {u"Entering", u"General exception caught"}},
        GuardCase{"OtherException", 2, E_FAIL, ERROR_INVALID_DATA, {u"Entering", u"General exception caught"}}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// FailureEntry stores FALSE for both kinds of failure, which leaves the last error as the only
// sign of out of memory.
TEST(EntryGuardFailureTest, BoolEntryTellsOutOfMemoryByTheLastError) {
  SetLastError(0);
  const BOOL answer = GuardedEntry(FailureEntry<BOOL>(u"DllMain", 1, FALSE), []() -> BOOL { throw std::bad_alloc(); });
  EXPECT_EQ(answer, FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

}  // namespace
