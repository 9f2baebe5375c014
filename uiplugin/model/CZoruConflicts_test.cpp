/*
 * Checks the conflict record on its own, without a snapshot: first the ordered list with its range
 * limits, then the source sets, which live apart from the list.
 */
#include "uiplugin/model/CZoruConflicts.h"

#include <gtest/gtest.h>

#include <set>

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using Entries = CZoruConflicts::Entries;

TEST(CZoruConflictsTest, DocumentFeaturesAreListedOnceInTheOrderTheyWereMarked) {
  CZoruConflicts conflicts;
  EXPECT_EQ(conflicts.Add(4116, 2), 0u);
  EXPECT_EQ(conflicts.Add(4113, 1), 0u);
  // The second mark of 4116 succeeds but changes nothing, so the list below still shows option 2
  // and not 3.
  EXPECT_EQ(conflicts.Add(4116, 3), 0u);
  EXPECT_EQ(conflicts.Add(4372, 7), 0u);
  // 4112 and 4373 lie just outside the accepted ends, 4113 and 4372.
  for (DWORD outside : {4112u, 4373u, 6079u}) {
    EXPECT_EQ(conflicts.Add(outside, 1), ZORU_FAILURE) << outside;
    EXPECT_EQ(conflicts.Remove(outside), ZORU_FAILURE) << outside;
  }
  EXPECT_EQ(conflicts.List(), (Entries{{4116, 2}, {4113, 1}, {4372, 7}}));
  EXPECT_EQ(conflicts.Remove(4113), 0u);
  EXPECT_EQ(conflicts.Remove(4113), ZORU_ENTRY_NOT_FOUND);
  EXPECT_EQ(conflicts.List(), (Entries{{4116, 2}, {4372, 7}}));
  conflicts.Clear();
  EXPECT_TRUE(conflicts.List().empty());
}

TEST(CZoruConflictsTest, SourcesAreKeptOncePerTargetInAscendingOrder) {
  CZoruConflicts conflicts;
  EXPECT_EQ(conflicts.SourcesOf(4116), nullptr);
  conflicts.AddSource(4115, 4116);
  conflicts.AddSource(4115, 4116);
  // Added after 4115 yet expected before it, because the set sorts its members.
  conflicts.AddSource(4114, 4116);
  conflicts.AddSource(4116, 4117);
  ASSERT_NE(conflicts.SourcesOf(4116), nullptr);
  EXPECT_EQ(*conflicts.SourcesOf(4116), (std::set<DWORD>{4114, 4115}));
  EXPECT_EQ(*conflicts.SourcesOf(4117), (std::set<DWORD>{4116}));
  // Clearing the list keeps what marked the features.
  conflicts.Clear();
  EXPECT_NE(conflicts.SourcesOf(4116), nullptr);
}

}  // namespace
