/*
 * Checks which change notices reach the stamp object and which escapes the orientation class
 * accepts, using a worker on a fake controller with a recorder in the stamp's place.
 */
#include "uiplugin/features/CZoruOrientationFeature.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "WorkerTestSupport.h"

namespace {

// The stamp feature's object: records the escapes it receives.
class StampRecorder : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void*, void*) override {
    received.emplace_back(requester, escapeId);
    return 0;
  }
  std::vector<std::pair<DWORD, DWORD>> received;
};

class OrientationTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4118, 4118, 1, {1, 2});
    AddFeature(4371, 4287, 1, {1});
    AddFeature(4115, 4115, 2, {1, 2, 3});
    // Only the orientation object is bound to the worker; the recorder just has to be found under
    // class 4287, the owner of feature 4371.
    EXPECT_EQ(orientation.FeatureInit(worker.get(), 4118, nullptr), 0u);
    controller.objects[4118] = &orientation;
    controller.objects[4287] = &stamp;
  }
  CZoruOrientationFeature orientation;
  StampRecorder stamp;
};

TEST_F(OrientationTest, OnlyAChangeOfAllKindsOfTheOrientationRedrawsTheStamp) {
  struct Row {
    DWORD feature;
    DWORD bits;
    DWORD status;
    size_t escapes;
  };
  // The last column is a running total, since the recorder is not cleared between rows: the second
  // row sends one escape and the later rows keep the count at 1.
  const Row rows[] = {
      {4118, 3, ZORU_FAILURE, 0}, {4118, 7, 0, 1}, {4115, 7, ZORU_FAILURE, 1}, {4118, 4, ZORU_FAILURE, 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(orientation.OnNotifyFeatureChanged(row.feature, row.bits), row.status) << row.feature << " " << row.bits;
    EXPECT_EQ(stamp.received.size(), row.escapes);
  }
  EXPECT_EQ(stamp.received.front(), (std::pair<DWORD, DWORD>{4118, 68}));
  CZoruOrientationFeature lone;
  EXPECT_EQ(lone.OnNotifyFeatureChanged(4118, 7), ZORU_FAILURE);
}

TEST_F(OrientationTest, EscapesSelectOnlyTheClassesOwnOptions) {
  // Feature 4115 belongs to another class, so selecting for it fails.
  ExpectEscapes(orientation, 4118, {{43, 4118, 2, true}, {43, 4115, 3, false}, {10, 4118, 1, false}});
}

}  // namespace
