/*
 * Lets the painter draw into the child controls of a test dialog and reads the pixels back,
 * comparing them with colours computed from the resource bitmaps or with golden pictures.
 * FakeDialogState supplies the levels and the engine and records what the painter asks of it. The
 * fixture's own painter has no worker, so tests that need pictures build one with the fixture's
 * worker. Tests that call a drawing method directly send a preview request first, because the
 * painter learns its dialog from the parent of a request's window.
 */
#include "uiplugin/colouradjust/GrayBalancePainter.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <cmath>
#include <string>
#include <vector>

#include "PreviewPicture.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "standin/Faults.h"
#include "standin/Resources.h"
#include "standin/Windows.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"
#include "uiplugin/colouradjust/testing/PreviewBitmaps.h"

namespace {

// All three channels are equal, so the order of red and blue cannot matter when it is compared.
constexpr COLORREF DialogColour = 0x00E0E0E0;
using colouradjusttest::Preview24;
using colouradjusttest::Preview8;

// The greyscale feature's side: levels, mode, its engine, and what the painting asked of it.
class FakeDialogState : public IGrayBalanceDialogState {
 public:
  const GrayBalanceTransform& Transform() const override { return transform; }
  int ZoneLevel(int pad) const override { return levels[static_cast<size_t>(pad)]; }
  bool SingleBalance() const override { return single; }
  void UpdateTransform(HWND window) override { updated.push_back(window); }
  void PlaceKnob(int pad, bool hidden) override { knobs.push_back({pad, hidden}); }

