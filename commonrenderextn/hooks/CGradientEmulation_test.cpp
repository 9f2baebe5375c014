/*
 * Checks how gradient elements are cut, split into bands and masked, without a real driver.
 * RecordBlit is passed in as the blit function and stores each band in g_blits, which the tests
 * then compare with expected rectangles and mask pixels. The fixture empties that list before each
 * of its tests, and BudgetFor picks a budget that forces a known band height.
 */
#include "commonrenderextn/hooks/CGradientEmulation.h"

#include <gtest/gtest.h>
#include <wingdi.h>

#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "commonrenderextn/device/testing/DeviceTestSupport.h"

namespace {

// What the emulation blits: the destination and source size of each band, and the band's pixels
// where the mask lets them through, as '#' (the element) and '.' (kept).
struct Blit {
  std::string destination;
  LONG sourceWidth;
  LONG sourceHeight;
  // Holds every row of the band's bitmap, including rows below the element in a short last band.
  std::vector<std::string> maskRows;
};
// Global because the blit is a plain function pointer and has no way to carry a test object.
std::vector<Blit> g_blits;

// Draws nothing on the target. It also checks on every call that the ROP is the masked copy and
// that no colour translation or brush is passed.
BOOL RecordBlit(SURFOBJ*, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ*, XLATEOBJ* pxlo, RECTL* prclTrg, POINTL*, POINTL*,
                BRUSHOBJ* pbo, POINTL*, ROP4 rop4) {
  EXPECT_EQ(rop4, CGradientEmulation::kMaskedCopy);
  EXPECT_EQ(pxlo, nullptr);
  EXPECT_EQ(pbo, nullptr);
  Blit blit{devicetest::Text(*prclTrg), psoSrc->sizlBitmap.cx, psoSrc->sizlBitmap.cy, {}};
  for (LONG y = 0; y < psoMask->sizlBitmap.cy; ++y) {
    std::string row;
    // A mask bit of 0 lets the source through, so 0 becomes '#' and 1 becomes '.'.
    for (LONG x = 0; x < psoMask->sizlBitmap.cx; ++x) row += standin::ReadPixel(psoMask, x, y) ? '.' : '#';
    blit.maskRows.push_back(row);
  }
  g_blits.push_back(blit);
  return TRUE;
}

TRIVERTEX Vertex(LONG x, LONG y, COLOR16 red = 0xFF00) { return TRIVERTEX{x, y, red, 0, 0, 0}; }

// The budget that gives bands of the given height for an element of the given width.
ULONGLONG BudgetFor(LONG width, LONG rows) {
  // An exact multiple of the cost of one row, so BandHeight divides back to rows. Width 6 costs 20
  // + 4 bytes, and 4 rows make 96.
  return (CGradientEmulation::RowBytes24(width) + CGradientEmulation::RowBytes1(width)) * rows;
}

class GradientEmulationTest : public ::testing::Test {
 protected:
  void SetUp() override { g_blits.clear(); }
  // Limits drawing to columns 0 to 39 and rows 0 to 29.
  gditest::TestSurface target{BMF_24BPP, 40, 30};
};

TEST(GradientEmulationSizesTest, RowsAndBandHeight) {
  EXPECT_EQ(CGradientEmulation::RowBytes24(1), 4u);
  EXPECT_EQ(CGradientEmulation::RowBytes24(4), 12u);
  EXPECT_EQ(CGradientEmulation::RowBytes24(5), 16u);
  EXPECT_EQ(CGradientEmulation::RowBytes1(31), 4u);
  EXPECT_EQ(CGradientEmulation::RowBytes1(32), 8u);
  EXPECT_EQ(CGradientEmulation::BandHeight(1000, 12, 4, 100), 62);
  EXPECT_EQ(CGradientEmulation::BandHeight(1000, 12, 4, 10), 10);
  // An element too wide for the budget still gets one row a band, never none.
  EXPECT_EQ(CGradientEmulation::BandHeight(10, 12, 4, 10), 1);
  // A row cost of zero must not cause a division by zero.
  EXPECT_EQ(CGradientEmulation::BandHeight(0, 0, 0, 10), 1);
}

TEST_F(GradientEmulationTest, ElementTenRowsHighInBandsOfFourIsBlittedThreeTimes) {
  // Rows 3 to 12 inclusive are ten rows, which bands of four split into 4, 4 and 2.
  const TRIVERTEX vertices[2] = {Vertex(2, 3), Vertex(7, 12)};
  const GRADIENT_RECT rect{0, 1};
  CGradientEmulation emulation(target.Get(), nullptr, RecordBlit, BudgetFor(6, 4));
  EXPECT_TRUE(emulation.Render(vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  ASSERT_EQ(g_blits.size(), 3u);
  EXPECT_EQ(g_blits[0].destination, "(2,3,8,7)");
  EXPECT_EQ(g_blits[1].destination, "(2,7,8,11)");
  EXPECT_EQ(g_blits[2].destination, "(2,11,8,13)");
  for (const Blit& blit : g_blits) {
    EXPECT_EQ(blit.sourceWidth, 6);
    // The last band blits only two rows, but from the same four-row bitmap.
    EXPECT_EQ(blit.sourceHeight, 4);
  }
}

TEST_F(GradientEmulationTest, TriangleInAnyVertexOrderIsBoundedByItsExtremes) {
  const TRIVERTEX vertices[3] = {Vertex(9, 1), Vertex(1, 8), Vertex(14, 5)};
  const GRADIENT_TRIANGLE triangle{2, 0, 1};
  // The budget would pay for 100 rows, so the whole triangle fits in one band.
  CGradientEmulation emulation(target.Get(), nullptr, RecordBlit, BudgetFor(14, 100));
  EXPECT_TRUE(emulation.Render(vertices, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE));
  ASSERT_EQ(g_blits.size(), 1u);
  EXPECT_EQ(g_blits[0].destination, "(1,1,15,9)");
  // The mask holds the triangle: its corners' rows are partly inside, the box's corners outside.
  EXPECT_EQ(g_blits[0].maskRows.front()[0], '.');
  EXPECT_EQ(g_blits[0].maskRows.back()[13], '.');
  EXPECT_NE(g_blits[0].maskRows[4].find('#'), std::string::npos);
}

TEST_F(GradientEmulationTest, ElementBeyondTheSurfaceAndClipIsCutToThem) {
  // Far outside the surface on three sides, so uncut sizes would be enormous. Only row 20 as the
  // top edge survives the cut.
  const TRIVERTEX vertices[2] = {Vertex(-1000000, 20), Vertex(2000000000, 2000000000)};
  const GRADIENT_RECT rect{0, 1};
  CGradientEmulation emulation(target.Get(), nullptr, RecordBlit, BudgetFor(40, 100));
  EXPECT_TRUE(emulation.Render(vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V));
  ASSERT_EQ(g_blits.size(), 1u);
  EXPECT_EQ(g_blits[0].destination, "(0,20,40,30)");

  g_blits.clear();
  CLIPOBJ* clip = EngCreateClip();
  standin::SetClipRect(clip, RECTL{5, 22, 9, 25});
  CGradientEmulation clipped(target.Get(), clip, RecordBlit, BudgetFor(40, 100));
  EXPECT_TRUE(clipped.Render(vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V));
  ASSERT_EQ(g_blits.size(), 1u);
  // The clip is smaller than the visible part of the element, so its bounds alone decide the
  // result.
  EXPECT_EQ(g_blits[0].destination, "(5,22,9,25)");
  EngDeleteClip(clip);
}

TEST_F(GradientEmulationTest, ElementOutsideTheSurfaceDrawsNothing) {
  const TRIVERTEX vertices[2] = {Vertex(50, 50), Vertex(60, 60)};
  const GRADIENT_RECT rect{0, 1};
  CGradientEmulation emulation(target.Get(), nullptr, RecordBlit, BudgetFor(10, 100));
  // An element with nothing to draw is a success, not an error.
  EXPECT_TRUE(emulation.Render(vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_TRUE(g_blits.empty());
}

TEST_F(GradientEmulationTest, MeshNamingAVertexNotGivenStops) {
  const TRIVERTEX vertices[2] = {Vertex(1, 1), Vertex(4, 4)};
  // Index 7 is out of range with two vertices given, but only in the second element.
  const GRADIENT_RECT rects[2] = {{0, 1}, {0, 7}};
  CGradientEmulation emulation(target.Get(), nullptr, RecordBlit, BudgetFor(4, 100));
  EXPECT_FALSE(emulation.Render(vertices, 2, rects, 2, GRADIENT_FILL_RECT_H));
  // The first element was blitted before the bad one was reached, and it stays drawn.
  EXPECT_EQ(g_blits.size(), 1u);
}

}  // namespace
