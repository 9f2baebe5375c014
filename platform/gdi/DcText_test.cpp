/*
 * Measures and draws text on small canvases, then compares the pixels with the sizes the calls
 * reported. Expected positions are worked out from measured extents and font metrics, not from
 * stored glyph pictures, so the tests hold whatever the letter shapes are. One helper gives a
 * text's size and the other the bounds of what was drawn, and most checks set the second against
 * the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DcCanvas.h"
#include "winuser_draw.h"

using gditest::DcCanvas;
using gditest::kGreen;
using gditest::kWhite;

namespace {

SIZE Extent(HDC dc, const std::u16string& text) {
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size));
  return size;
}

// The box of the pixels that are not white, or an empty one.
RECT InkBox(const DcCanvas& canvas, COLORREF paper = kWhite) {
  // Starts inside out so that the first inked pixel sets all four sides; a lone pixel at (3, 2)
  // gives {3, 2, 4, 3}, right and bottom being exclusive. On a blank canvas the box stays inside
  // out with right at 0.
  RECT box{canvas.Width(), canvas.Height(), 0, 0};
  for (LONG y = 0; y < canvas.Height(); ++y) {
    for (LONG x = 0; x < canvas.Width(); ++x) {
      if (canvas.At(x, y) == paper) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

TEST(DcTextTest, ExtentsAreTheSumOfTheAdvancesInEveryContext) {
  DcCanvas first(4, 4), second(4, 4);
  for (HDC dc : {first.Dc(), second.Dc()}) SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  const std::u16string text = u"Paper size: A4";
  const SIZE whole = Extent(first.Dc(), text);
  LONG sum = 0;
  // Holds only while the width has no kerning between letters and no rounding that depends on the
  // neighbours.
  for (char16_t c : text) sum += Extent(first.Dc(), std::u16string(1, c)).cx;
  EXPECT_EQ(whole.cx, sum);
  EXPECT_GT(whole.cx, 0);
  // A second context must agree with the first, and measuring again in the first must not change
  // the answer.
  EXPECT_EQ(Extent(second.Dc(), text).cx, whole.cx);
  EXPECT_EQ(Extent(first.Dc(), text).cx, whole.cx);
  // Cell height less internal leading leaves the em: 8 * 96 / 72 is 10.67, which rounds to 11.
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(first.Dc(), &tm));
  EXPECT_EQ(whole.cy, tm.tmHeight);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // A negative height asks for the em: eight points at 96 dots an inch.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
  // A positive height asks for the cell.
  HFONT cell = CreateFontW(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Sans");
  HGDIOBJ previous = SelectObject(first.Dc(), cell);
  ASSERT_TRUE(GetTextMetricsW(first.Dc(), &tm));
  EXPECT_NEAR(tm.tmHeight, 20, 1);
  // The old font goes back in before the new one is deleted, so the context is not left with a
  // deleted font.
  SelectObject(first.Dc(), previous);
  DeleteObject(cell);
}

TEST(DcTextTest, TextInksWithinItsExtentAndOpaqueModeFillsTheBox) {
  const std::u16string text = u"Hg";
  for (const int mode : {TRANSPARENT, OPAQUE}) {
    DcCanvas canvas(40, 30);
    SetBkMode(canvas.Dc(), mode);
    SetBkColor(canvas.Dc(), kGreen);
    const SIZE size = Extent(canvas.Dc(), text);
    EXPECT_TRUE(TextOutW(canvas.Dc(), 3, 2, text.c_str(), 2));
    const RECT ink = InkBox(canvas);
    // These bounds hold in both modes, since neither glyphs nor background may leave the extent
    // placed at (3, 2).
    EXPECT_GE(ink.left, 3) << mode;
    EXPECT_GE(ink.top, 2) << mode;
    EXPECT_LE(ink.right, 3 + size.cx) << mode;
    EXPECT_LE(ink.bottom, 2 + size.cy) << mode;
    EXPECT_LT(ink.left, ink.right) << mode;
    // The green background counts as ink because it is not white, so here the box must equal the
    // extent and not merely fit inside it.
    if (mode == OPAQUE) {
      EXPECT_EQ(ink.left, 3);
      EXPECT_EQ(ink.right, 3 + size.cx);
      EXPECT_EQ(ink.bottom, 2 + size.cy);
      EXPECT_EQ(canvas.At(3, 2), kGreen);
    }
  }
}

// In the advanced graphics mode text turns with the world transform: its pixels are the upright
// text's turned about the page, by a quarter and by a half.
TEST(DcTextTest, TextTurnsWithTheWorldTransform) {
  constexpr LONG kSide = 30;
  auto draw = [](const XFORM& world) {
    DcCanvas canvas(kSide, kSide);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    // The reference point lies on the baseline, so the letters stand on row 20 and row 18 cuts
    // through them.
    SetTextAlign(canvas.Dc(), TA_BASELINE);
    // The advanced mode has to come before the world transform, which Windows refuses in the
    // compatible mode.
    SetGraphicsMode(canvas.Dc(), GM_ADVANCED);
    EXPECT_TRUE(SetWorldTransform(canvas.Dc(), &world));
    EXPECT_TRUE(TextOutW(canvas.Dc(), 5, 20, u"Fg", 2));
    std::vector<std::string> rows(kSide, std::string(kSide, '.'));
    for (LONG y = 0; y < kSide; ++y) {
      for (LONG x = 0; x < kSide; ++x) rows[y][x] = canvas.At(x, y) == kWhite ? '.' : '#';
    }
    return rows;
  };
  const std::vector<std::string> upright = draw(XFORM{1, 0, 0, 1, 0, 0});
  // Guards against a blank drawing, whose turned copies would match without proving anything.
  ASSERT_NE(upright[18].find('#'), std::string::npos);
  // The '?' filler matches neither '.' nor '#', so a cell the loops missed would fail the
  // comparison.
  std::vector<std::string> quarter(kSide, std::string(kSide, '?')), half = quarter;
  for (LONG y = 0; y < kSide; ++y) {
    for (LONG x = 0; x < kSide; ++x) {
      // The upright pixel at x 5, y 18 lands in row 30 - 1 - 5 = 24, column 18.
      quarter[kSide - 1 - x][y] = upright[y][x];  // counter-clockwise
      half[kSide - 1 - y][kSide - 1 - x] = upright[y][x];
    }
  }
  // This matrix gives x' = y and y' = 30 - x. A pixel spanning x 5 to 6 therefore covers y' 24 to
  // 25, which is why the index above has the extra - 1.
  EXPECT_EQ(draw(XFORM{0, -1, 1, 0, 0, kSide}), quarter);
  EXPECT_EQ(draw(XFORM{-1, 0, 0, -1, kSide, kSide}), half);
}

TEST(DcTextTest, ClippedTextStaysInItsRectangle) {
  DcCanvas canvas(60, 30);
  SetBkMode(canvas.Dc(), TRANSPARENT);
  const RECT clip{5, 0, 12, 30};
  EXPECT_TRUE(ExtTextOutW(canvas.Dc(), 0, 0, ETO_CLIPPED, &clip, u"WWWW", 4, nullptr));
  const RECT ink = InkBox(canvas);
  EXPECT_GE(ink.left, 5);
  EXPECT_LE(ink.right, 12);
}

TEST(DcTextTest, DrawTextMeasuresWrappedLinesAndDrawsThemInTheRectangle) {
  DcCanvas canvas(200, 60);
  const LONG aaa = Extent(canvas.Dc(), u"aaa").cx, bbbb = Extent(canvas.Dc(), u"bbbb").cx;
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(canvas.Dc(), &tm));
  // One pixel wider than "bbbb", so the two words cannot share a line; the height is zero because
  // measuring fills in the bottom.
  RECT rect{10, 5, 10 + bbbb + 1, 5};
  EXPECT_EQ(DrawTextW(canvas.Dc(), u"aaa bbbb", -1, &rect, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
  EXPECT_EQ(rect.right, 10 + std::max(aaa, bbbb));
  EXPECT_EQ(rect.bottom, 5 + 2 * tm.tmHeight);
  EXPECT_EQ(InkBox(canvas).right, 0);  // measuring draws nothing

  SetBkMode(canvas.Dc(), TRANSPARENT);
  RECT area{0, 0, 200, 60};
  // The result runs from the rectangle's top to the end of the last line, so bottom-aligned text
  // returns the full 60 and not one line height.
  EXPECT_EQ(DrawTextW(canvas.Dc(), u"aaa", 3, &area, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM), 60);
  const RECT ink = InkBox(canvas);
  EXPECT_GE(ink.left, 200 - aaa);
  EXPECT_GE(ink.top, 60 - tm.tmHeight);
}

}  // namespace
