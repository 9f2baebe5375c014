// The raster cache seen from the device: tiles drawn through the drawing translation onto the
// recording device, which allows caching, and what reaches the device when the cache is flushed.
#include "commonrenderextn/rastercache/CRasterCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "commonrenderextn/source/BitmapObjects.h"
#include "commonrenderextn/translation/RasterDrawing.h"

namespace {

using devicetest::CRecordingVirtualDevice;

// A top-down surface of the given format whose pixels all hold one byte value.
struct Surface {
  std::vector<BYTE> bits;
  SURFOBJ so{};
  Surface(LONG width, LONG height, ULONG format, BYTE value) {
    const LONG bpp = format == BMF_24BPP ? 24 : 8;
    const LONG stride = ((width * bpp + 31) / 32) * 4;
    bits.assign(static_cast<size_t>(stride * height), value);
    so.iType = STYPE_BITMAP;
    so.iBitmapFormat = format;
    so.sizlBitmap = {width, height};
    so.lDelta = stride;
    so.cjBits = static_cast<ULONG>(bits.size());
    so.pvBits = bits.data();
    so.pvScan0 = bits.data();
    so.fjBitmap = BMF_TOPDOWN;
  }
};

class RasterCacheTest : public ::testing::Test {
 protected:
  RasterCacheTest() : device(VDCAPS_RASTER) {
    device.SetBandRect(RECTL{0, 0, 1000, 1000});
    device.onStartRaster = [](_TRasterDescription* raster) { raster->dwCache = 1; };
    device.TakeCalls();
  }
  ~RasterCacheTest() override { CNTEngine::FlushRasterCache(&device); }

  // A same-size source copy of the whole surface to (x, y).
  BOOL Blit(Surface& surface, LONG x, LONG y, XLATEOBJ* pxlo = nullptr) {
    const POINTL origin{0, 0};
    const RECTL destination{x, y, x + surface.so.sizlBitmap.cx, y + surface.so.sizlBitmap.cy};
    // The hooks narrow the bounds to the destination.
    CDrvClipping clipping(destination);
    _TRasterDescription raster;
    RECTL source;
    if (!CNTEngine::InitializeRasterRectangles(&raster, &source, nullptr, &surface.so, nullptr, &origin, nullptr,
                                               &destination, nullptr))
      return FALSE;
    if (!CNTEngine::InitializeRasterDescription(&raster, &device, nullptr, nullptr, 0xCCCC, nullptr, &source, pxlo,
                                                static_cast<BYTE>(surface.so.iBitmapFormat), FALSE))
      return FALSE;
    return CNTEngine::DrawNTRasterObjects(&device, &surface.so, nullptr, &clipping, pxlo, &raster, &source, nullptr);
  }

  // The calls that reached the device, without the StartRaster announcements of each blit.
  std::vector<std::string> DrawingCalls() {
    std::vector<std::string> drawing;
    for (const std::string& call : device.TakeCalls())
      if (call.rfind("StartRaster", 0) != 0) drawing.push_back(call);
    return drawing;
  }

  CRecordingVirtualDevice device;
};

TEST_F(RasterCacheTest, TwoTilesSideBySideReachTheDeviceAsOneRaster) {
  Surface left(10, 4, BMF_24BPP, 0x11), right(6, 4, BMF_24BPP, 0x22);
  ASSERT_TRUE(Blit(left, 100, 50));
  ASSERT_TRUE(Blit(right, 110, 50));
  EXPECT_TRUE(DrawingCalls().empty());
  CNTEngine::FlushRasterCache(&device);
  EXPECT_EQ(DrawingCalls(), (std::vector<std::string>{"SetRasterSource source pass=1 rop4=0xCCCC -> 2",
                                                      "SendRasterRect source=16x4 dest=(100,50,116,54) "
                                                      "clip=(0,0,1000,1000) rows",
                                                      "EndRaster -> 0"}));
  EXPECT_EQ(device.GetRasterCache(), nullptr);
}

TEST_F(RasterCacheTest, StripsGoingDownMergeUntilOneGoesElsewhere) {
  Surface strip(8, 3, BMF_24BPP, 0x33);
  ASSERT_TRUE(Blit(strip, 0, 0));
  ASSERT_TRUE(Blit(strip, 0, 3));
  ASSERT_TRUE(Blit(strip, 0, 6));
  EXPECT_TRUE(DrawingCalls().empty());
  // A strip to the right once the block grows downwards: the block goes out, a new one starts.
  ASSERT_TRUE(Blit(strip, 8, 6));
  EXPECT_EQ(DrawingCalls(), (std::vector<std::string>{"SetRasterSource source pass=1 rop4=0xCCCC -> 2",
                                                      "SendRasterRect source=8x9 dest=(0,0,8,9) "
                                                      "clip=(0,0,1000,1000) rows",
                                                      "EndRaster -> 0"}));
  ASSERT_NE(device.GetRasterCache(), nullptr);
}

TEST_F(RasterCacheTest, EightBitTilesWithDifferentPalettesNeverMerge) {
  ULONG grey[256], red[256];
  for (ULONG i = 0; i < 256; ++i) {
    grey[i] = i * 0x010101;
    red[i] = i;
  }
  XLATEOBJ greyXlate{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 256, grey};
  XLATEOBJ redXlate{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 256, red};
  Surface a(10, 4, BMF_8BPP, 7), b(10, 4, BMF_8BPP, 7);
  ASSERT_TRUE(Blit(a, 0, 0, &greyXlate));
  ASSERT_TRUE(Blit(b, 10, 0, &redXlate));
  const std::vector<std::string> calls = DrawingCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1], "SendRasterRect source=10x4 dest=(0,0,10,4) clip=(0,0,1000,1000) rows");
}

