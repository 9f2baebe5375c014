/*
 * Sets the two state features directly through the worker, then sends selections by escape and
 * checks which are accepted. The rows run from both states refusing everything, through a mixed
 * case, to both allowing everything. The tests share one fixture, whose object gets its worker
 * from FeatureInit.
 */
#include "uiplugin/colour/CZoruPageColorManagement.h"

#include <gtest/gtest.h>

#include "common/diagnostics/ZoruStatus.h"
#include "WorkerTestSupport.h"

namespace {

// The page colour management 4138 with its states 4324 and 4325, and a feature of another class.
class PageColorManagementTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4138, 4138, 1, {1, 2, 3});
    AddFeature(4324, 4138, 1, {1, 2});
    AddFeature(4325, 4138, 1, {1, 2});
    AddFeature(4154, 4138, 1, {1, 2, 3});
    AddFeature(4139, 4121, 1, {1, 2});
    EXPECT_EQ(management.FeatureInit(worker.get(), 4138, nullptr), 0u);
    controller.objects[4138] = &management;
  }
  void States(DWORD a, DWORD b) {
    for (auto [feature, option] : {std::pair<DWORD, DWORD>{4324, a}, {4325, b}}) {
      ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4138, &feature, &option), 0u);
    }
  }
  CZoruPageColorManagement management;
};

TEST_F(PageColorManagementTest, TheStatesDecideWhichSelectionsGoThrough) {
  // The states as the colour-calibration feature derives them from 4138: 1 gives (2, 1), 2 gives
  // (1, 2), any other (1, 1).
  States(2, 1);
  // With 4325 at 1, only 4324 at 1 would open the way, so all three selections are refused.
  ExpectEscapes(management, 4138, {{43, 4138, 3, false}, {43, 4139, 2, false}, {43, 4154, 2, false}});
  States(1, 2);
  // State 4325 at 2 lets other features through but still refuses 4138 itself.
  ExpectEscapes(management, 4138, {{43, 4138, 3, false}, {43, 4139, 2, true}, {43, 4154, 2, true}});
  States(1, 1);
  ExpectEscapes(management, 4138, {{43, 4138, 3, true}, {43, 4139, 1, true}, {43, 4154, 3, true}});
  // The states still allow 4138 here, so it is the escape id alone that causes the refusal.
  ExpectEscapes(management, 4138, {{21, 4138, 2, false}});
}

TEST_F(PageColorManagementTest, ANotificationOnlyReadsTheFeature) {
  EXPECT_EQ(management.OnNotify(4138), 0u);
  EXPECT_EQ(management.OnNotify(9999), ZORU_FAILURE);
  // FeatureInit is not called on this object, so it has no worker.
  CZoruPageColorManagement lone;
  EXPECT_EQ(lone.OnNotify(4138), ZORU_FAILURE);
  DWORD option = 1;
  DWORD feature = 4138;
  EXPECT_EQ(lone.FeatureEscape(4138, 43, &option, &feature), ZORU_FAILURE);
}

}  // namespace
