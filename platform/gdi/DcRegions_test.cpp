/*
 * Checks region handling against small pixel grids: how regions combine, which points a curved or
 * polygonal region holds, and how a clip region or a filled region limits drawing. Point tests are
 * compared with rows of characters or with plain geometry, and drawing is read back from a canvas
 * as rows of colour letters. The clip test is one running sequence, so each expectation depends on
 * the clip and pixels left by the calls before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "DcCanvas.h"
#include "winuser_draw.h"

using gditest::DcCanvas;
using gditest::kBlue;
using gditest::kLegend;
using gditest::kRed;
using gditest::kWhite;
using Rows = std::vector<std::string>;

namespace {

TEST(DcRegionsTest, CombineRgnJoinsRegionsByEachMode) {
  struct Case {
    int mode;
    int kind;
    Rows inside;
  };
  // a: columns 0-3 of rows 0-1; b: columns 2-5 of rows 1-2.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {"......", "..xx..", "......"}},
      {RGN_OR, COMPLEXREGION, {"xxxx..", "xxxxxx", "..xxxx"}},
      {RGN_XOR, COMPLEXREGION, {"xxxx..", "xx..xx", "..xxxx"}},
      {RGN_DIFF, COMPLEXREGION, {"xxxx..", "xx....", "......"}},
      {RGN_COPY, SIMPLEREGION, {"xxxx..", "xxxx..", "......"}},
  };
  for (const Case& c : cases) {
    // CombineRgn writes into an existing region, so `out` starts as an empty one.
    HRGN a = CreateRectRgn(0, 0, 4, 2), b = CreateRectRgn(2, 1, 6, 3), out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
    // One string per row, so a mismatch prints as a picture. Under RGN_XOR, row 1 loses columns
    // 2-3, which a and b share, and keeps 0-1 and 4-5.
    Rows inside(3, std::string(6, '.'));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 6; ++x) {
        if (PtInRegion(out, x, y)) inside[y][x] = 'x';
      }
    }
    EXPECT_EQ(inside, c.inside) << c.mode;
    for (HRGN r : {a, b, out}) DeleteObject(r);
  }
}

TEST(DcRegionsTest, EllipticAndPolygonRegionsHoldThePixelsWhoseCentresAreInside) {
  HRGN ellipse = CreateEllipticRgn(0, 0, 10, 10);
  // The outline runs through the box's corners half a pixel up and left: a circle of radius 5
  // around (4.5, 4.5), drawn as lines within a third of a pixel of the curve.
  for (int y = -1; y <= 10; ++y) {
    for (int x = -1; x <= 10; ++x) {
      const double dx = x - 4.5, dy = y - 4.5, distance = std::sqrt(dx * dx + dy * dy);
      // Near the curve the line segments may fall on either side, so those pixels are skipped:
      // (0,3) lies 4.74 from the centre and is left out, while (0,4) lies 4.53 away and must be
      // inside.
      if (std::fabs(distance - 5) < 1.0 / 3) continue;
      EXPECT_EQ(PtInRegion(ellipse, x, y) != FALSE, distance < 5) << x << "," << y;
    }
  }
  RECT box{};
  EXPECT_EQ(GetRgnBox(ellipse, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 10);
  DeleteObject(ellipse);

  const POINT triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  HRGN polygon = CreatePolygonRgn(triangle, 3, WINDING);
  EXPECT_TRUE(PtInRegion(polygon, 1, 1));
  // The slanted side is x + y = 4: (1,1) sums to 2 and is inside, (3,3) sums to 6 and is outside.
  EXPECT_FALSE(PtInRegion(polygon, 3, 3));
  DeleteObject(polygon);
}

TEST(DcRegionsTest, TheClipRegionLimitsFillsAndBlits) {
  DcCanvas canvas(6, 3), source(6, 3, kBlue);
  HRGN left = CreateRectRgn(0, 0, 2, 3), right = CreateRectRgn(4, 1, 6, 2);
  // `left` is both source and destination; from here on it holds the union of the two rectangles.
  ASSERT_EQ(CombineRgn(left, left, right, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(SelectClipRgn(canvas.Dc(), left), COMPLEXREGION);
  const RECT all{0, 0, 6, 3};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(canvas.Dc(), &all, red);
  EXPECT_EQ(canvas.Rows(kLegend), (Rows{"rr....", "rr..rr", "rr...."}));
  // Leaving a column out of the clip; the blit reaches only what is left.
  EXPECT_EQ(ExcludeClipRect(canvas.Dc(), 1, 0, 2, 3), COMPLEXREGION);
  EXPECT_TRUE(BitBlt(canvas.Dc(), 0, 0, 6, 3, source.Dc(), 0, 0, SRCCOPY));
  // Column 1 keeps its red because the exclusion shielded it from the blit.
  EXPECT_EQ(canvas.Rows(kLegend), (Rows{"br....", "br..bb", "br...."}));
  RECT clipBox{};
  EXPECT_EQ(GetClipBox(canvas.Dc(), &clipBox), COMPLEXREGION);
  EXPECT_EQ(clipBox.left, 0);
  EXPECT_EQ(clipBox.right, 6);
  EXPECT_EQ(clipBox.bottom, 3);
  // Without a clip region the whole bitmap is drawn on; GetPixel reads only within the clip.
  EXPECT_EQ(GetPixel(canvas.Dc(), 2, 0), CLR_INVALID);
  EXPECT_EQ(SelectClipRgn(canvas.Dc(), nullptr), SIMPLEREGION);
  EXPECT_EQ(GetPixel(canvas.Dc(), 2, 0), kWhite);
  // Column 6 lies past the six-pixel width, so it is invalid even with no clip.
  EXPECT_EQ(GetPixel(canvas.Dc(), 6, 0), CLR_INVALID);
  EXPECT_EQ(IntersectClipRect(canvas.Dc(), 1, 1, 3, 2), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(canvas.Dc(), &clipBox), SIMPLEREGION);
  EXPECT_EQ(clipBox.left, 1);
  EXPECT_EQ(clipBox.top, 1);
  EXPECT_EQ(clipBox.right, 3);
  EXPECT_EQ(clipBox.bottom, 2);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(left), static_cast<HGDIOBJ>(right), static_cast<HGDIOBJ>(red)})
    DeleteObject(o);
}

TEST(DcRegionsTest, FillRgnPaintsARegionWithABrush) {
  DcCanvas canvas(4, 2);
  HRGN region = CreateRectRgn(1, 0, 3, 2);
  HBRUSH red = CreateSolidBrush(kRed);
  EXPECT_TRUE(FillRgn(canvas.Dc(), region, red));
  EXPECT_EQ(canvas.Rows(kLegend), (Rows{".rr.", ".rr."}));
  DeleteObject(region);
  DeleteObject(red);
}

}  // namespace
