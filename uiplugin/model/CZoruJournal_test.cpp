/*
 * Checks the journal through a snapshot, where an accepted mode also reaches the owner, and then
 * on CZoruJournal alone. The expected values are ORs of mode bits, so they show the kinds of
 * change and not how often each was made.
 */
#include "uiplugin/model/CZoruJournal.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "SnapShotTestSupport.h"

namespace {

using snapshottest::JournalledFeatureTest;

using JournalTest = JournalledFeatureTest;

TEST_F(JournalTest, ModesAccumulateAsBitsAndAnInvalidModeIsRefused) {
  EXPECT_EQ(snapshot.JournalUpdatedFeatureInfo(4116, 4), 0u);
  EXPECT_EQ(snapshot.JournalUpdatedFeatureInfo(4116, 7), 0u);
  // Mode 4 gives 1 and mode 7 gives 4, so 1 | 4 = 5; mode 3 then adds 2 for 7.
  EXPECT_EQ(JournalBits(4116), 5u);
  EXPECT_EQ(snapshot.JournalUpdatedFeatureInfo(4116, 3), 0u);
  EXPECT_EQ(JournalBits(4116), 7u);
  for (DWORD mode : {5u, 6u, 9u}) EXPECT_EQ(snapshot.JournalUpdatedFeatureInfo(4116, mode), ZORU_FAILURE);
  EXPECT_EQ(JournalBits(4116), 7u);
  // The refused modes 5, 6 and 9 must not reach the owner.
  EXPECT_EQ(owner.changes, (std::vector<std::pair<DWORD, DWORD>>{{4116, 4}, {4116, 7}, {4116, 3}}));
  EXPECT_EQ(snapshot.JournalUpdatedFeatureInfo(4999, 1), ZORU_FAILURE);
  snapshot.RemoveJournalEntry(4116);
  EXPECT_TRUE(snapshot.GetJournal()->empty());
}

TEST(CZoruJournalTest, EachModeSetsItsBitsAndOtherModesAreRefused) {
  struct Case {
    DWORD mode;
    DWORD bits;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 1}, Case{5, 0}, Case{6, 0}, Case{7, 4},
                        Case{8, 1}, Case{9, 0}, Case{100, 0}}) {
    CZoruJournal journal;
    EXPECT_EQ(journal.Record(4116, c.mode), c.bits != 0) << c.mode;
    // A refused mode must not leave an empty entry behind.
    EXPECT_EQ(journal.Entries()->count(4116), c.bits != 0 ? 1u : 0u) << c.mode;
    if (c.bits != 0) {
      EXPECT_EQ(journal.Entries()->at(4116), c.bits) << c.mode;
    }
  }
}

TEST(CZoruJournalTest, BitsAccumulatePerFeatureUntilTheEntryIsRemoved) {
  CZoruJournal journal;
  journal.Record(4116, 3);
  journal.Record(4114, 7);
  journal.Record(4116, 7);
  EXPECT_EQ(*journal.Entries(), (ZoruJournal{{4114, 4}, {4116, 6}}));
  journal.Remove(4116);
  // Removing an id without an entry changes nothing.
  journal.Remove(4999);
  EXPECT_EQ(*journal.Entries(), (ZoruJournal{{4114, 4}}));
}

}  // namespace
