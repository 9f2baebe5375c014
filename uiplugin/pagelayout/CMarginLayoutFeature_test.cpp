#include "uiplugin/pagelayout/CMarginLayoutFeature.h"

#include <gtest/gtest.h>

#include <winuser.h>

#include <string>
#include <utility>
#include <vector>

#include "LayoutTestSupport.h"
#include "PreviewPicture.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "standin/Resources.h"
#include "standin/Windows.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"
#include "uiplugin/pagelayout/CPageBoderlessFeature.h"

namespace {

using layouttest::FeatureOption;

// The dimension texts: record the escapes they receive.
class TextRecorder : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void*, void*) override {
    received.emplace_back(requester, escapeId);
    return 0;
  }
  std::vector<std::pair<DWORD, DWORD>> received;
};

class MarginLayoutTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    AddFeature(4271, 4258, 1, {1, 2});
    AddFeature(4273, 4258, 1, {1, 2, 3, 4});
    AddFeature(4272, 4259, 1, {1, 2, 3});
    AddFeature(4132, 4258, 1, {1});
    AddFeature(4211, 4261, 1, {1, 2});
    AddFeature(4326, 4275, 1, {1, 2});
    NameFeature(4273, u"ns0000:", u"MarginLayout");
    NameOption(4273, 1, u"ns0000:", u"Standard");
    NameOption(4273, 3, u"ns0000:", u"ClipContents");
    Serve(margins, 4258);
    EXPECT_EQ(margins.AddFeatureID(4273), 0u);
    controller.objects[4261] = &texts;
    controller.objects[4275] = &texts;
  }
  CMarginLayoutFeature margins;
  TextRecorder texts;
};

constexpr int kPreviewSide = 200;
constexpr COLORREF kBackground = 0xF0F0F0;
constexpr WORD kLayoutBitmap = 109;  // 160 x 120

// The two previews' features with a bitmap of the resource library, the concept picture's feature
// whose category turns the pictures, and a square preview control in a dialog's background.
class MarginPreviewTest : public MarginLayoutTest {
 protected:
  void SetUp() override {
    MarginLayoutTest::SetUp();
    standin::ResetWindows();
    AddFeature(6319, 4258, 1, {1});
    AddFeature(6087, 4258, 1, {1});
    AddFeature(6002, 4131, 1, {1});
    SetUI(6319, kLayoutBitmap, 0);
    SetUI(6087, kLayoutBitmap, 0);
    m_resources = LoadLibraryW(standin::ModuleBesideProgram("ocelres.dll").c_str());
    controller.resources = m_resources;
    control = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 300, 200, kPreviewSide, kPreviewSide, nullptr,
                              nullptr, nullptr, nullptr);
    Clear();
  }
  void TearDown() override {
    standin::ResetWindows();
    FreeLibrary(m_resources);
    MarginLayoutTest::TearDown();
  }
  void SetUI(DWORD featureId, DWORD bitmapId, DWORD category) {
    _FEATURE_INFO* info = nullptr;
    ASSERT_EQ(worker->GetFeatureInfo(&featureId, &info), 0u);
    info->pUIInfo->dwBitmapID = bitmapId;
    info->pUIInfo->dwCategoryID = category;
  }
  void Clear() {
    const HDC dc = GetDC(control);
    GdiObject<HBRUSH> brush(CreateSolidBrush(kBackground));
    const RECT all = {0, 0, kPreviewSide, kPreviewSide};
    FillRect(dc, &all, brush.get());
    ReleaseDC(control, dc);
  }
  COLORREF Shown(int x, int y) {
    const HDC dc = GetDC(control);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(control, dc);
    return colour;
  }
  // A pixel of the layout bitmap itself.
  COLORREF BitmapPixel(int x, int y) {
    GdiObject<HBITMAP> bitmap(LoadBitmapW(m_resources, MAKEINTRESOURCEW(kLayoutBitmap)));
    MemoryDC dc(CreateCompatibleDC(nullptr));
    SelectedObject selected(dc.get(), bitmap.get());
    return GetPixel(dc.get(), x, y);
  }
  // The first row (from the top) of the box holding a pixel that is neither white nor the
  // background; -1 when there is none.
  int FirstMarkedRow(int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const COLORREF colour = Shown(x, y);
        if (colour != 0xFFFFFF && colour != kBackground) return y;
      }
    }
    return -1;
  }
  // With a golden's name, what the control then shows is compared with it.
  DWORD Paint(DWORD featureId, const std::string& golden = "") {
    Clear();
    const DWORD status = margins.DrawPreview(featureId, control, reinterpret_cast<LONG_PTR>(m_resources));
    if (!golden.empty()) previewtest::ExpectShownGolden(OCEL_GOLDEN_PICTURES, golden, control);
    return status;
  }

  HWND control = nullptr;
  HMODULE m_resources = nullptr;
};

