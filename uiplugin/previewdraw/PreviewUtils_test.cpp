#include "uiplugin/previewdraw/PreviewUtils.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "PreviewPicture.h"
#include "WindowSystemTest.h"
#include "ZLogTestSupport.h"
#include "common/ownership/GdiObjects.h"
#include "standin/GdiDrawing.h"
#include "standin/Resources.h"

namespace {

constexpr COLORREF Outline = 0x808080;
constexpr COLORREF Shade = 0x5A5A5A;
constexpr COLORREF PaperFill = 0xFF9966;

using previewtest::Picture;
using previewtest::White;

bool SameTransform(const XFORM& a, const XFORM& b) {
  return a.eM11 == b.eM11 && a.eM12 == b.eM12 && a.eM21 == b.eM21 && a.eM22 == b.eM22 && a.eDx == b.eDx &&
         a.eDy == b.eDy;
}

TEST(PreviewUtilsTest, QuarterTurnsAreSetBeforeTheCallersTransform) {
  struct Row {
    int angle;
    XFORM expected;  // the rotation, then the caller's shift by (10, 20)
  };
  const Row rows[] = {{90, {0, -1, 1, 0, 10, 20}},  {450, {0, -1, 1, 0, 10, 20}},  {180, {-1, 0, 0, -1, 10, 20}},
                      {270, {0, 1, -1, 0, 10, 20}}, {540, {-1, 0, 0, -1, 10, 20}}, {630, {0, 1, -1, 0, 10, 20}}};
  for (const Row& row : rows) {
    Picture picture(4, 4);
    XFORM transform = {1, 0, 0, 1, 10, 20};
    EXPECT_TRUE(PreviewUtils::VDrawRotate(row.angle, picture.Dc(), &transform)) << row.angle;
    EXPECT_TRUE(SameTransform(transform, row.expected))
        << row.angle << ": " << transform.eM11 << " " << transform.eM12 << " " << transform.eM21 << " "
        << transform.eM22 << " " << transform.eDx << " " << transform.eDy;
    XFORM world{};
    ASSERT_TRUE(GetWorldTransform(picture.Dc(), &world));
    EXPECT_TRUE(SameTransform(world, row.expected)) << row.angle;
    EXPECT_EQ(GetGraphicsMode(picture.Dc()), GM_ADVANCED);
  }
}

TEST(PreviewUtilsTest, AnAngleOffTheQuarterTurnsIsLoggedAndChangesNothing) {
  // The remainder keeps the angle's sign, so negative quarter turns are not supported either.
  for (int angle : {-90, -180, 45, 0, 360}) {
    Picture picture(4, 4);
    XFORM transform = {1, 0, 0, 1, 10, 20};
    zlogtest::TakeProcessLog();
    EXPECT_TRUE(PreviewUtils::VDrawRotate(angle, picture.Dc(), &transform)) << angle;
    EXPECT_TRUE(SameTransform(transform, XFORM{1, 0, 0, 1, 10, 20})) << angle;
    XFORM world{};
    ASSERT_TRUE(GetWorldTransform(picture.Dc(), &world));
    EXPECT_TRUE(SameTransform(world, XFORM{1, 0, 0, 1, 0, 0})) << angle;
    EXPECT_EQ(GetGraphicsMode(picture.Dc()), GM_ADVANCED);
    const auto log = zlogtest::TakeProcessLog();
    ASSERT_EQ(log.size(), 1u);
    const std::string number = std::to_string(angle);
    EXPECT_EQ(log[0].message, u"Angle not supported " + std::u16string(number.begin(), number.end()));
    EXPECT_EQ(log[0].classAndMethod, u"PreviewUtils::VDrawRotate");
  }
}

class PreviewUtilsWindowTest : public usertest::WindowSystemTest {
 protected:
  // A top-level window at (x, y), its client area painted in one colour.
  HWND PaintedWindow(int x, int y, COLORREF colour) {
    HWND window =
        CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, x, y, 60, 40, nullptr, nullptr, nullptr, nullptr);
    const HDC dc = GetDC(window);
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    const RECT all = {0, 0, 60, 40};
    FillRect(dc, &all, brush.get());
    ReleaseDC(window, dc);
    return window;
  }
};

