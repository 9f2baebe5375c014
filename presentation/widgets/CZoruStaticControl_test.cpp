// Static controls: texts, a bitmap of the resource library, the owner-drawn static's transparent
// bitmap over the dialog and its system icon, and the link static's mouse.
#include "presentation/widgets/CZoruStaticControl.h"

#include <gtest/gtest.h>

#include "WidgetPageTest.h"
#include "WindowReaders.h"
#include "common/ownership/GdiObjects.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/widgets/CZoruOwnerDrawnStaticControl.h"
#include "standin/Screen.h"

namespace staticcontroltest {
namespace {

using widgettest::WidgetRow;

constexpr COLORREF kGround = RGB(200, 30, 30);
constexpr int kSide = 48;
constexpr LONG kPaperSizeString = 3455;

// A control's own procedure, in front of which a widget puts its own: the messages it was given.
// It keeps the control open on WM_CLOSE.
WNDPROC g_systemStatic = nullptr;
std::vector<UINT> g_reached;
LRESULT CALLBACK ReachedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_reached.push_back(message);
  if (message == WM_CLOSE) return 0;
  return CallWindowProcW(g_systemStatic, window, message, wParam, lParam);
}

class StaticWidgetTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    dialog = Desktop(u"Page");
  }
  void TearDown() override {
    if (presentation.localizer != nullptr) CStringLocalize::Release();
    WidgetPageTest::TearDown();
  }
  // A widget on a control of the test's dialog, bound to it.
  CZoruWidget* Bind(const WidgetRow& row, LPCWSTR className, DWORD style) {
    Control(dialog, className, style, row.controlId);
    CZoruWidgetGroup* group = presentation.AddPage(static_cast<int>(500 + pages++), 2, {row});
    presentation.FillAll();
    group->AttachWindow(dialog);
    return controller.WidgetOf(row.controlId);
  }
  // The surface shows the bitmap over the ground: the bitmap's own pixel where it is not its
  // top-left colour, the ground elsewhere (past the bitmap too).
  void ExpectLaidOverTheGround(WORD bitmapId) {
    const COLORREF bitmapGround = widgettest::BitmapPixel(Resources(), bitmapId, 0, 0);
    BITMAP size{};
    GdiObject<HBITMAP> bitmap(LoadBitmapW(Resources(), MAKEINTRESOURCEW(bitmapId)));
    GetObjectW(bitmap.get(), sizeof(size), &size);
    int own = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const bool inside = x < size.bmWidth && y < size.bmHeight;
        const COLORREF pixel = inside ? widgettest::BitmapPixel(Resources(), bitmapId, x, y) : bitmapGround;
        own += pixel != bitmapGround ? 1 : 0;
        ASSERT_EQ(surface.Pixel(x, y), pixel != bitmapGround ? pixel : kGround) << bitmapId << " at " << x << ", " << y;
      }
    }
    EXPECT_GT(own, 0);
  }
  HWND dialog = nullptr;
  int pages = 0;
  widgettest::MemorySurface surface{kSide, kGround};
};

TEST_F(StaticWidgetTest, ATextStaticShowsItsDisplayText) {
  presentation.localizer = CStringLocalize::Init(u"QXSTRINGS.DLL");
  ASSERT_NE(presentation.localizer, nullptr);
  CZoruWidget* text = Bind({1701, 0, 4330, 19, 3, kPaperSizeString}, u"Static", 0);
  EXPECT_EQ(usertest::TextOf(dialog, 1701), u"Paper size");
  text->SetDisplayText(u"Roll 1");
  EXPECT_EQ(usertest::TextOf(dialog, 1701), u"Roll 1");
  // An empty text leaves the control as it is.
  text->SetDisplayText(u"");
  EXPECT_EQ(static_cast<CZoruStaticControl*>(text)->DisplayText(), nullptr);
  EXPECT_EQ(usertest::TextOf(dialog, 1701), u"Roll 1");
  // until the next refresh shows the string id's text.
  text->UpdateValue();
  EXPECT_EQ(usertest::TextOf(dialog, 1701), u"Paper size");
  EXPECT_EQ(text->OnControlNotify(1701, nullptr, 0, 0), 1);
  EXPECT_EQ(text->OnControlNotify(1702, nullptr, 0, 0), 0);
}

TEST_F(StaticWidgetTest, SetStateReappliesTheSameState) {
  CZoruWidget* text = Bind({1701, 0, 4330, 19, 3}, u"Static", 0);
  ShowWindow(GetDlgItem(dialog, 1701), SW_HIDE);
  text->SetState(3);
  EXPECT_TRUE(usertest::VisibleOf(dialog, 1701));
  text->SetState(2);
  EXPECT_FALSE(usertest::EnabledOf(dialog, 1701));
  text->SetState(1);
  EXPECT_FALSE(usertest::VisibleOf(dialog, 1701));
}

