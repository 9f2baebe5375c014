#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DcCanvas.h"
#include "wingdi_dc.h"

using gditest::DcCanvas;
using gditest::kBlack;
using gditest::kBlue;
using gditest::kColors;
using gditest::kGreen;
using gditest::kLegend;
using gditest::kRed;
using gditest::kWhite;
using Rows = std::vector<std::string>;

namespace {

bool Near(COLORREF a, COLORREF b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
      return false;
    }
  }
  return true;
}

TEST(DcBlitsTest, BitBltCombinesPatternSourceAndDestinationByEachRasterOperation) {
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF (*expected)(COLORREF p, COLORREF s, COLORREF d);
  };
  // The documented boolean of each operation, on the colour bits.
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return s; }},
      {"SRCPAINT", SRCPAINT, [](COLORREF, COLORREF s, COLORREF d) { return s | d; }},
      {"SRCAND", SRCAND, [](COLORREF, COLORREF s, COLORREF d) { return s & d; }},
      {"SRCINVERT", SRCINVERT, [](COLORREF, COLORREF s, COLORREF d) { return s ^ d; }},
      {"SRCERASE", SRCERASE, [](COLORREF, COLORREF s, COLORREF d) { return s & ~d; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return ~s; }},
      {"NOTSRCERASE", NOTSRCERASE, [](COLORREF, COLORREF s, COLORREF d) { return ~(s | d); }},
      {"MERGECOPY", MERGECOPY, [](COLORREF p, COLORREF s, COLORREF) { return p & s; }},
      {"MERGEPAINT", MERGEPAINT, [](COLORREF, COLORREF s, COLORREF d) { return ~s | d; }},
      {"PATCOPY", PATCOPY, [](COLORREF p, COLORREF, COLORREF) { return p; }},
      {"PATPAINT", PATPAINT, [](COLORREF p, COLORREF s, COLORREF d) { return p | ~s | d; }},
      {"PATINVERT", PATINVERT, [](COLORREF p, COLORREF, COLORREF d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](COLORREF, COLORREF, COLORREF d) { return ~d; }},
      {"BLACKNESS", BLACKNESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF{0}; }},
      {"WHITENESS", WHITENESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF{0xFFFFFF}; }},
  };
  const COLORREF source[] = {0x0F0F0F, 0x336699, 0xFFFFFF, 0x000000};
  const COLORREF destination[] = {0x00FF00, 0x5A5A5A, 0x123456, 0xABCDEF};
  const COLORREF pattern = 0x3C3CC3;
  for (const Case& c : cases) {
    DcCanvas src(4, 1), dst(4, 1);
    for (LONG x = 0; x < 4; ++x) {
      src.Set(x, 0, source[x]);
      dst.Set(x, 0, destination[x]);
    }
    HBRUSH brush = CreateSolidBrush(pattern);
    HGDIOBJ previous = SelectObject(dst.Dc(), brush);
    EXPECT_TRUE(BitBlt(dst.Dc(), 0, 0, 4, 1, src.Dc(), 0, 0, c.rop)) << c.name;
    for (LONG x = 0; x < 4; ++x) {
      EXPECT_EQ(dst.At(x, 0), c.expected(pattern, source[x], destination[x]) & 0xFFFFFF) << c.name << " pixel " << x;
    }
    SelectObject(dst.Dc(), previous);
    DeleteObject(brush);
  }
}

TEST(DcBlitsTest, PatBltPaintsTheSelectedBrushAndANullBrushPaintsNothing) {
  DcCanvas canvas(4, 2);
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ previous = SelectObject(canvas.Dc(), brush);
  EXPECT_TRUE(PatBlt(canvas.Dc(), 1, 0, 2, 2, PATCOPY));
  SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(canvas.Dc(), 0, 0, 4, 2, PATCOPY));
  EXPECT_EQ(canvas.Rows(kLegend), (Rows{".rr.", ".rr."}));
  SelectObject(canvas.Dc(), previous);
  DeleteObject(brush);
}

