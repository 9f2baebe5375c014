/*
 * Checks GetSystemMetrics against pairs of index and expected value, where the index 9999 has no
 * entry and must give 0.
 */
#include <gtest/gtest.h>

#include "windows.h"
#include "winuser.h"

namespace {

TEST(SystemMetricsTest, TheStandardPartsHaveTheirSizesAtNinetySixDotsAnInch) {
  const struct {
    int index;
    int value;
  } cases[] = {{SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {SM_CXEDGE, 2}, {SM_CYEDGE, 2},
               {SM_CXICON, 32},    {SM_CXSMICON, 16},  {9999, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
}

}  // namespace
