#include "uiplugin/colouradjust/CZoruAdvancedGrayscaleFeature.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <string>
#include <vector>

#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/Windows.h"
#include "uiplugin/colouradjust/testing/UnreadableSlider.h"

namespace {

using GrayscaleFeature = CZoruAdvancedGrayscaleFeature;

constexpr int kDialogX = 50;
constexpr int kDialogY = 40;
constexpr int kDiscTop = 152;

// The QuickSet feature: the grey-balance changes it is told of.
class QuickSetRecorder : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void*, void*) override {
    told.emplace_back(requester, escapeId);
    return ZORU_SUCCESS;
  }
  std::vector<std::pair<DWORD, DWORD>> told;
};

// The greyscale features owned by class 4260, the dialog's discs and knobs, the QuickSet feature.
class GrayscaleTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    standin::ResetWindows();
    ClipCursor(nullptr);
    std::vector<DWORD> values;
    for (int value = -50; value <= 100; ++value) values.push_back(static_cast<DWORD>(value));
    for (DWORD id : {4285u, 4286u, 4287u, 4288u, 4289u, 4290u, 4291u, 4292u, 4293u, 4294u}) {
      AddFeature(id, 4260, 0, values);
    }
    Choose(4286, 25);
    Choose(4287, 50);
    Choose(4288, 75);
    AddFeature(4203, 4260, 1, {1, 2});
    AddFeature(4283, 4260, 1, {1});
    AddFeature(4328, 4276, 1, {1});
    controller.objects[4276] = &quickSets;
    EXPECT_EQ(feature.FeatureInit(worker.get(), 4260, nullptr), 0u);
    controller.objects[4260] = &feature;
    dialog = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, kDialogX, kDialogY, 560, 400, nullptr, nullptr,
                             nullptr, nullptr);
    for (int pad = 0; pad < 3; ++pad) {
      const GrayBalancePainter::Pad& ids = GrayBalancePainter::Pads[static_cast<size_t>(pad)];
      Child(ids.disc, DiscLeft(pad), kDiscTop, 101, 101);
      Child(ids.knob, DiscLeft(pad) + 45, kDiscTop + 45, 11, 11);
      Child(ids.padFeature, DiscLeft(pad), kDiscTop, 101, 101);
    }
    ASSERT_EQ(feature.CreateOptionPost(), 0u);
  }
  void TearDown() override {
    standin::ResetWindows();
    ClipCursor(nullptr);
  }
  static int DiscLeft(int pad) { return 13 + 180 * pad; }
  void Child(int id, int x, int y, int width, int height) {
    CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, x, y, width, height, dialog,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  void Choose(DWORD featureId, int value) {
    const DWORD option = static_cast<DWORD>(value);
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(controller.owners.at(featureId), &featureId, &option),
              0u);
  }
  int Value(DWORD featureId) { return static_cast<int>(Current(featureId)); }
  // A change made in the dialog: the selection, then the feature's notification.
  DWORD Notify(DWORD featureId, int value) {
    Choose(featureId, value);
    return feature.OnNotify(featureId);
  }
  // The screen point of a pad point (X right, Y up from the disc's centre).
  static POINT OnScreen(int pad, int x, int y) {
    return POINT{kDialogX + DiscLeft(pad) + 50 + x, kDialogY + kDiscTop + 50 - y};
  }
  DWORD Mouse(int pad, UINT message, POINT point) {
    const HWND padWindow =
        GetDlgItem(dialog, static_cast<int>(GrayBalancePainter::Pads[static_cast<size_t>(pad)].padFeature));
    return feature.OnMouseNotify(GrayBalancePainter::Pads[static_cast<size_t>(pad)].padFeature, padWindow, &point,
                                 message);
  }
  RECT KnobRect(int pad) {
    RECT knob{};
    GetWindowRect(GetDlgItem(dialog, GrayBalancePainter::Pads[static_cast<size_t>(pad)].knob), &knob);
    return knob;
  }
  RECT Clip() {
    RECT clip{};
    GetClipCursor(&clip);
    return clip;
  }

  QuickSetRecorder quickSets;
  GrayscaleFeature feature;
  HWND dialog = nullptr;
};

TEST_F(GrayscaleTest, AZoneLevelPushesTheOthersSixApart) {
  const struct {
    DWORD feature;
    int value;
    int highlight;
    int midtone;
    int shadow;
  } rows[] = {
      {4286, 80, 80, 86, 92},  // highlight up: midtone and shadow pushed
      {4288, 20, 8, 14, 20},   // shadow down: midtone and highlight pushed
      {4287, 50, 8, 50, 56},   // midtone: only the shadow is too close
      {4286, 2, 6, 50, 56},    // limited to the highlight's range
      {4288, 99, 6, 50, 94},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Notify(row.feature, row.value), 0u);
    EXPECT_EQ(feature.ZoneLevel(0), row.highlight) << row.feature << " " << row.value;
    EXPECT_EQ(feature.ZoneLevel(1), row.midtone) << row.feature << " " << row.value;
    EXPECT_EQ(feature.ZoneLevel(2), row.shadow) << row.feature << " " << row.value;
    EXPECT_EQ(Value(4286), row.highlight);
    EXPECT_EQ(Value(4287), row.midtone);
    EXPECT_EQ(Value(4288), row.shadow);
  }
  // Each change is told to the QuickSet feature as a change of the highlight point.
  ASSERT_EQ(quickSets.told.size(), 5u);
  EXPECT_EQ(quickSets.told[0], (std::pair<DWORD, DWORD>{4291, 48}));
}

