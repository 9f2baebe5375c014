/*
 * Covers the record that holds a blit's source objects: making and completing palettes, deciding
 * whether a converter is needed, stacking bitmaps for a target size, and releasing everything.
 * Palettes are set up before the converter is asked for, as the record requires. Which bitmaps
 * were stacked is seen from the dynamic type of the top one and from which inner pointers are set.
 */
#include "commonrenderextn/source/BitmapObjects.h"

#include <gtest/gtest.h>

#include <vector>

#include "BitmapTestSupport.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/bitmap/CDrvScalingBitmap.h"
#include "commonrenderextn/bitmap/CInterpolationBitmap.h"
#include "engine/color/CColorMatcher.h"

namespace {

// One record is used throughout, so each call must also replace what the previous one left: the
// fixed kinds own nothing, and an allocated palette is the one pPalette points to.
TEST(_TBitmapObjects, FixedAndAllocatedPalettes) {
  _TBitmapObjects objects;
  ASSERT_TRUE(objects.CreatePalette(2, _TBitmapObjects::kBlackOnZero));
  EXPECT_EQ(objects.cPalette, 2u);
  EXPECT_EQ(objects.pPalette[0], 0x000000u);
  EXPECT_EQ(objects.pPalette[1], 0xFFFFFFu);
  ASSERT_TRUE(objects.CreatePalette(2, _TBitmapObjects::kWhiteOnZero));
  EXPECT_EQ(objects.pPalette[0], 0xFFFFFFu);
  EXPECT_EQ(objects.pOwnedPalette, nullptr);
  ASSERT_TRUE(objects.CreatePalette(16, 2));
  EXPECT_EQ(objects.cPalette, 16u);
  EXPECT_EQ(objects.pPalette, objects.pOwnedPalette.get());
  // An allocated palette needs at least one entry; only the fixed kinds disregard the count.
  EXPECT_FALSE(objects.CreatePalette(0, 2));
}

// An 8-bit source without colour translation: every index has its gray, none reads past the
// palette.
TEST(_TBitmapObjects, IndexedSourceWithoutTranslationGetsAFullPalette) {
  // The 16-entry ramp has steps of 255 / 15 = 17, so index 5 is 85, or 0x55 in each byte. With 256
  // entries the index is the gray level itself, so 200 stays 200.
  for (const auto& [format, entries, index, gray] :
       {std::tuple{BYTE{3}, 256u, 200u, 200u * 0x010101u}, std::tuple{BYTE{2}, 16u, 5u, 0x555555u}}) {
    _TBitmapObjects objects;
    // A fixed palette counts as no translation, so its two colours are dropped for the full ramp
    // and not kept as the first two entries.
    ASSERT_TRUE(objects.CreatePalette(2, _TBitmapObjects::kBlackOnZero));  // the caller's two entries
    ASSERT_TRUE(objects.CreatePixelConverter(format, 128, nullptr, nullptr));
    ASSERT_NE(objects.pConverter, nullptr);
    EXPECT_EQ(objects.pConverter->cPalette, entries);
    EXPECT_EQ(objects.pConverter->pPalette[index], gray);
    EXPECT_EQ(objects.pConverter->pPalette[entries - 1], 0xFFFFFFu);
  }
}

// Unlike a fixed palette, an allocated one is kept and extended: indices 0 to 3 hold the given
// colour, and 4 to 255 get their gray, so the last is white.
TEST(_TBitmapObjects, ShortTranslationTableIsCompleted) {
  _TBitmapObjects objects;
  ASSERT_TRUE(objects.CreatePalette(4, 2));
  for (ULONG i = 0; i < 4; ++i) objects.pOwnedPalette[i] = 0x0000FF;
  ASSERT_TRUE(objects.CreatePixelConverter(3, 128, nullptr, nullptr));
  EXPECT_EQ(objects.pConverter->cPalette, 256u);
  EXPECT_EQ(objects.pConverter->pPalette[3], 0x0000FFu);
  EXPECT_EQ(objects.pConverter->pPalette[255], 0xFFFFFFu);
}

// input is the format the converter must report as its source, which can differ from source; it is
// checked only where a converter is expected.
struct ConverterCase {
  BYTE source;
  BYTE wanted;
  bool withMap;
  BOOL result;
  bool converter;
  BYTE input;
};

TEST(_TBitmapObjects, ConverterByFormat) {
  // Equal formats give success without a converter, unless a colour map is attached and the format
  // is 128, 5 or 6; 129 stays without one even then. Source 131 is reported as 130. Formats 0 and
  // 9 are unknown, so the call fails and leaves no converter.
  const ConverterCase cases[] = {
      {128, 128, false, TRUE, false, 0},  {5, 5, false, TRUE, false, 0},      {128, 128, true, TRUE, true, 128},
      {5, 5, true, TRUE, true, 5},        {6, 6, true, TRUE, true, 6},        {129, 129, true, TRUE, false, 0},
      {1, 128, false, TRUE, true, 1},     {4, 128, false, TRUE, true, 4},     {129, 5, false, TRUE, true, 129},
      {130, 128, false, TRUE, true, 130}, {131, 128, false, TRUE, true, 130}, {0, 128, false, FALSE, false, 0},
      {9, 128, false, FALSE, false, 0}};
  for (const ConverterCase& c : cases) {
    // Declared before the record, so the matcher outlives the converter that points to it.
    CColorMatcher matcher;
    if (c.withMap) matcher.AttachColorMap(new _TColorMap(), FALSE, FALSE);
    _TBitmapObjects objects;
    EXPECT_TRUE(objects.CreatePalette(2, _TBitmapObjects::kBlackOnZero));
    EXPECT_EQ(objects.CreatePixelConverter(c.source, c.wanted, &matcher, nullptr), c.result) << int(c.source);
    ASSERT_EQ(objects.pConverter != nullptr, c.converter) << int(c.source);
    if (c.converter) {
      EXPECT_EQ(objects.pConverter->bInput, c.input);
      EXPECT_EQ(objects.pConverter->bOutput, c.wanted);
    }
  }
}

// The source is 10 x 8 pixels, and each case takes a 4 x 4 part of it, so the target size and the
// step alone decide what is stacked.
TEST(_TBitmapObjects, PrepareScalingStacksWhatTheTargetNeeds) {
  bitmaptest::TestBits source(10, 8, 8, 1, false);
  const auto objectsOver = [&source](RECTL rect) {
    auto objects = std::make_unique<_TBitmapObjects>();
    objects->pBitmap = std::make_unique<CDrvPlainBitmap>(SIZEL{10, 8}, 8, 1, source.stride, source.bits.data());
    objects->rclSource = rect;
    return objects;
  };
  // Equal sizes and a step of 1 add nothing: the plain bitmap stays on top and the rectangle keeps
  // its offset of 2.
  auto same = objectsOver(RECTL{2, 2, 6, 6});
  ASSERT_TRUE(same->PrepareScaling(SIZEL{4, 4}, 1));
  EXPECT_NE(dynamic_cast<CDrvPlainBitmap*>(same->pBitmap.get()), nullptr);
  EXPECT_EQ(same->rclSource.left, 2);

  // 4 x 4 to 9 x 3 needs scaling. The rectangle then describes the scaled result and starts at 0,
  // so its right and bottom are the target's width and height.
  auto scaled = objectsOver(RECTL{2, 2, 6, 6});
  ASSERT_TRUE(scaled->PrepareScaling(SIZEL{9, 3}, 1));
  EXPECT_NE(dynamic_cast<CDrvScalingBitmap*>(scaled->pBitmap.get()), nullptr);
  EXPECT_NE(scaled->pScaledInner, nullptr);
  EXPECT_EQ(scaled->rclSource.right, 9);
  EXPECT_EQ(scaled->rclSource.bottom, 3);

  // The step of 2 already turns 4 x 4 into 8 x 8, which is the target, so no scaling bitmap goes
  // on top.
  auto enlarged = objectsOver(RECTL{0, 0, 4, 4});
  ASSERT_TRUE(enlarged->PrepareScaling(SIZEL{8, 8}, 2));
  EXPECT_NE(dynamic_cast<CInterpolationBitmap*>(enlarged->pBitmap.get()), nullptr);
  EXPECT_NE(enlarged->pInterpolatedInner, nullptr);
  EXPECT_EQ(enlarged->pScaledInner, nullptr);

  // Either side being 0 is enough for a refusal.
  auto empty = objectsOver(RECTL{0, 0, 4, 4});
  EXPECT_FALSE(empty->PrepareScaling(SIZEL{0, 4}, 1));
  EXPECT_FALSE(empty->PrepareScaling(SIZEL{4, 0}, 1));
}

TEST(CNTEngine, ReleaseBitmapObjectsClearsEveryField) {
  bitmaptest::TestBits source(10, 8, 8, 1, false);
  _TBitmapObjects objects;
  objects.pBitmap = std::make_unique<CDrvPlainBitmap>(SIZEL{10, 8}, 8, 1, source.stride, source.bits.data());
  objects.rclSource = RECTL{0, 0, 10, 8};
  objects.bSourceFormat = 3;
  // All 256 entries exist, so making the converter keeps this palette as it is.
  ASSERT_TRUE(objects.CreatePalette(256, 2));
  ASSERT_TRUE(objects.CreatePixelConverter(3, 128, nullptr, nullptr));
  // Twice the size with a step of 1 puts a scaling bitmap on top, so pScaledInner is set before
  // the release and its null check means something.
  ASSERT_TRUE(objects.PrepareScaling(SIZEL{20, 16}, 1));
  CNTEngine::ReleaseBitmapObjects(&objects);
  EXPECT_EQ(objects.pBitmap, nullptr);
  EXPECT_EQ(objects.pScaledInner, nullptr);
  EXPECT_EQ(objects.pConverter, nullptr);
  EXPECT_EQ(objects.pPalette, nullptr);
  EXPECT_EQ(objects.cPalette, 0u);
  EXPECT_EQ(objects.bSourceFormat, 0);
  EXPECT_EQ(objects.rclSource.right, 0);
}

}  // namespace
