/*
 * Runs CGraphEngine against a recording device and compares the strings of the calls it received,
 * in order. A test builds a clipping, a description and, for rasters, an in-memory source, makes
 * one engine call and then takes the recorded calls. Scripted answers on the device stand for a
 * refusal, a request for another pass or a wish for mask rows, so the expected lists show both the
 * call order and where the engine stops. TakeCalls also empties the record, which is why later
 * checks in a test start from nothing.
 */
#include "commonrenderextn/source/CGraphEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapTestSupport.h"
#include "DeviceTestSupport.h"
#include "ZLogTestSupport.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/device/RasterPart.h"
#include "commonrenderextn/source/BitmapObjects.h"

namespace {

using devicetest::CRecordingVirtualDevice;
using devicetest::CRectListClipping;
using Calls = std::vector<std::string>;

// The 33 rectangles are one more than the first batch holds: rows 0 to 31 go with StartFillRects
// and the last, (0,32,4,33), arrives through FillRects. Only the first 82 characters of the start
// call are compared, up to the word before its list of rectangles.
TEST(CGraphEngine, FillHandsOutTheFirstBatchThenTheRest) {
  std::vector<RECTL> rects;
  for (LONG y = 0; y < 33; ++y) rects.push_back({0, y, 4, y + 1});
  CRectListClipping clipping(RECTL{0, 0, 4, 100}, rects);
  CRecordingVirtualDevice device;
  _TFillDescription fill;
  fill.dwColor = 0xFF;
  fill.dwRop4 = 0xF0F0;
  EXPECT_TRUE(CGraphEngine::FillClipObject(&device, &clipping, &fill));
  const Calls calls = device.TakeCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].substr(0, 82),
            "StartFillRects pass=1 colour=0xFF brush=none origin=(0,0) rop4=0xF0F0 mode=1 rects");
  EXPECT_EQ(calls[1], "FillRects (0,32,4,33)");
  EXPECT_EQ(calls[2], "EndFillRects -> 0");
}

TEST(CGraphEngine, FillReplayedWhenTheDeviceAsks) {
  CDrvClipping clipping(RECTL{0, 0, 10, 10});
  CRecordingVirtualDevice device;
  // The first EndFillRects answers 1, which makes FillClipObject enumerate the clipping again from
  // the start with lPass raised to 2. Once the scripted answer is used up the device answers 0 and
  // the loop ends.
  device.endAnswers = {1};
  _TFillDescription fill;
  fill.dwRop4 = 0xAAF0;
  EXPECT_TRUE(CGraphEngine::FillClipObject(&device, &clipping, &fill));
  EXPECT_EQ(device.TakeCalls(),
            (Calls{"StartFillRects pass=1 colour=0x0 brush=none origin=(0,0) rop4=0xAAF0 mode=1 rects=(0,0,10,10) -> 2",
                   "EndFillRects -> 1",
                   "StartFillRects pass=2 colour=0x0 brush=none origin=(0,0) rop4=0xAAF0 mode=1 rects=(0,0,10,10) -> 2",
                   "EndFillRects -> 0"}));
}

TEST(CGraphEngine, RefusedFillFailsAndSaysSo) {
  CDrvClipping clipping(RECTL{0, 0, 10, 10});
  CRecordingVirtualDevice device;
  // 1 is nonzero yet still a refusal: FillClipObject accepts VD_TAKEN alone, the 2 seen in the
  // traces above. It returns at once, so neither FillRects nor EndFillRects follows.
  device.startFillRects = 1;
  _TFillDescription fill;
  // Empties the log first, so that the single record expected below can come from this fill alone.
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CGraphEngine::FillClipObject(&device, &clipping, &fill));
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, u"Can't handle rectangles. Exiting.");
  EXPECT_EQ(log[0].classAndMethod, u"CGraphEngine::FillClipObject");
}

// Left equals right, so the first NextBatch has nothing to give and the fill succeeds before
// StartFillRects is reached. Missing arguments, by contrast, are a failure.
TEST(CGraphEngine, EmptyClippingFillsNothing) {
  CDrvClipping clipping(RECTL{0, 0, 0, 10});
  CRecordingVirtualDevice device;
  _TFillDescription fill;
  EXPECT_TRUE(CGraphEngine::FillClipObject(&device, &clipping, &fill));
  EXPECT_TRUE(device.calls.empty());
  EXPECT_FALSE(CGraphEngine::FillClipObject(nullptr, &clipping, &fill));
  EXPECT_FALSE(CGraphEngine::FillClipObject(&device, nullptr, &fill));
}

// A 4 x 4 8-bit source whose pixel (x, y) is 16 y + x.
struct Source {
  // Declared ahead of objects, so it is built before the bitmap that is given its data pointer and
  // destroyed after it.
  std::vector<BYTE> bits;
  _TBitmapObjects objects;
  explicit Source(LONG width = 4, LONG height = 4) : bits(static_cast<size_t>(width * height)) {
    // In hex a pixel reads as row digit, then column digit: (3, 2) holds 0x23. The expected pixel
    // strings can therefore be read as source coordinates, as long as both sides stay within 16.
    for (LONG y = 0; y < height; ++y)
      for (LONG x = 0; x < width; ++x) bits[static_cast<size_t>(y * width + x)] = static_cast<BYTE>(16 * y + x);
    objects.pBitmap = std::make_unique<CDrvPlainBitmap>(SIZEL{width, height}, 8, 1, width, bits.data());
    objects.rclSource = RECTL{0, 0, width, height};
    objects.bSourceFormat = 3;
  }
};

// width and height are the extent the source is scaled to before it is sent, not the size of the
// bitmap behind it. Both ROP bytes are 0xCC, a plain source copy, so a mask would make no
// difference unless a test changes dwRop4.
_TRasterDescription Raster(RECTL dest, LONG width, LONG height) {
  _TRasterDescription raster;
  raster.rclDest = dest;
  raster.lSourceWidth = width;
  raster.lSourceHeight = height;
  raster.bFormat = 3;
  raster.dwRop4 = 0xCCCC;
  return raster;
}

// Serves as the device's describePart hook and adds the row bytes to a recorded part. It has to
// read them while the part is being sent, because the same bitmap is positioned anew for the next
// clip rectangle.
std::string Rows(_TRasterPart* part) { return bitmaptest::RowsHex(part->pRows); }

// Subtracting the destination's corner (10,20) gives the source pixels: clip (10,23,11,24) becomes
// source (0,3,1,4), the single pixel 0x30. The second rectangle asks for x up to 20 but is cut to
// the clipping's bound at 14, which leaves a part 2 wide and 4 high.
TEST(CGraphEngine, RasterIsSentClipRectangleByClipRectangle) {
  Source source;
  // The blit's clipping is bounded by its destination.
  CRectListClipping clipping(RECTL{10, 20, 14, 24}, {{10, 20, 12, 22}, {12, 20, 20, 24}, {10, 23, 11, 24}});
  CRecordingVirtualDevice device;
  device.SetBandRect(RECTL{0, 0, 100, 50});
  device.TakeCalls();
  device.describePart = Rows;
  _TRasterDescription raster = Raster(RECTL{10, 20, 14, 24}, 4, 4);
  EXPECT_TRUE(CGraphEngine::DrawRasterObjects(&device, &source.objects, nullptr, &clipping, &raster));
  EXPECT_EQ(device.TakeCalls(),
            (Calls{"SetRasterSource source pass=1 rop4=0xCCCC -> 2",
                   // each part fills its clip rectangle: sent with the band as clip rectangle
                   "SendRasterRect source=2x2 dest=(10,20,12,22) clip=(0,0,100,50) rows pixels=0001/1011",
                   "SendRasterRect source=2x4 dest=(12,20,14,24) clip=(0,0,100,50) rows pixels=0203/1213/2223/3233",
                   "SendRasterRect source=1x1 dest=(10,23,11,24) clip=(0,0,100,50) rows pixels=30", "EndRaster -> 0"}));
}

TEST(CGraphEngine, RasterPassesRepeatWhileTheDeviceAsks) {
  Source source;
  CDrvClipping clipping(RECTL{0, 0, 4, 4});
  CRecordingVirtualDevice device;
  // One repeat, then the end: the same part is sent again after a second SetRasterSource with pass
  // 2, and each pass logs its number. No band is set here, so the whole-band clip rectangle in the
  // expected calls is all zero.
  device.endAnswers = {1, 0};
  _TRasterDescription raster = Raster(RECTL{0, 0, 4, 4}, 4, 4);
  zlogtest::TakeProcessLog();
  EXPECT_TRUE(CGraphEngine::DrawRasterObjects(&device, &source.objects, nullptr, &clipping, &raster));
  EXPECT_EQ(device.TakeCalls(),
            (Calls{"SetRasterSource source pass=1 rop4=0xCCCC -> 2",
                   "SendRasterRect source=4x4 dest=(0,0,4,4) clip=(0,0,0,0) rows", "EndRaster -> 1",
                   "SetRasterSource source pass=2 rop4=0xCCCC -> 2",
                   "SendRasterRect source=4x4 dest=(0,0,4,4) clip=(0,0,0,0) rows", "EndRaster -> 0"}));
  std::vector<std::u16string> messages;
  for (const auto& record : zlogtest::TakeProcessLog()) messages.push_back(record.message);
  EXPECT_EQ(messages, (std::vector<std::u16string>{u"Rectangles in secuence 1", u"Rectangles in secuence 2"}));
}

TEST(CGraphEngine, RefusedRasterIsReportedSoTheCallerFallsBack) {
  Source source;
  CDrvClipping clipping(RECTL{0, 0, 4, 4});
  CRecordingVirtualDevice device;
  // A 0 from the first SetRasterSource ends DrawRaster before its loop, so no part is sent and
  // EndRaster is not called either.
  device.setRasterSourceAnswers = {0};
  _TRasterDescription raster = Raster(RECTL{0, 0, 4, 4}, 4, 4);
  EXPECT_FALSE(CGraphEngine::DrawRasterObjects(&device, &source.objects, nullptr, &clipping, &raster));
  EXPECT_EQ(device.TakeCalls(), (Calls{"SetRasterSource source pass=1 rop4=0xCCCC -> 0"}));
}

TEST(CGraphEngine, EmptyStretchDestinationIsRefusedNotDividedBy) {
  Source source;
  CDrvClipping clipping(RECTL{0, 0, 4, 4});
  CRecordingVirtualDevice device;
  // Either side being zero is enough for PrepareScaling to fail, and that happens before the
  // device is asked anything, hence the empty record.
  for (const auto& [width, height] : {std::pair{0L, 4L}, std::pair{4L, 0L}}) {
    _TRasterDescription raster = Raster(RECTL{0, 0, 4, 4}, width, height);
    EXPECT_FALSE(CGraphEngine::DrawRasterObjects(&device, &source.objects, nullptr, &clipping, &raster));
  }
  EXPECT_TRUE(device.calls.empty());
}

TEST(CGraphEngine, ScaledRasterPartsReadTheScaledRows) {
  Source source(2, 2);
  CRectListClipping clipping(RECTL{0, 0, 100, 100}, {{0, 0, 4, 2}, {0, 2, 4, 4}});
  CRecordingVirtualDevice device;
  device.describePart = Rows;
  // Each source pixel doubles in both directions. Clip rows 0 and 1 both come from source row 0
  // and read 00 00 01 01; rows 2 and 3 come from source row 1 and read 10 10 11 11. A part that
  // starts in the middle of the picture must therefore read scaled rows, not original ones.
  _TRasterDescription raster = Raster(RECTL{0, 0, 4, 4}, 4, 4);  // 2 x 2 source to 4 x 4
  EXPECT_TRUE(CGraphEngine::DrawRasterObjects(&device, &source.objects, nullptr, &clipping, &raster));
  const Calls calls = device.TakeCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1], "SendRasterRect source=4x2 dest=(0,0,4,2) clip=(0,0,0,0) rows pixels=00000101/00000101");
  EXPECT_EQ(calls[2], "SendRasterRect source=4x2 dest=(0,2,4,4) clip=(0,0,0,0) rows pixels=10101111/10101111");
}

TEST(CGraphEngine, TurnedRasterTakesTheClipRectanglesColumnByColumn) {
  Source source;
  CRectListClipping clipping(RECTL{0, 0, 4, 4}, {{0, 0, 2, 2}, {2, 0, 4, 2}, {0, 2, 4, 4}});
  CRecordingVirtualDevice device;
  _TRasterDescription raster = Raster(RECTL{0, 0, 4, 4}, 4, 4);
  // A rotation of 90 switches the clipping to column order. The three rectangles cover the full
  // square and come out as two columns of full height, the right one first: (2,0,4,2) is joined
  // with the right half of (0,2,4,4).
  raster.dwRotation = 90;
  EXPECT_TRUE(CGraphEngine::DrawRasterObjects(&device, &source.objects, nullptr, &clipping, &raster));
  EXPECT_EQ(device.TakeCalls(),
            (Calls{"SetRasterSource source pass=1 rop4=0xCCCC -> 2",
                   "SendRasterRect source=2x4 dest=(2,0,4,4) clip=(0,0,0,0) rows",
                   "SendRasterRect source=2x4 dest=(0,0,2,4) clip=(0,0,0,0) rows", "EndRaster -> 0"}));
}

// A blit with a mask on a device that clears the mask flag, the calls it made.
Calls DrawMasked(DWORD rop4) {
  Source source;
  // Rows are 4 bytes apart with the leftmost pixel in the top bit: 0xC0 sets columns 0 and 1 of
  // the two upper rows, 0x30 columns 2 and 3 of the two lower ones. The 1-areas are thus the upper
  // left and lower right quarters.
  std::vector<BYTE> maskBits = {0xC0, 0, 0, 0, 0xC0, 0, 0, 0, 0x30, 0, 0, 0, 0x30, 0, 0, 0};  // 4 x 4, 1 bit
  _TBitmapObjects mask;
  mask.pBitmap = std::make_unique<CDrvPlainBitmap>(SIZEL{4, 4}, 1, 1, 4, maskBits.data());
  mask.rclSource = RECTL{0, 0, 4, 4};
  CDrvClipping clipping(RECTL{0, 0, 4, 4});
  CRecordingVirtualDevice device;
  _TRasterDescription raster = Raster(RECTL{0, 0, 4, 4}, 4, 4);
  raster.dwRop4 = rop4;
  EXPECT_TRUE(CGraphEngine::DrawRasterObjects(&device, &source.objects, &mask, &clipping, &raster));
  return device.TakeCalls();
}

// ROP4 0xCCAA: the mask's 0-areas with the background ROP alone, then its 1-areas with the
// foreground ROP alone.
TEST(CGraphEngine, MaskBecomesClippingInTwoPasses) {
  // The high byte 0xCC goes with the 0-areas, the low byte 0xAA with the 1-areas. Only a
  // background of 0xAA is left out; a foreground of 0xAA is still sent. Each area is a separate
  // DrawRaster call, so both start at pass 1.
  EXPECT_EQ(DrawMasked(0xCCAA),
            (Calls{"SetRasterSource source pass=1 rop4=0xCC -> 2",
                   "SendRasterRect source=2x2 dest=(2,0,4,2) clip=(0,0,0,0) rows",
                   "SendRasterRect source=2x2 dest=(0,2,2,4) clip=(0,0,0,0) rows", "EndRaster -> 0",
                   "SetRasterSource source pass=1 rop4=0xAA -> 2",
                   "SendRasterRect source=2x2 dest=(0,0,2,2) clip=(0,0,0,0) rows",
                   "SendRasterRect source=2x2 dest=(2,2,4,4) clip=(0,0,0,0) rows", "EndRaster -> 0"}));
}

