// Bitmaps drawn in a state: as they are, or embossed in the 3-D colours.
#include <gtest/gtest.h>

#include "windows.h"
#include "winuser.h"

namespace {

// Checks DrawStateW by reading pixels back. Before each test the fixture makes a small picture
// with one inked pixel and a white surface to draw on. The tests then look for the ink at its
// shifted place, for the two embossing colours, or for the error that refuses another picture
// type.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(10, 20, 30);
constexpr int kSide = 8;

// A white bitmap with one inked pixel at (2, 3).
class DrawStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = GetDC(nullptr);
    picture = CreateCompatibleBitmap(screen, 4, 4);
    surface = CreateCompatibleBitmap(screen, kSide, kSide);
    pictureDc = CreateCompatibleDC(screen);
    dc = CreateCompatibleDC(screen);
    previousPicture = SelectObject(pictureDc, picture);
    previousSurface = SelectObject(dc, surface);
    const RECT all{0, 0, kSide, kSide};
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(pictureDc, &all, white);
    FillRect(dc, &all, white);
    DeleteObject(white);
    SetPixel(pictureDc, 2, 3, kInk);
    // DrawStateW selects the picture into a context of its own, and a bitmap can be selected into
    // only one context at a time.
    SelectObject(pictureDc, previousPicture);
  }
  void TearDown() override {
    SelectObject(dc, previousSurface);
    DeleteDC(pictureDc);
    DeleteDC(dc);
    DeleteObject(picture);
    DeleteObject(surface);
    ReleaseDC(nullptr, screen);
  }
  HDC screen, pictureDc, dc;
  HBITMAP picture, surface;
  HGDIOBJ previousPicture, previousSurface;
};

TEST_F(DrawStateTest, ABitmapIsDrawnInItsOwnSizeAtThePoint) {
  // A size of 0 x 0 means the bitmap's own; drawn at (1, 1), the ink from (2, 3) lands at (3, 4).
  ASSERT_TRUE(DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture), 0, 1, 1, 0, 0, DST_BITMAP));
  EXPECT_EQ(GetPixel(dc, 3, 4), kInk);
  EXPECT_EQ(GetPixel(dc, 2, 3), kWhite);
}

TEST_F(DrawStateTest, ADisabledBitmapIsEmbossedInTheThreeDColours) {
  ASSERT_TRUE(
      DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture), 0, 0, 0, 0, 0, DST_BITMAP | DSS_DISABLED));
  EXPECT_EQ(GetPixel(dc, 2, 3), GetSysColor(COLOR_3DSHADOW));
  // The highlight copy is drawn one pixel right and down of the shadow copy.
  EXPECT_EQ(GetPixel(dc, 3, 4), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
}

TEST_F(DrawStateTest, OnlyBitmapsAreDrawn) {
  EXPECT_FALSE(DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture), 0, 0, 0, 0, 0, DST_ICON));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
}

}  // namespace
