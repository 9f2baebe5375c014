/*
 * Puts a recording feature in place as the owner of the logo's target, clicks, and checks what the
 * owner was asked and what came back.
 */
#include "uiplugin/services/CZoruQxLogo.h"

#include <gtest/gtest.h>

#include "WorkerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

// The owner of the logo's target: what it was asked.
class LogoTarget : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override {
    requester = requestingFeatureId;
    escape = escapeId;
    nullData = in == nullptr && out == nullptr;
    // An unusual value, so that finding it in the click's result shows the owner's answer was
    // passed on.
    return 0x77;
  }
  DWORD requester = 0;
  DWORD escape = 0;
  bool nullData = false;
};

using LogoTest = workertest::WorkerTest;

TEST_F(LogoTest, AClickAsksTheOwnerOfTheTarget) {
  AddFeature(6003, 4133, 1, {1});
  AddFeature(6501, 4290, 1, {1});
  LogoTarget target;
  controller.objects[4290] = &target;
  CZoruQxLogo logo;
  ASSERT_EQ(logo.FeatureInit(worker.get(), 4133, nullptr), 0u);
  EXPECT_EQ(logo.OnControlClicked(6003), 0x77u);
  EXPECT_EQ(target.requester, 6003u);
  EXPECT_EQ(target.escape, 24u);
  EXPECT_TRUE(target.nullData);
  // This logo never went through FeatureInit, so it has no worker and the click fails.
  CZoruQxLogo lone;
  EXPECT_EQ(lone.OnControlClicked(6003), ZORU_FAILURE);
}

}  // namespace
