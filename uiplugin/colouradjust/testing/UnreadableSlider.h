// The colour pop-ups' objects building their options with one slider the model holds but cannot
// give, as the tests of both objects run them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace colouradjusttest {

// An object of the class made afresh builds its options with the slider of the feature unreadable:
// it fails, logs that slider alone, and is handed back for the values it read of the others.
template <class Object>
std::unique_ptr<Object> BuiltWithUnreadableSlider(workertest::FakeController& controller, CZoruConfigWorker* worker,
                                                  int classId, DWORD unreadable) {
  auto object = std::make_unique<Object>();
  EXPECT_EQ(object->FeatureInit(worker, classId, nullptr), 0u);
  controller.snapshot.unreadable = {unreadable};
  zlogtest::TakeProcessLog();
  EXPECT_EQ(object->CreateOptionPost(), ZORU_FAILURE) << unreadable;
  const auto log = zlogtest::TakeProcessLog();
  controller.snapshot.unreadable.clear();
  EXPECT_EQ(log.size(), 1u) << unreadable;
  if (!log.empty()) {
    EXPECT_EQ(log[0].message,
              zlogtest::Widen("The slider of feature " + std::to_string(unreadable) + " could not be read"));
  }
  return object;
}

}  // namespace colouradjusttest