TEST_F(PreviewUtilsWindowTest, TheBackgroundTakesTheColourTheWindowShows) {
  HWND window = PaintedWindow(200, 100, 0x336699);
  Picture picture(30, 20);
  PreviewUtils::FillBackground(window, picture.Dc(), RECT{5, 5, 25, 15});
  // (0, 0) to the rectangle's size, nothing beyond.
  EXPECT_EQ(picture.At(0, 0), 0x336699u);
  EXPECT_EQ(picture.At(19, 9), 0x336699u);
  EXPECT_EQ(picture.At(20, 9), White);
  EXPECT_EQ(picture.At(19, 10), White);
}

TEST_F(PreviewUtilsWindowTest, AWindowWhosePixelOneOneCannotBeReadGivesItsLastPixel) {
  // Off the screen's top-left corner, so its pixel (1, 1) lies outside the screen.
  HWND window = PaintedWindow(-20, -20, 0x00CC00);
  const HDC windowDC = GetDC(window);
  ASSERT_EQ(GetPixel(windowDC, 1, 1), CLR_INVALID);
  ReleaseDC(window, windowDC);
  Picture picture(30, 20);
  // Its last pixel (39, 29) is on the screen.
  PreviewUtils::FillBackground(window, picture.Dc(), RECT{0, 0, 40, 30});
  EXPECT_EQ(picture.At(0, 0), 0x00CC00u);
  EXPECT_EQ(picture.At(29, 19), 0x00CC00u);
}

// The wash blends the window's colour over the area with alpha 160 and leaves the rest alone.
TEST_F(PreviewUtilsWindowTest, AFadedAreaIsWashedTowardsTheWindowsColour) {
  HWND window = PaintedWindow(200, 100, 0xF0F0F0);
  Picture picture(30, 20);
  PatBlt(picture.Dc(), 0, 0, 30, 20, BLACKNESS);
  PreviewUtils::FadeRect(window, RECT{0, 0, 60, 40}, picture.Dc(), RECT{5, 4, 25, 14});
  // 160 / 255 of 0xF0 over black.
  const int washed = GetRValue(picture.At(5, 4));
  EXPECT_NEAR(washed, 0xF0 * 160 / 255, 1);
  EXPECT_EQ(picture.At(24, 13), picture.At(5, 4));
  EXPECT_EQ(GetRValue(picture.At(5, 4)), GetBValue(picture.At(5, 4)));
  EXPECT_EQ(picture.At(4, 4), 0u);
  EXPECT_EQ(picture.At(25, 13), 0u);
  EXPECT_EQ(picture.At(5, 14), 0u);
  EXPECT_EQ(picture.At(5, 3), 0u);
}

// The roll symbol around the paper (40, 20, 110, 70), drawn once for the checks below.
class PreviewUtilsRollTest : public ::testing::Test {
 protected:
  static constexpr RECT Paper = {40, 20, 110, 70};
  struct Point {
    int x;
    int y;
    COLORREF colour;
  };
  void SetUp() override {
    pen = GetCurrentObject(picture.Dc(), OBJ_PEN);
    brush = GetCurrentObject(picture.Dc(), OBJ_BRUSH);
    PreviewUtils::VDrawRoll(picture.Dc(), Paper, PaperFill);
    picture.Write("preview-roll.png");
  }
  void ExpectPoints(std::initializer_list<Point> points) {
    for (const Point& point : points) {
      EXPECT_EQ(picture.At(point.x, point.y), point.colour) << point.x << "," << point.y;
    }
  }
  Picture picture{140, 90};
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
};