TEST_F(GrayscaleTest, ResetSelectsTheDefaultsAndSingleBalance) {
  Notify(4286, 40);
  Notify(4285, -20);
  Notify(4289, 10);
  Notify(4293, 30);
  EXPECT_EQ(feature.Lightness(), -20);
  EXPECT_EQ(Notify(4283, 1), 0u);
  for (const auto& [id, value] : std::vector<std::pair<DWORD, int>>{{4286, 25},
                                                                    {4287, 50},
                                                                    {4288, 75},
                                                                    {4285, 0},
                                                                    {4289, 0},
                                                                    {4290, 0},
                                                                    {4291, 0},
                                                                    {4292, 0},
                                                                    {4293, 0},
                                                                    {4294, 0}}) {
    EXPECT_EQ(Value(id), value) << id;
  }
  EXPECT_EQ(Current(4203), 2u);
  EXPECT_TRUE(feature.SingleBalance());
  EXPECT_EQ(feature.Lightness(), 0);
}

TEST_F(GrayscaleTest, APointOffTheDiscIsProjectedOntoItsRim) {
  const struct {
    POINT in;
    POINT out;
  } rows[] = {{{30, 45}, {30, 40}}, {{30, -45}, {30, -40}}, {{-60, 10}, {-50, 0}}, {{0, 70}, {0, 70}}};
  for (const auto& row : rows) {
    const POINT projected = GrayscaleFeature::ProjectToPadCircle(row.in, true);
    EXPECT_EQ(projected.x, row.out.x) << row.in.x << "," << row.in.y;
    EXPECT_EQ(projected.y, row.out.y) << row.in.x << "," << row.in.y;
    const POINT mirrored = GrayscaleFeature::ProjectToPadCircle(POINT{row.in.y, row.in.x}, false);
    EXPECT_EQ(mirrored.x, row.out.y);
    EXPECT_EQ(mirrored.y, row.out.x);
  }
}

// A drag on the midtone pad: the knob hides and the cursor is held to the disc while it lasts; a
// point off the disc is pulled onto its rim and the cursor with it; at the end the knob shows at
// the point, the cursor is free again and the QuickSet feature is told.
TEST_F(GrayscaleTest, ADragMovesThePointAndHoldsTheCursorToThePad) {
  const RECT free = Clip();
  EXPECT_EQ(Mouse(1, WM_LBUTTONDOWN, OnScreen(1, 10, 20)), 0u);
  EXPECT_EQ(feature.DraggedPad(), 1);
  EXPECT_EQ(Value(4289), 10);
  EXPECT_EQ(Value(4290), 20);
  EXPECT_EQ(KnobRect(1).right - KnobRect(1).left, 0);
  const RECT held = Clip();
  EXPECT_EQ(held.left, kDialogX + DiscLeft(1));
  EXPECT_EQ(held.top, kDialogY + kDiscTop);
  EXPECT_EQ(held.right, kDialogX + DiscLeft(1) + 101);

  EXPECT_EQ(Mouse(1, WM_MOUSEMOVE, OnScreen(1, 30, 45)), 0u);
  EXPECT_EQ(Value(4289), 30);
  EXPECT_EQ(Value(4290), 40);
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, OnScreen(1, 30, 40).x);
  EXPECT_EQ(cursor.y, OnScreen(1, 30, 40).y);

  quickSets.told.clear();
  EXPECT_EQ(Mouse(1, WM_LBUTTONUP, OnScreen(1, 30, 40)), 0u);
  EXPECT_EQ(feature.DraggedPad(), GrayscaleFeature::NoPad);
  EXPECT_EQ(Clip().right, free.right);
  EXPECT_EQ(Clip().bottom, free.bottom);
  const RECT knob = KnobRect(1);
  EXPECT_EQ(knob.left, kDialogX + DiscLeft(1) + 30 + 50 - 5);
  EXPECT_EQ(knob.top, kDialogY + kDiscTop + 50 - 40 - 5);
  EXPECT_EQ(knob.right - knob.left, 11);
  EXPECT_EQ(quickSets.told, (std::vector<std::pair<DWORD, DWORD>>{{4291, 48}}));
}