  GrayBalanceTransform transform;
  // Three different levels, so a pad drawn with another's level shows up: they give the alphas 63,
  // 127 and 191.
  std::array<int, 3> levels = {25, 50, 75};
  bool single = false;
  // Kept in call order, so the tests can check the sequence of requests as well as their number.
  std::vector<HWND> updated;
  std::vector<std::pair<int, bool>> knobs;
};

// The dialog's pictures: the two previews and the three pads (ring, disc, knob, swatch) as child
// controls of a dialog window, the resource library loaded by the controller.
class GrayBalancePainterTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    standin::ResetWindows();
    m_resources = LoadLibraryW(standin::ModuleBesideProgram("ocelres.dll").c_str());
    controller.resources = m_resources;
    // The pads' six point features. Their options include the 20 and 30 that the pad test selects.
    for (DWORD point : {4289u, 4290u, 4291u, 4292u, 4293u, 4294u}) AddFeature(point, 4260, 0, {0, 20, 30, 40});
    AddFeature(6328, 4260, 1, {1});
    AddFeature(6329, 4260, 1, {1});
    // Both previews start with the same bitmap, so a difference between them can come only from
    // the engine.
    SetBitmap(6328, Preview24);
    SetBitmap(6329, Preview24);
    dialog =
        CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 50, 40, 560, 400, nullptr, nullptr, nullptr, nullptr);
    Child(1549, 10, 10, 160, 120);
    Child(1550, 180, 10, 160, 120);
    for (int pad = 0; pad < 3; ++pad) {
      const GrayBalancePainter::Pad& ids = GrayBalancePainter::Pads[static_cast<size_t>(pad)];
      const int left = 10 + 180 * pad;
      // Ring, disc and knob overlap as the painter expects: the disc lies 3 right and 2 down in
      // the ring, the same offset at which DrawPad draws the ring's bitmap.
      Child(ids.outer, left, 150, 107, 107);
      Child(ids.disc, left + 3, 152, 101, 101);
      // The knob is 11 pixels wide, so starting 5 before the disc's pixel 50 puts its middle pixel
      // on the centre.
      Child(ids.knob, left + 3 + 50 - 5, 152 + 50 - 5, 11, 11);
      Child(ids.swatch, left + 30, 270, 40, 20);
    }
    const HDC dc = GetDC(dialog);
    const RECT all = {0, 0, 560, 400};
    GdiObject<HBRUSH> brush(CreateSolidBrush(DialogColour));
    // The pads take their background from the ring control's corner pixel, so the dialog needs a
    // known colour before the first paint.
    FillRect(dc, &all, brush.get());
    ReleaseDC(dialog, dc);
  }
  void TearDown() override {
    standin::ResetWindows();
    FreeLibrary(m_resources);
  }
  void Child(int id, int x, int y, int width, int height) {
    // For a child window the menu argument carries the control's id, which GetDlgItem searches for
    // later.
    CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, x, y, width, height, dialog,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  void SetBitmap(DWORD featureId, DWORD bitmapId) {
    _FEATURE_INFO* info = nullptr;
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_EQ(worker->GetFeatureInfo(&featureId, &info), 0u);
    // Changes the record the worker hands out, so the next DrawPreview finds the new bitmap.
    info->pUIInfo->dwBitmapID = bitmapId;
  }
  COLORREF Shown(int controlId, int x, int y) {
    const HWND control = GetDlgItem(dialog, controlId);
    // The control's own context makes x and y count from the control's corner, not the dialog's.
    const HDC dc = GetDC(control);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(control, dc);
    return colour;
  }
  // The bitmap's own pixels, through an engine or not, against what a control shows at its origin.
  void ExpectPicture(int controlId, WORD bitmapId, const GrayBalanceTransform* transform) {
    GdiObject<HBITMAP> bitmap(LoadBitmapW(m_resources, MAKEINTRESOURCEW(bitmapId)));
    BITMAP size{};
    ASSERT_NE(GetObjectW(bitmap.get(), sizeof(size), &size), 0);
    MemoryDC source(CreateCompatibleDC(nullptr));
    SelectedObject selected(source.get(), bitmap.get());
    int wrong = 0;
    for (int y = 0; y < size.bmHeight; ++y) {
      for (int x = 0; x < size.bmWidth; ++x) {
        const COLORREF original = GetPixel(source.get(), x, y);
        // Without an engine these values stay as they are and the bitmap's own colour is expected.
        int32_t red = GetRValue(original);
        int32_t green = GetGValue(original);
        int32_t blue = GetBValue(original);
        if (transform != nullptr) {
          transform->AdjustColor(GetRValue(original), GetGValue(original), GetBValue(original), &red, &green, &blue);
        }
        const COLORREF expected = RGB(red, green, blue);
        // Compares pixel for pixel from the control's origin, so the bitmap must be shown
        // unscaled. The count rises only on a mismatch; the first three are reported in detail and
        // the total is checked at the end.
        if (Shown(controlId, x, y) != expected && ++wrong <= 3) {
          ADD_FAILURE() << controlId << " at " << x << "," << y << ": " << std::hex << Shown(controlId, x, y)
                        << " instead of " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  // What the dialog shows of the area against its golden.
  void ExpectGolden(const std::string& golden, const RECT& area) {
    previewtest::ExpectGolden(OCEL_GOLDEN_PICTURES, golden, previewtest::Picture(dialog, area));
  }

  FakeDialogState state;
  GrayBalancePainter painter{nullptr, state};
  HWND dialog = nullptr;
  HMODULE m_resources = nullptr;
};

TEST_F(GrayBalancePainterTest, TheBeforePictureIsTheBitmapAndTheAfterOneGoesThroughTheEngine) {
  GrayBalancePainter drawing(worker.get(), state);
  GrayBalanceTransform::ZoneBlock zones = {25, 0, 0, 50, 0, 40, 75, 0, 0};
  state.transform.SetZones(zones);
  GrayBalanceTransform::LightnessInputs lightness = {-20, 0, 0, 0};
  // Zones and lightness are both set away from neutral, so a before picture that went through the
  // engine by mistake would differ from the bitmap.
  state.transform.SetLightness(lightness);
  const HWND before = GetDlgItem(dialog, 1549);
  const HWND after = GetDlgItem(dialog, 1550);
  EXPECT_EQ(drawing.DrawPreview(6329, before), 0u);
  EXPECT_EQ(drawing.DrawPreview(6328, after), 0u);
  EXPECT_EQ(drawing.Dialog(), dialog);
  // The engine is refreshed for the before picture too, once per request and before the drawing.
  EXPECT_EQ(state.updated, (std::vector<HWND>{before, after}));
  ExpectPicture(1549, Preview24, nullptr);
  ExpectPicture(1550, Preview24, &state.transform);
  // The colour-table road: the before picture is never adjusted either.
  SetBitmap(6328, Preview8);
  // Both features change to the colour-table bitmap, which makes VDrawColorPreviewBmp adjust the
  // table instead of calling DrawPreview24.
  SetBitmap(6329, Preview8);
  EXPECT_EQ(drawing.DrawPreview(6329, before), 0u);
  EXPECT_EQ(drawing.DrawPreview(6328, after), 0u);
  ExpectPicture(1549, Preview8, nullptr);
  ExpectPicture(1550, Preview8, &state.transform);
  ExpectGolden("grey-balance-previews", RECT{10, 10, 340, 130});
  // A preview request needs a window; the dialog remembered from earlier requests does not replace
  // it.
  EXPECT_EQ(drawing.DrawPreview(6328, nullptr), ZORU_FAILURE);
}

TEST_F(GrayBalancePainterTest, OnlyTheDiscsHaveAZonePreviewOfTheirLevel) {
  // The lightness is the level less 50: 20 gives -30 and a factor of 0.7, 50 gives 0 and 1.0, 90
  // gives +40 and 1.8.
  state.levels = {20, 50, 90};
  struct Row {
    int control;
    bool disc;
    float factor;
  };
  // The last two rows are a ring and the after picture. Their factor of 1.0 shows that the engine
  // passed in was left untouched; the ring's pad has level 20, so taking it for a disc would give
  // 0.7.
  const Row rows[] = {
      {1723, true, 0.7f}, {1712, true, 1.0f}, {1716, true, 1.8f}, {1709, false, 1.0f}, {1550, false, 1.0f}};
  for (const Row& row : rows) {
    GrayBalanceTransform temporary;
    EXPECT_EQ(painter.SetupZonePreview(row.control, temporary), row.disc) << row.control;
    EXPECT_FLOAT_EQ(temporary.ChannelFactors()[0], row.factor) << row.control;
    EXPECT_FALSE(temporary.GrayBalanceActive());
  }
}

TEST_F(GrayBalancePainterTest, DarkeningLaysBlackWithAConstantAlpha) {
  const HDC screen = GetDC(nullptr);
  GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, 20, 10));
  MemoryDC dc(CreateCompatibleDC(screen));
  ReleaseDC(nullptr, screen);
  SelectedObject selected(dc.get(), bitmap.get());
  PatBlt(dc.get(), 0, 0, 20, 10, WHITENESS);
  // Moved by the offset, the rectangle covers x 12 to 17 and y 3 to 6. The probes are two opposite
  // corners inside it and the pixels just beyond its left, right and lower edges. White keeps 128
  // of 255, which is 0x80.
  GrayBalancePainter::DarkenRect(dc.get(), RECT{2, 2, 8, 6}, POINT{10, 1}, 127);
  EXPECT_EQ(GetPixel(dc.get(), 12, 3), 0x00808080u);
  EXPECT_EQ(GetPixel(dc.get(), 17, 6), 0x00808080u);
  EXPECT_EQ(GetPixel(dc.get(), 11, 3), 0x00FFFFFFu);
  EXPECT_EQ(GetPixel(dc.get(), 18, 3), 0x00FFFFFFu);
  EXPECT_EQ(GetPixel(dc.get(), 12, 7), 0x00FFFFFFu);
  // A null context must return before any GDI object is made.
  GrayBalancePainter::DarkenRect(nullptr, RECT{0, 0, 4, 4}, POINT{0, 0}, 127);
}

TEST_F(GrayBalancePainterTest, APadShowsItsDarkenedDiscAndTheSwatchTheColourUnderTheKnob) {
  GrayBalancePainter drawing(worker.get(), state);
  ASSERT_EQ(drawing.DrawPreview(6329, GetDlgItem(dialog, 1549)), 0u);
  state.knobs.clear();
  // The midtone knob 20 right of and 30 above the centre.
  for (auto [feature, option] : {std::pair<DWORD, DWORD>{4289, 20}, {4290, 30}}) {
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4260, &feature, &option), 0u);
  }
  // The request names the midtone pad only, yet the golden and the highlight swatch checked below
  // need all three pads drawn.
  EXPECT_EQ(drawing.DrawPreview(6424, GetDlgItem(dialog, 1713)), 0u);
  ExpectGolden("grey-balance-pads", RECT{10, 150, 550, 290});
  EXPECT_EQ(state.knobs, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, false}}));
  // The disc's pixel under the knob, darkened by alpha 127 (level 50), is the swatch colour.
  GdiObject<HBITMAP> discBitmap(LoadBitmapW(m_resources, MAKEINTRESOURCEW(GrayBalancePainter::BitmapDisc)));
  MemoryDC disc(CreateCompatibleDC(nullptr));
  SelectedObject selected(disc.get(), discBitmap.get());
  // The centre is 50, 50, so 20 to the right and 30 up is pixel 70, 20.
  const COLORREF under = GetPixel(disc.get(), 70, 20);
  // Black laid over with alpha a keeps (255 - a) / 255 of each channel, to the nearest level.
  const auto darken = [](BYTE channel) { return static_cast<BYTE>(std::lround(channel * 128 / 255.0)); };
  const COLORREF expected = RGB(darken(GetRValue(under)), darken(GetGValue(under)), darken(GetBValue(under)));
  EXPECT_EQ(Shown(1715, 5, 5), expected);
  // The swatch is 40 by 20, so this is its last pixel: the colour has to fill the whole control.
  EXPECT_EQ(Shown(1715, 39, 19), expected);
  // The highlight pad (level 25, alpha 63) has its knob at the centre.
  const COLORREF centre = GetPixel(disc.get(), 50, 50);
  // Level 25 gives alpha 63, which leaves 192 of 255.
  const auto lighter = [](BYTE channel) { return static_cast<BYTE>(std::lround(channel * 192 / 255.0)); };
  EXPECT_EQ(Shown(1711, 5, 5), RGB(lighter(GetRValue(centre)), lighter(GetGValue(centre)), lighter(GetBValue(centre))));
  // Around the ring the pad keeps the dialog's colour.
  EXPECT_EQ(Shown(1713, 0, 106), DialogColour);
}

