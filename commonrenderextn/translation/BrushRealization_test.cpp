// Brushes realized for the recording device: hatches from the built-in patterns, two-colour
// patterns brought to the printer's levels, and the refusals.
#include "commonrenderextn/translation/BrushRealization.h"

#include <gtest/gtest.h>

#include <standin/GdiEngine.h>

#include <cstring>
#include <set>
#include <vector>

#include "DeviceTestSupport.h"
#include "common/diagnostics/testing/ZLogTestSupport.h"
#include "commonrenderextn/translation/HatchPatterns.h"

namespace {

using devicetest::CRecordingVirtualDevice;

// An engine bitmap whose pixels are all zero, locked for the test's life.
struct EngineBitmap {
  // Declared before so, and therefore initialized first: the lock needs the handle.
  HBITMAP handle;
  SURFOBJ* so;
  EngineBitmap(LONG width, LONG height, ULONG format)
      : handle(EngCreateBitmap(SIZEL{width, height}, 0, format, BMF_TOPDOWN, nullptr)),
        so(EngLockSurface(reinterpret_cast<HSURF>(handle))) {}
  // The surface is unlocked before its bitmap is deleted, the reverse of how the constructor
  // obtained them.
  ~EngineBitmap() {
    EngUnlockSurface(so);
    EngDeleteSurface(reinterpret_cast<HSURF>(handle));
  }
};

// The bitmap passed in is 8 x 8 and all zero, so non-zero rows in the result can only have come
// from the built-in hatch.
TEST(BrushRealizationTest, ACrossHatchComesFromTheBuiltInPatternWithItselfAsMask) {
  CRecordingVirtualDevice device(VDCAPS_VECTOR);
  // Makes the device ask for one bit per pixel, which lets the stored rows be compared byte for
  // byte with the hatch table.
  device.queryRasterFormat = 1;
  EngineBitmap pattern(8, 8, BMF_1BPP);
  BRUSHOBJ* brush = standin::CreatePatternBrushObj(pattern.so, nullptr, nullptr, HS_CROSS);
  ASSERT_TRUE(CNTEngine::RealizeBrush(brush, &device, nullptr, pattern.so, nullptr, nullptr, HS_CROSS));
  EXPECT_EQ(device.TakeCalls(), std::vector<std::string>{"QueryRasterFormat 16x16 -> 1"});
  const auto* realized = static_cast<const _TDeviceBrush*>(brush->pvRbrush);
  ASSERT_NE(realized, nullptr);
  EXPECT_EQ(realized->lWidth, 16);
  EXPECT_EQ(realized->lHeight, 16);
  EXPECT_EQ(realized->bDeviceFormat, 1);
  EXPECT_EQ(realized->dwColors, BRUSH_COLORS_1BIT);
  EXPECT_EQ(realized->lPatternRowBytes, 2);
  EXPECT_EQ(realized->dwMask, 1u);
  // The mask follows 16 pattern rows of 2 bytes each.
  EXPECT_EQ(realized->lMaskOffset, 32);
  EXPECT_EQ(realized->lMaskRowBytes, 2);
  EXPECT_EQ(std::memcmp(realized->abRows, HatchPatterns::Rows(HS_CROSS), 32), 0);
  EXPECT_EQ(std::memcmp(realized->abRows + 32, HatchPatterns::Rows(HS_CROSS), 32), 0);
  standin::DeleteBrushObj(brush);
}

// One hatch is realized three times from the same bitmap; the set would shrink below three if a
// number were given twice.
TEST(BrushRealizationTest, EveryBrushGetsANumberOfItsOwn) {
  CRecordingVirtualDevice device(VDCAPS_VECTOR);
  device.queryRasterFormat = 1;
  EngineBitmap pattern(8, 8, BMF_1BPP);
  std::set<DWORD> numbers;
  for (int i = 0; i < 3; ++i) {
    BRUSHOBJ* brush = standin::CreatePatternBrushObj(pattern.so, nullptr, nullptr, HS_BDIAGONAL);
    ASSERT_TRUE(CNTEngine::RealizeBrush(brush, &device, nullptr, pattern.so, nullptr, nullptr, HS_BDIAGONAL));
    numbers.insert(static_cast<const _TDeviceBrush*>(brush->pvRbrush)->dwNumber);
    standin::DeleteBrushObj(brush);
  }
  EXPECT_EQ(numbers.size(), 3u);
}

// The 32-bit pixels of a realized two-colour pattern.
std::set<DWORD> PatternColours(ULONG first, ULONG second) {
  // The pattern is 16 x 16, so it is not doubled, and index 8 takes the path that brings
  // two-colour palettes to the levels. If realization fails the set comes back empty, which makes
  // the callers' comparisons fail.
  CRecordingVirtualDevice device(VDCAPS_VECTOR);
  device.queryRasterFormat = 0;  // the device has no preference: 32-bit
  EngineBitmap pattern(16, 16, BMF_1BPP);
  // Ones along the diagonal and zeros elsewhere make both palette entries appear in the result.
  for (LONG y = 0; y < 16; ++y) standin::WritePixel(pattern.so, y, y, 1);
  ULONG colours[2] = {first, second};
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 2, colours};
  BRUSHOBJ* brush = standin::CreatePatternBrushObj(pattern.so, nullptr, &xlate, 8);
  std::set<DWORD> found;
  if (CNTEngine::RealizeBrush(brush, &device, nullptr, pattern.so, nullptr, &xlate, 8)) {
    const auto* realized = static_cast<const _TDeviceBrush*>(brush->pvRbrush);
    EXPECT_EQ(realized->bDeviceFormat, 6);
    EXPECT_EQ(realized->dwColors, BRUSH_COLORS_DIRECT);
    // At 32 bits a row is 64 bytes without padding, so the 256 pixels can be read as one run.
    for (LONG i = 0; i < 16 * 16; ++i) {
      DWORD pixel;
      std::memcpy(&pixel, realized->abRows + 4 * i, 4);
      // Only the three colour channels are compared; the top byte is dropped.
      found.insert(pixel & 0xFFFFFF);
    }
  }
  standin::DeleteBrushObj(brush);
  return found;
}

