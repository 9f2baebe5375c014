#include "commonrenderextn/device/CVirtualDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "DeviceTestSupport.h"
#include "OutputTestSupport.h"
#include "commonrenderextn/output/CDataDump.h"

namespace {

using devicetest::CRecordingVirtualDevice;

TEST(CVirtualDevice, StartsWithAZeroedPointBufferOfCapacityPlusOne) {
  CRecordingVirtualDevice device;
  EXPECT_EQ(device.GetPointBufferCapacity(), 30);
  for (LONG i = 0; i <= device.GetPointBufferCapacity(); ++i) {
    EXPECT_EQ(device.GetPointBuffer()[i].x, 0);
    EXPECT_EQ(device.GetPointBuffer()[i].y, 0);
  }
  EXPECT_EQ(device.GetDataDump(), nullptr);
  EXPECT_EQ(device.GetRasterCache(), nullptr);
  EXPECT_FALSE(device.GetClipping().HasClipObject());
}

TEST(CVirtualDevice, WriteBytesWithoutSinkOrBytesWritesNothing) {
  CRecordingVirtualDevice device;
  const BYTE bytes[] = {1, 2, 3};
  EXPECT_EQ(device.WriteBytes(bytes, 3), 0u);
  outputtest::CRecordingDriverHelper helper;
  CDataDump dump(nullptr, &helper);
  dump.Open();
  device.SetDataDump(&dump);
  EXPECT_EQ(device.WriteBytes(nullptr, 3), 0u);
  EXPECT_EQ(device.WriteBytes(bytes, 0), 0u);
  EXPECT_EQ(device.WriteBytes(bytes, 3), 1u);
  EXPECT_EQ(dump.Count(), 3u);
}

TEST(CVirtualDevice, SetBandRectCopiesTheRectangle) {
  CRecordingVirtualDevice device;
  device.SetBandRect(RECTL{0, 100, 2000, 164});
  EXPECT_EQ(devicetest::Text(device.GetBandRect()), "(0,100,2000,164)");
}

TEST(_TDeviceBrush, NumbersAreUniqueAcrossThreads) {
  std::vector<std::vector<DWORD>> numbers(4);
  std::vector<std::thread> threads;
  for (auto& list : numbers)
    threads.emplace_back([&list] {
      for (int i = 0; i < 1000; ++i) list.push_back(_TDeviceBrush::NextNumber());
    });
  for (auto& t : threads) t.join();
  std::set<DWORD> all;
  for (const auto& list : numbers) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), 4000u);
  EXPECT_GE(*all.begin(), 1u);
}

TEST(CRecordingVirtualDevice, ListsCallsWithTheirArguments) {
  CRecordingVirtualDevice device(VDCAPS_RASTER);
  device.endAnswers = {1};
  _TFillDescription fill;
  fill.lPass = 1;
  fill.dwColor = 0x0000FF;
  fill.dwRop4 = 0xF0F0;
  const RECTL rects[] = {{0, 0, 10, 10}, {0, 10, 5, 20}};
  const POINTL points[] = {{16, 32}, {160, 32}};
  device.StartFillRects(&fill, 2, rects);
  device.FillRects(1, rects);
  device.EndFillRects();
  device.EndFillRects();
  device.MoveTo(points[0]);
  device.PolyLineTo(2, points);
  device.CloseFigure();
  EXPECT_EQ(device.GetCaps(), VDCAPS_RASTER);
  EXPECT_EQ(device.TakeCalls(),
            (std::vector<std::string>{
                "StartFillRects pass=1 colour=0xFF brush=none origin=(0,0) rop4=0xF0F0 mode=1 rects=(0,0,10,10) "
                "(0,10,5,20) -> 2",
                "FillRects (0,0,10,10)", "EndFillRects -> 1", "EndFillRects -> 0", "MoveTo (16,32)",
                "PolyLineTo (16,32) (160,32)", "CloseFigure"}));
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace
