// Blit rectangles and descriptions, and blits drawn onto the recording device.
#include "commonrenderextn/translation/RasterDrawing.h"

#include <gtest/gtest.h>

#include <standin/GdiEngine.h>

#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "common/diagnostics/testing/ZLogTestSupport.h"

namespace {

using devicetest::CRecordingVirtualDevice;
using devicetest::Text;

// Builds a zero-filled top-down bitmap over the caller's vector. The surface only points into that
// vector, so the vector must outlive it and must not be resized while the surface is in use.
SURFOBJ Surface(LONG width, LONG height, ULONG format, std::vector<BYTE>* bits) {
  // A format other than 1 or 8 bits per pixel is laid out as 24 bits, the only other depth these
  // tests need.
  const LONG bpp = format == BMF_1BPP ? 1 : format == BMF_8BPP ? 8 : 24;
  // Rows are padded to whole 32-bit words: 10 pixels at 24 bits are 240 bits, rounded up to 8
  // words or 32 bytes, and 8 pixels at 1 bit still take 4 bytes.
  const LONG stride = ((width * bpp + 31) / 32) * 4;
  bits->assign(static_cast<size_t>(stride * height), 0);
  SURFOBJ so{};
  so.iType = STYPE_BITMAP;
  so.iBitmapFormat = format;
  so.sizlBitmap = {width, height};
  so.lDelta = stride;
  so.cjBits = static_cast<ULONG>(bits->size());
  so.pvBits = bits->data();
  // Top-down: the first scan line is the start of the buffer, which goes with the positive lDelta
  // above.
  so.pvScan0 = bits->data();
  so.fjBitmap = BMF_TOPDOWN;
  return so;
}

// One row of the table: the blit as requested, then the expected outcome. The expected rectangles
// and mirror flags are compared only when result is TRUE, so rows expecting FALSE leave them
// empty.
struct RectanglesCase {
  const char* name;
  RECTL destination;
  // Chooses between passing sourceRect and passing null, which makes a same-size blit starting at
  // sourcePoint.
  bool withSourceRect;
  RECTL sourceRect;
  POINTL sourcePoint;
  BOOL result;
  RECTL source;
  RECTL dest;
  DWORD mirrorX, mirrorY;
};

class RasterRectanglesTest : public ::testing::TestWithParam<RectanglesCase> {};

// Runs each row against a 10x10 source without a mask, so the mask surface, mask point and mask
// output are all null.
TEST_P(RasterRectanglesTest, CutsTheSourceToItsBitmap) {
  const RectanglesCase& c = GetParam();
  std::vector<BYTE> bits;
  SURFOBJ source = Surface(10, 10, BMF_24BPP, &bits);
  _TRasterDescription raster;
  RECTL sourceOut{};
  const BOOL result =
      CNTEngine::InitializeRasterRectangles(&raster, &sourceOut, nullptr, &source, nullptr, &c.sourcePoint,
                                            c.withSourceRect ? &c.sourceRect : nullptr, &c.destination, nullptr);
  EXPECT_EQ(result, c.result);
  // After a refusal the outputs have no expected value, so the comparison stops here.
  if (!result) return;
  EXPECT_EQ(Text(sourceOut), Text(c.source));
  EXPECT_EQ(Text(raster.rclDest), Text(c.dest));
  EXPECT_EQ(raster.dwMirrorX, c.mirrorX);
  EXPECT_EQ(raster.dwMirrorY, c.mirrorY);
}

// In "mirrored" the destination runs from 110 back to 100 and from 105 back to 100; it comes out
// in order with both mirror flags set. In "stretched" the source rectangle is the reversed one:
// 8..2 becomes 2..8 and no mirroring is noted. "sourceOutside" starts at column 10 of a bitmap
// whose last column is 9, so nothing is left to draw.
INSTANTIATE_TEST_SUITE_P(
    Table, RasterRectanglesTest,
    ::testing::Values(
        RectanglesCase{
            "sameSize", {100, 100, 104, 103}, false, {}, {2, 3}, TRUE, {2, 3, 6, 6}, {100, 100, 104, 103}, 0, 0},
        // Running past the right edge: cut there, the destination narrowed by as much.
        RectanglesCase{"pastTheRightEdge",
                       {100, 100, 110, 105},
                       false,
                       {},
                       {5, 0},
                       TRUE,
                       {5, 0, 10, 5},
                       {100, 100, 105, 105},
                       0,
                       0},
        // Starting left of the bitmap: the destination loses its left part.
        RectanglesCase{"beforeTheLeftEdge",
                       {100, 100, 106, 102},
                       false,
                       {},
                       {-2, 0},
                       TRUE,
                       {0, 0, 4, 2},
                       {102, 100, 106, 102},
                       0,
                       0},
        RectanglesCase{
            "mirrored", {110, 105, 100, 100}, false, {}, {0, 0}, TRUE, {0, 0, 10, 5}, {100, 100, 110, 105}, 1, 1},
        RectanglesCase{"stretched", {0, 0, 40, 20}, true, {8, 2, 2, 8}, {}, TRUE, {2, 2, 8, 8}, {0, 0, 40, 20}, 0, 0},
        RectanglesCase{"sourceOutside", {0, 0, 5, 5}, false, {}, {10, 0}, FALSE, {}, {}, 0, 0},
        RectanglesCase{"emptyDestination", {50, 50, 50, 60}, true, {0, 0, 5, 5}, {}, FALSE, {}, {}, 0, 0},
        RectanglesCase{"flatDestination", {50, 50, 60, 50}, false, {}, {0, 0}, FALSE, {}, {}, 0, 0}),
    [](const ::testing::TestParamInfo<RectanglesCase>& info) { return std::string(info.param.name); });

// The source may be cut to its bitmap, but a mask that is too small refuses the whole blit. The
// mask is 8x8 and the blit 4x4, so the mask point may be at most (4,4).
TEST(RasterRectanglesMaskTest, TheMaskMustHoldTheSourceRectangle) {
  std::vector<BYTE> bits, maskBits;
  SURFOBJ source = Surface(10, 10, BMF_24BPP, &bits);
  SURFOBJ mask = Surface(8, 8, BMF_1BPP, &maskBits);
  const RECTL destination{0, 0, 4, 4};
  const POINTL origin{0, 0};
  _TRasterDescription raster;
  RECTL sourceOut{}, maskOut{};
  POINTL maskPoint{4, 4};
  // From (4,4) the 4x4 area ends at (8,8), exactly on the edge of the mask, which still fits.
  EXPECT_TRUE(CNTEngine::InitializeRasterRectangles(&raster, &sourceOut, &maskOut, &source, &mask, &origin, nullptr,
                                                    &destination, &maskPoint));
  EXPECT_EQ(Text(maskOut), "(4,4,8,8)");
  // One column further the area would end at 9, past the mask's width of 8.
  maskPoint = {5, 4};
  EXPECT_FALSE(CNTEngine::InitializeRasterRectangles(&raster, &sourceOut, &maskOut, &source, &mask, &origin, nullptr,
                                                     &destination, &maskPoint));
  // A mask surface given without a mask point is refused too; the origin is not assumed.
  EXPECT_FALSE(CNTEngine::InitializeRasterRectangles(&raster, &sourceOut, &maskOut, &source, &mask, &origin, nullptr,
                                                     &destination, nullptr));
}

// The 1-bit mapping kind under a two-colour translation.
DWORD MappingOf(ULONG first, ULONG second, BYTE format = 1) {
  // The two entries are the colours of pixel values 0 and 1, in that order, translated from an
  // indexed palette to RGB.
  ULONG colours[2] = {first, second};
  HPALETTE indexed = EngCreatePalette(PAL_INDEXED, 2, colours, 0, 0, 0);
  HPALETTE rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  XLATEOBJ* xlate = standin::CreateXlateObj(indexed, rgb);
  CRecordingVirtualDevice device;
  _TRasterDescription raster;
  const RECTL source{0, 0, 8, 8};
  // EXPECT rather than ASSERT: the ASSERT macros return without a value, which this DWORD function
  // cannot do, and going on also lets the cleanup below run.
  EXPECT_TRUE(CNTEngine::InitializeRasterDescription(&raster, &device, nullptr, nullptr, 0xCCCC, nullptr, &source,
                                                     xlate, format, FALSE));
  standin::DeleteXlateObj(xlate);
  EngDeletePalette(indexed);
  EngDeletePalette(rgb);
  return raster.dwMappingKind;
}

// The order of the pair matters: black first and white first give different kinds. A pair that is
// not black and white needs the palette, and so does the black and white pair when the source
// format is 3 instead of 1.
TEST(RasterDescriptionTest, OneBitMappingKinds) {
  EXPECT_EQ(MappingOf(0x000000, 0xFFFFFF), MAPPING_BLACK_ON_ZERO);
  EXPECT_EQ(MappingOf(0xFFFFFF, 0x000000), MAPPING_WHITE_ON_ZERO);
  EXPECT_EQ(MappingOf(0xFF0000, 0x000000), MAPPING_PALETTE);
  EXPECT_EQ(MappingOf(0x000000, 0xFFFFFF, 3), MAPPING_PALETTE);
}

// The mask flag needs both a mask and a rop4 whose two bytes differ. 0xCCCC applies the same
// operation where the mask is set and where it is clear, so its flag stays 0 even with a mask
// given.
TEST(RasterDescriptionTest, AnnouncesTheRasterWithItsMaskFlag) {
  struct Case {
    DWORD rop4;
    BOOL mask;
    DWORD flag;
  } cases[] = {{0xCCAA, TRUE, 1}, {0xCCCC, TRUE, 0}, {0xCCAA, FALSE, 0}};
  for (const Case& c : cases) {
    // A new device for each case, so that the recorded calls belong to that case alone.
    CRecordingVirtualDevice device;
    _TRasterDescription raster;
    raster.rclDest = {10, 20, 30, 40};
    const RECTL source{0, 0, 5, 6};
    ASSERT_TRUE(CNTEngine::InitializeRasterDescription(&raster, &device, nullptr, nullptr, c.rop4, nullptr, &source,
                                                       nullptr, 5, c.mask));
    // The whole call is compared as one string, so a change in any described field shows up here.
    // The 5x6 extent comes from the source rectangle, while the destination is the one set
    // beforehand.
    EXPECT_EQ(device.TakeCalls(),
              std::vector<std::string>{
                  "StartRaster pass=0 colour=0x0 brush=none origin=(0,0) rop4=" + devicetest::Hex(c.rop4) +
                  " mode=1 dest=(10,20,30,40) source=5x6 format=5 "
                  "mapping=2 mask=" +
                  std::to_string(c.flag) + " rotation=0 mirror=0,0 transparent=0xFF000000"});
  }
}

// Follows one 10x10 blit through all three steps: rectangles, description, drawing. The order
// matters, because the description announces the raster with the destination found by the first
// step, and the drawing uses both.
TEST(RasterDrawingTest, ABlitReachesTheDeviceClipRectangleByClipRectangle) {
  std::vector<BYTE> bits;
  SURFOBJ source = Surface(10, 10, BMF_24BPP, &bits);
  CRecordingVirtualDevice device(VDCAPS_RASTER);
  device.SetBandRect(RECTL{0, 0, 100, 100});
  // Drops whatever the setup recorded, so that the count and indexes checked below start with the
  // blit's own calls.
  device.TakeCalls();
  // The two rectangles meet at y = 12, inside the destination's rows 8 to 18, so the blit must
  // split into parts of 4 and 6 rows.
  const RECTL rects[] = {{0, 0, 60, 12}, {0, 12, 100, 100}};
  CLIPOBJ* region = EngCreateClip();
  ASSERT_TRUE(standin::SetClipRegion(region, rects, 2));
  // The hooks narrow the bounds to the destination.
  const RECTL destination{5, 8, 15, 18};
  CDrvClipping clipping;
  clipping.SetClipping(&destination, region);
  const POINTL origin{0, 0};
  _TRasterDescription raster;
  RECTL sourceRect;
  ASSERT_TRUE(CNTEngine::InitializeRasterRectangles(&raster, &sourceRect, nullptr, &source, nullptr, &origin, nullptr,
                                                    &destination, nullptr));
  ASSERT_TRUE(CNTEngine::InitializeRasterDescription(&raster, &device, nullptr, nullptr, 0xCCCC, nullptr, &sourceRect,
                                                     nullptr, 5, FALSE));
  ASSERT_TRUE(
      CNTEngine::DrawNTRasterObjects(&device, &source, nullptr, &clipping, nullptr, &raster, &sourceRect, nullptr));
  const std::vector<std::string> calls = device.TakeCalls();
  // ASSERT, because the lines below index into the vector and must not run when it is shorter.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[2], "SetRasterSource source pass=1 rop4=0xCCCC -> 2");
  // Each part lies wholly inside its clip rectangle, so it goes with the band as its clip.
  EXPECT_EQ(calls[3], "SendRasterRect source=10x4 dest=(5,8,15,12) clip=(0,0,100,100) rows");
  EXPECT_EQ(calls[4], "SendRasterRect source=10x6 dest=(5,12,15,18) clip=(0,0,100,100) rows");
  EXPECT_EQ(calls[5], "EndRaster -> 0");
  EngDeleteClip(region);
}

// The clip covers the whole destination and the source is an ordinary bitmap, so the device's
// answer is what makes the drawing fail.
TEST(RasterDrawingTest, ARefusedRasterFailsSoThatThePlatformDrawsIt) {
  std::vector<BYTE> bits;
  SURFOBJ source = Surface(10, 10, BMF_24BPP, &bits);
  CRecordingVirtualDevice device(VDCAPS_RASTER);
  // The device answers 0 when it is offered the source, which counts as a refusal.
  device.setRasterSourceAnswers = {0};
  CDrvClipping clipping(RECTL{0, 0, 100, 100});
  const RECTL sourceRect{0, 0, 10, 10};
  _TRasterDescription raster;
  // Set by hand, since this test skips InitializeRasterRectangles, which would otherwise fill in
  // the destination.
  raster.rclDest = {0, 0, 10, 10};
  ASSERT_TRUE(CNTEngine::InitializeRasterDescription(&raster, &device, nullptr, nullptr, 0xCCCC, nullptr, &sourceRect,
                                                     nullptr, 5, FALSE));
  EXPECT_FALSE(
      CNTEngine::DrawNTRasterObjects(&device, &source, nullptr, &clipping, nullptr, &raster, &sourceRect, nullptr));
}

// A device surface has no bitmap bits to read, so the source objects cannot be built and the blit
// fails.
TEST(RasterDrawingTest, AWrongSurfaceIsRefusedWithItsLogLine) {
  SURFOBJ device{};
  device.iType = STYPE_DEVICE;
  CRecordingVirtualDevice target(VDCAPS_RASTER);
  CDrvClipping clipping(RECTL{0, 0, 100, 100});
  const RECTL sourceRect{0, 0, 10, 10};
  _TRasterDescription raster;
  // Empties the process log first, so that the lines taken afterwards come from this call.
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(
      CNTEngine::DrawNTRasterObjects(&target, &device, nullptr, &clipping, nullptr, &raster, &sourceRect, nullptr));
  const auto log = zlogtest::TakeProcessLog();
  // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
  // value.
  ASSERT_GE(log.size(), 2u);
  // The detailed reason is logged first and the caller's general message last. The zero bits and
  // size are those of the value-initialised SURFOBJ.
  EXPECT_EQ(log[log.size() - 2].message, u"Wrong surface. Type: 1, bits: 0x0000000000000000, size: (0,0) ");
  EXPECT_EQ(log.back().message, u"Can't create source objects.");
}

}  // namespace
