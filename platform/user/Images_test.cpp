// Bitmaps and icons of a module's resources, the system's icons and cursors, and icons drawn.
#include <gtest/gtest.h>

#include "standin/Resources.h"
#include "windows.h"
#include "winuser.h"

namespace {

// Loads bitmaps, icons and cursors by resource id from a fixture module or from the system, then
// judges them by handle, last error and pixels read back. The fixture loads the module and makes
// one memory DC; a test that draws an icon first puts a white surface into that DC, so pixels the
// icon leaves alone can be told from those it covers. Loaded bitmaps are read through a
// short-lived DC of their own instead.
constexpr COLORREF kImagesWhite = RGB(255, 255, 255);
constexpr COLORREF kIconTint = RGB(0x20, 0x60, 0xA0);

class ImagesTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but gtest still runs TearDown, with the handles not
  // yet made still null.
  void SetUp() override {
    m_module = LoadLibraryW(standin::ModuleBesideProgram("rsrc_images_fixture.dll").c_str());
    ASSERT_NE(m_module, nullptr);
    m_screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(m_screen);
  }
  void TearDown() override {
    // A bitmap cannot be deleted while a DC holds it, so the DC's first bitmap goes back in before
    // that. The member is null when a test drew nothing or has already cleaned up.
    if (m_surface != nullptr) {
      SelectObject(m_dc, m_previous);
      DeleteObject(m_surface);
    }
    DeleteDC(m_dc);
    ReleaseDC(nullptr, m_screen);
    FreeLibrary(m_module);
  }
  HINSTANCE Module() const { return reinterpret_cast<HINSTANCE>(m_module); }

  // A white surface of the size to draw on, selected into m_dc.
  void WhiteSurface(int width, int height) {
    // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and a surface
    // compatible with that would have no colours. Both members are overwritten, so a second call
    // in one test must come after m_previous is selected back and m_surface deleted.
    m_surface = CreateCompatibleBitmap(m_screen, width, height);
    m_previous = SelectObject(m_dc, m_surface);
    const RECT all{0, 0, width, height};
    HBRUSH white = CreateSolidBrush(kImagesWhite);
    FillRect(m_dc, &all, white);
    DeleteObject(white);
  }
  // A pixel of a bitmap.
  COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    // A bitmap can be in only one DC at a time, so the one passed in must not be selected
    // elsewhere; the separate DC leaves the surface in m_dc alone.
    HDC dc = CreateCompatibleDC(m_screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF pixel = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixel;
  }

  HMODULE m_module = nullptr;
  HDC m_screen = nullptr;
  HDC m_dc = nullptr;
  HBITMAP m_surface = nullptr;
  HGDIOBJ m_previous = nullptr;
};

TEST_F(ImagesTest, BitmapsComeInTheirSizeAndColoursAsTheLoadFlagsSay) {
  struct Case {
    WORD id;
    UINT flags;
    COLORREF topLeft;
  } cases[] = {
      {101, 0, RGB(192, 192, 192)},
      {101, LR_LOADMAP3DCOLORS, GetSysColor(COLOR_3DFACE)},
      {101, LR_LOADTRANSPARENT, GetSysColor(COLOR_WINDOW)},
      {102, 0, RGB(255, 0, 255)},
      // Only a colour table's greys are mapped.
      {102, LR_LOADMAP3DCOLORS, RGB(255, 0, 255)},
  };
  for (const Case& c : cases) {
    // Width and height 0 without LR_DEFAULTSIZE ask for the resource's own size, hence the 40 by
    // 20 expected below.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(Module(), MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, c.flags));
    ASSERT_NE(bitmap, nullptr) << c.id;
    BITMAP size{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(size), &size), static_cast<int>(sizeof(size)));
    EXPECT_EQ(size.bmWidth, 40);
    EXPECT_EQ(size.bmHeight, 20);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), c.topLeft) << c.id << " flags " << c.flags;
    // (39, 19) is the last pixel of the picture, so a load that fills or recolours only part of it
    // fails here.
    EXPECT_EQ(PixelOf(bitmap, 39, 19), c.flags == LR_LOADTRANSPARENT ? GetSysColor(COLOR_WINDOW) : c.topLeft);
    DeleteObject(bitmap);
  }
}

