/*
 * Checks the clip rectangles made from small 1-bit masks 16 pixels wide, mostly as text, so that
 * number, order and coordinates are compared at once. The parameterised cases use no mapping or
 * offset and so expect mask coordinates; the single tests add a doubling mapping, a mask without
 * set bits and more rectangles than one chunk holds.
 */
#include "commonrenderextn/bitmap/CDrvMaskClipping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "EngineTestSupport.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/bitmap/CRectMapping.h"
#include "commonrenderextn/device/DrawingDescriptions.h"

namespace {

using devicetest::Text;

// rects lists rectangles as (left,top,right,bottom), with right and bottom just outside: 0x0F in
// two equal rows sets pixels 4 to 7 and gives (4,0,8,2).
struct MaskCase {
  const char* name;
  std::vector<BYTE> rows;  // 2 bytes a row, 16 pixels
  BYTE value;
  const char* rects;
};

std::string Rectangles(CDrvMaskClipping& clipping) {
  std::string text;
  clipping.BeginEnum();
  while (const _TClipRects* batch = clipping.NextBatch())
    for (ULONG i = 0; i < batch->c; ++i) text += Text(batch->arcl[i]);
  return text;
}

class MaskRectangles : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskRectangles, FollowTheMasksRuns) {
  const MaskCase& c = GetParam();
  std::vector<BYTE> bits = c.rows;
  const LONG height = static_cast<LONG>(bits.size() / 2);
  CDrvPlainBitmap mask(SIZEL{16, height}, 1, 1, 2, bits.data());
  CDrvClipping base(RECTL{0, 0, 16, height});
  _TRasterDescription raster;
  CDrvMaskClipping clipping;
  clipping.Init(&base, &mask, &raster, nullptr, nullptr);
  clipping.SetMaskValue(c.value);
  EXPECT_TRUE(clipping.HasClipObject());
  EXPECT_EQ(Rectangles(clipping), c.rects);
}

// In "rows change", 0xF0 holds for rows 0 and 1 and is closed as (0,0,4,2) when row 2 differs. In
// "zero areas", inversion gives 0x00 and 0xF0, which leaves pixels 8 to 11.
INSTANTIATE_TEST_SUITE_P(
    CDrvMaskClipping, MaskRectangles,
    ::testing::Values(MaskCase{"all zero gives nothing", {0, 0, 0, 0}, 1, ""},
                      MaskCase{"two equal rows one rectangle", {0x0F, 0x00, 0x0F, 0x00}, 1, "(4,0,8,2)"},
                      MaskCase{"run across a byte boundary", {0x01, 0xC0}, 1, "(7,0,10,1)"},
                      MaskCase{"two runs", {0xC3, 0x00}, 1, "(0,0,2,1)(6,0,8,1)"},
                      MaskCase{"rows change", {0xF0, 0x00, 0xF0, 0x00, 0x0F, 0x00}, 1, "(0,0,4,2)(4,2,8,3)"},
                      MaskCase{"zero areas", {0xFF, 0x0F}, 0, "(8,0,12,1)"},
                      MaskCase{"zero areas of an empty mask", {0, 0, 0, 0}, 0, "(0,0,16,2)"}),
    enginetest::CaseName());

// The mapping doubles both axes, so the base covers the mask pixels (0,0,2,2). The set run is 4
// pixels wide, but only 2 are read, and they map back to the base itself.
TEST(CDrvMaskClipping, MapsRectanglesIntoDeviceSpaceAndKeepsToTheBase) {
  std::vector<BYTE> bits = {0xF0, 0x00, 0xF0, 0x00};
  CDrvPlainBitmap mask(SIZEL{16, 2}, 1, 1, 2, bits.data());
  CDrvClipping base(RECTL{100, 100, 104, 104});  // a 2 x 2 corner of the doubled mask
  _TRasterDescription raster;
  const CRectMapping mapping(RECTL{0, 0, 16, 2}, RECTL{100, 100, 132, 104});
  // A zero offset still goes through the offset step, since Init tests the pointer and not the
  // values.
  const POINTL offset{0, 0};
  CDrvMaskClipping clipping;
  clipping.Init(&base, &mask, &raster, &mapping, &offset);
  EXPECT_EQ(Rectangles(clipping), "(100,100,104,104)");
}

TEST(CDrvMaskClipping, EmptyMaskGivesOneEmptyChunk) {
  std::vector<BYTE> bits = {0, 0};
  CDrvPlainBitmap mask(SIZEL{16, 1}, 1, 1, 2, bits.data());
  CDrvClipping base(RECTL{0, 0, 16, 1});
  CDrvMaskClipping clipping;
  clipping.Init(&base, &mask, nullptr, nullptr, nullptr);
  EXPECT_EQ(clipping.StartEnum(), 0u);
  EXPECT_FALSE(clipping.EnumRects());
}

TEST(CDrvMaskClipping, ManyRectanglesComeInChunksOf32) {
  std::vector<BYTE> bits;
  for (int y = 0; y < 40; ++y) {
    bits.push_back(y % 2 ? 0xAA : 0x55);  // every row differs: 4 runs a row
    bits.push_back(0);
  }
  CDrvPlainBitmap mask(SIZEL{16, 40}, 1, 1, 2, bits.data());
  CDrvClipping base(RECTL{0, 0, 16, 40});
  CDrvMaskClipping clipping;
  clipping.Init(&base, &mask, nullptr, nullptr, nullptr);
  EXPECT_EQ(clipping.StartEnum(), 160u);
  int chunks = 0;
  while (clipping.EnumRects()) ++chunks;
  // 40 rows of 4 runs give 160 rectangles, or 5 chunks of 32; the loop counts four TRUE answers,
  // and the fifth chunk arrives with FALSE.
  EXPECT_EQ(chunks + 1, 5);
}

}  // namespace
