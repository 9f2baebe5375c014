/*
 * Draws small shapes through the engine's path, stroke, line and paint calls and compares the
 * whole surface with a picture written as rows of characters. Paths are built in 28.4 coordinates
 * by Px and AddFigure, drawn with an owned brush and read back by Rows, whose legend gives a pixel
 * value its character. Since the whole surface is compared, a pixel painted too many fails a test
 * just as a missing one does. The pictures also fix where pixels lie: pixel n has its centre at
 * coordinate 16n, and a centre on a top or left edge counts as inside.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "standin/GdiEngine.h"
#include "winddi.h"

using gditest::kCopyPen;
using gditest::OwnedBrush;
using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

// Gives the path back through EngDeletePath, also when a failed ASSERT leaves the test early.
struct PathDeleter {
  void operator()(PATHOBJ* ppo) const { EngDeletePath(ppo); }
};
using OwnedPath = std::unique_ptr<PATHOBJ, PathDeleter>;

// Sixteen units make a pixel, so Px(3, 1) is {48, 16}. The result is a pixel's centre, not its
// corner: a rectangle from Px(1, 1) to Px(5, 5) fills pixels 1 to 4 each way.
POINTFIX Px(LONG x, LONG y) { return POINTFIX{x * 16, y * 16}; }

// The first point starts the figure and the others are joined to it by lines, so points must not
// be empty. The results of the path calls are not checked here; a refused call shows up as a wrong
// picture.
void AddFigure(PATHOBJ* ppo, std::vector<POINTFIX> points, bool close) {
  PATHOBJ_bMoveTo(ppo, points.front());
  PATHOBJ_bPolyLineTo(ppo, points.data() + 1, static_cast<ULONG>(points.size() - 1));
  if (close) PATHOBJ_bCloseFigure(ppo);
}

// Both squares run the same way round, which the winding picture depends on: where they overlap
// the winding number is 2, so winding mode fills it, while alternate mode sees an even number of
// crossings and leaves it empty. Opposite directions would cancel to 0 and empty the overlap in
// both modes.
OwnedPath TwoOverlappingSquares() {
  OwnedPath path(EngCreatePath());
  AddFigure(path.get(), {Px(1, 1), Px(5, 1), Px(5, 5), Px(1, 5)}, true);
  AddFigure(path.get(), {Px(3, 3), Px(7, 3), Px(7, 7), Px(3, 7)}, true);
  return path;
}

const Rows kWinding = {"........", ".####...", ".####...", ".######.", ".######.", "...####.", "...####.", "........"};
// Differs from kWinding only in the overlap, columns 3 and 4 of rows 3 and 4.
const Rows kAlternate = {"........", ".####...", ".####...", ".##..##.",
                         ".##..##.", "...####.", "...####.", "........"};

struct Format {
  ULONG format;
  ULONG ink;
  bool topDown;
};
// Each depth comes once top-down and once bottom-up. An ink must fit its format, as the legend
// looks for that very value on the surface, and must not be 0, the background. Inks such as
// 0x123456 have unlike bytes, so bytes written in the wrong order are noticed.
const Format kFormats[] = {
    {BMF_1BPP, 1, true},          {BMF_1BPP, 1, false},          {BMF_4BPP, 0xF, true},
    {BMF_4BPP, 0x9, false},       {BMF_8BPP, 0xFF, true},        {BMF_8BPP, 0x42, false},
    {BMF_16BPP, 0x7FFF, true},    {BMF_16BPP, 0x1234, false},    {BMF_24BPP, 0xFFFFFF, true},
    {BMF_24BPP, 0x123456, false}, {BMF_32BPP, 0xFFFFFFFF, true}, {BMF_32BPP, 0x00ABCDEF, false},
};

TEST(EngPathTest, FillsBothModesInEveryFormat) {
  for (const Format& f : kFormats) {
    for (const bool winding : {true, false}) {
      TestSurface surface(f.format, 8, 8, f.topDown);
      OwnedPath path = TwoOverlappingSquares();
      OwnedBrush ink(standin::CreateSolidBrushObj(f.ink));
      ASSERT_TRUE(EngFillPath(surface.Get(), path.get(), nullptr, ink.get(), nullptr, kCopyPen,
                              winding ? FP_WINDINGMODE : FP_ALTERNATEMODE));
      EXPECT_EQ(surface.Rows({{0, '.'}, {f.ink, '#'}}), winding ? kWinding : kAlternate)
          << "format " << f.format << (f.topDown ? " top-down" : " bottom-up") << " "
          << gditest::SaveSurfaceForInspection(surface.Get(), "fill");
    }
  }
}

// Spans of a 24-bit surface short and long, from an odd column: a grey and a colour cover each
// span's pixels exactly, whichever way the span is written.
TEST(EngPathTest, FillsTwentyFourBitSpansOfEveryLengthExactly) {
  // At three bytes a pixel, 84 to 87 pixels take 252, 255, 258 and 261 bytes, so the widths lie on
  // both sides of 256. The widest span ends at column 3 + 96 = 99, which leaves one column to show
  // a span that runs over.
  const std::vector<LONG> widths = {1, 2, 4, 5, 84, 85, 86, 87, 96};
  constexpr LONG kLeft = 3, kWidth = 100;
  // The grey's three bytes are equal, so it would come out right even with its bytes shifted; the
  // colour would not.
  for (const ULONG ink : {ULONG{0x808080}, ULONG{0x123456}}) {
    TestSurface surface(BMF_24BPP, kWidth, static_cast<LONG>(widths.size()));
    OwnedPath path(EngCreatePath());
    Rows expected;
    for (size_t row = 0; row < widths.size(); ++row) {
      const LONG y = static_cast<LONG>(row), right = kLeft + widths[row];
      // One row high: the centres at y lie on the top edge and count, those at y + 1 lie on the
      // bottom edge and do not. The rectangles share one path, so a single fill has to produce
      // every width.
      AddFigure(path.get(), {Px(kLeft, y), Px(right, y), Px(right, y + 1), Px(kLeft, y + 1)}, true);
      expected.push_back(std::string(kLeft, '.') + std::string(widths[row], '#') + std::string(kWidth - right, '.'));
    }
    OwnedBrush brush(standin::CreateSolidBrushObj(ink));
    ASSERT_TRUE(EngFillPath(surface.Get(), path.get(), nullptr, brush.get(), nullptr, kCopyPen, FP_WINDINGMODE));
    EXPECT_EQ(surface.Rows({{0, '.'}, {ink, '#'}}), expected) << std::hex << ink;
  }
}

// The first rectangle's edges pass between centres, so nothing is in doubt. The second one's pass
// through them: across it runs from 64 to 96, and the centre at 64 (pixel 4) is taken while the
// one at 96 (pixel 6) is not.
TEST(EngPathTest, FillsPixelsWhoseCentresAreInsideTopLeftRule) {
  TestSurface surface(BMF_8BPP, 6, 4);
  OwnedPath path(EngCreatePath());
  // From (0.5, 0.5) to (3.5, 2.5): centres 1..3 across, 1..2 down.
  AddFigure(path.get(), {{8, 8}, {56, 8}, {56, 40}, {8, 40}}, true);
  OwnedBrush ink(standin::CreateSolidBrushObj(1));
  ASSERT_TRUE(EngFillPath(surface.Get(), path.get(), nullptr, ink.get(), nullptr, kCopyPen, FP_ALTERNATEMODE));
  // A square on whole pixels takes its top and left edges, not its bottom and right ones.
  OwnedPath whole(EngCreatePath());
  AddFigure(whole.get(), {Px(4, 0), Px(6, 0), Px(6, 2), Px(4, 2)}, true);
  OwnedBrush two(standin::CreateSolidBrushObj(2));
  ASSERT_TRUE(EngFillPath(surface.Get(), whole.get(), nullptr, two.get(), nullptr, kCopyPen, FP_ALTERNATEMODE));
  EXPECT_EQ(surface.Rows({{0, '.'}, {1, '#'}, {2, 'o'}}), (Rows{"....oo", ".###oo", ".###..", "......"}));
}

TEST(EngPathTest, FillsUnderAComplexClipWithAMix) {
  TestSurface surface(BMF_8BPP, 8, 4);
  // The lower half starts with all bits set, so the xor has two results to show: 0x0F ^ 0 is 0x0F
  // above and 0x0F ^ 0xFF is 0xF0 below.
  surface.SetRows({"........", "........", "########", "########"}, {{'.', 0}, {'#', 0xFF}});
  CLIPOBJ* clip = EngCreateClip();
  // Columns 3 and 4 belong to neither rectangle and must keep their old values, although the path
  // covers them.
  const RECTL visible[] = {{0, 0, 3, 4}, {5, 0, 8, 4}};
  standin::SetClipRegion(clip, visible, 2);
  OwnedPath path(EngCreatePath());
  AddFigure(path.get(), {Px(0, 0), Px(8, 0), Px(8, 4), Px(0, 4)}, true);
  OwnedBrush ink(standin::CreateSolidBrushObj(0x0F));
  // R2_XORPEN: ink ^ destination.
  ASSERT_TRUE(
      EngFillPath(surface.Get(), path.get(), clip, ink.get(), nullptr, (R2_XORPEN << 8) | R2_XORPEN, FP_WINDINGMODE));
  EXPECT_EQ(surface.Rows({{0, '.'}, {0x0F, 'x'}, {0xF0, 'y'}, {0xFF, '#'}}),
            (Rows{"xxx..xxx", "xxx..xxx", "yyy##yyy", "yyy##yyy"}));
  EngDeleteClip(clip);
}

// Shapes just beside a surface (and its clip) paint nothing, and shapes that reach it by half a pixel
// paint that pixel: a fill skips only what cannot reach the area left to it.
TEST(EngPathTest, ShapesBesideTheSurfaceOrClipPaintOnlyWhatReachesIt) {
  struct Case {
    const char* name;
    FIX left, top, right, bottom;  // 28.4
    bool clipped;                  // under a clip of the surface's middle four pixels
    Rows rows;
  };
  // Centres decide each pair. On the left, an edge at -8 falls short of column 0's centre at 0,
  // while one at 8 passes it; on the right, an edge at 56 starts beyond column 3's centre at 48,
  // while one at 40 takes it in. Under the clip, a corner at 8 reaches only pixel (0, 0), which is
  // clipped away, and a corner at 24 also reaches (1, 1).
  const Case cases[] = {
      {"left, beside", -200, 8, -8, 40, false, {"....", "....", "....", "...."}},
      {"left, reaching", -200, 8, 8, 40, false, {"....", "#...", "#...", "...."}},
      {"right, beside", 56, 8, 400, 40, false, {"....", "....", "....", "...."}},
      {"right, reaching", 40, 8, 400, 40, false, {"....", "...#", "...#", "...."}},
      {"above, beside", 8, -300, 40, -8, false, {"....", "....", "....", "...."}},
      {"above, reaching", 8, -300, 40, 8, false, {".##.", "....", "....", "...."}},
      {"below, beside", 8, 56, 40, 300, false, {"....", "....", "....", "...."}},
      {"below, reaching", 8, 40, 40, 300, false, {"....", "....", "....", ".##."}},
      {"beside the clip", -200, -200, 8, 8, true, {"....", "....", "....", "...."}},
      {"reaching the clip", -200, -200, 24, 24, true, {"....", ".#..", "....", "...."}},
  };
  for (const Case& c : cases) {
    TestSurface surface(BMF_8BPP, 4, 4);
    CLIPOBJ* clip = c.clipped ? EngCreateClip() : nullptr;
    const RECTL middle{1, 1, 3, 3};
    if (clip != nullptr) standin::SetClipRegion(clip, &middle, 1);
    OwnedPath path(EngCreatePath());
    AddFigure(path.get(), {{c.left, c.top}, {c.right, c.top}, {c.right, c.bottom}, {c.left, c.bottom}}, true);
    OwnedBrush ink(standin::CreateSolidBrushObj(1));
    // Painting nothing is still a success, so TRUE is expected of the shapes beside the area too.
    EXPECT_TRUE(EngFillPath(surface.Get(), path.get(), clip, ink.get(), nullptr, kCopyPen, FP_WINDINGMODE)) << c.name;
    EXPECT_EQ(surface.Rows({{0, '.'}, {1, '#'}}), c.rows) << c.name;
    if (clip != nullptr) EngDeleteClip(clip);
  }
}

// Every segment leaves out its end pixel and the next one starts on it, so the closed rectangle
// has no gap and no corner is drawn twice.
TEST(EngPathTest, StrokesCosmeticLinesWithoutTheirLastPixel) {
  TestSurface surface(BMF_1BPP, 8, 8);
  OwnedPath path(EngCreatePath());
  AddFigure(path.get(), {Px(1, 1), Px(6, 1), Px(6, 5), Px(1, 5)}, true);
  OwnedBrush ink(standin::CreateSolidBrushObj(1));
  // With fl left at 0 the stroke is cosmetic, neither geometric nor styled.
  LINEATTRS la{};
  la.elWidth.l = 1;
  ASSERT_TRUE(EngStrokePath(surface.Get(), path.get(), nullptr, nullptr, ink.get(), nullptr, &la, kCopyPen));
  // Paints (0, 7), (1, 6), (2, 5) and (3, 4), and stops short of (4, 3). The pixel at (2, 5) falls
  // on the rectangle's bottom edge, so the picture shows only three new ones.
  ASSERT_TRUE(EngLineTo(surface.Get(), nullptr, ink.get(), 0, 7, 4, 3, nullptr, kCopyPen));
  EXPECT_EQ(surface.Rows({{0, '.'}, {1, '#'}}),
            (Rows{"........", ".######.", ".#....#.", ".#....#.", ".#.#..#.", ".######.", ".#......", "#......."}));
}

// The style is two pixels on and one off, a period of 3. Of positions 0 to 7, those with remainder
// 2 are gaps: 2 and 5. LA_STARTGAP swaps dashes and gaps, so just 2 and 5 are drawn; LA_ALTERNATE
// draws the even positions and ignores the array.
TEST(EngPathTest, StylesCosmeticLines) {
  FLOAT_LONG dashes[2];
  dashes[0].l = 2;
  dashes[1].l = 1;
  const struct {
    FLONG fl;
    const char* expected;
  } cases[] = {
      {0, "########"},
      {LA_STYLED, "##.##.##"},
      {LA_STYLED | LA_STARTGAP, "..#..#.."},
      {LA_ALTERNATE, "#.#.#.#."},
  };
  for (const auto& test : cases) {
    TestSurface surface(BMF_8BPP, 8, 1);
    OwnedPath path(EngCreatePath());
    AddFigure(path.get(), {Px(0, 0), Px(8, 0)}, false);
    OwnedBrush ink(standin::CreateSolidBrushObj(1));
    LINEATTRS la{};
    la.fl = test.fl;
    la.elWidth.l = 1;
    // The array is set in every case, so the case with fl 0 also shows that it has no effect
    // without LA_STYLED.
    la.cstyle = 2;
    la.pstyle = dashes;
    ASSERT_TRUE(EngStrokePath(surface.Get(), path.get(), nullptr, nullptr, ink.get(), nullptr, &la, kCopyPen));
    EXPECT_EQ(surface.Rows({{0, '.'}, {1, '#'}}), Rows{test.expected}) << test.fl;
  }
}

// A width of 2 about y = 3 spans 2 to 4, which takes rows 2 and 3. The butt cap ends at the
// points, covering columns 1 to 6; the square cap adds half the width, one pixel, at both ends and
// covers 0 to 7.
TEST(EngPathTest, WidensGeometricStrokesWithTheirCaps) {
  const struct {
    ULONG cap;
    Rows expected;
  } cases[] = {
      {ENDCAP_BUTT, {"........", "........", ".######.", ".######.", "........"}},
      {ENDCAP_SQUARE, {"........", "........", "########", "########", "........"}},
  };
  for (const auto& test : cases) {
    TestSurface surface(BMF_8BPP, 8, 5);
    OwnedPath path(EngCreatePath());
    AddFigure(path.get(), {Px(1, 3), Px(7, 3)}, false);
    OwnedBrush ink(standin::CreateSolidBrushObj(1));
    LINEATTRS la{};
    la.fl = LA_GEOMETRIC;
    la.iEndCap = test.cap;
    la.iJoin = JOIN_BEVEL;
    // A geometric width is read from the float member e, unlike the cosmetic tests, which set the
    // integer l of the same union.
    la.elWidth.e = 2.0f;
    ASSERT_TRUE(EngStrokePath(surface.Get(), path.get(), nullptr, nullptr, ink.get(), nullptr, &la, kCopyPen));
    EXPECT_EQ(surface.Rows({{0, '.'}, {1, '#'}}), test.expected) << test.cap;
  }
}

// The cross has its lines at column 4 and row 4 of the pattern. The origin {2, 0} moves the
// upright line to column 6 and leaves the level one in row 4.
TEST(EngPathTest, PaintsHatchedBrushesFromTheOrigin) {
  TestSurface surface(BMF_8BPP, 8, 8);
  OwnedBrush hatch(standin::CreateHatchBrushObj(HS_CROSS, 1, 0));
  POINTL origin{2, 0};
  ASSERT_TRUE(EngPaint(surface.Get(), nullptr, hatch.get(), &origin, kCopyPen));
  EXPECT_EQ(surface.Rows({{0, '.'}, {1, '#'}}),
            (Rows{"......#.", "......#.", "......#.", "......#.", "########", "......#.", "......#.", "......#."}));
}

}  // namespace
