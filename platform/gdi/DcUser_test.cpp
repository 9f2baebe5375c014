/*
 * Paints small canvases with the rectangle calls and compares them letter by letter with expected
 * rows, then checks that system colours and their brushes agree.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DcCanvas.h"
#include "winuser_draw.h"

using gditest::DcCanvas;
using gditest::kBlack;
using gditest::kLegend;
using gditest::kRed;
using gditest::kWhite;
using Rows = std::vector<std::string>;

namespace {

TEST(DcUserTest, FillRectFrameRectAndInvertRectTakeRectanglesWithoutTheirEdges) {
  DcCanvas canvas(5, 4);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT inner{1, 1, 4, 3};
  EXPECT_EQ(FillRect(canvas.Dc(), &inner, red), 1);
  EXPECT_EQ(canvas.Rows(kLegend), (Rows{".....", ".rrr.", ".rrr.", "....."}));
  const RECT all{0, 0, 5, 4};
  // Only the one-unit border turns black; the red interior from (1, 1) up to but not including (4,
  // 3) is left alone.
  EXPECT_EQ(FrameRect(canvas.Dc(), &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(canvas.Rows(kLegend), (Rows{"#####", "#rrr#", "#rrr#", "#####"}));
  EXPECT_TRUE(InvertRect(canvas.Dc(), &all));
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  // Red is 0x0000FF as a COLORREF, and inverting its 24 bits gives 0xFFFF00.
  EXPECT_EQ(canvas.At(2, 1), 0xFFFF00u);
  DeleteObject(red);
}

TEST(DcUserTest, ASystemColourIndexPlusOneStandsForItsBrush) {
  // The black start makes the white fill visible and shows that the pixel at x 1, on the exclusive
  // right edge, is untouched.
  DcCanvas canvas(2, 1, kBlack);
  const RECT rect{0, 0, 1, 1};
  EXPECT_EQ(FillRect(canvas.Dc(), &rect, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), 1);
  EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(canvas.At(1, 0), kBlack);
  LOGBRUSH described{};
  ASSERT_EQ(GetObjectW(GetSysColorBrush(COLOR_HIGHLIGHT), sizeof(described), &described),
            static_cast<int>(sizeof(described)));
  EXPECT_EQ(described.lbColor, GetSysColor(COLOR_HIGHLIGHT));
  // A system brush outlives DeleteObject.
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT)));
  EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_HIGHLIGHT)), static_cast<DWORD>(OBJ_BRUSH));
}

}  // namespace