TEST_F(ImagesTest, LoadBitmapAndADibSectionOfTheResourcesDepth) {
  HBITMAP plain = LoadBitmapW(Module(), MAKEINTRESOURCEW(102));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(PixelOf(plain, 0, 0), RGB(255, 0, 255));
  DeleteObject(plain);
  HBITMAP section =
      static_cast<HBITMAP>(LoadImageW(Module(), MAKEINTRESOURCEW(101), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(section, nullptr);
  DIBSECTION dib{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section; for another bitmap it answers the
  // smaller size of a BITMAP. The size check therefore proves the kind before the depth is read.
  ASSERT_EQ(GetObjectW(section, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  EXPECT_EQ(dib.dsBmih.biBitCount, 8);
  EXPECT_EQ(PixelOf(section, 0, 0), RGB(192, 192, 192));
  DeleteObject(section);
}

TEST_F(ImagesTest, MissingImagesAnswerNullWithTheReason) {
  // Cleared so that an error left by an earlier call cannot pass for this one's.
  SetLastError(0);
  EXPECT_EQ(LoadBitmapW(Module(), MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // 101 names a bitmap; resources are looked up by type as well as id, so it is not found as an
  // icon.
  EXPECT_EQ(LoadIconW(Module(), MAKEINTRESOURCEW(101)), nullptr);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
  EXPECT_EQ(LoadImageW(Module(), MAKEINTRESOURCEW(102), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST_F(ImagesTest, AnIconIsDrawnOpaqueInTheSizeAskedFor) {
  struct Case {
    int loadSide;  // 0: the first image's own size
    int drawSide;  // 0: the icon's own size
    int drawn;     // the side the picture covers
  } cases[] = {{0, 0, 16}, {32, 0, 32}, {48, 0, 48}, {32, 27, 27}, {16, 33, 33}};
  // The icon starts at (2, 2), so a side of 27 covers 2 to 28: pixel 1 + 27 is the last tinted one
  // and 2 + 27 the first white one. The largest, 48, ends at 49 and leaves white to read on the 64
  // by 64 surface.
  for (const Case& c : cases) {
    WhiteSurface(64, 64);
    HICON icon = static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(201), IMAGE_ICON, c.loadSide, c.loadSide, 0));
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(DrawIconEx(m_dc, 2, 2, icon, c.drawSide, c.drawSide, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(m_dc, 2, 2), kIconTint) << c.loadSide << "/" << c.drawSide;
    EXPECT_EQ(GetPixel(m_dc, 1 + c.drawn, 1 + c.drawn), kIconTint) << c.loadSide << "/" << c.drawSide;
    EXPECT_EQ(GetPixel(m_dc, 2 + c.drawn, 2 + c.drawn), kImagesWhite) << c.loadSide << "/" << c.drawSide;
    EXPECT_TRUE(DestroyIcon(icon));
    // Each round undoes its surface, as WhiteSurface would otherwise overwrite the only handle to
    // it; the null tells TearDown that nothing is left to delete.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_surface);
    m_surface = nullptr;
  }
}

TEST_F(ImagesTest, LoadIconTakesTheStandardSizeAndSharesIt) {
  HICON first = LoadIconW(Module(), MAKEINTRESOURCEW(201));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadIconW(Module(), MAKEINTRESOURCEW(201)), first);
  WhiteSurface(40, 40);
  ASSERT_TRUE(DrawIconEx(m_dc, 0, 0, first, 0, 0, 0, nullptr, DI_NORMAL));
  // The standard size is 32 by 32, so drawn from (0, 0) the icon ends at pixel 31.
  EXPECT_EQ(GetPixel(m_dc, 31, 31), kIconTint);
  EXPECT_EQ(GetPixel(m_dc, 32, 32), kImagesWhite);
  // A shared icon outlives DestroyIcon.
  EXPECT_TRUE(DestroyIcon(first));
  EXPECT_TRUE(DrawIconEx(m_dc, 0, 0, first, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST_F(ImagesTest, TheSystemWarningIconIsASignOnATransparentGround) {
  WhiteSurface(40, 40);
  HICON warning = LoadIconW(nullptr, IDI_WARNING);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(LoadIconW(nullptr, IDI_WARNING), warning);
  ASSERT_TRUE(DrawIconEx(m_dc, 1, 1, warning, 33, 33, 0, nullptr, DI_NORMAL));
  // Drawn 33 wide from (1, 1), the icon covers 1 to 33. Its corner lies outside the sign and must
  // stay white, while x 17 is its middle column, where the sign's own colour shows.
  EXPECT_EQ(GetPixel(m_dc, 1, 1), kImagesWhite);
  EXPECT_EQ(GetPixel(m_dc, 17, 28), RGB(255, 200, 0));
}

TEST_F(ImagesTest, DestroyIconRefusesWhatIsNoIcon) {
  // Loaded without LR_SHARED, the icon belongs to the caller, so DestroyIcon really ends it,
  // unlike the shared one of LoadIconW. The stale handle is then used on purpose.
  HICON icon = static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(201), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(DestroyIcon(icon));
  SetLastError(0);
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
  EXPECT_FALSE(DrawIconEx(m_dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST_F(ImagesTest, TheCursorSetIsTheOneRead) {
  HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), hand);
  EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), hand);
  const HCURSOR before = SetCursor(hand);
  EXPECT_EQ(GetCursor(), hand);
  // SetCursor answers the cursor it replaces, so this call both restores the earlier one and
  // checks that the hand was set.
  EXPECT_EQ(SetCursor(before), hand);
  // With a module given, only that module's resources are searched, not the system's cursors.
  EXPECT_EQ(LoadCursorW(reinterpret_cast<HINSTANCE>(m_module), IDC_HAND), nullptr);
}

TEST_F(ImagesTest, TheCursorsPlaceIsWhereItWasPut) {
  ASSERT_TRUE(SetCursorPos(120, 45));
  POINT point{};
  ASSERT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(point.x, 120);
  EXPECT_EQ(point.y, 45);
  EXPECT_FALSE(GetCursorPos(nullptr));
  RECT area{10, 10, 20, 30};
  // The amounts apply to each side: 2 moves left and right outward, and -1 moves top and bottom
  // inward.
  ASSERT_TRUE(InflateRect(&area, 2, -1));
  EXPECT_EQ(area.left, 8);
  EXPECT_EQ(area.right, 22);
  EXPECT_EQ(area.top, 11);
  EXPECT_EQ(area.bottom, 29);
}

}  // namespace
