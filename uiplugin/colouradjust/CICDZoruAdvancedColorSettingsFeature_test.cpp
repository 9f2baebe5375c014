/*
 * Drives the feature against a worker with a small model and a real preview control, and checks
 * stored values, repaint requests and painted pixels. Most tests put options into the worker with
 * Select and then call CreateOptionPost or OnNotify to make the feature read them. Drawing tests
 * compare the control with the resource bitmap run through the feature's own engine, so they prove
 * placement and coverage and not the engine's arithmetic. Tests that count repaints call
 * DrawPreview first, since the feature knows no window before that.
 */
#include "uiplugin/colouradjust/CICDZoruAdvancedColorSettingsFeature.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "standin/Faults.h"
#include "standin/GdiDrawing.h"
#include "standin/Resources.h"
#include "standin/Screen.h"
#include "standin/Windows.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"
#include "uiplugin/colouradjust/testing/PreviewBitmaps.h"
#include "uiplugin/colouradjust/testing/UnreadableSlider.h"

namespace {

using Feature = CICDZoruAdvancedColorSettingsFeature;
using Values = Feature::SliderValues;

// Turns a signed slider position into an option id: -10 becomes 4294967286, which the feature
// casts back to -10.
DWORD Option(int value) { return static_cast<DWORD>(value); }

using colouradjusttest::Preview24;
using colouradjusttest::Preview8;
constexpr int ControlWidth = 200;
constexpr int ControlHeight = 160;

// The seven sliders and the reset owned by class 4166, slider positions -50..50 as option ids, the
// preview pseudo-feature naming a bitmap of the resource library, and a preview control.
class AdvancedColorSettingsTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    standin::ResetWindows();
    std::vector<DWORD> positions;
    // Steps of 5 from -50 to 50 give 21 positions.
    for (int value = -50; value <= 50; value += 5) positions.push_back(Option(value));
    positions.push_back(Option(-7));
    // The model offers 60 so that the worker accepts it and the refusal is left to the engine.
    positions.push_back(Option(60));
    // Sliders is virtual and SetUp runs after construction, so a derived fixture can leave a
    // slider out of the model.
    for (DWORD slider : Sliders()) AddFeature(slider, 4166, 0, positions);
    AddFeature(4264, 4166, 0, {0, 1});
    AddFeature(6025, 4166, 1, {1});
    SetPreviewBitmap(Preview24);
    // The library has to be loaded before the controller hands its handle out as the resource
    // module, and it stays loaded until TearDown.
    m_resources = LoadLibraryW(standin::ModuleBesideProgram("ocelres.dll").c_str());
    controller.resources = m_resources;
    EXPECT_EQ(feature.FeatureInit(worker.get(), 4166, nullptr), 0u);
    controller.objects[4166] = &feature;
    control = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 300, 200, ControlWidth, ControlHeight, nullptr,
                              nullptr, nullptr, nullptr);
    // A known grey over the whole control lets the tests tell untouched pixels from drawn ones.
    PaintControl(0x00F0F0F0);
  }
  void TearDown() override {
    standin::ResetWindows();
    FreeLibrary(m_resources);
  }
  virtual std::vector<DWORD> Sliders() const { return {4166, 4167, 4168, 4169, 4170, 4171, 4172}; }
  // Changes the record held by the model itself, so the next DrawPreview picks up the new bitmap
  // id.
  void SetPreviewBitmap(DWORD bitmapId) {
    const DWORD preview = 6025;
    _FEATURE_INFO* info = nullptr;
    ASSERT_EQ(worker->GetFeatureInfo(&preview, &info), 0u);
    info->pUIInfo->dwBitmapID = bitmapId;
  }
  // Puts the option into the worker; the tests then have the feature read it in a separate call. A
  // refused option stops this helper through the assertion and marks the test as failed.
  void Select(DWORD featureId, int value) {
    const DWORD option = Option(value);
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4166, &featureId, &option), 0u);
  }
  void PaintControl(COLORREF colour) {
    const HDC dc = GetDC(control);
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    const RECT all = {0, 0, ControlWidth, ControlHeight};
    FillRect(dc, &all, brush.get());
    ReleaseDC(control, dc);
  }
  // The control's pixels against the bitmap's own, run through the feature's engine, at the place
  // the bitmap is centred; and the control's colour left around it.
  void ExpectAdjustedBitmap(WORD bitmapId, const std::string& pictureName) {
    GdiObject<HBITMAP> bitmap(LoadBitmapW(m_resources, MAKEINTRESOURCEW(bitmapId)));
    BITMAP size{};
    ASSERT_NE(GetObjectW(bitmap.get(), sizeof(size), &size), 0);
    MemoryDC source(CreateCompatibleDC(nullptr));
    SelectedObject selected(source.get(), bitmap.get());
    const HDC shown = GetDC(control);
    // The same halving as in the feature, each half rounded down on its own; combining them into
    // one division could shift the expected place by a pixel for odd sizes.
    const int left = ControlWidth / 2 - size.bmWidth / 2;
    const int top = ControlHeight / 2 - size.bmHeight / 2;
    int wrong = 0;
    for (int y = 0; y < size.bmHeight; ++y) {
      for (int x = 0; x < size.bmWidth; ++x) {
        const COLORREF original = GetPixel(source.get(), x, y);
        uint8_t red = GetRValue(original);
        uint8_t green = GetGValue(original);
        uint8_t blue = GetBValue(original);
        // The expected colour comes from the engine as it stands now, so the sliders must not
        // change between drawing and this check.
        feature.Engine().AdjustColor(&red, &green, &blue);
        const COLORREF expected = RGB(red, green, blue);
        // The counter grows only on a mismatch, and just the first three are described, so a
        // wholly wrong picture does not flood the output; the total is checked after the loops.
        if (GetPixel(shown, left + x, top + y) != expected && ++wrong <= 3) {
          ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << GetPixel(shown, left + x, top + y)
                        << " instead of " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    // One pixel beyond each of the four edges must still be grey, which catches a picture drawn
    // too large or shifted.
    for (const POINT outside : {POINT{left - 1, top}, POINT{left, top - 1}, POINT{left + size.bmWidth, top},
                                POINT{left, top + size.bmHeight}}) {
      EXPECT_EQ(GetPixel(shown, outside.x, outside.y), 0x00F0F0F0u) << outside.x << "," << outside.y;
    }
    ReleaseDC(control, shown);
    std::filesystem::create_directories(OCEL_PICTURES_FOLDER);
    const std::string path = std::string(OCEL_PICTURES_FOLDER) + "/" + pictureName;
    const HDC screen = GetDC(control);
    GdiObject<HBITMAP> copy(CreateCompatibleBitmap(screen, ControlWidth, ControlHeight));
    MemoryDC copyDc(CreateCompatibleDC(screen));
    {
      // The inner scope takes the copy out of its DC before the picture is written, as GDI wants a
      // bitmap deselected when its bits are read.
      SelectedObject copySelected(copyDc.get(), copy.get());
      BitBlt(copyDc.get(), 0, 0, ControlWidth, ControlHeight, screen, 0, 0, SRCCOPY);
    }
    ReleaseDC(control, screen);
    EXPECT_TRUE(standin::WriteBitmapPng(copy.get(), path.c_str()));
  }

  Feature feature;
  HWND control = nullptr;
  HMODULE m_resources = nullptr;
};

TEST_F(AdvancedColorSettingsTest, CreateOptionPostReadsTheSevenSliders) {
  Select(4166, 20);
  Select(4167, -10);
  Select(4168, 35);
  Select(4169, 5);
  Select(4170, -15);
  Select(4171, 50);
  Select(4172, -40);
  EXPECT_EQ(feature.CreateOptionPost(), 0u);
  // The fields follow the struct order, with black last. Cyan 5, magenta -15 and yellow 50 come
  // out negated as -5, 15 and -50.
  EXPECT_EQ(feature.Values(), (Values{20, -10, 35, -5, 15, -50, -40}));
}

// The yellow slider, read last, missing from the model.
class AdvancedColorSettingsWithoutYellowTest : public AdvancedColorSettingsTest {
 protected:
  std::vector<DWORD> Sliders() const override { return {4166, 4167, 4168, 4169, 4170, 4172}; }
};

// The model's own choice: a slider it lacks is passed over.
TEST_F(AdvancedColorSettingsWithoutYellowTest, ASliderTheModelLacksIsPassedOver) {
  Select(4166, 20);
  Select(4170, 10);
  EXPECT_EQ(feature.CreateOptionPost(), 0u);
  // Yellow keeps its initial 0 and the call still succeeds; magenta 10 is stored as -10, which
  // shows the other sliders were read.
  EXPECT_EQ(feature.Values(), (Values{20, 0, 0, 0, -10, 0, 0}));
  Feature lone;
  // Empties the log, so that the two entries checked below come from the two calls that follow.
  zlogtest::TakeProcessLog();
  EXPECT_EQ(lone.CreateOptionPost(), ZORU_FAILURE);
  EXPECT_EQ(lone.OnNotify(4166), ZORU_FAILURE);
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, u"Config Worker is not yet set");
  EXPECT_EQ(log[0].classAndMethod, u"CICDZoruAdvancedColorSettingsFeature::CreateOptionPost");
  EXPECT_EQ(log[1].classAndMethod, u"CICDZoruAdvancedColorSettingsFeature::OnNotify");
}

// A slider the model has that cannot be read fails the object, whichever is read first or last;
// the others are read all the same.
TEST_F(AdvancedColorSettingsTest, ASliderTheModelHasButCannotGiveIsAFailureAndTheOthersAreRead) {
  Select(4166, 20);
  Select(4168, 35);
  Select(4171, 50);
  Select(4172, -40);
  struct Row {
    DWORD unreadable;
    Values values;
  };
  // Each row has 0 at the unreadable slider and the selected values elsewhere. Saturation, cyan
  // and magenta are 0 throughout because they were not selected.
  const Row rows[] = {{4172, {20, 0, 35, 0, 0, -50, 0}},   // black, read first
                      {4168, {20, 0, 0, 0, 0, -50, -40}},  // white point, between
                      {4171, {20, 0, 35, 0, 0, 0, -40}}};  // yellow, read last
  for (const Row& row : rows) {
    // Each row works on its own object, so a 0 is the initial value and not something left over
    // from the row before.
    const auto fresh =
        colouradjusttest::BuiltWithUnreadableSlider<Feature>(controller, worker.get(), 4166, row.unreadable);
    EXPECT_EQ(fresh->Values(), row.values) << row.unreadable;
  }
}

TEST_F(AdvancedColorSettingsTest, NotificationsStoreBrightnessAndTheNegatedBalanceAndRedraw) {
  // Gives the feature its window; without it OnNotify would store values but request no repaint to
  // count.
  ASSERT_EQ(feature.DrawPreview(6025, control, 0), 0u);
  struct Row {
    DWORD featureId;
    int option;
    Values after;
    bool redraws;
  };
  // The rows build on one another: each expected set keeps what earlier rows stored. Option 10 for
  // cyan gives -10 and option -20 for magenta gives 20, while the last three rows change nothing
  // and request no repaint.
  const Row rows[] = {{4166, 25, {25, 0, 0, 0, 0, 0, 0}, true},      {4169, 10, {25, 0, 0, -10, 0, 0, 0}, true},
                      {4170, -20, {25, 0, 0, -10, 20, 0, 0}, true},  {4171, 5, {25, 0, 0, -10, 20, -5, 0}, true},
                      {4167, 30, {25, 0, 0, -10, 20, -5, 0}, false}, {4168, 30, {25, 0, 0, -10, 20, -5, 0}, false},
                      {4172, 30, {25, 0, 0, -10, 20, -5, 0}, false}};
  for (const Row& row : rows) {
    Select(row.featureId, row.option);
    // Both counts are taken after Select, so only what OnNotify does is measured.
    const int before = standin::InvalidationCount(control);
    const int erasingBefore = standin::ErasingInvalidationCount(control);
    EXPECT_EQ(feature.OnNotify(row.featureId), 0u) << row.featureId;
    EXPECT_EQ(feature.Values(), row.after) << row.featureId;
    EXPECT_EQ(standin::InvalidationCount(control) - before, row.redraws ? 1 : 0) << row.featureId;
    // Repaints must not ask for the background to be erased, or the preview would flicker with
    // each slider movement.
    EXPECT_EQ(standin::ErasingInvalidationCount(control), erasingBefore) << row.featureId;
  }
  EXPECT_TRUE(feature.Engine().Enabled());
  // Shows that the values reached the engine and not just the feature's own fields.
  EXPECT_EQ(feature.Engine().LastValues().brightness, 25);
  EXPECT_EQ(feature.Engine().LastValues().magenta, 20);
}

TEST_F(AdvancedColorSettingsTest, AnUnreadableFeatureIsLoggedAndChangesNothing) {
  zlogtest::TakeProcessLog();
  EXPECT_EQ(feature.OnNotify(4999), ZORU_FAILURE);
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  // Only the last entry is checked, so anything logged earlier during the same call does not
  // matter.
  EXPECT_EQ(log.back().message, u"Could not retreive the Current Selected Settings for Feature(4999)");
  EXPECT_EQ(feature.Values(), (Values{}));
}

TEST_F(AdvancedColorSettingsTest, ResetZeroesBrightnessAndBalanceAndKeepsTheOthers) {
  for (auto [slider, value] :
       {std::pair<DWORD, int>{4166, 20}, {4167, -10}, {4168, 35}, {4169, 5}, {4170, -15}, {4171, 50}, {4172, -40}}) {
    Select(slider, value);
  }
  // Loads all seven values first, so that a slider kept by the reset can be told from one that was
  // zero all along.
  ASSERT_EQ(feature.CreateOptionPost(), 0u);
  ASSERT_EQ(feature.DrawPreview(6025, control, 0), 0u);
  const int before = standin::InvalidationCount(control);
  EXPECT_EQ(feature.OnNotify(4264), 0u);
  // Brightness and the three balances drop to 0, while saturation -10, white point 35 and black
  // -40 remain. The worker must show the same, as the checks below confirm.
  EXPECT_EQ(feature.Values(), (Values{0, -10, 35, 0, 0, 0, -40}));
  EXPECT_EQ(Current(4166), 0u);
  EXPECT_EQ(Current(4169), 0u);
  EXPECT_EQ(Current(4170), 0u);
  EXPECT_EQ(Current(4171), 0u);
  EXPECT_EQ(Current(4167), Option(-10));
  EXPECT_EQ(Current(4168), Option(35));
  EXPECT_EQ(Current(4172), Option(-40));
  // Four sliders are reset but a single repaint is requested, because the update comes after the
  // loop.
  EXPECT_EQ(standin::InvalidationCount(control) - before, 1);
}

TEST_F(AdvancedColorSettingsTest, TheSelectingEscapeStoresTheSliderAndRedraws) {
  ASSERT_EQ(feature.DrawPreview(6025, control, 0), 0u);
  const int before = standin::InvalidationCount(control);
  DWORD target = 4169;
  DWORD option = 10;
  EXPECT_EQ(feature.FeatureEscape(6025, 43, &option, &target), 0u);
  EXPECT_EQ(Current(4169), 10u);
  EXPECT_EQ(feature.Values().cyan, -10);
  // Exactly one repaint shows that the selection leads to one notification and not two.
  EXPECT_EQ(standin::InvalidationCount(control) - before, 1);
  // A different option makes a wrongly accepted escape visible: cyan would then move from 10 to
  // 20.
  option = 20;
  EXPECT_EQ(feature.FeatureEscape(6025, 44, &option, &target), ZORU_FAILURE);
  EXPECT_EQ(Current(4169), 10u);
  EXPECT_EQ(feature.Values().cyan, -10);
  EXPECT_EQ(feature.FeatureEscape(6025, 43, nullptr, &target), ZORU_FAILURE);
}

TEST_F(AdvancedColorSettingsTest, TheTwentyFourBitPreviewIsAdjustedInEveryRowAndColumn) {
  Select(4166, 30);
  Select(4169, -20);
  Select(4168, 25);
  Select(4167, 15);
  ASSERT_EQ(feature.CreateOptionPost(), 0u);
  EXPECT_EQ(feature.DrawPreview(6025, control, 0), 0u);
  EXPECT_EQ(feature.PreviewWindow(), control);
  // Guards the comparison below: with the engine off, an unadjusted picture could pass as an
  // adjusted one.
  ASSERT_TRUE(feature.Engine().Enabled());
  ExpectAdjustedBitmap(Preview24, "colour-settings-24.png");
}

TEST_F(AdvancedColorSettingsTest, AColourTableBitmapIsDrawnThroughAnAdjustedTable) {
  SetPreviewBitmap(Preview8);
  // Brightness and yellow are enough to shift the table's colours, with yellow 40 reaching the
  // engine as -40.
  Select(4166, -25);
  Select(4171, 40);
  ASSERT_EQ(feature.CreateOptionPost(), 0u);
  EXPECT_EQ(feature.DrawPreview(6025, control, 0), 0u);
  ExpectAdjustedBitmap(Preview8, "colour-settings-8.png");
}

TEST_F(AdvancedColorSettingsTest, ARefusedSliderShowsTheBitmapUnadjusted) {
  Select(4166, 60);
  // Reading the slider succeeds, because the worker does hold 60; it is the engine that turns it
  // down later, when DrawPreview rebuilds it.
  ASSERT_EQ(feature.CreateOptionPost(), 0u);
  EXPECT_EQ(feature.DrawPreview(6025, control, 0), 0u);
  EXPECT_FALSE(feature.Engine().Enabled());
  // The same comparison serves here, since the disabled engine also supplies the expected colours.
  ExpectAdjustedBitmap(Preview24, "colour-settings-refused.png");
}

TEST_F(AdvancedColorSettingsTest, WithoutAPreviewRecordOrModuleNothingIsDrawn) {
  EXPECT_EQ(feature.DrawPreview(6025, nullptr, 0), ZORU_FAILURE);
  // The bitmap is centred, so the middle pixel would change if anything were drawn.
  const auto centreShown = [this] {
    const HDC shown = GetDC(control);
    const COLORREF colour = GetPixel(shown, ControlWidth / 2, ControlHeight / 2);
    ReleaseDC(control, shown);
    return colour;
  };
  // No feature information: the query's answer, nothing drawn.
  controller.hasSnapshot = false;
  // The status is success although there is no record, and the window is remembered all the same,
  // because it is stored before the worker is asked.
  EXPECT_EQ(feature.DrawPreview(6025, control, 0), 0u);
  EXPECT_EQ(feature.PreviewWindow(), control);
  EXPECT_EQ(centreShown(), 0x00F0F0F0u);
  controller.hasSnapshot = true;
  controller.resources = nullptr;
  // The record is there this time, but without a module no bitmap can be opened, so both painting
  // passes leave the control alone.
  EXPECT_EQ(feature.DrawPreview(6025, control, 0), 0u);
  EXPECT_EQ(centreShown(), 0x00F0F0F0u);
  Feature lone;
  EXPECT_EQ(lone.DrawPreview(6025, control, 0), ZORU_FAILURE);
}

TEST_F(AdvancedColorSettingsTest, OutOfMemoryForTheColourTableCopyIsThrown) {
  Select(4166, 10);
  ASSERT_EQ(feature.CreateOptionPost(), 0u);
  // Prepares the engine without a window, since DrawColorPreviewBmp is called directly here and
  // does not rebuild it.
  feature.UpdateSliders(nullptr);
  // The two counts aim at the header with its colour table and at the palette record, in the order
  // the method allocates them.
  for (uint64_t nth : {1u, 2u}) {
    const standin::OpenCounts before = standin::CountOpen();
    zlogtest::TakeProcessLog();
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    EXPECT_THROW(feature.DrawColorPreviewBmp(control, Preview8), VOZException) << nth;
    standin::DisarmFault();
    const auto log = zlogtest::TakeProcessLog();
    ASSERT_FALSE(log.empty());
    // The number is E_OUTOFMEMORY, 0x8007000E, printed as a signed decimal.
    EXPECT_EQ(log.back().message, u"Throwing error = -2147024882 message = Allocation failed");
    EXPECT_EQ(log.back().classAndMethod, u"CICDZoruAdvancedColorSettingsFeature::DrawColorPreviewBmp");
    // Equal counts show that the throw left nothing open, neither the paint nor the block that was
    // allocated before the failing one.
    EXPECT_EQ(standin::CountOpen(), before) << standin::CountOpen().DifferenceFrom(before);
  }
  // In the 24-bit road the picture is silently left out.
  const standin::OpenCounts before = standin::CountOpen();
  standin::ArmFault(standin::FaultKind::kAllocation, 1);
  // AdjustedCopy24 gives back an empty block here, and DrawColorPreview24 returns without drawing
  // instead of throwing.
  EXPECT_NO_THROW(feature.DrawColorPreviewBmp(control, Preview24));
  standin::DisarmFault();
  EXPECT_EQ(standin::CountOpen(), before);
}

}  // namespace