TEST_F(StaticWidgetTest, AnImageStaticShowsItsBitmap) {
  WidgetRow row{1703, 0, 4330, 17};
  row.bitmapId = 164;
  Bind(row, u"Static", SS_BITMAP);
  auto image = reinterpret_cast<HBITMAP>(SendDlgItemMessageW(dialog, 1703, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(image, nullptr);
  BITMAP size{};
  ASSERT_NE(GetObjectW(image, sizeof(size), &size), 0);
  EXPECT_EQ(size.bmWidth, 56);
  EXPECT_EQ(size.bmHeight, 56);
}

TEST_F(StaticWidgetTest, AnOwnerDrawnStaticLaysItsBitmapTransparentlyOverWhatWasBehind) {
  WidgetRow row{1704, 0, 4330, 18};
  row.bitmapId = 129;
  CZoruWidget* picture = Bind(row, u"Static", SS_OWNERDRAW);
  const DRAWITEMSTRUCT item = surface.Item(ODT_STATIC, 0, GetDlgItem(dialog, 1704));
  picture->DrawItem(&item);
  // The bitmap's ground (its top-left colour) lets the dialog through; its digits do not.
  ExpectLaidOverTheGround(129);
  // A second drawing reuses the ground captured the first time.
  surface.Fill(RGB(0, 0, 255));
  picture->DrawItem(&item);
  EXPECT_EQ(surface.Pixel(0, 0), kGround);
  // Item -1 draws nothing.
  surface.Fill(RGB(0, 0, 255));
  DRAWITEMSTRUCT none = item;
  none.itemID = static_cast<UINT>(-1);
  picture->DrawItem(&none);
  EXPECT_EQ(surface.Pixel(0, 0), RGB(0, 0, 255));
}

TEST_F(StaticWidgetTest, AnOwnerDrawnStaticWithOnlyAnIconDrawsTheSystemIcon) {
  WidgetRow row{1705, 0, 4330, 18};
  row.iconId = 32515;
  CZoruWidget* warning = Bind(row, u"Static", SS_OWNERDRAW);
  SetBkColor(surface.Dc(), RGB(255, 255, 255));
  const DRAWITEMSTRUCT item = surface.Item(ODT_STATIC, 0, GetDlgItem(dialog, 1705));
  warning->DrawItem(&item);
  EXPECT_EQ(surface.Pixel(40, 40), RGB(255, 255, 255));  // the background colour
  EXPECT_EQ(surface.Pixel(1, 1), RGB(255, 255, 255));    // the icon's transparent ground
  EXPECT_EQ(surface.Pixel(17, 28), RGB(255, 200, 0));    // its sign, 33 x 33 from (1, 1)
}

TEST_F(StaticWidgetTest, ALinkStaticTakesTheMouseFromItsControl) {
  CZoruWidget* link = Bind({1706, 0, 6003, 34}, u"Static", SS_OWNERDRAW | SS_NOTIFY);
  ASSERT_NE(link, nullptr);
  HWND control = GetDlgItem(dialog, 1706);
  SetCursor(nullptr);
  SendMessageW(control, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"OnHyperLinkNotify 6003"}));
  // A double click with Ctrl inside the static's window asks the plug-in for feature 6003.
  RECT area;
  GetWindowRect(control, &area);
  link->OnControlDoubleClick(POINT{area.left + 1, area.top + 1});
  link->OnControlDoubleClick(POINT{area.right + 5, area.top + 1});
  EXPECT_EQ(callbacks.calls.back(), "OnControlClicked 6003");
  EXPECT_EQ(callbacks.calls.size(), 2u);
}

TEST_F(StaticWidgetTest, ANewLargerBitmapOfAnOwnerDrawnStaticIsRedrawnOverTheGround) {
  WidgetRow row{1704, 0, 4330, 18};
  row.bitmapId = 129;
  auto* picture = static_cast<CZoruOwnerDrawnStaticControl*>(Bind(row, u"Static", SS_OWNERDRAW));
  HWND control = GetDlgItem(dialog, 1704);
  const DRAWITEMSTRUCT item = surface.Item(ODT_STATIC, 0, control);
  auto drawnLeavesItDirty = [&] {
    ValidateRect(control, nullptr);
    picture->DrawItem(&item);
    return GetUpdateRect(control, nullptr, FALSE) != FALSE;
  };
  EXPECT_FALSE(drawnLeavesItDirty());
  picture->SetBitmapID(0);
  EXPECT_EQ(picture->BitmapID(), 129);
  EXPECT_FALSE(drawnLeavesItDirty());
  picture->SetBitmapID(192);
  EXPECT_TRUE(drawnLeavesItDirty());
  EXPECT_FALSE(drawnLeavesItDirty());
  // The new, larger bitmap finds the ground behind all of its own ground.
  ExpectLaidOverTheGround(192);
}

TEST_F(StaticWidgetTest, TheMouseOnALinkStaticNeverReachesTheStaticUntilItCloses) {
  HWND control = Control(dialog, u"Static", SS_OWNERDRAW | SS_NOTIFY, 1707);
  g_systemStatic =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ReachedProcedure)));
  CZoruWidgetGroup* group = presentation.AddPage(600, 2, {{1707, 0, 6003, 34}});
  presentation.FillAll();
  group->AttachWindow(dialog);
  g_reached.clear();
  SendMessageW(control, WM_MOUSEMOVE, 0, 0);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_TRUE(g_reached.empty());
  EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"OnHyperLinkNotify 6003"}));
  SendMessageW(control, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_reached, std::vector<UINT>{WM_CLOSE});
  // Closed, the static has its own procedure back.
  EXPECT_EQ(GetWindowLongPtrW(control, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ReachedProcedure));
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(g_reached.back(), static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(callbacks.calls.size(), 1u);
}

}  // namespace
}  // namespace staticcontroltest
