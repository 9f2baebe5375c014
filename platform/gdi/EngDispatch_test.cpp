/*
 * Checks what the dispatch functions do when a driver refuses a drawing call. A fake driver
 * records each drawing call in a global log; it refuses fills, strokes and blits, but paints
 * through the engine and accepts text. The fixture attaches this driver to a small bitmap, so a
 * test can compare both the order of the recorded calls and the pixels that result. The log is
 * reset before each test, and a test that dispatches twice may clear the call list in between.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "standin/GdiEngine.h"
#include "winddi.h"

using gditest::kCopyPen;
using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

// What the refusing test driver saw.
struct DriverLog {
  std::vector<std::string> calls;
  std::vector<RECTL> paintedRects;
  // Flags of the latest FillPath call, which show the fill mode chosen for a widened stroke.
  FLONG fillOptions = 0;
  PVOID realization = nullptr;
  int realizeCalls = 0;
  // Kept for a null check only: a substitute brush is already deleted when DispatchTextOut
  // returns, so this pointer must not be followed afterwards.
  BRUSHOBJ* opaqueBrush = nullptr;
  ULONG glyphCurves = 0;
};
// The hooks are plain functions without a context of their own, so they share this global. Its
// address also serves as the device's DHPDEV.
DriverLog g_log;

BOOL RealizeBrush(BRUSHOBJ* pbo, SURFOBJ*, SURFOBJ* psoPattern, SURFOBJ*, XLATEOBJ*, ULONG) {
  ++g_log.realizeCalls;
  void* memory = BRUSHOBJ_pvAllocRbrush(pbo, 16);
  if (memory == nullptr || psoPattern == nullptr) return FALSE;
  // Nine bytes are the eight letters and the terminating zero, which lets the test read the memory
  // back as a string.
  std::memcpy(memory, "realized", 9);
  return TRUE;
}

BOOL FillPath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG flOptions) {
  g_log.calls.push_back("FillPath");
  g_log.fillOptions = flOptions;
  return FALSE;
}

BOOL StrokePath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX) {
  g_log.calls.push_back("StrokePath");
  return FALSE;
}

// Paints like the engine, after listing the rectangles of its region.
BOOL Paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  g_log.calls.push_back("Paint");
  // An iSolidColor of all ones marks a brush that is not solid. Asking for its realization is what
  // makes the engine call RealizeBrush.
  if (pbo->iSolidColor == 0xFFFFFFFFu) g_log.realization = BRUSHOBJ_pvGetRbrush(pbo);
  // Laid out like ENUMRECTS, but with room for eight rectangles per batch. A larger region takes
  // several rounds of the loop below.
  struct {
    ULONG c;
    RECTL arcl[8];
  } batch{};
  BOOL more = pco != nullptr && pco->iDComplexity == DC_COMPLEX;
  if (more) CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_RIGHTDOWN, 0);
  while (more) {
    // The result tells whether more rectangles remain, so the batch is stored before the result is
    // tested; the last batch arrives together with FALSE.
    more = CLIPOBJ_bEnum(pco, sizeof(batch), reinterpret_cast<ULONG*>(&batch));
    g_log.paintedRects.insert(g_log.paintedRects.end(), batch.arcl, batch.arcl + batch.c);
  }
  return EngPaint(pso, pco, pbo, pptlBrushOrg, mix);
}

BOOL BitBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*, POINTL*, ROP4) {
  g_log.calls.push_back("BitBlt");
  return FALSE;
}

ULONG GetGlyphMode(DHPDEV, FONTOBJ*) { return FO_PATHOBJ; }

BOOL TextOut(SURFOBJ*, STROBJ* pstro, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ* pboOpaque, POINTL*,
             MIX) {
  g_log.calls.push_back("TextOut");
  g_log.opaqueBrush = pboOpaque;
  ULONG c = 0;
  GLYPHPOS* pgp = nullptr;
  STROBJ_vEnumStart(pstro);
  STROBJ_bEnum(pstro, &c, &pgp);
  // The glyph's path can be read here because GetGlyphMode asked for FO_PATHOBJ before this hook
  // was called.
  if (c > 0 && pgp[0].pgdf != nullptr) g_log.glyphCurves = pgp[0].pgdf->ppo->cCurves;
  return TRUE;
}

class EngDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = DriverLog{};
    // Static storage keeps the table valid after SetUp returns, while the device is still in use.
    static DRVFN hooks[] = {
        {INDEX_DrvRealizeBrush, reinterpret_cast<PFN>(&RealizeBrush)},
        {INDEX_DrvFillPath, reinterpret_cast<PFN>(&FillPath)},
        {INDEX_DrvStrokePath, reinterpret_cast<PFN>(&StrokePath)},
        {INDEX_DrvPaint, reinterpret_cast<PFN>(&Paint)},
        {INDEX_DrvBitBlt, reinterpret_cast<PFN>(&BitBlt)},
        {INDEX_DrvTextOut, reinterpret_cast<PFN>(&TextOut)},
        {INDEX_DrvGetGlyphMode, reinterpret_cast<PFN>(&GetGlyphMode)},
    };
    const DRVENABLEDATA driver{0x20000, sizeof(hooks) / sizeof(hooks[0]), hooks};
    m_device = standin::CreateGdiDevice(driver, reinterpret_cast<DHPDEV>(&g_log));
    ASSERT_TRUE(EngAssociateSurface(m_surface.Handle(), m_device,
                                    HOOK_FILLPATH | HOOK_STROKEPATH | HOOK_PAINT | HOOK_BITBLT | HOOK_TEXTOUT));
    EXPECT_EQ(m_surface.Get()->dhpdev, reinterpret_cast<DHPDEV>(&g_log));
    m_path = EngCreatePath();
  }
  void TearDown() override {
    EngDeletePath(m_path);
    EXPECT_TRUE(standin::DeleteGdiDevice(m_device));
  }
  // Coordinates are whole pixels, turned into 28.4 fixed point by the factor 16, so 5 becomes 80.
  // Closing the figure supplies the left edge.
  void Square(LONG left, LONG top, LONG right, LONG bottom) {
    POINTFIX corners[3] = {{right * 16, top * 16}, {right * 16, bottom * 16}, {left * 16, bottom * 16}};
    PATHOBJ_bMoveTo(m_path, POINTFIX{left * 16, top * 16});
    PATHOBJ_bPolyLineTo(m_path, corners, 3);
    PATHOBJ_bCloseFigure(m_path);
  }
  Rows Pixels() const { return m_surface.Rows({{0, '.'}, {7, '#'}}); }

  // At 8 bits per pixel the solid brush colour 7 is stored as the pixel value itself, which
  // Pixels() shows as '#'.
  TestSurface m_surface{BMF_8BPP, 8, 8};
  HDEV m_device = nullptr;
  PATHOBJ* m_path = nullptr;
};

TEST_F(EngDispatchTest, RefusedFillIsPaintedAsItsRegion) {
  Square(1, 1, 5, 5);
  CLIPOBJ* clip = EngCreateClip();
  // The gap leaves out column 3. The square covers columns and rows 1 to 4, so each of its four
  // rows is cut into two pieces, and the driver is expected to see them joined into the two
  // rectangles {1, 1, 3, 5} and {4, 1, 5, 5}.
  const RECTL visible[] = {{0, 0, 3, 8}, {4, 0, 8, 8}};
  standin::SetClipRegion(clip, visible, 2);
  BRUSHOBJ* ink = standin::CreateSolidBrushObj(7);
  ASSERT_TRUE(standin::DispatchFillPath(m_surface.Get(), m_path, clip, ink, nullptr, kCopyPen, FP_ALTERNATEMODE));
  EXPECT_EQ(g_log.calls, (std::vector<std::string>{"FillPath", "Paint"}));
  ASSERT_EQ(g_log.paintedRects.size(), 2u);
  EXPECT_EQ(g_log.paintedRects[0].left, 1);
  EXPECT_EQ(g_log.paintedRects[0].right, 3);
  EXPECT_EQ(g_log.paintedRects[1].left, 4);
  EXPECT_EQ(g_log.paintedRects[1].bottom, 5);
  EXPECT_EQ(Pixels(),
            (Rows{"........", ".##.#...", ".##.#...", ".##.#...", ".##.#...", "........", "........", "........"}));
  standin::DeleteBrushObj(ink);
  EngDeleteClip(clip);
}

TEST_F(EngDispatchTest, RefusedStrokesAreWidenedOrBrokenIntoPixels) {
  // In pixels the line runs from (1, 3) to (7, 3). A width of 2 spreads it over y from 2 to 4,
  // which fills rows 2 and 3 in columns 1 to 6.
  PATHOBJ_bMoveTo(m_path, POINTFIX{16, 48});
  POINTFIX end{112, 48};
  PATHOBJ_bPolyLineTo(m_path, &end, 1);
  BRUSHOBJ* ink = standin::CreateSolidBrushObj(7);
  LINEATTRS geometric{};
  geometric.fl = LA_GEOMETRIC;
  geometric.iEndCap = ENDCAP_BUTT;
  geometric.elWidth.e = 2.0f;
  ASSERT_TRUE(
      standin::DispatchStrokePath(m_surface.Get(), m_path, nullptr, nullptr, ink, nullptr, &geometric, kCopyPen));
  // StrokePath appears once because the path has no curves; only a path with Béziers is offered a
  // second time after flattening.
  EXPECT_EQ(g_log.calls, (std::vector<std::string>{"StrokePath", "FillPath", "Paint"}));
  EXPECT_EQ(g_log.fillOptions, static_cast<FLONG>(FP_WINDINGMODE));
  g_log.calls.clear();
  LINEATTRS cosmetic{};
  cosmetic.elWidth.l = 1;
  PATHOBJ* diagonal = EngCreatePath();
  // The diagonal runs from (0, 7) up to (4, 3). Its end point falls inside the wide line painted
  // before, so the picture below does not tell whether that last pixel is drawn.
  PATHOBJ_bMoveTo(diagonal, POINTFIX{0, 112});
  POINTFIX corner{64, 48};
  PATHOBJ_bPolyLineTo(diagonal, &corner, 1);
  ASSERT_TRUE(
      standin::DispatchStrokePath(m_surface.Get(), diagonal, nullptr, nullptr, ink, nullptr, &cosmetic, kCopyPen));
  // There is no FillPath this time: a cosmetic line is not widened but goes to the paint hook as a
  // region of pixels.
  EXPECT_EQ(g_log.calls, (std::vector<std::string>{"StrokePath", "Paint"}));
  EXPECT_EQ(Pixels(),
            (Rows{"........", "........", ".######.", ".######.", "...#....", "..#.....", ".#......", "#......."}));
  EngDeletePath(diagonal);
  standin::DeleteBrushObj(ink);
}

TEST_F(EngDispatchTest, PatternBrushIsRealizedOnceInEngineMemory) {
  TestSurface pattern(BMF_1BPP, 8, 8);
  BRUSHOBJ* brush = standin::CreatePatternBrushObj(pattern.Get(), nullptr, nullptr, HS_DIAGCROSS + 1);
  EXPECT_EQ(brush->iSolidColor, 0xFFFFFFFFu);
  ASSERT_TRUE(standin::DispatchPaint(m_surface.Get(), nullptr, brush, nullptr, kCopyPen));
  ASSERT_NE(g_log.realization, nullptr);
  EXPECT_STREQ(static_cast<const char*>(g_log.realization), "realized");
  EXPECT_EQ(brush->pvRbrush, g_log.realization);
  // Asking again must return the memory already filled, without a second call of RealizeBrush.
  EXPECT_EQ(BRUSHOBJ_pvGetRbrush(brush), g_log.realization);
  EXPECT_EQ(g_log.realizeCalls, 1);
  standin::DeleteBrushObj(brush);
}

TEST_F(EngDispatchTest, DriversGetTheirGlyphModeAndAnOpaqueBrushAndRefusedBlitsFallBack) {
  std::unique_ptr<FONTOBJ, void (*)(FONTOBJ*)> font(standin::CreateFontObj(standin::DefaultFontFile(), 8, 0, 300),
                                                    &standin::DeleteFontObj);
  STROBJ* text = standin::CreateStrObj(font.get(), u"ab", 2, POINTL{0, 7}, TRUE);
  BRUSHOBJ* ink = standin::CreateSolidBrushObj(7);
  ASSERT_TRUE(standin::DispatchTextOut(m_surface.Get(), text, font.get(), nullptr, nullptr, nullptr, ink, nullptr,
                                       nullptr, kCopyPen));
  EXPECT_NE(g_log.opaqueBrush, nullptr);
  EXPECT_GT(g_log.glyphCurves, 4u);  // outlines, as the driver's glyph mode asked
  RECTL area{6, 6, 8, 8};
  ASSERT_TRUE(standin::DispatchBitBlt(m_surface.Get(), nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, ink,
                                      nullptr, 0xF0F0));
  // The text was accepted, so only the refused blit reaches the engine, which paints the 2 by 2
  // corner checked in the last row.
  EXPECT_EQ(g_log.calls, (std::vector<std::string>{"TextOut", "BitBlt"}));
  EXPECT_EQ(Pixels()[7], "......##");
  standin::DeleteStrObj(text);
  standin::DeleteBrushObj(ink);
}

}  // namespace
