/*
 * Checks colour translations and palette queries through the engine's entry points, on four
 * palettes that the fixture creates before each test and deletes after it. The expected values
 * rest on the byte orders: R-G-B has red in the low byte, B-G-R has blue there, and the bit-field
 * palette packs five bits for each colour.
 */
#include <gtest/gtest.h>

#include "standin/GdiEngine.h"
#include "winddi.h"

namespace {

class Palettes : public ::testing::Test {
 protected:
  void SetUp() override {
    ULONG entries[4] = {0x000000u, 0x0000FFu, 0x00FF00u, 0xFF0000u};  // black, red, green, blue
    m_indexed = EngCreatePalette(PAL_INDEXED, 4, entries, 0, 0, 0);
    m_rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    m_bgr = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    m_555 = EngCreatePalette(PAL_BITFIELDS, 0, nullptr, 0x7C00, 0x03E0, 0x001F);
  }
  void TearDown() override {
    for (HPALETTE p : {m_indexed, m_rgb, m_bgr, m_555}) EXPECT_TRUE(EngDeletePalette(p));
  }
  HPALETTE m_indexed, m_rgb, m_bgr, m_555;
};

TEST_F(Palettes, ByteOrderTestTellsRgbFromBgr) {
  XLATEOBJ* same = standin::CreateXlateObj(m_rgb, m_rgb);
  XLATEOBJ* swapped = standin::CreateXlateObj(m_bgr, m_rgb);
  EXPECT_TRUE(same->flXlate & XO_TRIVIAL);
  EXPECT_EQ(XLATEOBJ_iXlate(same, 0xFF), 0xFFu);
  EXPECT_FALSE(swapped->flXlate & XO_TRIVIAL);
  // The low byte is blue in B-G-R and becomes the high byte in R-G-B; the next check shows the
  // middle byte staying in place.
  EXPECT_EQ(XLATEOBJ_iXlate(swapped, 0xFF), 0xFF0000u);
  EXPECT_EQ(XLATEOBJ_iXlate(swapped, 0x123456), 0x563412u);
  EXPECT_EQ(XLATEOBJ_iXlate(nullptr, 0xFF), 0xFFu);
  standin::DeleteXlateObj(same);
  standin::DeleteXlateObj(swapped);
}

TEST_F(Palettes, IndexedSourcesGetATable) {
  XLATEOBJ* toBgr = standin::CreateXlateObj(m_indexed, m_bgr);
  ASSERT_TRUE(toBgr->flXlate & XO_TABLE);
  ASSERT_EQ(toBgr->cEntries, 4u);
  EXPECT_EQ(XLATEOBJ_piVector(toBgr), toBgr->pulXlate);
  EXPECT_EQ(toBgr->pulXlate[1], 0xFF0000u);  // red in a B-G-R pixel
  // Index 3 is blue, which B-G-R keeps in the low byte.
  EXPECT_EQ(XLATEOBJ_iXlate(toBgr, 3), 0x0000FFu);
  ULONG entries[4] = {};
  EXPECT_EQ(XLATEOBJ_cGetPalette(toBgr, XO_SRCPALETTE, 4, entries), 4u);
  EXPECT_EQ(entries[2], 0x00FF00u);
  XLATEOBJ* to555 = standin::CreateXlateObj(m_indexed, m_555);
  // Full red fills the five bits of the mask 0x7C00.
  EXPECT_EQ(XLATEOBJ_iXlate(to555, 1), 0x7C00u);
  EXPECT_EQ(XLATEOBJ_iXlate(to555, 3), 0x001Fu);
  // Colours to an indexed palette take the nearest entry.
  XLATEOBJ* toIndexed = standin::CreateXlateObj(m_rgb, m_indexed);
  // A red of 0xF0 is 15 away from entry 1 but 240 from black; the grey below is only 16 per
  // channel from black.
  EXPECT_EQ(XLATEOBJ_iXlate(toIndexed, 0x0000F0u), 1u);
  EXPECT_EQ(XLATEOBJ_iXlate(toIndexed, 0x101010u), 0u);
  // The R-G-B source is not indexed, so there is no table to hand out.
  EXPECT_EQ(XLATEOBJ_piVector(toIndexed), nullptr);
  for (XLATEOBJ* x : {toBgr, to555, toIndexed}) standin::DeleteXlateObj(x);
}

TEST_F(Palettes, QueryAnswersModeAndEntries) {
  ULONG mode = 0, entries[8] = {};
  EXPECT_EQ(EngQueryPalette(m_indexed, &mode, 8, entries), 4u);
  EXPECT_EQ(mode, static_cast<ULONG>(PAL_INDEXED));
  EXPECT_EQ(entries[3], 0xFF0000u);
  // A bit-field palette answers with its three masks in place of colours.
  EXPECT_EQ(EngQueryPalette(m_555, &mode, 8, entries), 3u);
  EXPECT_EQ(entries[0], 0x7C00u);
  // An indexed palette needs at least one entry.
  EXPECT_EQ(EngCreatePalette(PAL_INDEXED, 0, nullptr, 0, 0, 0), nullptr);
  EXPECT_FALSE(EngDeletePalette(nullptr));
}

}  // namespace
