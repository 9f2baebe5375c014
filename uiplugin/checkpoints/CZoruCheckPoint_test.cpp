/*
 * Runs the check point against the snapshot of the shared fixture: features are added, some
 * selections made, the check point taken, the selections changed again and then rolled back. What
 * comes back is compared with what was saved, including for typed-in values, removed options, an
 * empty range and a null snapshot. The last two tests cover the list and the map on their own,
 * without a snapshot.
 */
#include "uiplugin/checkpoints/CZoruCheckPoint.h"

#include <gtest/gtest.h>

#include "common/diagnostics/ZoruStatus.h"
#include "SnapShotTestSupport.h"
#include <vector>
#include "uiplugin/checkpoints/CZoruMap.h"

namespace {

class CheckPointTest : public snapshottest::SnapShotTest {
 protected:
  void Select(DWORD featureId, DWORD optionId) {
    // The fourth argument, 1, marks the option as the user's choice, which the check point saves
    // as selectedByUser.
    ASSERT_EQ(snapshot.SetCurrentSelectedOption(&featureId, &optionId, 2, 1, 0, 1, 0), 0u);
  }
  CZoruCheckPoint checkPoint;
};

TEST_F(CheckPointTest, RollBackRestoresEverySavedSelectionAndResetsTheAnswer) {
  AddFeature(4114, 1, {1, 2, 3});
  AddFeature(4116, 1, {1, 6});
  AddFeature(6552, 1, {1, 2});
  AddFeature(4372, 1, {1, 2});  // beyond the saved range
  Select(4116, 6);
  ASSERT_EQ(checkPoint.setCheckPoint(&snapshot), 0u);
  // Only 4114 and 4116 lie within 4113-4371, so 6552 and 4372 get no entry.
  ASSERT_EQ(checkPoint.Entries().size(), 2u);
  EXPECT_EQ(checkPoint.Entries().front().featureId, 4114u);
  EXPECT_EQ(checkPoint.Entries().back().optionId, 6u);
  EXPECT_EQ(checkPoint.Entries().back().selectedByUser, 1u);

  Select(4114, 3);
  Select(4116, 1);
  Select(6552, 2);
  Select(4372, 2);
  ASSERT_EQ(snapshot.SetAssociatedControlState(4114, 2), 0u);
  ASSERT_EQ(checkPoint.rollBack(&snapshot), 0u);
  EXPECT_EQ(Current(4114), 1u);
  EXPECT_EQ(Current(4116), 6u);
  // 6552 was never saved: it goes from 2 to 1 because rollBack writes the "keep" answer there.
  EXPECT_EQ(Current(6552), 1u);
  EXPECT_EQ(Current(4372), 2u);
  EXPECT_EQ(snapshot.GetAssociatedCurrentControlState(4114), 3u);
  EXPECT_TRUE(checkPoint.Entries().empty());

  // The entries are gone: a second roll-back changes nothing.
  Select(4114, 2);
  // It stays 2 below because rollBack skips the answer as well when no entry is left.
  Select(6552, 2);
  ASSERT_EQ(checkPoint.rollBack(&snapshot), 0u);
  EXPECT_EQ(Current(4114), 2u);
  EXPECT_EQ(Current(6552), 2u);
}

// A typed-in value has no option record of its own: the check point keeps the value, not the
// default, and an invalid choice still falls back to the default.
TEST_F(CheckPointTest, TypedInValuesAreSavedAsTheyStand) {
  AddFeature(4235, 1, {1}, 1);  // copies: typed in
  AddFeature(4116, 1, {1, 6});
  Select(4235, 7);
  ASSERT_EQ(checkPoint.setCheckPoint(&snapshot), 0u);
  ASSERT_EQ(checkPoint.Entries().back().featureId, 4235u);
  EXPECT_EQ(checkPoint.Entries().back().optionId, 7u);
  Select(4116, 6);
  Select(4235, 2);
  ASSERT_EQ(checkPoint.rollBack(&snapshot), 0u);
  EXPECT_EQ(Current(4235), 7u);
  // 4116 had not been selected when the check point was taken, so its default 1 was saved and
  // replaces the later 6.
  EXPECT_EQ(Current(4116), 1u);
}

// A saved option gone since falls back to the default and is reported; the others still come back.
TEST_F(CheckPointTest, AnOptionGoneSinceIsReportedAfterEveryOtherComesBack) {
  AddFeature(4114, 1, {1, 2, 3});
  AddFeature(4116, 1, {1, 6});
  Select(4114, 3);
  Select(4116, 6);
  ASSERT_EQ(checkPoint.setCheckPoint(&snapshot), 0u);
  Select(4114, 2);
  Select(4116, 1);
  const DWORD feature = 4114;
  const DWORD gone = 3;
  ASSERT_EQ(snapshot.RemoveOption(&feature, &gone), 0u);
  // 4114 comes before 4116 in the list, so its refusal is met first and kept as the result while
  // the walk goes on to restore 4116.
  EXPECT_EQ(checkPoint.rollBack(&snapshot), ZORU_OPTION_NOT_VALID);
  EXPECT_EQ(Current(4114), 1u);
  EXPECT_EQ(Current(4116), 6u);
}

TEST_F(CheckPointTest, NoDocumentFeatureLeavesAnEmptyCheckPointThatChangesNothing) {
  AddFeature(6552, 1, {1, 2});
  Select(6552, 2);
  ASSERT_EQ(checkPoint.setCheckPoint(&snapshot), 0u);
  EXPECT_TRUE(checkPoint.Entries().empty());
  ASSERT_EQ(checkPoint.rollBack(&snapshot), 0u);
  EXPECT_EQ(Current(6552), 2u);
}

TEST_F(CheckPointTest, NullSnapshotIsRefused) {
  EXPECT_EQ(checkPoint.setCheckPoint(nullptr), ZORU_FAILURE);
  EXPECT_EQ(checkPoint.rollBack(nullptr), ZORU_FAILURE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST(ZoruMapTest, MissingKeyAddsOneZeroElementAndKeysStayUnique) {
  CZoruMap<unsigned int, int> map;
  EXPECT_EQ(map[4114], 0);
  EXPECT_EQ(map.Count(), 1u);
  map.Insert(4114, 7);
  // The second insert of 4114 overwrites 7 with 9 in the same element, so only 4116 raises the
  // count to 2.
  map.Insert(4114, 9);
  map.Insert(4116, 2);
  EXPECT_EQ(map.Count(), 2u);
  int value = 0;
  ASSERT_TRUE(map.Lookup(4114, &value));
  EXPECT_EQ(value, 9);
  EXPECT_FALSE(map.Lookup(4117, &value));
  map.Clear();
  EXPECT_TRUE(map.IsEmpty());
}

TEST(ZoruListTest, BothEndsAndTheWalkOrder) {
  // Locals will do as elements, because the list frees its nodes and never what they point to.
  int a = 1, b = 2, c = 3;
  CZoruList<int*> list;
  list.AddTail(&b);
  list.AddHead(&a);
  list.AddTail(&c);
  EXPECT_EQ(list.Count(), 3u);
  std::vector<int> walked;
  list.ForEach([&](int* element) { walked.push_back(*element); });
  EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.RemoveHead(), &a);
  EXPECT_EQ(list.Tail()->element, &c);
  EXPECT_EQ(list.Count(), 2u);
}

}  // namespace