TEST(BrushRealizationTest, TwoColourPatternsAreBroughtToThePrintersLevelsWhenThatKeepsThemApart) {
  // Both colours would fall to 0 and merge, so they must come through unchanged.
  EXPECT_EQ(PatternColours(0x101010, 0x202020), (std::set<DWORD>{0x101010, 0x202020}));
  // 0x10 is 16 and goes to 0; 0x80 is 128, 44 away from 84 but 52 from 180, so it goes to 84,
  // which is 0x54.
  EXPECT_EQ(PatternColours(0x101010, 0x808080), (std::set<DWORD>{0x000000, 0x545454}));
}

TEST(BrushRealizationTest, AMaskMustBeOneBitPerPixel) {
  CRecordingVirtualDevice device(VDCAPS_VECTOR);
  EngineBitmap pattern(8, 8, BMF_8BPP), mask(8, 8, BMF_8BPP);
  BRUSHOBJ brush{0xFFFFFFFF, nullptr, 0};
  // Empties the log so that the last entry afterwards belongs to this call.
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CNTEngine::RealizeBrush(&brush, &device, nullptr, pattern.so, mask.so, nullptr, 8));
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  // The 3 is the value of BMF_8BPP, the format given to the mask.
  EXPECT_EQ(log.back().message, u"Mask should be 1bpp: type 3");
  // With no mask to object to, the missing pattern alone causes the refusal.
  EXPECT_FALSE(CNTEngine::RealizeBrush(&brush, &device, nullptr, nullptr, nullptr, nullptr, 8));
}

}  // namespace