TEST(DcBlitsTest, ShrinkingStretchCombinesDroppedPixelsByTheStretchMode) {
  struct Case {
    int mode;
    COLORREF left;
    COLORREF right;
  };
  // Source black, white, white, black onto two pixels: AND keeps black, OR keeps white, deleting
  // keeps the pixel under each destination centre (source 1 and 3), halftone averages.
  const Case cases[] = {
      {BLACKONWHITE, kBlack, kBlack},
      {WHITEONBLACK, kWhite, kWhite},
      {COLORONCOLOR, kWhite, kBlack},
      {HALFTONE, 0x808080, 0x808080},
  };
  for (const Case& c : cases) {
    DcCanvas src(4, 1), dst(2, 1, kRed);
    src.SetRows({"#..#"}, kColors);
    SetStretchBltMode(dst.Dc(), c.mode);
    EXPECT_TRUE(StretchBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_TRUE(Near(dst.At(0, 0), c.left, 1)) << "mode " << c.mode << ": " << std::hex << dst.At(0, 0);
    EXPECT_TRUE(Near(dst.At(1, 0), c.right, 1)) << "mode " << c.mode << ": " << std::hex << dst.At(1, 0);
  }
}

// A blit's rectangle lies between the corners (x, y) and (x + width, y + height): the corner with
// the smaller coordinates is drawn and the other is not, whatever the signs. Signs that differ
// between destination and source mirror the picture; the same signs copy it as it is.
TEST(DcBlitsTest, ANegativeExtentCoversThePixelsBeforeTheGivenCornerAndMirrors) {
  struct Case {
    const char* name;
    BOOL (*blit)(HDC dst, HDC src);
    Rows expected;
  };
  const Case cases[] = {
      {"stretch, x 3 width -3, y 2 height -2",
       [](HDC dst, HDC src) { return StretchBlt(dst, 3, 2, -3, -2, src, 0, 0, 3, 2, SRCCOPY); },
       {"..#.", "bgr."}},
      {"stretch, x 4 width -3",
       [](HDC dst, HDC src) { return StretchBlt(dst, 4, 0, -3, 2, src, 0, 0, 3, 2, SRCCOPY); },
       {".bgr", "...#"}},
      {"stretch, source x 3 width -3",
       [](HDC dst, HDC src) { return StretchBlt(dst, 0, 0, 3, 2, src, 3, 0, -3, 2, SRCCOPY); },
       {"bgr.", "..#."}},
      {"stretch, both widths -3",
       [](HDC dst, HDC src) { return StretchBlt(dst, 3, 0, -3, 2, src, 3, 0, -3, 2, SRCCOPY); },
       {"rgb.", "#..."}},
      {"bit blit, x 3 width -3, y 2 height -2",
       [](HDC dst, HDC src) { return BitBlt(dst, 3, 2, -3, -2, src, 3, 2, SRCCOPY); },
       {"rgb.", "#..."}},
      {"pattern, x 3 width -2, y 2 height -1",
       [](HDC dst, HDC) { return PatBlt(dst, 3, 2, -2, -1, BLACKNESS); },
       {"....", ".##."}},
  };
  for (const Case& c : cases) {
    DcCanvas src(3, 2), dst(4, 2);
    src.SetRows({"rgb", "#.."}, kColors);
    EXPECT_TRUE(c.blit(dst.Dc(), src.Dc())) << c.name;
    EXPECT_EQ(dst.Rows(kLegend), c.expected) << c.name;
  }
}

// A 4-bit DIB of two rows with a colour table: index 1 red, 2 green, 3 blue.
struct IndexedDib {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[16]{};
  BYTE bits[8]{};  // two rows of 4 bytes (2 pixels used each)
};

IndexedDib MakeIndexedDib(bool topDown) {
  IndexedDib dib;
  dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, topDown ? -2 : 2, 1, 4, BI_RGB, 0, 0, 0, 4, 0};
  dib.colors[1] = RGBQUAD{0, 0, 0xFF, 0};
  dib.colors[2] = RGBQUAD{0, 0xFF, 0, 0};
  dib.colors[3] = RGBQUAD{0xFF, 0, 0, 0};
  dib.bits[0] = 0x12;  // first row in memory: red, green
  dib.bits[4] = 0x30;  // second row in memory: blue, index 0 (black)
  return dib;
}