TEST_F(RasterCacheTest, TheFirstBlitMustBeSmall) {
  // 300 x 300 x 3 bytes is over the first block's limit; 200 x 400 x 3 is not.
  Surface large(300, 300, BMF_24BPP, 0), fits(200, 400, BMF_24BPP, 0);
  ASSERT_TRUE(Blit(large, 0, 0));
  EXPECT_EQ(device.GetRasterCache(), nullptr);
  EXPECT_EQ(DrawingCalls().size(), 3u);  // drawn at once
  ASSERT_TRUE(Blit(fits, 0, 0));
  EXPECT_NE(device.GetRasterCache(), nullptr);
  EXPECT_TRUE(DrawingCalls().empty());
}

TEST_F(RasterCacheTest, ATileBelowTwoTilesSideBySideStartsAnewBlock) {
  Surface tile(10, 4, BMF_24BPP, 0x44);
  ASSERT_TRUE(Blit(tile, 0, 0));
  ASSERT_TRUE(Blit(tile, 10, 0));
  ASSERT_TRUE(Blit(tile, 0, 4));
  EXPECT_EQ(DrawingCalls(), (std::vector<std::string>{"SetRasterSource source pass=1 rop4=0xCCCC -> 2",
                                                      "SendRasterRect source=20x4 dest=(0,0,20,4) "
                                                      "clip=(0,0,1000,1000) rows",
                                                      "EndRaster -> 0"}));
}

// Whether a blit of a source of the given size onto a destination starts a cache.
bool Starts(LONG sourceWidth, LONG sourceHeight, const RECTL& destination, DWORD rotation) {
  Surface surface(sourceWidth, sourceHeight, BMF_24BPP, 0);
  const RECTL source{0, 0, sourceWidth, sourceHeight};
  _TBitmapObjects objects;
  EXPECT_TRUE(CNTEngine::CreateBitmapObjects(&surface.so, nullptr, &source, nullptr, 5, &objects));
  _TRasterDescription raster;
  raster.rclDest = destination;
  raster.lSourceWidth = sourceWidth;
  raster.lSourceHeight = sourceHeight;
  raster.dwRotation = rotation;
  CDrvClipping clipping(RECTL{0, 0, 1000, 1000});
  std::unique_ptr<CRasterCache> cache(CRasterCache::Create(&objects, &raster, &clipping, RECTL{0, 0, 1000, 1000}));
  CNTEngine::ReleaseBitmapObjects(&objects);
  return cache != nullptr;
}

TEST(RasterCacheCreateTest, AnEnlargingBlitStartsACacheOnlyAsARotatedStripOfFewRows) {
  EXPECT_TRUE(Starts(3, 20, RECTL{0, 0, 3, 20}, 0));     // same size
  EXPECT_FALSE(Starts(20, 3, RECTL{0, 0, 20, 6}, 0));    // enlarging, unrotated
  EXPECT_TRUE(Starts(20, 3, RECTL{0, 0, 6, 20}, 90));    // enlarging 3 rows of a page turned by 90 degrees
  EXPECT_FALSE(Starts(20, 5, RECTL{0, 0, 10, 20}, 90));  // 5 rows: too many
}

TEST(RasterCacheAdjacencyTest, SidesOfARectangle) {
  const RECTL a{10, 10, 20, 20};
  EXPECT_EQ(CRasterCache::Adjacency(a, RECTL{0, 10, 10, 20}), CRasterCache::kGrowLeft);
  EXPECT_EQ(CRasterCache::Adjacency(a, RECTL{20, 10, 30, 20}), CRasterCache::kGrowRight);
  EXPECT_EQ(CRasterCache::Adjacency(a, RECTL{10, 0, 20, 10}), CRasterCache::kGrowUp);
  EXPECT_EQ(CRasterCache::Adjacency(a, RECTL{10, 20, 20, 30}), CRasterCache::kGrowDown);
  EXPECT_EQ(CRasterCache::Adjacency(a, RECTL{10, 25, 20, 30}), CRasterCache::kNotAdjacent);
  EXPECT_EQ(CRasterCache::Adjacency(a, RECTL{20, 20, 30, 30}), CRasterCache::kNotAdjacent);
}

}  // namespace