TEST_F(GrayBalancePainterTest, TheKnobIsMergedOnLightZonesAndAndedOnDarkOnes) {
  GrayBalancePainter drawing(worker.get(), state);
  // DrawPad is called directly below and finds its controls through the remembered dialog. Without
  // this request it would find none and return without drawing.
  ASSERT_EQ(drawing.DrawPreview(6329, GetDlgItem(dialog, 1549)), 0u);
  GdiObject<HBITMAP> knobBitmap(LoadBitmapW(m_resources, MAKEINTRESOURCEW(GrayBalancePainter::BitmapKnob)));
  MemoryDC knob(CreateCompatibleDC(nullptr));
  SelectedObject selected(knob.get(), knobBitmap.get());
  // The knob of pad 0 lies at (48, 47) of the ring's area, the shadow pad's likewise.
  for (auto [level, merged] : {std::pair<int, bool>{40, false}, {80, true}}) {
    state.levels = {level, level, level};
    drawing.DrawPad(0, level);
    int checked = 0;
    for (int y = 0; y < 11; ++y) {
      for (int x = 0; x < 11; ++x) {
        // The mask drops the top byte, which is not part of the colour.
        const COLORREF k = GetPixel(knob.get(), x, y) & 0xFFFFFF;
        // The disc starts at 3, 2 in the ring and the knob at 45, 45 in the disc, which gives 48,
        // 47.
        const COLORREF shown = Shown(1709, 48 + x, 47 + y);
        if (merged) {
          // MERGEPAINT ORs in the inverted knob, so every bit that is clear in the knob must be
          // set on the screen, whatever lay beneath.
          EXPECT_EQ(shown | (~k & 0xFFFFFF), shown) << level << " " << x << "," << y;
        } else {
          // SRCAND can only clear bits, so no bit that is clear in the knob may be set on the
          // screen.
          EXPECT_EQ(shown & ~k & 0xFFFFFF, 0u) << level << " " << x << "," << y;
        }
        ++checked;
      }
    }
    EXPECT_EQ(checked, 121);
  }
}

