/*
 * Plays small pages onto 24-bit surfaces and compares the result, mostly as rows of letters with
 * one letter per pixel. Job writes a page description to a file and opens it, and Played runs it
 * band by band and joins the rows, so the same page can be compared in one band, in several, or
 * turned by a world transform. One test instead associates the surface with a driver whose hooks
 * note their calls in g_calls, to check what reaches the driver and in which coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "GdiTestSupport.h"
#include "JobInputTestSupport.h"
#include "standin/GdiEngine.h"
#include "standin/PrintDocument.h"

using gditest::TestSurface;
using Rows = std::vector<std::string>;
using standin::PlayTarget;
using standin::PrintDocument;

namespace {

// Keys are colours as 0xRRGGBB. The digits stand for the greys 191, 127 and 63 that the blending
// test expects.
const std::map<ULONG, char> kLegend{{0x000000, 'k'}, {0xFFFFFF, '.'}, {0xFF0000, 'R'}, {0x00FF00, 'G'},
                                    {0x0000FF, 'B'}, {0xBFBFBF, '1'}, {0x7F7F7F, '2'}, {0x3F3F3F, '3'}};

class PagePlayerTest : public standin::testing::FreshSystemRootTest {
 protected:
  // A failed expectation does not stop the test, so null can be returned and callers assert on the
  // result before using it.
  std::unique_ptr<PrintDocument> Job(const std::string& text) {
    const std::string path = Root() + "/job.txt";
    jobinputtest::WriteFile(path, text);
    std::string error;
    auto document = PrintDocument::Open(path, error);
    EXPECT_NE(document, nullptr) << error;
    return document;
  }
  // The page at 72 dpi (a point a pixel) on one surface, or in bands of the given height, placed
  // on the surface by the world transform.
  Rows Played(const PrintDocument& document, LONG width, LONG height, LONG bandHeight,
              const XFORM& world = XFORM{1, 0, 0, 1, 0, 0}) {
    Rows rows;
    for (LONG top = 0; top < height; top += bandHeight) {
      // The last band takes what is left: 30 rows in bands of 13 are played as 13, 13 and 4.
      const LONG rowsOfBand = std::min(bandHeight, height - top);
      TestSurface band(BMF_24BPP, width, rowsOfBand);
      PlayTarget target{band.Get(), nullptr, 72, 72, POINTL{0, top}, SIZEL{width, rowsOfBand}, world};
      std::string error;
      EXPECT_TRUE(document.PlayPage(0, target, error)) << error;
      for (const std::string& row : band.Rows(kLegend)) rows.push_back(row);
    }
    return rows;
  }
  // A square page's rows turned counter-clockwise by quarters (1: the page's left edge at the
  // bottom), as the tests' world transforms turn them.
  static Rows Turned(const Rows& upright, int quarters) {
    // Works for square pages only, since rows and columns swap within one size. With n of 30 and
    // one quarter, the pixel in column 0 of row 5 goes to row 29, column 5. Any count other than 1
    // or 2 is taken as three quarters.
    const size_t n = upright.size();
    Rows turned(n, std::string(n, '?'));
    for (size_t y = 0; y < n; ++y) {
      for (size_t x = 0; x < n; ++x) {
        char& to = quarters == 1   ? turned[n - 1 - x][y]
                   : quarters == 2 ? turned[n - 1 - y][n - 1 - x]
                                   : turned[x][n - 1 - y];
        to = upright[y][x];
      }
    }
    return turned;
  }
};

TEST_F(PagePlayerTest, FillsStrokesAndClipsLandOnTheirPixels) {
  auto document =
      Job("page 12 8\n"
          "fill #ffffff rect 0 0 12 8\n"
          "fill #ff0000 rect 1 1 3 2\n"
          "stroke #0000ff 2 path M 6 1 L 6 7\n"
          "clip rect 8 2 3 3\n"
          "fill #00ff00 path M 0 0 L 12 0 L 12 8 L 0 8 Z\n"
          "unclip\n"
          "fill #000000 rect 0 7 2 1\n");
  ASSERT_NE(document, nullptr);
  // The red rectangle covers columns 1 to 3 of rows 1 and 2. The line at x = 6, 2 wide, covers
  // columns 5 and 6, and stops at rows 1 and 6 because its ends are not extended. The green fill
  // spans the page, but the clip leaves columns 8 to 10 of rows 2 to 4.
  EXPECT_EQ(Played(*document, 12, 8, 8), (Rows{"............", ".RRR.BB.....", ".RRR.BB.GGG.", ".....BB.GGG.",
                                               ".....BB.GGG.", ".....BB.....", ".....BB.....", "kk.........."}));
}

TEST_F(PagePlayerTest, TwoBandsGiveThePixelsOfOne) {
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  jobinputtest::WriteFile(Root() + "/four.png", jobinputtest::EncodePng(2, 2, rgb));
  auto document =
      Job("page 40 30\n"
          "fill #ffffff rect 0 0 40 30\n"
          "clip path M 2 2 L 38 4 L 30 28 Z\n"
          "fill #ff0000 winding path M 0 0 L 40 30 L 0 30 Z\n"
          "unclip\n"
          "stroke #0000ff 3 cap round dash 4 2 path M 3 27 C 10 0 30 0 37 27\n"
          "image four.png 20 10 12 14\n"
          "text 2 24 12 #000000 \"Ag\"\n");
  ASSERT_NE(document, nullptr);
  const Rows whole = Played(*document, 40, 30, 30);
  // Bands of 13 and 7 do not divide 30, so their edges cut through the clip, the dashed curve, the
  // picture and the text at different rows. A dash pattern or a scaling that started again at a
  // band's edge would show up here.
  EXPECT_EQ(Played(*document, 40, 30, 13), whole);
  EXPECT_EQ(Played(*document, 40, 30, 7), whole);
  // The picture: four quadrants of 6 x 7 pixels.
  EXPECT_EQ(whole[10].substr(20, 12), "RRRRRRGGGGGG");
  // Row 23 is the picture's last, since it starts at 10 and is 14 high; its right half is the
  // white pixel.
  EXPECT_EQ(whole[23].substr(20, 12), "BBBBBB......");
}

// A clip's area is its parent's area within its own path; a clip naming no earlier clip as its
// parent is within its own path only.
TEST_F(PagePlayerTest, NestedClipsShowTheirAncestorsCommonArea) {
  standin::Page page;
  page.width = 8;
  page.height = 3;
  auto rect = [](double x, double width) {
    standin::PagePath path;
    path.Rectangle(x, 0, width, 3);
    return path;
  };
  // Clip 0 shows columns 0 to 5. Clip 1 is cut by it to 2 to 5, and clip 2 to 1 and 2. Clip 3
  // names a parent 7 that does not exist and keeps its own columns 4 to 7.
  page.clips = {{{rect(0, 6), standin::FillRule::Winding}, -1},
                {{rect(2, 6), standin::FillRule::Winding}, 0},
                {{rect(1, 2), standin::FillRule::Winding}, 0},
                {{rect(4, 4), standin::FillRule::Winding}, 7}};
  const standin::PageColor white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
  // Each fill spans the whole page, so the clips alone decide what shows. Later fills cover
  // earlier ones: red is left with column 3, after blue takes 2 and black takes 4 and 5.
  const std::pair<standin::PageColor, int32_t> fills[] = {{white, -1}, {red, 1}, {blue, 2}, {black, 3}};
  for (const auto& [color, clip] : fills) {
    page.records.emplace_back();
    page.records.back().drawing.emplace<standin::FillRecord>().path = rect(0, 8);
    std::get<standin::FillRecord>(page.records.back().drawing).color = color;
    page.records.back().clip = clip;
  }
  std::vector<standin::Page> pages;
  pages.push_back(std::move(page));
  const PrintDocument document(std::move(pages));
  EXPECT_EQ(Played(document, 8, 3, 2), (Rows(3, ".BBRkkkk")));
}

TEST_F(PagePlayerTest, ThePictureFollowsItsPlacementAndItsAlpha) {
  // Opaque pixels lie on one diagonal. Each source pixel is enlarged to 4 by 2, so the red blocks
  // sit at the top left and the bottom right.
  const std::vector<std::uint8_t> alpha = {255, 0, 0, 255};
  jobinputtest::WriteFile(Root() + "/checker.png",
                          jobinputtest::EncodePng(2, 2, jobinputtest::Plain(2, 2, 255, 0, 0), alpha));
  auto document = Job("page 8 4\nfill #ffffff rect 0 0 8 4\nimage checker.png 0 0 8 4\n");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Played(*document, 8, 4, 4), (Rows{"RRRR....", "RRRR....", "....RRRR", "....RRRR"}));
}

// A partly transparent pixel prints blended with the white paper, as viewers show it: black at a
// quarter, a half and three quarters of opacity prints as greys of 191, 127 and 63; a wholly
// transparent one leaves what is under it.
TEST_F(PagePlayerTest, APartlyTransparentPixelIsBlendedWithThePaper) {
  // Black at an alpha of 64 leaves 255 - 64 = 191 of the white, which is 0xBF and the letter 1;
  // 128 and 192 give 127 and 63 in the same way. The pixel with alpha 0 shows the red fill beneath
  // it.
  const std::vector<std::uint8_t> alpha = {0, 64, 128, 192};
  jobinputtest::WriteFile(Root() + "/soft.png",
                          jobinputtest::EncodePng(4, 1, jobinputtest::Plain(4, 1, 0, 0, 0), alpha));
  auto document = Job("page 4 1\nfill #ff0000 rect 0 0 1 1\nimage soft.png 0 0 4 1\n");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Played(*document, 4, 1, 1), (Rows{"R123"}));
}

// A driver that takes every drawing call and notes it.
std::vector<std::string> g_calls;
// Path bounds are in sixteenths of a pixel, so dividing by 16 gives whole pixels. Returning TRUE
// reports the call as done by the driver.
BOOL NoteFill(SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL*, MIX, FLONG flOptions) {
  RECTFX bounds{};
  PATHOBJ_vGetBounds(ppo, &bounds);
  g_calls.push_back("FillPath " + std::to_string(bounds.xLeft / 16) + "," + std::to_string(bounds.yTop / 16) +
                    " colour " + std::to_string(pbo->iSolidColor) + " clip " + std::to_string(pco->iDComplexity) +
                    (flOptions == FP_WINDINGMODE ? " winding" : " alternate"));
  return TRUE;
}
BOOL NoteStroke(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS* pla, MIX) {
  // Reads the float member of the width, which holds for geometric lines such as the 4-pixel one
  // in the test below.
  g_calls.push_back("StrokePath width " + std::to_string(static_cast<int>(pla->elWidth.e)));
  return TRUE;
}
BOOL NoteBlt(SURFOBJ*, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ*, XLATEOBJ*, RECTL* prclTrg, POINTL*, POINTL*,
             BRUSHOBJ*, POINTL*, ROP4 rop4) {
  g_calls.push_back("BitBlt " + std::to_string(prclTrg->left) + "," + std::to_string(prclTrg->top) + " " +
                    std::to_string(psoSrc->sizlBitmap.cx) + "x" + std::to_string(psoSrc->sizlBitmap.cy) +
                    (psoMask != nullptr ? " masked" : "") + " rop " + std::to_string(rop4));
  return TRUE;
}
BOOL NoteText(SURFOBJ*, STROBJ* pstro, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*, MIX) {
  g_calls.push_back("TextOut " + std::to_string(pstro->cGlyphs) + " glyphs");
  return TRUE;
}

TEST_F(PagePlayerTest, TheDriversHooksGetTheCallsOffsetByTheBand) {
  jobinputtest::WriteFile(Root() + "/dot.jpg", jobinputtest::EncodeJpeg(4, 4, jobinputtest::Plain(4, 4, 0, 0, 0)));
  auto document =
      Job("page 100 100\n"
          "fill #ff0000 winding rect 10 60 5 5\n"
          "stroke #000000 4 path M 0 0 L 100 100\n"
          "image dot.jpg 20 55 10 10\n"
          "text 5 70 10 #000000 \"abc\"\n");
  ASSERT_NE(document, nullptr);
  static DRVFN hooks[] = {
      {INDEX_DrvFillPath, reinterpret_cast<PFN>(&NoteFill)},
      {INDEX_DrvStrokePath, reinterpret_cast<PFN>(&NoteStroke)},
      {INDEX_DrvBitBlt, reinterpret_cast<PFN>(&NoteBlt)},
      {INDEX_DrvTextOut, reinterpret_cast<PFN>(&NoteText)},
  };
  const DRVENABLEDATA driver{0x20000, sizeof(hooks) / sizeof(hooks[0]), hooks};
  HDEV device = standin::CreateGdiDevice(driver, nullptr);
  TestSurface band(BMF_24BPP, 100, 20);
  // The flags name the calls the driver takes over for this surface; they have to match the hooks
  // in the table.
  ASSERT_TRUE(EngAssociateSurface(band.Handle(), device, HOOK_FILLPATH | HOOK_STROKEPATH | HOOK_BITBLT | HOOK_TEXTOUT));
  g_calls.clear();
  std::string error;
  ASSERT_TRUE(document->PlayPage(0, PlayTarget{band.Get(), nullptr, 72, 72, POINTL{0, 50}, SIZEL{100, 20}}, error))
      << error;
  // The band starts at row 50, so the fill at y = 60 arrives at 10 and the picture at y = 55
  // arrives at 5. The picture of 4 by 4 has already been scaled to its 10 by 10 placement. The
  // colour 16711680 is 0xFF0000, and the raster operation 52428 is 0xCCCC, a plain copy of the
  // source.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"FillPath 10,10 colour 16711680 clip 1 winding", "StrokePath width 4",
                                               "BitBlt 20,5 10x10 rop 52428", "TextOut 3 glyphs"}));
  EXPECT_TRUE(standin::DeleteGdiDevice(device));
}

TEST_F(PagePlayerTest, TextInAFontThatIsNoFileOrInBrokenUtf8StillDraws) {
  // /dev is a directory and no regular file, so the default font is used. The bytes ff and fe
  // begin no UTF-8 sequence, and c3 lacks its second byte, yet the letters after them must still
  // be drawn.
  auto document = Job("page 40 12\nfill #ffffff rect 0 0 40 12\ntext 1 10 10 #000000 font /dev \"\xff\xfe\xc3(HH\"\n");
  ASSERT_NE(document, nullptr);
  const Rows rows = Played(*document, 40, 12, 12);
  EXPECT_NE(rows[6].find('k'), std::string::npos) << rows[6];
}

// Text played under a world transform that turns the page by quarters is turned with it: its
// pixels are the upright text's turned about the page.
TEST_F(PagePlayerTest, TextTurnsWithThePage) {
  auto document = Job("page 30 30\nfill #ffffff rect 0 0 30 30\ntext 5 20 12 #000000 \"Fg\"\n");
  ASSERT_NE(document, nullptr);
  const Rows upright = Played(*document, 30, 30, 30);
  // Makes sure there is text to compare, as two blank pages would also match when turned.
  ASSERT_NE(upright[18].find('k'), std::string::npos);
  // This transform sends (x, y) to (y, 30 - x), which puts the page's left edge at the bottom, as
  // Turned does for one quarter.
  EXPECT_EQ(Played(*document, 30, 30, 30, XFORM{0, -1, 1, 0, 0, 30}), Turned(upright, 1));
  EXPECT_EQ(Played(*document, 30, 30, 30, XFORM{-1, 0, 0, -1, 30, 30}), Turned(upright, 2));
}

// A picture played under a world transform that turns the page by quarters is turned with it, in
// one band or in several: its pixels are the upright picture's turned about the page.
TEST_F(PagePlayerTest, PicturesTurnWithThePage) {
  // 4 x 3 pixels, no two rows and no two columns alike, by the legend's letters.
  const std::string pixels =
      "RGBk"
      "G.RB"
      "kB.R";
  std::vector<std::uint8_t> rgb;
  for (char letter : pixels) {
    const auto colour =
        std::find_if(kLegend.begin(), kLegend.end(), [&](auto& entry) { return entry.second == letter; });
    // Splits the legend's 0xRRGGBB key into the red, green and blue bytes that the picture is
    // encoded from.
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(colour->first >> 16),
                           static_cast<std::uint8_t>(colour->first >> 8), static_cast<std::uint8_t>(colour->first)});
  }
  jobinputtest::WriteFile(Root() + "/picture.png", jobinputtest::EncodePng(4, 3, rgb));
  // At its own size, enlarged, and off the pixel grid (edge pixels half covered).
  for (const char* placement : {"5 7 4 3", "5 7 12 9", "5.5 7.25 12 9", "4.3 6.2 11.3 8.9"}) {
    SCOPED_TRACE(placement);
    auto document = Job(std::string("page 30 30\nfill #ffffff rect 0 0 30 30\nimage picture.png ") + placement + "\n");
    ASSERT_NE(document, nullptr);
    const Rows upright = Played(*document, 30, 30, 30);
    ASSERT_NE(upright[7].find('R'), std::string::npos);
    for (LONG band : {30, 7}) {
      // Turning must give the same edge pixels as the upright picture, including half-covered
      // ones, and bands of 7 rows must not change them.
      EXPECT_EQ(Played(*document, 30, 30, band, XFORM{0, -1, 1, 0, 0, 30}), Turned(upright, 1)) << band;
      // Sends (x, y) to (30 - y, x), three quarters counter-clockwise.
      EXPECT_EQ(Played(*document, 30, 30, band, XFORM{0, 1, -1, 0, 30, 0}), Turned(upright, 3)) << band;
    }
  }
}

TEST_F(PagePlayerTest, BadTargetsAndPagesAreRefused) {
  auto document = Job("page 10 10\n");
  ASSERT_NE(document, nullptr);
  TestSurface surface(BMF_24BPP, 4, 4);
  std::string error;
  // Page indexes start at 0 while the message counts from 1, so index 1 is reported as page 2.
  EXPECT_FALSE(document->PlayPage(1, PlayTarget{surface.Get()}, error));
  EXPECT_EQ(error, "page 2 of a document of 1");
  EXPECT_FALSE(document->PlayPage(0, PlayTarget{nullptr}, error));
  // The surface is valid here, but a horizontal resolution of 0 is refused with the same message
  // as a missing surface.
  EXPECT_FALSE(document->PlayPage(0, PlayTarget{surface.Get(), nullptr, 0, 300}, error));
  EXPECT_EQ(error, "no surface or no sensible resolution to play the page on");
}

}  // namespace
