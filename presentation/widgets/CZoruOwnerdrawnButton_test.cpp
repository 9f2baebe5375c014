// Buttons that show pictures of the resource library: the picture button's bitmap on the screen,
// the icon buttons' sizes and offsets, the previews the UI plug-in draws, the picture of an image
// button, and the mouse of the subclassed buttons.
#include "presentation/widgets/CZoruOwnerdrawnButton.h"

#include <gtest/gtest.h>

#include "WidgetPageTest.h"
#include "WindowRobot.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/widgets/CZoruButtonWithHyperLink.h"
#include "presentation/widgets/CZoruImageButton.h"
#include "standin/Locale.h"
#include "standin/Resources.h"
#include "WindowReaders.h"

namespace {

using widgettest::MemorySurface;
using widgettest::WidgetRow;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kButtonSide = 40;

// Two ways of testing meet here: Make gives a widget without a window, whose DrawItem is called
// straight onto a memory surface, while ShownButton puts the row on a real page, so that painting,
// focus and mouse messages go through Windows.
class ButtonWidgetTest : public widgettest::WidgetPageTest {
 protected:
  // Only a test that called CStringLocalize::Init has set the localizer, so Release is called just
  // for those and Init and Release stay paired.
  void TearDown() override {
    if (presentation.localizer != nullptr) CStringLocalize::Release();
    WidgetPageTest::TearDown();
  }
  // Each call takes the next page id, so a loop can add many rows in one test. Callers that build
  // the control id from rows read it before it is raised here: the first row made with 1800 + rows
  // is control 1800 on page 100, the second 1801 on page 101.
  CZoruWidget* Make(const WidgetRow& row) {
    presentation.AddPage(static_cast<int>(100 + rows++), 2, {row});
    return controller.WidgetOf(row.controlId);
  }
  COLORREF BitmapPixel(WORD id, int x, int y) { return widgettest::BitmapPixel(Resources(), id, x, y); }
  // The control of a button row of feature 4330 on a shown page of the template; null when none.
  HWND ShownButton(WORD templateId, const WidgetRow& row) {
    AddFeature(4330, 1, {1, 2});
    HWND page = ShowPage(templateId, {row});
    return page != nullptr ? GetDlgItem(page, row.controlId) : nullptr;
  }
  int rows = 0;
};

TEST_F(ButtonWidgetTest, APictureButtonShowsItsBitmapOnTheScreen) {
  WidgetRow row{1632, 0, 4330, 4};
  row.bitmapId = 129;
  HWND button = ShownButton(182, row);
  ASSERT_NE(button, nullptr);
  // UpdateWindow sends the paint message at once for the invalidated area, so the pixels read
  // below are those of a finished drawing.
  InvalidateRect(button, nullptr, TRUE);
  UpdateWindow(button);
  HDC dc = GetDC(button);
  RECT client;
  GetClientRect(button, &client);
  // The bitmap is stretched over the whole button: its corners are the bitmap's corners.
  EXPECT_EQ(GetPixel(dc, 0, 0), BitmapPixel(129, 0, 0));
  // The client rectangle's right and bottom lie one past the last pixel, hence the - 1.
  EXPECT_EQ(GetPixel(dc, client.right - 1, client.bottom - 1), BitmapPixel(129, 35, 35));
  // The comparisons above would also hold if screen and bitmap both read as black, so the corner
  // must show a real colour.
  EXPECT_NE(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  ReleaseDC(button, dc);
}

TEST_F(ButtonWidgetTest, IconButtonsDrawTheirIconInTheirSizeAtTheirOffset) {
  // Feature 6384 draws its icon with side 27 at the corner, feature 4330 with side 16 one pixel
  // in. The pressed state moves either by 2 pixels right and down: 1 becomes 3, 0 becomes 2.
  struct Case {
    int feature;
    UINT state;
    int side, offset;
  } cases[] = {{4330, 0, 16, 1}, {4330, ODS_SELECTED, 16, 3}, {6384, 0, 27, 0}, {6384, ODS_SELECTED, 27, 2}};
  for (const Case& c : cases) {
    WidgetRow row{static_cast<LONG>(1800 + rows), 0, c.feature, 4};
    row.iconId = 248;
    CZoruWidget* button = Make(row);
    MemorySurface drawn(kButtonSide, kWhite);
    const DRAWITEMSTRUCT item = drawn.Item(ODT_BUTTON, c.state, nullptr);
    button->DrawItem(&item);
    MemorySurface expected(kButtonSide, kWhite);
    // The icon is loaded in the very side it is drawn in, so that no scaling blurs the comparison.
    // Without LR_SHARED the handle belongs to the test, which has to destroy it.
    HICON icon = static_cast<HICON>(LoadImageW(Resources(), MAKEINTRESOURCEW(248), IMAGE_ICON, c.side, c.side, 0));
    DrawIconEx(expected.Dc(), c.offset, c.offset, icon, c.side, c.side, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
    EXPECT_TRUE(drawn.SameAs(expected)) << c.feature << " state " << c.state;
    // Two surfaces left white would be equal too; this pixel proves that an icon was drawn.
    EXPECT_NE(drawn.Pixel(c.offset, c.offset), kWhite);
  }
}

TEST_F(ButtonWidgetTest, AnIconButtonIsRedrawnWhenItsPressedStateChanges) {
  WidgetRow row{1632, 0, 4330, 4};
  row.iconId = 248;
  HWND control = ShownButton(182, row);
  ASSERT_NE(control, nullptr);
  CZoruWidget* button = controller.WidgetOf(1632);
  MemorySurface drawn(kButtonSide, kWhite);
  // The order of the cases matters, because the button compares each state with the one it drew
  // before. It starts from 0, so the first 0 is no change, ODS_SELECTED is one, the same again is
  // none, and going back to 0 is one.
  struct Case {
    UINT state;
    bool redrawn;
  } cases[] = {{0, false}, {ODS_SELECTED, true}, {ODS_SELECTED, false}, {0, true}};
  for (const Case& c : cases) {
    // Emptying the update region first means that whatever GetUpdateRect finds afterwards was
    // invalidated by this DrawItem.
    ValidateRect(control, nullptr);
    // The drawing goes to the memory surface, but the item names the real control, since that is
    // the window whose update region is checked.
    const DRAWITEMSTRUCT item = drawn.Item(ODT_BUTTON, c.state, control);
    button->DrawItem(&item);
    EXPECT_EQ(GetUpdateRect(control, nullptr, FALSE) != FALSE, c.redrawn) << c.state;
  }
}

TEST_F(ButtonWidgetTest, ABitmapWinsOverAnIcon) {
  WidgetRow row{1801, 0, 4330, 4};
  row.iconId = 248;
  row.bitmapId = 129;
  CZoruWidget* button = Make(row);
  MemorySurface drawn(kButtonSide, kWhite);
  const DRAWITEMSTRUCT item = drawn.Item(ODT_BUTTON, 0, nullptr);
  button->DrawItem(&item);
  // Both opposite corners must come from the bitmap: its pixel (35, 35) lands on (39, 39) of the
  // surface, so it is stretched over the whole button and no icon shows at either end.
  EXPECT_EQ(drawn.Pixel(0, 0), BitmapPixel(129, 0, 0));
  EXPECT_EQ(drawn.Pixel(kButtonSide - 1, kButtonSide - 1), BitmapPixel(129, 35, 35));
}

TEST_F(ButtonWidgetTest, TheUIPlugInDrawsThePreviewsOfItsFeatures) {
  struct Case {
    int feature;
    const char* calls;  // what the plug-in was asked to draw
  } cases[] = {{6002, "DrawPreview 6002"},
               {6553, "DrawPreview 6553"},
               {6360, "DrawPreview 6360"},
               {4326, "DrawPreview 4326"},
               {4330, ""}};
  for (const Case& c : cases) {
    // Cleared before the widget is made, so a call during its creation would be caught as well as
    // one during the drawing.
    callbacks.calls.clear();
    CZoruWidget* button = Make({static_cast<LONG>(1900 + rows), 0, c.feature, 4});
    MemorySurface drawn(kButtonSide, kWhite);
    const DRAWITEMSTRUCT item = drawn.Item(ODT_BUTTON, 0, nullptr);
    button->DrawItem(&item);
    std::string calls;
    // All calls are joined into one string, so a second drawing or any other call fails the
    // comparison, and for feature 4330 a single call is enough to fail it.
    for (const std::string& call : callbacks.calls) calls += call;
    EXPECT_EQ(calls, c.calls) << c.feature;
  }
}

TEST_F(ButtonWidgetTest, ThePreviewOfADimensionFeatureCarriesTheCurrentOptionsText) {
  AddFeature(4326, 2, {1, 2, 3});
  auto* button = static_cast<CZoruOwnerdrawnButton*>(Make({1950, 0, 4326, 4}));
  // The text is looked up among the items, which exist only once the widget has been filled from
  // the snapshot.
  presentation.FillAll();
  ASSERT_EQ(button->Items().size(), 3u);
  // The value is the id of the current option, 2, and not its position in the list, which would be
  // 1.
  EXPECT_EQ(button->GetValue(), 2);
  MemorySurface drawn(kButtonSide, kWhite);
  const DRAWITEMSTRUCT item = drawn.Item(ODT_BUTTON, 0, nullptr);
  button->DrawItem(&item);
  MemorySurface blank(kButtonSide, kWhite);
  // The last check of this test finds the surface still white after a preview without text, so the
  // difference from blank seen here is the text of option 2.
  EXPECT_FALSE(drawn.SameAs(blank));
  // A value without item draws the preview only.
  button->SetValue(9, 0, 0);
  MemorySurface previewOnly(kButtonSide, kWhite);
  const DRAWITEMSTRUCT second = previewOnly.Item(ODT_BUTTON, 0, nullptr);
  button->DrawItem(&second);
  EXPECT_TRUE(previewOnly.SameAs(blank));
}

TEST_F(ButtonWidgetTest, AnOwnerDrawnButtonOfAFeatureWithOneOptionIsNotFilled) {
  AddFeature(4331, 1, {1});
  auto* button = static_cast<CZoruOwnerdrawnButton*>(Make({1960, 0, 4331, 4}));
  // Option 1 is the feature's current one, yet neither an item nor the value may remain after the
  // refused fill: the value stays 0, not 1.
  EXPECT_EQ(controller.FillWidgetFromSnapshot(button, &snapshot, 1), ZORU_FAILURE);
  EXPECT_TRUE(button->Items().empty());
  EXPECT_EQ(button->GetValue(), 0);
}

TEST_F(ButtonWidgetTest, AnImageButtonShowsItsBitmap) {
  AddFeature(4330, 1, {1, 2});
  WidgetRow row{1725, 0, 4330, 26};
  row.bitmapId = 131;
  HWND page = ShowPage(123, {row});
  ASSERT_NE(page, nullptr);
  // BM_GETIMAGE hands out the handle the control is using and makes no copy, so the test reads its
  // size and must not delete it.
  auto image = reinterpret_cast<HBITMAP>(SendDlgItemMessageW(page, 1725, BM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(image, nullptr);
  BITMAP size{};
  ASSERT_NE(GetObjectW(image, sizeof(size), &size), 0);
  EXPECT_EQ(size.bmWidth, 60);
  EXPECT_EQ(size.bmHeight, 60);
  // Its clicks are not reported.
  ASSERT_TRUE(usertest::WindowRobot::Click(page, 1725));
  EXPECT_TRUE(presentation.changes.empty());
}

TEST_F(ButtonWidgetTest, SubclassedButtonsReportTheMouseAndShowTheHand) {
  AddFeature(4330, 1, {1, 2});
  WidgetRow link{1726, 0, 4330, 37};
  link.bitmapId = 1720;
  HWND page = ShowPage(182, {{1632, 0, 4330, 4}});
  HWND linkPage = ShowPage(123, {link});
  ASSERT_NE(page, nullptr);
  ASSERT_NE(linkPage, nullptr);
  HWND picture = GetDlgItem(page, 1632);
  // The message carries client coordinates, but the feature is told screen coordinates, so the
  // expected point is converted with ClientToScreen. 512 in the expected call is WM_MOUSEMOVE.
  SendMessageW(picture, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
  POINT screen{3, 4};
  ClientToScreen(picture, &screen);
  ASSERT_FALSE(callbacks.calls.empty());
  EXPECT_EQ(callbacks.calls.back(),
            "OnMouseNotify 4330 512 (" + std::to_string(screen.x) + ", " + std::to_string(screen.y) + ")");
  // A drag that loses the mouse is told as well (WM_CAPTURECHANGED).
  SendMessageW(picture, WM_CAPTURECHANGED, 0, 0);
  // The lParam of WM_CAPTURECHANGED holds a window handle and no position. It is 0 here, which
  // reads as the point (0, 0), so the expected call names the button's top left corner on the
  // screen.
  POINT corner{0, 0};
  ClientToScreen(picture, &corner);
  EXPECT_EQ(callbacks.calls.back(),
            "OnMouseNotify 4330 533 (" + std::to_string(corner.x) + ", " + std::to_string(corner.y) + ")");
  // With no cursor set beforehand, the hand found below can only come from the mouse move that
  // follows.
  SetCursor(nullptr);
  SendMessageW(GetDlgItem(linkPage, 1726), WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  // The link button's click is a plain button's.
  ASSERT_TRUE(usertest::WindowRobot::Click(linkPage, 1726));
  ASSERT_FALSE(presentation.changes.empty());
  EXPECT_EQ(presentation.changes.back(), "1726 flags 0 value 1");
}

TEST_F(ButtonWidgetTest, APushButtonShowsItsStateAndTakesTheFocusOnlyWhenSeen) {
  HWND control = ShownButton(123, {1725, 0, 4330, 5});
  ASSERT_NE(control, nullptr);
  HWND page = GetParent(control);
  CZoruWidget* button = controller.WidgetOf(1725);
  // States 0 and 1 hide the button, 2 shows it disabled, and 3, 4 and 7 show it enabled. Only 4
  // asks for the focus, and on a hidden page it does not get it, although the button is still
  // enabled there.
  struct Case {
    int state;
    bool pageShown;
    bool visible, enabled, focused;
  } cases[] = {{0, true, false, false, false}, {1, true, false, false, false}, {2, true, true, false, false},
               {3, true, true, true, false},   {4, true, true, true, true},    {4, false, false, true, false},
               {7, true, true, true, false}};
  for (const Case& c : cases) {
    // The focus goes back to the page before each case. Otherwise a focus taken in state 4 could
    // still be there in the next case, which expects none.
    SetFocus(page);
    ShowWindow(page, c.pageShown ? SW_SHOW : SW_HIDE);
    button->SetState(c.state);
    button->UpdateState();
    SCOPED_TRACE(testing::Message() << "state " << c.state << (c.pageShown ? "" : " page hidden"));
    // IsWindowVisible asks the parents too, so a button on a hidden page counts as not visible
    // whatever its own style says.
    EXPECT_EQ(IsWindowVisible(control) != FALSE, c.visible);
    EXPECT_EQ(IsWindowEnabled(control) != FALSE, c.enabled);
    EXPECT_EQ(GetFocus() == control, c.focused);
  }
}

TEST_F(ButtonWidgetTest, ALinkButtonPaintsItsBitmapAtTheTopLeftWithMagentaLettingTheButtonThrough) {
  // A module whose bitmap 102 is magenta with its id in dark digits.
  HMODULE pictures = LoadLibraryW(standin::ModuleBesideProgram("rsrc_images_fixture.dll").c_str());
  ASSERT_NE(pictures, nullptr);
  constexpr WORD kBitmap = 102;
  constexpr COLORREF kMagenta = RGB(255, 0, 255);
  BITMAP size{};
  {
    GdiObject<HBITMAP> loaded(LoadBitmapW(pictures, MAKEINTRESOURCEW(kBitmap)));
    ASSERT_TRUE(loaded);
    GetObjectW(loaded.get(), sizeof(size), &size);
  }
  WidgetRow link{1726, 0, 4330, 37};
  link.bitmapId = kBitmap;
  HWND button = ShownButton(123, link);
  ASSERT_NE(button, nullptr);
  RECT client;
  GetClientRect(button, &client);
  // GetPixel gives no colour outside the client area, so the whole bitmap has to fit into the
  // button for the comparison to mean anything.
  ASSERT_GE(client.right, size.bmWidth);
  ASSERT_GE(client.bottom, size.bmHeight);
  // What the button paints itself where the bitmap lies, then with the bitmap.
  auto painted = [&](HMODULE resources) {
    // The module is asked for at paint time, so changing it between two paints of the same button
    // is enough: null gives the bare button, the fixture module the button with its bitmap.
    callbacks.resources = resources;
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(button);
    for (int y = 0; y < size.bmHeight; ++y) {
      for (int x = 0; x < size.bmWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(button, dc);
    return pixels;
  };
  const std::vector<COLORREF> plain = painted(nullptr);
  const std::vector<COLORREF> withBitmap = painted(pictures);
  int ink = 0;
  for (int y = 0; y < size.bmHeight; ++y) {
    for (int x = 0; x < size.bmWidth; ++x) {
      const COLORREF own = widgettest::BitmapPixel(pictures, kBitmap, x, y);
      // The pixels were stored row by row. In a bitmap 20 wide, for example, pixel (3, 2) would be
      // entry 2 * 20 + 3 = 43.
      const size_t at = static_cast<size_t>(y * size.bmWidth + x);
      ink += own != kMagenta ? 1 : 0;
      ASSERT_EQ(withBitmap[at], own == kMagenta ? plain[at] : own) << x << ", " << y;
    }
  }
  // Some ink, but less than half of the area, means that both outcomes of the comparison above
  // were really tested: own pixels shown and magenta ones let through.
  EXPECT_GT(ink, 0);
  EXPECT_LT(ink, size.bmWidth * size.bmHeight / 2);
  FreeLibrary(pictures);
}

TEST_F(ButtonWidgetTest, TheValueTextStandsRightOrLeftUnderARightToLeftLanguage) {
  AddFeature(4326, 2, {1, 2, 3});
  auto* button = static_cast<CZoruOwnerdrawnButton*>(Make({1950, 0, 4326, 4}));
  presentation.FillAll();
  constexpr int kWide = 200;
  // Where the text's ink lies: its leftmost and rightmost columns.
  auto inkOf = [&](LANGID language) {
    standin::SetUserDefaultUILanguage(language);
    MemorySurface drawn(kWide, kWhite);
    const DRAWITEMSTRUCT item = drawn.Item(ODT_BUTTON, 0, nullptr);
    button->DrawItem(&item);
    // These start values mean that no ink was found. If every pixel is white, right stays -1 and
    // the ASSERT_GE below stops the test before the sides are compared.
    int left = kWide;
    int right = -1;
    for (int y = 0; y < kWide; ++y) {
      for (int x = 0; x < kWide; ++x) {
        if (drawn.Pixel(x, y) == kWhite) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    return std::make_pair(left, right);
  };
  // 1037 and 1025 are Hebrew and Arabic, written from right to left. The widget is filled once and
  // only the language changes between drawings, so the side has to be chosen anew at each drawing.
  struct Case {
    LANGID language;
    bool left;
  } cases[] = {{1033, false}, {1037, true}, {1025, true}, {1031, false}};
  for (const Case& c : cases) {
    const auto [left, right] = inkOf(c.language);
    ASSERT_GE(right, 0) << c.language;
    if (c.left) {
      EXPECT_LT(left, 4) << c.language;
      EXPECT_LT(right, kWide / 2) << c.language;
    } else {
      // Right-hand ink must reach one of the last four columns, 196 to 199, and start beyond the
      // middle; left-hand ink mirrors this with columns 0 to 3.
      EXPECT_GT(right, kWide - 5) << c.language;
      EXPECT_GT(left, kWide / 2) << c.language;
    }
  }
  // Without this the language of the last case would stay in force for the tests that run
  // afterwards.
  standin::ResetLocale();
}

TEST_F(ButtonWidgetTest, APushButtonsCaptionIsItsTextOrElseItsString) {
  // The localizer has to be there before the page is shown, because the caption is read from
  // string 3023 by the time ShownButton returns.
  presentation.localizer = CStringLocalize::Init(u"QXSTRINGS.DLL");
  ASSERT_NE(presentation.localizer, nullptr);
  HWND control = ShownButton(123, {1725, 0, 4330, 5, 3, 3023});
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(usertest::TextOf(control), u"Paper source");
  controller.WidgetOf(1725)->SetText(u"Print now", WidgetChange::Push);
  EXPECT_EQ(usertest::TextOf(control), u"Print now");
}

}  // namespace