TEST_F(PreviewUtilsRollTest, ThePaperIsOutlinedAndFilledAndTheContextRestored) {
  EXPECT_EQ(GetCurrentObject(picture.Dc(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(picture.Dc(), OBJ_BRUSH), brush);
  const auto [l, t, r, b] = Paper;
  ExpectPoints({
      {l + 1, t + 1, PaperFill},    // the paper, flood-filled from its corner
      {l + 30, t + 30, PaperFill},  //
      {l + 30, t, Outline},         // its top edge
      {l + 30, b - 1, Outline},     // its bottom edge
      {l, t + 30, Outline},         // its left edge
      {r, t + 30, Outline},         // its right edge
      {l - 1, t + 24, PaperFill},   // the roll's end, flood-filled from its bottom
      {l - 4, t + 25, Outline},     // the paper leaving the roll
  });
}

// The flood fills stop at the outlines: nothing outside the symbol takes a fill colour.
TEST_F(PreviewUtilsRollTest, TheFillStaysInsideTheOutline) {
  const auto [l, t, r, b] = Paper;
  ExpectPoints({
      {l - 6, t + 13, Shade},   // the hole of the core
      {r + 2, t + 13, Shade},   // the far end
      {r + 15, b + 10, White},  // nothing outside the symbol
      {l - 25, t + 12, White},
  });
}

class PreviewUtilsCutterTest : public ::testing::Test {
 protected:
  void SetUp() override { m_resources = LoadLibraryW(standin::ModuleBesideProgram("ocelres.dll").c_str()); }
  void TearDown() override { FreeLibrary(m_resources); }
  HMODULE m_resources = nullptr;
};

TEST_F(PreviewUtilsCutterTest, ThePageTopBelowTheMediumsTopGetsTheIconAndTheCutLine) {
  ASSERT_NE(m_resources, nullptr);
  Picture picture(170, 130);
  const RECT medium = {40, 10, 140, 110};
  PreviewUtils::VDrawCutter(m_resources, picture.Dc(), medium, 60);
  picture.Write("preview-cutter.png");
  // The 20 x 16 icon left of the medium, centred on the page top.
  EXPECT_GT(picture.CountNotWhite(20, 52, 40, 68), 0);
  EXPECT_EQ(picture.CountNotWhite(0, 0, 20, 130), 0);
  EXPECT_EQ(picture.CountNotWhite(20, 0, 40, 52), 0);
  EXPECT_EQ(picture.CountNotWhite(20, 68, 40, 130), 0);
  // The cut line: two rows above the page top, from a third of the icon's width left of the medium
  // across it.
  EXPECT_GT(picture.CountNotWhite(40, 58, 140, 60), 0);
  EXPECT_EQ(picture.CountNotWhite(40, 0, 170, 58), 0);
  EXPECT_EQ(picture.CountNotWhite(40, 60, 170, 130), 0);
  EXPECT_EQ(picture.CountNotWhite(140, 0, 170, 130), 0);
}

TEST_F(PreviewUtilsCutterTest, APageTopAtOrAboveTheMediumsTopGetsOnlyTheIconFiftyBelowIt) {
  ASSERT_NE(m_resources, nullptr);
  for (int pageTop : {10, 5}) {
    Picture picture(170, 130);
    const RECT medium = {40, 10, 140, 110};
    PreviewUtils::VDrawCutter(m_resources, picture.Dc(), medium, pageTop);
    EXPECT_GT(picture.CountNotWhite(20, 52, 40, 68), 0) << pageTop;
    EXPECT_EQ(picture.CountNotWhite(), picture.CountNotWhite(20, 52, 40, 68)) << pageTop;
  }
}

TEST(PreviewUtilsTest, WithoutAResourceModuleTheCutterDrawsNothing) {
  Picture picture(170, 130);
  PreviewUtils::VDrawCutter(nullptr, picture.Dc(), RECT{40, 10, 140, 110}, 60);
  EXPECT_EQ(picture.CountNotWhite(), 0);
}

}  // namespace
