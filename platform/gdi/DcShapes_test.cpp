#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DcCanvas.h"
#include "wingdi_dc.h"

using gditest::DcCanvas;
using gditest::kBlack;
using gditest::kColors;
using gditest::kGrey;
using gditest::kLegend;
using gditest::kRed;
using gditest::kWhite;
using Rows = std::vector<std::string>;

namespace {

// A canvas with a red brush and a black one-pixel pen (or the null pen) selected.
struct Painter {
  explicit Painter(LONG width, LONG height, bool pen = true) : canvas(width, height) {
    brush = CreateSolidBrush(kRed);
    previousBrush = SelectObject(canvas.Dc(), brush);
    previousPen = SelectObject(canvas.Dc(), GetStockObject(pen ? BLACK_PEN : NULL_PEN));
  }
  ~Painter() {
    SelectObject(canvas.Dc(), previousBrush);
    SelectObject(canvas.Dc(), previousPen);
    DeleteObject(brush);
  }
  DcCanvas canvas;
  HBRUSH brush;
  HGDIOBJ previousBrush;
  HGDIOBJ previousPen;
};

TEST(DcShapesTest, RectangleLeavesOutItsRightAndBottomEdges) {
  struct Case {
    bool pen;
    Rows expected;
  };
  // With a pen the outline runs on the pixels inside the right and bottom edges; with a null pen
  // the fill stops one pixel short of them.
  const Case cases[] = {
      {true, {"......", ".####.", ".#rr#.", ".####.", "......"}},
      {false, {"......", ".rrr..", ".rrr..", "......", "......"}},
  };
  for (const Case& c : cases) {
    Painter p(6, 5, c.pen);
    EXPECT_TRUE(Rectangle(p.canvas.Dc(), 1, 1, 5, 4));
    EXPECT_EQ(p.canvas.Rows(kLegend), c.expected) << c.pen;
  }
}

TEST(DcShapesTest, LineToLeavesOutTheEndPixelAndMovesTheCurrentPosition) {
  Painter p(5, 3);
  POINT before{};
  EXPECT_TRUE(MoveToEx(p.canvas.Dc(), 0, 1, &before));
  EXPECT_TRUE(LineTo(p.canvas.Dc(), 4, 1));
  POINT now{};
  EXPECT_TRUE(GetCurrentPositionEx(p.canvas.Dc(), &now));
  EXPECT_EQ(now.x, 4);
  EXPECT_EQ(now.y, 1);
  EXPECT_EQ(p.canvas.Rows(kLegend), (Rows{".....", "####.", "....."}));
}

TEST(DcShapesTest, PensDrawTheirWidthAndStyle) {
  const LOGBRUSH red{BS_SOLID, kRed, 0};
  struct Case {
    const char* name;
    HPEN pen;
    int bkMode;
    Rows expected;
  };
  const Case cases[] = {
      // A wide pen with flat ends covers its width across the line, the line's length along it.
      {"geometric",
       ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &red, 0, nullptr),
       TRANSPARENT,
       {"oooooooooo", "oooooooooo", "orrrrrrrro", "orrrrrrrro", "orrrrrrrro", "oooooooooo"}},
      // A dotted one-pixel pen: runs of three pixels on and three off, the gaps in the background
      // colour in the opaque mode.
      {"dotted",
       CreatePen(PS_DOT, 1, kRed),
       TRANSPARENT,
       {"oooooooooo", "oooooooooo", "oooooooooo", "orrrooorro", "oooooooooo", "oooooooooo"}},
      {"dotted, opaque",
       CreatePen(PS_DOT, 1, kRed),
       OPAQUE,
       {"oooooooooo", "oooooooooo", "oooooooooo", "orrr...rro", "oooooooooo", "oooooooooo"}},
  };
  for (const Case& c : cases) {
    DcCanvas canvas(10, 6, kGrey);
    SetBkMode(canvas.Dc(), c.bkMode);
    HGDIOBJ previous = SelectObject(canvas.Dc(), c.pen);
    MoveToEx(canvas.Dc(), 1, 3, nullptr);
    EXPECT_TRUE(LineTo(canvas.Dc(), 9, 3));
    EXPECT_EQ(canvas.Rows(kLegend), c.expected) << c.name;
    SelectObject(canvas.Dc(), previous);
    DeleteObject(c.pen);
  }
}

