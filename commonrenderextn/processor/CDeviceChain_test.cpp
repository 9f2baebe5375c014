// Which device of the chain the drawing hooks draw on and which receives the bands, outside sleek
// mode; the sleek chain is run by the job processor's tests.
#include "commonrenderextn/processor/CDeviceChain.h"

#include <gtest/gtest.h>

#include <memory>

#include "DeviceTestSupport.h"
#include "OutputTestSupport.h"
#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/output/CDataDump.h"

namespace {

// A page device that handles no drawing call.
class PageDevice : public CDocumentVirtualDevice {
 public:
  void SendNullData2Device() override {}
  void ReleaseDataDump() override {}
  BOOL StartPage(DWORD) override { return TRUE; }
  BOOL EndPage(DWORD, BOOL, BOOL) override { return TRUE; }
};

TEST(CDeviceChain, UnscaledJobDrawsOnTheOutputDevice) {
  CDeviceChain chain;
  auto output = std::make_unique<PageDevice>();
  CDocumentVirtualDevice* device = output.get();
  chain.Build(nullptr, std::move(output), nullptr, false);
  EXPECT_EQ(chain.Output(), device);
  EXPECT_EQ(chain.DrawingTarget(), device);
  EXPECT_EQ(chain.BandOutput(), nullptr);
  EXPECT_EQ(chain.Scaling(), nullptr);
  EXPECT_EQ(chain.FrameBuffer(), nullptr);
}

TEST(CDeviceChain, ScaledJobDrawsOnTheWrapperAndEveryDeviceGetsTheBuffer) {
  CDeviceChain chain;
  auto scaling = std::make_unique<devicetest::CRecordingVirtualDevice>();
  CVirtualDevice* wrapper = scaling.get();
  chain.Build(nullptr, std::make_unique<PageDevice>(), std::move(scaling), false);
  EXPECT_EQ(chain.DrawingTarget(), wrapper);
  EXPECT_EQ(chain.BandOutput(), nullptr);
  outputtest::CRecordingDriverHelper helper;
  CDataDump dump(nullptr, &helper);
  chain.SetDataDump(&dump);
  EXPECT_EQ(chain.Output()->GetDataDump(), &dump);
  EXPECT_EQ(wrapper->GetDataDump(), &dump);
  chain.Reset();
  EXPECT_EQ(chain.DrawingTarget(), nullptr);
  EXPECT_EQ(chain.Output(), nullptr);
  EXPECT_EQ(chain.Scaling(), nullptr);
}

}  // namespace