TEST_F(GrayscaleTest, LosingTheMouseMidDragFreesTheCursor) {
  Mouse(0, WM_LBUTTONDOWN, OnScreen(0, 0, 0));
  ASSERT_EQ(Clip().right, kDialogX + DiscLeft(0) + 101);
  Mouse(0, WM_CAPTURECHANGED, POINT{});
  EXPECT_EQ(feature.DraggedPad(), GrayscaleFeature::NoPad);
  EXPECT_EQ(Clip().right, 1024);
  // A second button-down during a drag: the button-up still frees the cursor.
  Mouse(0, WM_LBUTTONDOWN, OnScreen(0, 0, 0));
  Mouse(0, WM_LBUTTONDOWN, OnScreen(0, 0, 0));
  Mouse(0, WM_LBUTTONUP, OnScreen(0, 0, 0));
  EXPECT_EQ(Clip().right, 1024);
  {
    GrayscaleFeature closing;
    EXPECT_EQ(closing.FeatureInit(worker.get(), 4260, nullptr), 0u);
    // A dialog closed mid-drag: the feature's end gives the cursor back.
    POINT at = OnScreen(0, 0, 0);
    EXPECT_EQ(closing.OnMouseNotify(6420, GetDlgItem(dialog, 6420), &at, WM_LBUTTONDOWN), 0u);
  }
  EXPECT_EQ(Clip().right, 1024);
}

TEST_F(GrayscaleTest, InSingleBalanceTheOuterPadsFollowTheMidtone) {
  Notify(4203, 2);
  EXPECT_TRUE(feature.SingleBalance());
  EXPECT_EQ(Mouse(0, WM_LBUTTONDOWN, OnScreen(0, 10, 10)), 0u);
  EXPECT_EQ(feature.DraggedPad(), GrayscaleFeature::NoPad);  // ignored
  Mouse(1, WM_LBUTTONDOWN, OnScreen(1, -15, 25));
  Mouse(1, WM_LBUTTONUP, OnScreen(1, -15, 25));
  for (DWORD id : {4291u, 4293u}) EXPECT_EQ(Value(id), -15) << id;
  for (DWORD id : {4292u, 4294u}) EXPECT_EQ(Value(id), 25) << id;
  EXPECT_EQ(KnobRect(0).right - KnobRect(0).left, 0);
  EXPECT_EQ(KnobRect(2).right - KnobRect(2).left, 0);
  // A typed midtone point is copied as well.
  Notify(4290, -5);
  EXPECT_EQ(Value(4292), -5);
  EXPECT_EQ(Value(4294), -5);
}

TEST_F(GrayscaleTest, TheSelectEscapeResyncsAPadYetAnswersFailure) {
  DWORD option = 12;
  DWORD target = 4292;
  Mouse(0, WM_MOUSEMOVE, OnScreen(0, 0, 0));  // the dialog becomes known
  EXPECT_EQ(feature.FeatureEscape(4328, 43, &option, &target), ZORU_FAILURE);
  EXPECT_EQ(Value(4292), 12);
  EXPECT_EQ(feature.PadPoint(0).y, 12);
  zlogtest::TakeProcessLog();
  target = 4286;
  option = 30;
  EXPECT_EQ(feature.FeatureEscape(4328, 43, &option, &target), ZORU_FAILURE);
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().message, u"Invalid FeatureID 4286 ");
  EXPECT_EQ(feature.FeatureEscape(4328, 44, &option, &target), ZORU_FAILURE);
}

// A slider the model has that cannot be read fails the object, whichever is read first or last;
// the others are read all the same.
TEST_F(GrayscaleTest, ASliderTheModelHasButCannotGiveIsAFailureAndTheOthersAreRead) {
  struct Row {
    DWORD unreadable;
    std::vector<int> zones;
  };
  const Row rows[] = {{4286, {0, 50, 75}},    // the highlight zone, read first
                      {4285, {25, 50, 75}},   // the lightness, between
                      {4294, {25, 50, 75}}};  // the last pad's Y, read last
  for (const Row& row : rows) {
    const auto fresh =
        colouradjusttest::BuiltWithUnreadableSlider<GrayscaleFeature>(controller, worker.get(), 4260, row.unreadable);
    EXPECT_EQ((std::vector<int>{fresh->ZoneLevel(0), fresh->ZoneLevel(1), fresh->ZoneLevel(2)}), row.zones)
        << row.unreadable;
  }
}

// A model whose greyscale class has its dialog's feature and none of the sliders: they are passed
// over.
class GrayscaleWithoutSlidersTest : public workertest::WorkerTest {};

TEST_F(GrayscaleWithoutSlidersTest, SlidersTheModelLacksArePassedOver) {
  AddFeature(4283, 4260, 1, {1});
  GrayscaleFeature feature;
  EXPECT_EQ(feature.FeatureInit(worker.get(), 4260, nullptr), 0u);
  controller.objects[4260] = &feature;
  EXPECT_EQ(feature.CreateOptionPost(), 0u);
  EXPECT_EQ(feature.Lightness(), 0);
  EXPECT_FALSE(feature.SingleBalance());
}

TEST(GrayscaleWithoutWorkerTest, TheMissingWorkerIsLogged) {
  GrayscaleFeature alone;
  zlogtest::TakeProcessLog();
  EXPECT_EQ(alone.CreateOptionPost(), ZORU_FAILURE);
  EXPECT_EQ(alone.OnNotify(4286), ZORU_FAILURE);
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, u"Config Worker is not yet set");
  EXPECT_EQ(log[0].classAndMethod, u"CZoruAdvancedGrayscaleFeature::CreateOptionPost");
}

}  // namespace
