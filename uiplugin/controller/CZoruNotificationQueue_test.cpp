/*
 * Checks the notification queue against a small snapshot: which requests it refuses, that it holds
 * one entry per feature with the newest in front, and where kind 2 takes its option from.
 */
#include "uiplugin/controller/CZoruNotificationQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "SnapShotTestSupport.h"

namespace {

using Entry = CZoruNotificationQueue::Entry;

class NotificationQueueTest : public snapshottest::SnapShotTest {
 protected:
  void SetUp() override {
    SnapShotTest::SetUp();
    // Feature 4116 has options 1 to 3, with 2 as its default.
    AddFeature(4116, 2, {1, 2, 3});
  }
  std::vector<DWORD> QueuedFeatures() {
    std::vector<DWORD> features;
    for (const Entry& entry : queue.Entries()) features.push_back(entry.featureId);
    return features;
  }

  CZoruNotificationQueue queue;
};

TEST_F(NotificationQueueTest, ReasonsAboveTwoAndUnknownKindsAreRefused) {
  struct Case {
    DWORD reason;
    DWORD kind;
    DWORD status;
  };
  for (const Case& c :
       {Case{0, 1, 0}, Case{2, 1, 0}, Case{3, 1, ZORU_FAILURE}, Case{1, 0, ZORU_FAILURE}, Case{1, 3, ZORU_FAILURE}}) {
    // Each case gets its own queue, since an entry left by an accepted case would make Empty false
    // for the refused ones after it.
    CZoruNotificationQueue fresh;
    EXPECT_EQ(fresh.Add(&snapshot, 4116, 2, c.reason, c.kind), c.status) << c.reason << " " << c.kind;
    EXPECT_EQ(fresh.Empty(), c.status != 0) << c.reason << " " << c.kind;
  }
}

TEST_F(NotificationQueueTest, OneEntryPerFeatureNewestFirst) {
  AddFeature(4114, 1, {1, 2});
  EXPECT_EQ(queue.Add(&snapshot, 4116, 2, 2, 1), 0u);
  EXPECT_EQ(queue.Add(&snapshot, 4114, 1, 1, 1), 0u);
  EXPECT_EQ(queue.Add(&snapshot, 4116, 3, 1, 1), 0u);  // already queued: the first entry stays
  // The newer 4114 stands in front. The third call answered 0 but changed nothing, so 4116 keeps
  // option 2 and reason 2 from the first.
  EXPECT_EQ(QueuedFeatures(), (std::vector<DWORD>{4114, 4116}));
  EXPECT_EQ(queue.Entries().back().optionId, 2u);
  EXPECT_EQ(queue.Entries().back().reason, 2u);
  queue.PopFront();
  EXPECT_EQ(queue.Front().featureId, 4116u);
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
}

TEST_F(NotificationQueueTest, KindTwoQueuesThePreviousOptionElseTheDefault) {
  // 9 is not an option of 4116, so finding 2 in the queue shows that kind 2 ignored the option
  // passed in and read the snapshot.
  EXPECT_EQ(queue.Add(&snapshot, 4116, 9, 1, 2), 0u);
  EXPECT_EQ(queue.Front().optionId, 2u);  // no previous option with a record yet: the default
  // Without this the next Add would find 4116 queued and leave the old entry in place.
  queue.Clear();
  Select(4116, 1);
  Select(4116, 3);
  EXPECT_EQ(queue.Add(&snapshot, 4116, 9, 1, 2), 0u);
  EXPECT_EQ(queue.Front().optionId, 1u);  // the option before 3
  // The snapshot reads an absent feature's previous option without failing and without an answer.
  EXPECT_EQ(queue.Add(&snapshot, 4999, 9, 1, 2), 0u);
  // Nothing replaced the option Add started from, so the 9 passed in is queued.
  EXPECT_EQ(queue.Front().optionId, 9u);
  EXPECT_EQ(queue.Add(nullptr, 4114, 9, 1, 2), ZORU_FAILURE);
}

}  // namespace
