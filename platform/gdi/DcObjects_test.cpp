/*
 * Checks contexts and graphics objects through the public calls: what selecting answers, how
 * objects describe themselves, what saving and restoring bring back, and when deleting is refused.
 * Drawing results are read back as pixels, from a canvas, through a second context on the same
 * surface, or from a written PNG. The tests put the previous objects back before deleting their
 * own, because a selected object cannot be deleted.
 */
#include <gtest/gtest.h>

#include <string>

#include "DcCanvas.h"
#include "standin/GdiDrawing.h"
#include "standin/PngPicture.h"
#include "winuser_draw.h"

using gditest::DcCanvas;
using gditest::kGreen;
using gditest::kRed;
using gditest::kWhite;

namespace {

TEST(DcObjectsTest, SelectObjectAnswersThePreviousObjectOfEachKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 2, kRed);
  HBRUSH brush = CreateSolidBrush(kGreen);
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, u"Sans");
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  // The bitmap a memory context starts with is known here by its type alone, and is kept so that
  // the test's own bitmap can be deselected later.
  HGDIOBJ firstBitmap = SelectObject(dc, bitmap);
  EXPECT_EQ(GetObjectType(firstBitmap), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
  // A null object is refused and leaves the selection as it was.
  EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  // A bitmap draws in one context at a time.
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, bitmap), nullptr);
  DeleteDC(other);
  // The pen gave way to NULL_PEN above; bitmap, brush and font must leave the context as well
  // before the loop can delete them.
  SelectObject(dc, firstBitmap);
  EXPECT_FALSE(DeleteObject(brush));  // still selected
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(font),
                    static_cast<HGDIOBJ>(bitmap)}) {
    EXPECT_TRUE(DeleteObject(o));
  }
  // The handle went with the first deletion, so a second one fails.
  EXPECT_FALSE(DeleteObject(pen));
  DeleteDC(dc);
}

TEST(DcObjectsTest, GetObjectDescribesBitmapsPensBrushesAndFonts) {
  HDC dc = CreateCompatibleDC(nullptr);
  // A memory context starts monochrome: its compatible bitmaps are monochrome too.
  HBITMAP mono = CreateCompatibleBitmap(dc, 17, 3);
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(mono, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 17);
  EXPECT_EQ(bm.bmHeight, 3);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // 17 pixels of 1 bit need 3 bytes, and rounding up to an even count makes 4.
  EXPECT_EQ(bm.bmWidthBytes, 4);  // rows in words
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 5, 4);
  ASSERT_EQ(GetObjectW(colour, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  DeleteDC(screen);

  LOGFONTW lf{};
  ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(lf.lfHeight, -11);
  LOGPEN lp{};
  HPEN pen = CreatePen(PS_DOT, 1, kRed);
  ASSERT_EQ(GetObjectW(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(lp.lopnColor, kRed);
  // A null buffer asks for the size alone, even with a count of 0.
  EXPECT_EQ(GetObjectW(pen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(mono), static_cast<HGDIOBJ>(colour), static_cast<HGDIOBJ>(pen)})
    DeleteObject(o);
  DeleteDC(dc);
}

TEST(DcObjectsTest, RestoreDcBringsBackTheSavedStateAndObjects) {
  DcCanvas canvas(2, 1);
  const int level = SaveDC(canvas.Dc());
  EXPECT_EQ(level, 1);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(canvas.Dc(), red);
  SetBkColor(canvas.Dc(), kGreen);
  SetViewportOrgEx(canvas.Dc(), 1, 0, nullptr);
  EXPECT_EQ(SaveDC(canvas.Dc()), 2);
  // Goes back to the second save, which was made after the background turned green, so green is
  // still there. The first save, restored next, dates from before and brings white back.
  EXPECT_TRUE(RestoreDC(canvas.Dc(), -1));
  EXPECT_EQ(GetBkColor(canvas.Dc()), kGreen);
  EXPECT_TRUE(RestoreDC(canvas.Dc(), level));
  EXPECT_EQ(GetBkColor(canvas.Dc()), kWhite);
  EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  POINT origin{};
  EXPECT_TRUE(GetViewportOrgEx(canvas.Dc(), &origin));
  EXPECT_EQ(origin.x, 0);
  // Level 1 was used up by the restore above.
  EXPECT_FALSE(RestoreDC(canvas.Dc(), 1));
  DeleteObject(red);
}

TEST(DcObjectsTest, AnObjectSelectedIntoAContextIsNotDeleted) {
  DcCanvas canvas(2, 1);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ previous = SelectObject(canvas.Dc(), red);
  EXPECT_FALSE(DeleteObject(red));
  // The refused deletion must leave the brush fit for use, so it paints a pixel here.
  EXPECT_TRUE(PatBlt(canvas.Dc(), 0, 0, 1, 1, PATCOPY));
  EXPECT_EQ(canvas.At(0, 0), kRed);
  SelectObject(canvas.Dc(), previous);
  EXPECT_TRUE(DeleteObject(red));
  // Deleting a stock object reports success but does nothing: the next line still finds the brush.
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(DcObjectsTest, ASurfaceContextDrawsAtItsOriginWithinItsVisibleArea) {
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP surface = CreateCompatibleBitmap(screen, 6, 4);
  DeleteDC(screen);
  // The visible area is in the context's own coordinates. Moved by the origin (2, 1), it covers
  // columns 2 to 4 and rows 1 to 2 of the surface, the block of r in the picture below.
  const RECT visible{0, 0, 3, 2};
  HDC dc = standin::CreateSurfaceDC(surface, POINT{2, 1}, &visible, 1);
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(kRed);
  // Reaches past the surface on all four sides, so only the visible area can limit the fill.
  const RECT all{-5, -5, 20, 20};
  FillRect(dc, &all, red);
  HDC reader = CreateCompatibleDC(nullptr);
  // The surface is read through a second context, since the first one cannot reach the pixels
  // outside its visible area.
  HGDIOBJ previous = SelectObject(reader, surface);
  std::string painted;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) painted += GetPixel(reader, x, y) == kRed ? 'r' : '.';
  }
  EXPECT_EQ(painted,
            "......"
            "..rrr."
            "..rrr."
            "......");
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  // Point (3, 0) is surface pixel (5, 1): on the bitmap, yet outside the visible area.
  EXPECT_EQ(GetPixel(dc, 3, 0), CLR_INVALID);
  SelectObject(reader, previous);
  DeleteDC(reader);
  EXPECT_TRUE(DeleteDC(dc));
  DeleteObject(red);
  DeleteObject(surface);
}

TEST(DcObjectsTest, ABitmapIsWrittenAsAPngOfItsColours) {
  DcCanvas canvas(3, 2);
  canvas.Set(0, 0, kRed);
  canvas.Set(2, 1, kGreen);
  const std::string path = ::testing::TempDir() + "dc-bitmap.png";
  ASSERT_TRUE(standin::WriteBitmapPng(canvas.Bitmap(), path.c_str()));
  std::string error;
  const auto picture = PngPicture::Read(path, error);
  ASSERT_TRUE(picture.has_value()) << error;
  EXPECT_EQ(picture->Width(), 3);
  EXPECT_EQ(picture->Height(), 2);
  // A COLORREF keeps red in its low byte and the picture in its high one, so swapped channels
  // would show up here.
  EXPECT_EQ(picture->Pixel(0, 0), 0xFF0000u);  // 0xRRGGBB
  EXPECT_EQ(picture->Pixel(2, 1), 0x00FF00u);
  EXPECT_EQ(picture->Pixel(1, 0), 0xFFFFFFu);
}

}  // namespace
