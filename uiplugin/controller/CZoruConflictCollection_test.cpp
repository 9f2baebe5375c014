#include "uiplugin/controller/CZoruConflictCollection.h"

#include <gtest/gtest.h>

#include <array>

#include "SnapShotTestSupport.h"

namespace {

class ConflictCollectionTest : public snapshottest::SnapShotTest {};

TEST_F(ConflictCollectionTest, TheSnapshotsConflictsComeFirstThenTheFeaturesOwn) {
  // The snapshot's conflicts, the feature's own, and the collected list.
  using Lists = std::array<ZoruConflictList, 3>;
  const Lists cases[] = {
      {},
      {ZoruConflictList{{4114, 5}, {4116, 2}}, {}, ZoruConflictList{{4114, 5}, {4116, 2}}},
      {ZoruConflictList{}, ZoruConflictList{{6553, 1}}, ZoruConflictList{{6553, 1}}},
      {ZoruConflictList{{4116, 2}}, ZoruConflictList{{6553, 1}, {4114, 3}},
       ZoruConflictList{{4116, 2}, {6553, 1}, {4114, 3}}},
  };
  for (const auto& [marked, own, expected] : cases) {
    snapshot.ClearConflictList();
    for (const auto& entry : marked) ASSERT_EQ(snapshot.AddToConflictList(entry.first, entry.second), 0u);
    // Without a constraint manager no entry names its sources: the list stays as it was.
    CZoruConflictCollection collection(snapshot, nullptr);
    EXPECT_EQ(collection.Collect(own), expected);
    EXPECT_EQ(snapshot.ConflictList(), marked);
  }
}

TEST_F(ConflictCollectionTest, SourcesAreNamedOnlyThroughAConstraintManager) {
  AddFeature(4116, 1, {1, 2});
  ASSERT_EQ(snapshot.SetOptionState(4116, 1, 4, 0), 0u);
  snapshot.AddConstraintSource(4115, 4116);
  EXPECT_FALSE(CZoruConflictCollection(snapshot, nullptr).NameSources(4116, 1));
  // A manager without constraints of the source names nothing, and the list keeps its entry.
  CZoruConstraintManager manager(nullptr);
  EXPECT_TRUE(CZoruConflictCollection(snapshot, &manager).NameSources(4116, 1));
  EXPECT_EQ(snapshot.ConflictList(), (ZoruConflictList{{4116, 1}}));
}

}  // namespace