TEST_F(GrayBalancePainterTest, SingleBalanceHidesTheOuterKnobsAndKnobRequestsOnlyPlaceThem) {
  GrayBalancePainter drawing(worker.get(), state);
  ASSERT_EQ(drawing.DrawPreview(6329, GetDlgItem(dialog, 1549)), 0u);
  state.single = true;
  state.knobs.clear();
  EXPECT_EQ(drawing.DrawPreview(6426, GetDlgItem(dialog, 1714)), 0u);
  // The outer pads' knobs are hidden and the middle one stays, though the request came from the
  // middle knob alone.
  EXPECT_EQ(state.knobs, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, true}}));
  EXPECT_EQ(Shown(1711, 5, 5), DialogColour);  // no pad was drawn
  // Without a worker nothing is drawn or placed.
  state.knobs.clear();
  // The fixture's painter has no worker. A pad request then still returns 0, since only a preview
  // request can fail.
  EXPECT_EQ(painter.DrawPreview(6424, GetDlgItem(dialog, 1713)), 0u);
  EXPECT_TRUE(state.knobs.empty());
}

TEST_F(GrayBalancePainterTest, OutOfMemoryForThePaletteIsThrown) {
  GrayBalancePainter drawing(worker.get(), state);
  ASSERT_EQ(drawing.DrawPreview(6329, GetDlgItem(dialog, 1549)), 0u);
  const HDC dc = GetDC(GetDlgItem(dialog, 1550));
  // Counted before the fault, so that the comparison after the throw shows that nothing opened on
  // the way was left open.
  const standin::OpenCounts before = standin::CountOpen();
  zlogtest::TakeProcessLog();
  // The copy of the colour table is the first allocation on this road and the palette record the
  // second. Changing their order in VDrawColorPreviewBmp would make this fault hit the wrong one.
  standin::ArmFault(standin::FaultKind::kAllocation, 2);
  EXPECT_THROW(drawing.VDrawColorPreviewBmp(dialog, dc, Preview8, 1550, POINT{0, 0}, true, SRCCOPY), VOZException);
  standin::DisarmFault();
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  // The number is E_OUTOFMEMORY, 0x8007000E, printed as a signed value.
  EXPECT_EQ(log.back().message, u"Throwing error = -2147024882 message = Allocation failed");
  EXPECT_EQ(log.back().classAndMethod, u"CZoruAdvancedGrayscaleFeature::VDrawColorPreviewBmp");
  EXPECT_EQ(standin::CountOpen(), before);
  // The copy of the colour table failing leaves the picture out without a word.
  standin::ArmFault(standin::FaultKind::kAllocation, 1);
  EXPECT_NO_THROW(drawing.VDrawColorPreviewBmp(dialog, dc, Preview8, 1550, POINT{0, 0}, true, SRCCOPY));
  standin::DisarmFault();
  ReleaseDC(GetDlgItem(dialog, 1550), dc);
}

}  // namespace