// A background ROP that keeps the destination (0xAACC, a picture with transparency) draws nothing:
// only the mask's 1-areas are sent, as a copy of the source that covers whatever its colours.
TEST(CGraphEngine, MaskWhoseBackgroundKeepsTheDestinationIsOnePass) {
  // Here 0xAACC shifted right by 8 is 0xAA, so the background call is skipped and the success of
  // the foreground call alone decides the result.
  EXPECT_EQ(DrawMasked(0xAACC),
            (Calls{"SetRasterSource source pass=1 rop4=0xCC -> 2",
                   "SendRasterRect source=2x2 dest=(0,0,2,2) clip=(0,0,0,0) rows",
                   "SendRasterRect source=2x2 dest=(2,2,4,4) clip=(0,0,0,0) rows", "EndRaster -> 0"}));
}

TEST(CGraphEngine, DeviceThatKeepsTheMaskFlagReadsTheMaskRows) {
  Source source;
  std::vector<BYTE> maskBits(16, 0xF0);
  _TBitmapObjects mask;
  mask.pBitmap = std::make_unique<CDrvPlainBitmap>(SIZEL{4, 4}, 1, 1, 4, maskBits.data());
  mask.rclSource = RECTL{0, 0, 4, 4};
  CDrvClipping clipping(RECTL{0, 0, 4, 4});
  CRecordingVirtualDevice device;
  // Both flags together are the 6 in the expected call. With dwMask set the clipping is not split:
  // one part covers the whole square, carries mask rows beside the source rows, and the ROP4
  // reaches the device undivided.
  device.setRasterSourceAnswers = {RASTER_SOURCE_ROWS | RASTER_SOURCE_MASK_ROWS};
  _TRasterDescription raster = Raster(RECTL{0, 0, 4, 4}, 4, 4);
  raster.dwRop4 = 0xCCAA;
  raster.dwMask = 1;
  EXPECT_TRUE(CGraphEngine::DrawRasterObjects(&device, &source.objects, &mask, &clipping, &raster));
  EXPECT_EQ(device.TakeCalls(),
            (Calls{"SetRasterSource source mask pass=1 rop4=0xCCAA -> 6",
                   "SendRasterRect source=4x4 dest=(0,0,4,4) clip=(0,0,0,0) rows mask", "EndRaster -> 0"}));
  // Without mask objects nothing is drawn.
  EXPECT_TRUE(CGraphEngine::DrawRasterObjects(&device, &source.objects, nullptr, &clipping, &raster));
  // The engine answers TRUE before it touches the device, so a missing mask is not reported as a
  // refusal.
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace

namespace {

// Three source pixels span four destination pixels. Clip x 1 to 2 maps to source 0.75 to 1.5,
// widened to whole pixels 0 to 2; mapped back, these cover destination 0 to 3. As that is more
// than the clip rectangle, the part keeps (1,0,2,1) as its clip instead of the whole band, or it
// would paint outside it.
TEST(CGraphEngine, PartReachingBeyondItsClipRectangleKeepsIt) {
  Source source(3, 1);
  CRectListClipping clipping(RECTL{0, 0, 4, 1}, {{1, 0, 2, 1}});
  CRecordingVirtualDevice device;
  _TRasterDescription raster = Raster(RECTL{0, 0, 4, 1}, 4, 1);  // 3 source pixels on 4
  raster.lSourceWidth = 3;                                       // the device sends the source as it is
  EXPECT_TRUE(CGraphEngine::DrawRasterObjects(&device, &source.objects, nullptr, &clipping, &raster));
  const Calls calls = device.TakeCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1], "SendRasterRect source=2x1 dest=(0,0,3,1) clip=(1,0,2,1) rows");
}

}  // namespace