TEST_F(MarginLayoutTest, OnlyTheLayoutWithMarginsReachesThePrintTicket) {
  for (const DWORD mode : {1u, 2u}) {
    Select(4271, mode);
    Select(4273, 3);
    ASSERT_TRUE(Load(u"PrintTicket"));
    EXPECT_EQ(margins.OnDevmodeToPrintTicketConversion(document.get()), 0u);
    EXPECT_EQ(Holds(FeatureOption(u"ns0000:MarginLayout", u"ns0000:ClipContents")), mode == 1) << mode;
    ASSERT_TRUE(Load(u"PrintTicket", FeatureOption(u"ns0000:MarginLayout", u"ns0000:Standard")));
    EXPECT_EQ(margins.OnPrintTicketToDevmodeConversion(document.get()), 0u);
    EXPECT_EQ(Current(4273), mode == 1 ? 1u : 3u) << mode;
  }
  EXPECT_EQ(margins.OnDevmodeToPrintTicketConversion(nullptr), ZORU_FAILURE);
  EXPECT_EQ(margins.PaperSymbolWidth(), 93u);
}

TEST_F(MarginLayoutTest, AConstraintsMessageGoesIntoTheMessageFeature) {
  EXPECT_EQ(margins.ConstraintCallBack(4273, "0", nullptr, nullptr), ZORU_FAILURE);
  EXPECT_TRUE(texts.received.empty());
  EXPECT_EQ(margins.ConstraintCallBack(4273, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(texts.received, (std::vector<std::pair<DWORD, DWORD>>{{4271, 20}, {4271, 42}}));
  EXPECT_EQ(margins.ConstraintCallBack(4273, "5406", nullptr, nullptr), 0u);
  _ZORU_OPTION record{};
  ASSERT_EQ(worker->GetOptionInfo(4132, 1, &record), 0u);
  EXPECT_EQ(record.dwOptionState, 2u);
  EXPECT_EQ(record.dwStringID, 0u);
  EXPECT_EQ(texts.received.size(), 4u);
}

TEST_F(MarginPreviewTest, EscapesAndRepaintsOfThePreviews) {
  ExpectEscapes(margins, 4272, {{43, 4273, 2, true}, {43, 4211, 2, false}});
  EXPECT_EQ(margins.FeatureEscape(4272, 10, nullptr, nullptr), 0u);
  EXPECT_EQ(margins.FeatureEscape(4272, 52, nullptr, nullptr), ZORU_FAILURE);  // no preview window yet
  EXPECT_EQ(margins.OnNotifyFeatureChanged(4273, 7), ZORU_FAILURE);
  EXPECT_EQ(margins.DrawPreview(6087, control, 0), ZORU_FAILURE);
  EXPECT_EQ(margins.DrawPreview(6087, nullptr, 5), ZORU_FAILURE);
  EXPECT_EQ(margins.DrawPreview(6087, control, reinterpret_cast<LONG_PTR>(m_resources)), 0u);
  EXPECT_EQ(margins.OnNotifyFeatureChanged(4273, 7), 0u);
  EXPECT_EQ(margins.OnNotifyFeatureChanged(4273, 3), ZORU_FAILURE);
  // With the margin preview's window known, escape 52 repaints it (the layout picture's is not).
  EXPECT_EQ(margins.FeatureEscape(4272, 52, nullptr, nullptr), 0u);
}

TEST_F(MarginPreviewTest, TheLayoutOptionsChooseTheKindAndAnUnknownOptionKeepsIt) {
  const struct {
    DWORD mode;
    DWORD option;
    int kind;
    int enlargement;
  } rows[] = {
      {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 2, 0}, {1, 4, 2, 0},  // 4 keeps the last
      {2, 1, 3, 0}, {2, 2, 3, 1}, {2, 3, 3, 1},                // 3 keeps the last
  };
  for (const auto& row : rows) {
    Select(4271, row.mode);
    Select(row.mode == 1 ? 4273 : 4272, row.option);
    EXPECT_EQ(margins.DrawPreview(6319, control, reinterpret_cast<LONG_PTR>(m_resources)), 0u);
    EXPECT_EQ(margins.LayoutKind(), row.kind) << row.mode << " " << row.option;
    EXPECT_EQ(margins.Enlargement(), row.enlargement) << row.mode << " " << row.option;
  }
}

// The layout picture fills the control, or (the first margin variant) lies 10 pixels inside it on
// the margins' background; an option outside the variants and a feature without a bitmap draw
// nothing.
TEST_F(MarginPreviewTest, TheLayoutPictureIsStretchedOverTheControl) {
  const struct {
    DWORD mode;
    DWORD option;
    DWORD bitmap;
    bool whole;
    bool inset;
    const char* golden;
  } rows[] = {
      {1, 2, kLayoutBitmap, true, false, ""},
      {2, 1, kLayoutBitmap, true, false, "margins-layout-whole"},
      {1, 1, kLayoutBitmap, false, true, "margins-layout-inset"},
      {1, 4, kLayoutBitmap, false, false, ""},
      {1, 2, 0, false, false, ""},
  };
  for (const auto& row : rows) {
    Select(4271, row.mode);
    Select(row.mode == 1 ? 4273 : 4272, row.option);
    SetUI(6319, row.bitmap, 0);
    EXPECT_EQ(Paint(6319, row.golden), 0u);
    EXPECT_EQ(Shown(0, 0) == BitmapPixel(0, 0), row.whole) << row.mode << " " << row.option;
    EXPECT_EQ(Shown(kPreviewSide - 1, kPreviewSide - 1) == BitmapPixel(159, 119), row.whole);
    EXPECT_EQ(Shown(10, 10) == BitmapPixel(0, 0) && Shown(0, 0) == kBackground, row.inset)
        << row.mode << " " << row.option;
    if (!row.whole && !row.inset) {
      EXPECT_EQ(Shown(kPreviewSide / 2, kPreviewSide / 2), kBackground);
    }
  }
}

// The margin preview: the roll symbol at the paper rectangle (R - 115, T + 12, R - 21, B - 18) with
// the margin indicator left of it and the layout picture over it; the whole picture turned when the
// concept picture's category asks for it; nothing without a bitmap.
TEST_F(MarginPreviewTest, TheMarginPreviewDrawsTheRollTheIndicatorAndThePicture) {
  for (const DWORD option : {1u, 2u, 3u}) {
    Select(4271, 1);
    Select(4273, option);
    ASSERT_EQ(Paint(6087, "margins-preview-" + std::to_string(option)), 0u);
    EXPECT_EQ(margins.PaperSymbol().left, kPreviewSide - 115);
    EXPECT_EQ(margins.PaperSymbol().top, 12);
    EXPECT_EQ(margins.PaperSymbol().right, kPreviewSide - 21);
    EXPECT_EQ(margins.PaperSymbol().bottom, kPreviewSide - 18);
    EXPECT_EQ(Shown(kPreviewSide - 115 + 20, 12), 0x808080u) << option;  // the paper's top edge
    EXPECT_GT(FirstMarkedRow(kPreviewSide - 135, 60, kPreviewSide - 117, 140), 0) << option;
  }
  for (const DWORD enlargement : {1u, 2u}) {
    Select(4271, 2);
    Select(4272, enlargement);
    ASSERT_EQ(Paint(6087, "margins-preview-borderless-" + std::to_string(enlargement)), 0u);
    EXPECT_EQ(Shown(kPreviewSide - 115 + 20, 12), 0x808080u) << enlargement;
  }
  SetUI(6002, 0, 1);
  Select(4271, 1);
  Select(4273, 1);
  ASSERT_EQ(Paint(6087, "margins-preview-turned"), 0u);
  // The margin line (bitmap 214's colour) is drawn on the composed picture and turns with it: the
  // picture reaches the window once, whole, and never unturned.
  constexpr COLORREF kMarginLine = 0xE3E0D0;
  EXPECT_EQ(Shown(23, 104), kMarginLine);
  EXPECT_EQ(Shown(61, 105), kMarginLine);
  EXPECT_NE(Shown(138, 94), kMarginLine);
  // The paper's top edge now at the bottom, mirrored (within a pixel of the mirrored point).
  int edge = 0;
  for (int y = kPreviewSide - 14; y <= kPreviewSide - 11; ++y) {
    for (int x = 115 - 20 - 2; x <= 115 - 20 + 1; ++x) edge += Shown(x, y) == 0x808080u ? 1 : 0;
  }
  EXPECT_GT(edge, 0);
  EXPECT_NE(Shown(kPreviewSide - 115 + 20, 12), 0x808080u);
  SetUI(6087, 0, 0);
  Clear();
  EXPECT_EQ(margins.DrawPreview(6087, control, reinterpret_cast<LONG_PTR>(m_resources)), 0u);
  EXPECT_EQ(Shown(kPreviewSide / 2, kPreviewSide / 2), kBackground);
}

// 52, from the real borderless page: the user's new enlargement redraws the margin preview with it.
TEST_F(MarginPreviewTest, TheBorderlessPagesNewEnlargementRedrawsTheMarginPreview) {
  CPageBoderlessFeature page;
  Serve(page, 4259);
  Select(4271, 2);
  Select(4272, 1);
  ASSERT_EQ(Paint(6087, "margins-preview-borderless-1"), 0u);
  Select(4272, 2);
  Clear();
  EXPECT_EQ(page.OnNotifyFeatureChanged(4272, 7), 0u);
  previewtest::ExpectShownGolden(OCEL_GOLDEN_PICTURES, "margins-preview-borderless-2", control);
}

}  // namespace
