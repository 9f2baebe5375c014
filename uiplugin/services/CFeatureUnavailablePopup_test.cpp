/*
 * Checks the pop-up against a worker whose model holds features 6551 and 6552, each with options 1
 * and 2. Each row sets both options, sends one click and reads both back; the second test uses a
 * pop-up that was never given a worker.
 */
#include "uiplugin/services/CFeatureUnavailablePopup.h"

#include <gtest/gtest.h>

#include "WorkerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

class UnavailablePopupTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(6551, 4271, 1, {1, 2});
    AddFeature(6552, 4271, 1, {1, 2});
    ASSERT_EQ(popup.FeatureInit(worker.get(), 4271, nullptr), 0u);
  }
  void Select(DWORD feature, DWORD option) {
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4271, &feature, &option), 0u);
  }

  CFeatureUnavailablePopup popup;
};

TEST_F(UnavailablePopupTest, TheConfirmingControlPassesThroughTwoAndResetsUndo) {
  struct Row {
    DWORD clicked;
    DWORD confirmBefore;
    DWORD undoBefore;
    DWORD confirmAfter;
    DWORD undoAfter;
  };
  // In the first row confirm goes 1, 2, 1 and undo goes from 2 to 1; only the end state is
  // compared. 4116 is neither control, so both options stay.
  const Row rows[] = {
      {6551, 1, 2, 1, 1}, {6551, 2, 2, 1, 1}, {6552, 1, 1, 1, 2}, {6552, 2, 2, 2, 2}, {4116, 2, 1, 2, 1},
  };
  for (const Row& row : rows) {
    Select(6551, row.confirmBefore);
    Select(6552, row.undoBefore);
    EXPECT_EQ(popup.OnNotify(row.clicked), 0u);
    EXPECT_EQ(Current(6551), row.confirmAfter) << row.clicked;
    EXPECT_EQ(Current(6552), row.undoAfter) << row.clicked;
  }
}

TEST_F(UnavailablePopupTest, WithoutAWorkerTheControlIsRefused) {
  CFeatureUnavailablePopup lone;
  EXPECT_EQ(lone.OnNotify(6551), ZORU_FAILURE);
  // A foreign id returns success before the worker is looked at.
  EXPECT_EQ(lone.OnNotify(4116), 0u);
}

}  // namespace
