/*
 * Runs CZoruPendingChanges against a small snapshot of four features. The fixture gives each
 * feature a starting option, and Change selects another and reports it, as a sheet would. The
 * tests then read two results that must agree: the list of changed features and the option 6079
 * has been left on. RecordBaseline has to come before a change can count, and Clear takes that
 * condition back to the start.
 */
#include "uiplugin/controller/CZoruPendingChanges.h"

#include <gtest/gtest.h>

#include <list>

#include "common/diagnostics/ZoruStatus.h"
#include "SnapShotTestSupport.h"

namespace {

constexpr DWORD kPending = 6079;
constexpr DWORD kStartPage = 4297;

class PendingChangesTest : public snapshottest::SnapShotTest {
 protected:
  void SetUp() override {
    SnapShotTest::SetUp();
    AddFeature(kPending, 1, {1, 2});
    AddFeature(4116, 1, {1, 2, 3});
    AddFeature(4114, 2, {1, 2});
    AddFeature(kStartPage, 1, {1, 2});
  }
  // The option is selected in the snapshot as well as reported, because RecordBaseline reads the
  // snapshot's current options: a second baseline after Change(4116, 2) holds 2.
  DWORD Change(DWORD featureId, DWORD optionId) {
    Select(featureId, optionId);
    return pending.Update(&snapshot, featureId, optionId);
  }

  CZoruPendingChanges pending;
};

TEST_F(PendingChangesTest, NothingCountsBeforeABaseline) {
  EXPECT_EQ(Change(4116, 2), 0u);
  EXPECT_TRUE(pending.ChangedFeatures().empty());
  EXPECT_EQ(Current(kPending), 1u);
}

TEST_F(PendingChangesTest, FeaturesAwayFromTheBaselineArePendingNewestFirst) {
  ASSERT_EQ(pending.RecordBaseline(&snapshot), 0u);
  struct Step {
    DWORD feature;
    DWORD option;
    std::list<DWORD> changed;
    DWORD shown;
  };
  // The steps build on one another from the baseline 4116=1, 4114=2. Selecting 3 for 4116 while it
  // is already listed moves it to the front instead of listing it twice. Going back to 1 takes it
  // out, and 4114 back at 2 empties the list, so 6079 returns to 1.
  for (const Step& step : {Step{4116, 2, {4116}, 2}, Step{4114, 1, {4114, 4116}, 2}, Step{4116, 3, {4116, 4114}, 2},
                           Step{kStartPage, 2, {4116, 4114}, 2}, Step{4116, 1, {4114}, 2}, Step{4114, 2, {}, 1}}) {
    EXPECT_EQ(Change(step.feature, step.option), 0u) << step.feature << " " << step.option;
    EXPECT_EQ(pending.ChangedFeatures(), step.changed) << step.feature << " " << step.option;
    EXPECT_EQ(Current(kPending), step.shown) << step.feature << " " << step.option;
  }
}

TEST_F(PendingChangesTest, ANewBaselineOrClearingForgetsThePendingFeatures) {
  ASSERT_EQ(pending.RecordBaseline(&snapshot), 0u);
  Change(4116, 2);
  ASSERT_EQ(Current(kPending), 2u);
  EXPECT_EQ(pending.RecordBaseline(&snapshot), 0u);
  EXPECT_TRUE(pending.ChangedFeatures().empty());
  EXPECT_EQ(Current(kPending), 1u);
  EXPECT_EQ(Change(4116, 1), 0u);  // away from the new baseline of 2
  EXPECT_EQ(pending.ChangedFeatures(), (std::list<DWORD>{4116}));
  pending.Clear();
  EXPECT_TRUE(pending.ChangedFeatures().empty());
  EXPECT_EQ(Change(4116, 3), 0u);  // no baseline any more
  EXPECT_TRUE(pending.ChangedFeatures().empty());
  EXPECT_EQ(pending.RecordBaseline(nullptr), ZORU_FAILURE);
}

}  // namespace