TEST(DcShapesTest, ARectangleTurnsWithTheWorldTransform) {
  Painter p(6, 6, false);
  ASSERT_EQ(SetGraphicsMode(p.canvas.Dc(), GM_ADVANCED), GM_COMPATIBLE);
  // A quarter turn: x' = -y + 5, y' = x + 1. The advanced mode takes the box whole.
  const XFORM turn{0, 1, -1, 0, 5, 1};
  ASSERT_TRUE(SetWorldTransform(p.canvas.Dc(), &turn));
  EXPECT_TRUE(Rectangle(p.canvas.Dc(), 0, 0, 4, 2));
  EXPECT_EQ(p.canvas.Rows(kLegend), (Rows{"......", "...rr.", "...rr.", "...rr.", "...rr.", "......"}));
  EXPECT_TRUE(ModifyWorldTransform(p.canvas.Dc(), nullptr, MWT_IDENTITY));
  EXPECT_EQ(SetGraphicsMode(p.canvas.Dc(), GM_COMPATIBLE), GM_ADVANCED);
}

TEST(DcShapesTest, PolygonFillsByTheFillModeAndViewportOriginMovesIt) {
  struct Case {
    int mode;
    Rows expected;
  };
  // A figure winding twice around its middle: alternate leaves the middle out, winding fills it.
  const Case cases[] = {
      {ALTERNATE, {".......", ".rrrrr.", ".r...r.", ".r...r.", ".rrrrr.", "......."}},
      {WINDING, {".......", ".rrrrr.", ".rrrrr.", ".rrrrr.", ".rrrrr.", "......."}},
  };
  for (const Case& c : cases) {
    Painter p(7, 6, false);
    SetPolyFillMode(p.canvas.Dc(), c.mode);
    SetViewportOrgEx(p.canvas.Dc(), 1, 1, nullptr);
    const POINT points[] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}, {0, 0}, {1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}};
    // The inner square runs the same way: both windings add up inside it.
    EXPECT_TRUE(Polygon(p.canvas.Dc(), points, 10));
    EXPECT_EQ(p.canvas.Rows(kLegend), c.expected) << c.mode;
  }
}

TEST(DcShapesTest, EllipseIsSymmetricWithinItsBox) {
  Painter p(11, 11, false);
  EXPECT_TRUE(Ellipse(p.canvas.Dc(), 0, 0, 10, 10));
  const Rows rows = p.canvas.Rows(kLegend);
  // The box leaves out its right and bottom edges: the outline runs through the centres of pixels
  // 0 and 9, a circle of radius 4.5 around 4.5 that no pixel centre lies on.
  for (LONG y = 0; y < 11; ++y) {
    for (LONG x = 0; x < 11; ++x) {
      const double dx = x - 4.5, dy = y - 4.5;
      EXPECT_EQ(rows[y][x], dx * dx + dy * dy < 4.5 * 4.5 ? 'r' : '.') << x << "," << y;
    }
  }
}

TEST(DcShapesTest, ExtFloodFillFillsUpToTheBorderOrTheSurfaceColour) {
  struct Case {
    UINT type;
    COLORREF color;
    Rows expected;
  };
  const Rows start{"......", ".oooo.", ".o..o.", ".oooo.", "......"};
  const Case cases[] = {
      {FLOODFILLBORDER, kGrey, {"......", ".oooo.", ".orro.", ".oooo.", "......"}},
      {FLOODFILLSURFACE, kWhite, {"......", ".oooo.", ".orro.", ".oooo.", "......"}},
  };
  for (const Case& c : cases) {
    Painter p(6, 5);
    p.canvas.SetRows(start, kColors);
    EXPECT_TRUE(ExtFloodFill(p.canvas.Dc(), 2, 2, c.color, c.type));
    EXPECT_EQ(p.canvas.Rows(kLegend), c.expected) << c.type;
  }
  // A seed on the border itself fills nothing.
  Painter p(6, 5);
  p.canvas.SetRows(start, kColors);
  EXPECT_FALSE(ExtFloodFill(p.canvas.Dc(), 1, 1, kGrey, FLOODFILLBORDER));
}

TEST(DcShapesTest, APathIsFilledAndStrokedAsOneShape) {
  Painter p(6, 5);
  EXPECT_TRUE(BeginPath(p.canvas.Dc()));
  MoveToEx(p.canvas.Dc(), 1, 1, nullptr);
  LineTo(p.canvas.Dc(), 4, 1);
  LineTo(p.canvas.Dc(), 4, 3);
  LineTo(p.canvas.Dc(), 1, 3);
  EXPECT_TRUE(CloseFigure(p.canvas.Dc()));
  EXPECT_TRUE(EndPath(p.canvas.Dc()));
  // Nothing is drawn until the path is.
  EXPECT_EQ(p.canvas.At(1, 1), kWhite);
  EXPECT_TRUE(StrokeAndFillPath(p.canvas.Dc()));
  EXPECT_EQ(p.canvas.Rows(kLegend), (Rows{"......", ".####.", ".#rr#.", ".####.", "......"}));
  EXPECT_FALSE(FillPath(p.canvas.Dc()));
}

}  // namespace