TEST(DcBlitsTest, StretchDibitsMapsColourTablesAndReadsRowsInTheirOrder) {
  struct Case {
    bool topDown;
    Rows expected;
  };
  // A bottom-up DIB's first row in memory is its bottom row; a top-down one's is its top row.
  const Case cases[] = {
      {true, {"rrgg", "rrgg", "bb##", "bb##"}},
      {false, {"bb##", "bb##", "rrgg", "rrgg"}},
  };
  for (const Case& c : cases) {
    const IndexedDib dib = MakeIndexedDib(c.topDown);
    DcCanvas canvas(4, 4);
    SetStretchBltMode(canvas.Dc(), COLORONCOLOR);
    EXPECT_EQ(StretchDIBits(canvas.Dc(), 0, 0, 4, 4, 0, 0, 2, 2, dib.bits, reinterpret_cast<const BITMAPINFO*>(&dib),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(canvas.Rows(kLegend), c.expected) << (c.topDown ? "top-down" : "bottom-up");
  }
}

TEST(DcBlitsTest, BottomUpAndTopDownDibSectionsKeepTheirRowsInMemoryOrder) {
  for (const bool topDown : {true, false}) {
    DcCanvas canvas(2, 2, kWhite, 24, topDown);
    EXPECT_EQ(SetPixel(canvas.Dc(), 1, 0, kRed), kRed);
    // The canvas reads memory by the documented layout: row 0 first when top-down, last otherwise.
    EXPECT_EQ(canvas.Rows(kLegend), (Rows{".r", ".."})) << topDown;
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 0), kRed);
  }
}

