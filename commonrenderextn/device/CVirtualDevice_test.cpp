/*
 * Checks the base device's starting state, its path for bytes to the sink and its refusals, then
 * the brush counter and the recording device used by tests. Refusals are run on a device that
 * overrides nothing, so the calls reach the base class. Those with an answer come from a table
 * that feeds one parameterized test; the calls without an answer share a test of their own.
 */
#include "commonrenderextn/device/CVirtualDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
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
  // The bound is inclusive on purpose: indexes 0 to 30 cover all 31 allocated points.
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
  // No sink is attached yet, so this takes the early return even though the bytes are good.
  EXPECT_EQ(device.WriteBytes(bytes, 3), 0u);
  outputtest::CRecordingDriverHelper helper;
  CDataDump dump(nullptr, &helper);
  dump.Open();
  device.SetDataDump(&dump);
  EXPECT_EQ(device.WriteBytes(nullptr, 3), 0u);
  EXPECT_EQ(device.WriteBytes(bytes, 0), 0u);
  // Three bytes are answered with 1, so the result must not be read as a byte count.
  EXPECT_EQ(device.WriteBytes(bytes, 3), 1u);
  // A count of 3 also proves that the null and the zero-length calls above added nothing.
  EXPECT_EQ(dump.Count(), 3u);
}

TEST(CVirtualDevice, SetBandRectCopiesTheRectangle) {
  CRecordingVirtualDevice device;
  // The rectangle is a temporary that is gone after this statement, so the text below can match
  // only if the device holds its own copy.
  device.SetBandRect(RECTL{0, 100, 2000, 164});
  EXPECT_EQ(devicetest::Text(device.GetBandRect()), "(0,100,2000,164)");
}

// A device that handles no drawing call: the base device answers each as refused.
class CNothingHandledDevice : public CVirtualDevice {};

// One row of the refusal table: the call to make and the number it must give back.
struct RefusalCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  std::function<LONG(CVirtualDevice&)> call;
  LONG answer;
};

// Null pointers and zero counts are enough as arguments because the base methods do not look at
// them. The refusing number differs by call: fills are declined with 1, strokes and rasters with
// 0.
const RefusalCase kRefusals[] = {
    {"StartFillRects", [](CVirtualDevice& d) { return d.StartFillRects(nullptr, 0, nullptr); }, 1},
    {"EndFillRects", [](CVirtualDevice& d) { return d.EndFillRects(); }, 0},
    {"StartStrokePath", [](CVirtualDevice& d) { return d.StartStrokePath(nullptr, nullptr, 0, nullptr); }, 0},
    {"EndStrokePath", [](CVirtualDevice& d) { return d.EndStrokePath(); }, 0},
    {"StartFillPath", [](CVirtualDevice& d) { return d.StartFillPath(nullptr, nullptr, 0, nullptr); }, 1},
    {"EndFillPath", [](CVirtualDevice& d) { return d.EndFillPath(); }, 0},
    {"StartStrokeAndFillPath",
     [](CVirtualDevice& d) { return d.StartStrokeAndFillPath(nullptr, nullptr, nullptr, 0, nullptr); }, 0},
    {"EndStrokeAndFillPath", [](CVirtualDevice& d) { return d.EndStrokeAndFillPath(); }, 0},
    {"StartRaster", [](CVirtualDevice& d) { return d.StartRaster(nullptr); }, 0},
    {"SetRasterSource", [](CVirtualDevice& d) { return d.SetRasterSource(nullptr, nullptr, nullptr); }, 0},
    {"EndRaster", [](CVirtualDevice& d) { return d.EndRaster(); }, 0},
    {"DrawDownloadedChar",
     [](CVirtualDevice& d) {
       return d.DrawDownloadedChar(65, POINTL{1, 2});
     },
     1},
    {"Reserved", [](CVirtualDevice& d) { return d.Reserved(1, 2, 3); }, 0},
};

class CVirtualDeviceRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CVirtualDeviceRefusal, AnswersAsADeviceWithoutPixels) {
  CNothingHandledDevice device;
  EXPECT_EQ(GetParam().call(device), GetParam().answer);
  // Compared apart from the exact number because this is the rule callers depend on: 0 and 1 both
  // decline, while 2 would make them carry on with the primitive.
  EXPECT_NE(GetParam().call(device), VD_TAKEN);
}

// The generator names each case after its row, so a failure shows the call and not just an index.
INSTANTIATE_TEST_SUITE_P(Calls, CVirtualDeviceRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CVirtualDevice, HasNoRasterFormatOfItsOwnAndIgnoresTheRest) {
  CNothingHandledDevice device;
  _TRasterFormatQuery query;
  // A format query starts out with format 0, so another value is put in first; otherwise the check
  // below would pass even if the device wrote nothing.
  query.bFormat = 9;
  device.QueryRasterFormat(&query);
  EXPECT_EQ(query.bFormat, 0);
  // A null query must be tolerated; reaching the next line is the whole check.
  device.QueryRasterFormat(nullptr);
  _TTextQuery text{};
  device.QueryTextMethod(&text);
  const POINTL point{1, 2};
  // These calls return nothing to compare. The test shows that they come back without reading
  // their null arguments.
  device.FillRects(0, nullptr);
  device.MoveTo(point);
  device.CloseFigure();
  device.PolyLineTo(1, &point);
  device.PolyBezierTo(1, &point);
  device.SendRasterRect(nullptr);
  device.StartText(nullptr, nullptr, nullptr);
  device.DownloadCharBitmap(nullptr);
  device.DrawGlyphBitmap(nullptr);
  EXPECT_EQ(device.GetDataDump(), nullptr);
}

TEST(_TDeviceBrush, NumbersAreUniqueAcrossThreads) {
  // Sized before the threads start and not resized afterwards, so the reference each thread holds
  // to its own list stays valid. With one list per thread, the lists need no lock.
  std::vector<std::vector<DWORD>> numbers(4);
  std::vector<std::thread> threads;
  for (auto& list : numbers)
    threads.emplace_back([&list] {
      for (int i = 0; i < 1000; ++i) list.push_back(_TDeviceBrush::NextNumber());
    });
  // The lists may be read only after the joins, which make the threads' writes visible here.
  for (auto& t : threads) t.join();
  std::set<DWORD> all;
  for (const auto& list : numbers) all.insert(list.begin(), list.end());
  // The set drops duplicates, so 4 threads x 1000 numbers leave 4000 entries only if no number was
  // handed out twice.
  EXPECT_EQ(all.size(), 4000u);
  // Not compared with exactly 1, because the counter belongs to the process and other code may
  // have drawn numbers before.
  EXPECT_GE(*all.begin(), 1u);
}

TEST(CRecordingVirtualDevice, ListsCallsWithTheirArguments) {
  CRecordingVirtualDevice device(VDCAPS_RASTER);
  // Holds one answer for two EndFillRects calls: the first takes the 1, and the second finds the
  // queue empty and answers 0.
  device.endAnswers = {1};
  _TFillDescription fill;
  fill.lPass = 1;
  // Red, since the low byte is red. It is listed as 0xFF because the hex text has no leading
  // zeros.
  fill.dwColor = 0x0000FF;
  fill.dwRop4 = 0xF0F0;
  const RECTL rects[] = {{0, 0, 10, 10}, {0, 10, 5, 20}};
  // In 28.4 units these are the pixels (1,2) and (10,2); the list shows the raw units.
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
  // TakeCalls hands the lines over and leaves the list empty, so a later comparison starts afresh.
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace
