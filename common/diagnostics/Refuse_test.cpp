/*
 * Checks that one refusal writes exactly one formatted record at level Error and still leaves the
 * requested last error set once logging is done.
 */
#include "common/diagnostics/Refuse.h"

#include <gtest/gtest.h>

#include "ZLogTestSupport.h"

namespace {

TEST(RefuseTest, LogsOneErrorLineThenSetsTheLastError) {
  // Drains earlier records, so the count of one below covers this call alone.
  zlogtest::TakeProcessLog();
  SetLastError(0);
  Refuse(u"Printer::Open", 12, ERROR_INVALID_DATA, u"pName is invalid (%d)", 7);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  const std::vector<zlogtest::LogRecordText> records = zlogtest::TakeProcessLog();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].message, u"pName is invalid (7)");
  EXPECT_EQ(records[0].categories, u"Error");
  EXPECT_EQ(records[0].classAndMethod, u"Printer::Open");
}

}  // namespace