TEST(DcBlitsTest, GetDibitsWritesBottomUpRowsAndSetDibitsReadsThem) {
  DcCanvas canvas(2, 2);
  canvas.SetRows({"rg", "b#"}, kColors);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  BYTE bits[16] = {};  // rows of 6 bytes padded to 8
  ASSERT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 2, bits, &info, DIB_RGB_COLORS), 2);
  const BYTE expected[16] = {0xFF, 0, 0,    0, 0,    0, 0, 0,   // bottom row first: blue, black
                             0,    0, 0xFF, 0, 0xFF, 0, 0, 0};  // then top: red, green
  EXPECT_EQ(std::memcmp(bits, expected, sizeof(bits)), 0);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 16u);

  DcCanvas copy(2, 2);
  EXPECT_EQ(SetDIBits(copy.Dc(), copy.Bitmap(), 0, 2, bits, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(copy.Rows(kLegend), (Rows{"rg", "b#"}));
}

TEST(DcBlitsTest, TransparentBltLeavesTheKeyColourOutAlsoWhenStretching) {
  struct Case {
    int width;
    Rows expected;
  };
  const Case cases[] = {{3, {"grg..."}}, {6, {"ggrrgg"}}};
  for (const Case& c : cases) {
    DcCanvas src(3, 1), dst(6, 1);
    src.SetRows({".r."}, kColors);
    dst.SetRows({"gggggg"}, kColors);
    dst.Fill(kGreen);
    if (c.width == 3) dst.SetRows({"ggg..."}, kColors);
    EXPECT_TRUE(TransparentBlt(dst.Dc(), 0, 0, c.width, 1, src.Dc(), 0, 0, 3, 1, kWhite));
    EXPECT_EQ(dst.Rows(kLegend), c.expected) << c.width;
  }
}

TEST(DcBlitsTest, AlphaBlendComposesPerPixelAndConstantAlphaOverTheDestination) {
  DcCanvas src(2, 1), dst(2, 1);
  // A premultiplied half-transparent red (alpha 0x80) and an opaque blue.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const DWORD pixels[2] = {0x80800000, 0xFF0000FF};
  ASSERT_EQ(SetDIBits(src.Dc(), src.Bitmap(), 0, 1, pixels, &info, DIB_RGB_COLORS), 1);
  EXPECT_TRUE(AlphaBlend(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
  // Over white: red 0x80 + 0xFF * (1 - 0x80 / 255), the others 0xFF * (1 - 0x80 / 255).
  EXPECT_TRUE(Near(dst.At(0, 0), RGB(0xFF, 0x7F, 0x7F), 1)) << std::hex << dst.At(0, 0);
  EXPECT_EQ(dst.At(1, 0), kBlue);

  DcCanvas solid(1, 1, kRed), onto(1, 1);
  EXPECT_TRUE(AlphaBlend(onto.Dc(), 0, 0, 1, 1, solid.Dc(), 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 160, 0}));
  // 160 / 255 of red over white: green and blue keep 95 / 255 of white.
  EXPECT_TRUE(Near(onto.At(0, 0), RGB(0xFF, 95, 95), 1)) << std::hex << onto.At(0, 0);
}

TEST(DcBlitsTest, MonochromeBitmapsMeetColourThroughTextAndBackgroundColours) {
  // Colour to monochrome: the source's background colour becomes 1 (white), all else 0.
  DcCanvas colour(3, 1);
  colour.SetRows({"rbr"}, kColors);
  SetBkColor(colour.Dc(), kRed);
  HDC maskDc = CreateCompatibleDC(colour.Dc());
  HBITMAP mask = CreateBitmap(3, 1, 1, 1, nullptr);
  HGDIOBJ previous = SelectObject(maskDc, mask);
  EXPECT_TRUE(BitBlt(maskDc, 0, 0, 3, 1, colour.Dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(maskDc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(maskDc, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(maskDc, 2, 0), kWhite);

  // Monochrome to colour: 0 takes the text colour, 1 the background colour; SRCAND then SRCINVERT
  // puts an image where the mask is 0 and keeps the destination where it is 1.
  DcCanvas dst(3, 1);
  dst.SetRows({"ggg"}, kColors);
  SetTextColor(dst.Dc(), kBlack);
  SetBkColor(dst.Dc(), kWhite);
  EXPECT_TRUE(BitBlt(dst.Dc(), 0, 0, 3, 1, maskDc, 0, 0, SRCAND));
  DcCanvas image(3, 1, kBlack);
  image.Set(1, 0, kBlue);
  EXPECT_TRUE(BitBlt(dst.Dc(), 0, 0, 3, 1, image.Dc(), 0, 0, SRCINVERT));
  EXPECT_EQ(dst.Rows(kLegend), (Rows{"gbg"}));
  SelectObject(maskDc, previous);
  DeleteObject(mask);
  DeleteDC(maskDc);
}

TEST(DcBlitsTest, BlitsFollowATurningWorldTransform) {
  DcCanvas src(2, 1), dst(3, 3);
  src.SetRows({"rg"}, kColors);
  SetGraphicsMode(dst.Dc(), GM_ADVANCED);
  // A quarter turn: x' = -y + 3, y' = x.
  const XFORM turn{0, 1, -1, 0, 3, 0};
  ASSERT_TRUE(SetWorldTransform(dst.Dc(), &turn));
  EXPECT_TRUE(BitBlt(dst.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Rows(kLegend), (Rows{"..r", "..g", "..."}));
  // A half turn mirrors both ways.
  DcCanvas half(3, 1);
  SetGraphicsMode(half.Dc(), GM_ADVANCED);
  const XFORM halfTurn{-1, 0, 0, -1, 3, 1};
  ASSERT_TRUE(SetWorldTransform(half.Dc(), &halfTurn));
  EXPECT_TRUE(BitBlt(half.Dc(), 0, 0, 2, 1, src.Dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(half.Rows(kLegend), (Rows{".gr"}));
}

}  // namespace
