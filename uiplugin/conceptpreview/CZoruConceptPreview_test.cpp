#include "uiplugin/conceptpreview/CZoruConceptPreview.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "DataFileTestSupport.h"
#include "HostIoTestSupport.h"
#include "PreviewPicture.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "standin/Resources.h"
#include "standin/Windows.h"
#include "uiplugin/model/CAutoRotateOutputInfo.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"

namespace {

constexpr int kSide = 150;  // the preview control, square
constexpr COLORREF kBackground = 0xF0F0F0;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kTint = 0xFF9966;
constexpr COLORREF kEdgeGrey = 0x808080;  // a loaded sheet's edges

constexpr DWORD kLetter = 1;    // 8.5 x 11 in
constexpr DWORD kArchE = 9;     // 36 x 48 in
constexpr DWORD kUnsized = 77;  // a paper the paper-size feature has no size of

constexpr LONG Micrometres(double inches) { return static_cast<LONG>(inches * 25400); }

// The paper-size feature's answer to the size question.
class PaperSizes : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD, DWORD escapeId, void* in, void* out) override {
    const auto size = sizes.find(*static_cast<DWORD*>(in));
    if (escapeId != escape::ESCAPE_REPORT_PAPERDIMENSION || size == sizes.end()) return ZORU_FAILURE;
    static_cast<LONG*>(out)[0] = size->second.first;
    static_cast<LONG*>(out)[1] = size->second.second;
    return ZORU_SUCCESS;
  }
  std::map<DWORD, std::pair<LONG, LONG>> sizes = {{kLetter, {215900, 279400}},
                                                  {kArchE, {Micrometres(36), Micrometres(48)}}};
};

// The features the concept preview reads, the preview's own feature 6002 and a square control
// painted in a dialog's background colour. The worker has no printer (so no loaded media) until a
// test connects it to P1 and its simulated device.
class ConceptPreviewTest : public workertest::WorkerTestOn<hostiotest::HostIoTest> {
 protected:
  void SetUp() override {
    WorkerTestOn::SetUp();
    standin::ResetWindows();
    AddFeature(4114, 4114, kLetter, {kLetter, kArchE, kUnsized});
    AddFeature(4117, 4117, 258, {257, 258, 259});
    AddFeature(4118, 4118, 1, {1, 2});
    AddFeature(4120, 4120, 1, {1, 2, 3});
    AddFeature(4121, 4120, kLetter, {kLetter, kArchE});
    AddFeature(4131, 4120, 100, {25, 50, 100, 200});
    AddFeature(4136, 4136, 1, {1, 2, 3, 4});
    AddFeature(4218, 4121, 1, {1, 2});
    AddFeature(4220, 4258, 1, {1, 2});
    AddFeature(4271, 4258, 1, {1, 2});
    AddFeature(4272, 4259, 1, {1, 2});
    AddFeature(4273, 4258, 1, {1, 2, 3});
    AddFeature(4254, 4121, 1, {1, 2});
    AddFeature(4280, 4254, 2, {1, 2});
    AddFeature(4311, 4284, 4, {1, 2, 3, 4, 6});
    AddFeature(4359, 4359, 1, {1, 2, 3});
    AddFeature(6002, 4131, 1, {1});
    SetCategory(0);
    controller.objects[4114] = &papers;
    m_resources = LoadLibraryW(standin::ModuleBesideProgram("ocelres.dll").c_str());
    controller.resources = m_resources;
    EXPECT_EQ(preview.FeatureInit(worker.get(), 4131, nullptr), 0u);
    controller.objects[4131] = &preview;
    control = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 300, 200, kSide, kSide, nullptr, nullptr,
                              nullptr, nullptr);
    const HDC dc = GetDC(control);
    GdiObject<HBRUSH> brush(CreateSolidBrush(kBackground));
    const RECT all = {0, 0, kSide, kSide};
    FillRect(dc, &all, brush.get());
    ReleaseDC(control, dc);
  }
  void TearDown() override {
    standin::ResetWindows();
    FreeLibrary(m_resources);
    Database::RemoveAndCloseConnection();
    WorkerTestOn::TearDown();
  }
  // The worker on P1, whose device reports what is loaded in it.
  void ConnectPrinter(const standin::HostIoPrinter& device) {
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", device));
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    EXPECT_EQ(preview.FeatureInit(worker.get(), 4131, nullptr), 0u);
  }
  void SetCategory(DWORD category) {
    const DWORD featureId = 6002;
    _FEATURE_INFO* info = nullptr;
    ASSERT_EQ(worker->GetFeatureInfo(&featureId, &info), 0u);
    info->pUIInfo->dwCategoryID = category;
  }
  void Select(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(
        worker->SetCurrentSelectedOptionWithoutConstraints(controller.owners.at(featureId), &featureId, &optionId), 0u)
        << featureId << " " << optionId;
  }
  // The loaded medium as the auto-rotate feature reports it.
  void Load(LONG width, LONG length, DWORD inputKind, int rotate = 0) {
    CAutoRotateOutputInfo decision;
    decision.m_lWidth = width;
    decision.m_lLength = length;
    decision.m_dwInputKind = inputKind;
    decision.m_nRotate = rotate;
    EXPECT_EQ(preview.FeatureEscape(6432, escape::ESCAPE_AUTO_ROTATE_STATE, &decision, nullptr), ZORU_FAILURE);
  }
  // With a golden's name, what the control then shows is compared with it.
  void Paint(const std::string& golden = "") {
    EXPECT_EQ(preview.DrawPreview(6002, control, 0), 0u);
    if (!golden.empty()) previewtest::ExpectShownGolden(OCEL_GOLDEN_PICTURES, golden, control);
  }
  COLORREF Shown(int x, int y) {
    const HDC dc = GetDC(control);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(control, dc);
    return colour;
  }
  int CountShown(COLORREF colour, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) count += Shown(x, y) == colour ? 1 : 0;
    }
    return count;
  }

  // The centre of the box of the pixels of one colour the control shows.
  std::pair<double, double> CentreOf(COLORREF colour) {
    previewtest::Picture shown(kSide, kSide);
    const HDC dc = GetDC(control);
    BitBlt(shown.Dc(), 0, 0, kSide, kSide, dc, 0, 0, SRCCOPY);
    ReleaseDC(control, dc);
    int left = kSide, top = kSide, right = -1, bottom = -1;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        if (shown.At(x, y) != colour) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
    return {(left + right + 1) / 2.0, (top + bottom + 1) / 2.0};
  }

  PaperSizes papers;
  CZoruConceptPreview preview;
  HWND control = nullptr;
  HMODULE m_resources = nullptr;
};

TEST_F(ConceptPreviewTest, TheSizeScaleMapsItsEndsToFiftyAndNinetyPixels) {
  EXPECT_EQ(preview.Px(8.5), 50);
  EXPECT_EQ(preview.Px(42.0), 90);
  EXPECT_EQ(preview.Px(11.0), 52);
  EXPECT_LT(preview.Px(4.0), 50);
}

TEST_F(ConceptPreviewTest, LetterPortraitIsFiftyByFiftyTwoAndLandscapeTurnsIt) {
  const struct {
    DWORD orientation;
    DWORD layoutOption;
    LONG width;
    LONG height;
  } rows[] = {
      {1, 1, 50, 52}, {2, 1, 52, 50}, {1, 2, 50, 53},  // margins outside the page: 3 mm more on each side
  };
  for (const auto& row : rows) {
    Select(4118, row.orientation);
    Select(4273, row.layoutOption);
    Paint();
    const RECT& paper = preview.PaperRect();
    EXPECT_EQ(paper.right - paper.left, row.width) << row.orientation << " " << row.layoutOption;
    EXPECT_EQ(paper.bottom - paper.top, row.height) << row.orientation << " " << row.layoutOption;
  }
}

TEST_F(ConceptPreviewTest, APaperWithoutASizeIsDrawnAsEightByElevenInches) {
  Select(4114, kUnsized);
  Paint();
  EXPECT_EQ(preview.PaperRect().right - preview.PaperRect().left, preview.Px(8.0));
  EXPECT_EQ(preview.PaperRect().bottom - preview.PaperRect().top, preview.Px(11.0));
}

// The page's bar graph lands where the rotation and the data file's half turn put it: the page's
// right edge one pixel right of the medium's (at 146), its bottom on the window's. Its red bar
// covers (6, 41) to (9, 47) of the 50 x 52 page and its green bar (14, 37) to (17, 47); the
// centres of what the control shows of them are compared, within a pixel.
TEST_F(ConceptPreviewTest, ThePageIsTurnedByTheRotationAndTheDataFilesHalfTurn) {
  const struct {
    DWORD category;
    DWORD rotation;
    double redX, redY, greenX, greenY;
    const char* picture;
  } rows[] = {
      {0, 4, 103.5, 142, 111.5, 140, "concept-preview-rotation180"},  // drawn as it is
      {0, 1, 137.5, 105, 129.5, 107, "concept-preview-rotation0"},    // half a turn
      {1, 1, 12.5, 45, 20.5, 43, "concept-preview-turned"},           // and back by the data file
      {0, 3, 102, 107.5, 104, 115.5, "concept-preview-rotation90"},
      {0, 6, 138, 142.5, 136, 134.5, "concept-preview-rotation270"},
  };
  for (const auto& row : rows) {
    SetCategory(row.category);
    Select(4311, row.rotation);
    Paint(row.picture);
    EXPECT_EQ(preview.Rotation(), static_cast<int>(row.rotation));
    const auto [redX, redY] = CentreOf(kRed);
    const auto [greenX, greenY] = CentreOf(0x00FF00);
    EXPECT_NEAR(redX, row.redX, 1.0) << row.category << " " << row.rotation;
    EXPECT_NEAR(redY, row.redY, 1.0) << row.category << " " << row.rotation;
    EXPECT_NEAR(greenX, row.greenX, 1.0) << row.category << " " << row.rotation;
    EXPECT_NEAR(greenY, row.greenY, 1.0) << row.category << " " << row.rotation;
  }
}

TEST_F(ConceptPreviewTest, TheColourModeColoursTheLetterAndTheBars) {
  const struct {
    DWORD mode;
    COLORREF blueBar;
    COLORREF redBar;
  } rows[] = {{1, kBlue, kRed}, {2, 0x404040, 0x757575}, {3, 0x404040, 0x757575}, {4, 0, 0}};
  for (const auto& row : rows) {
    Select(4136, row.mode);
    Paint();
    EXPECT_EQ(Shown(115, 138), row.blueBar) << row.mode;
    EXPECT_EQ(Shown(103, 142), row.redBar) << row.mode;
  }
}

TEST_F(ConceptPreviewTest, TheMediumColumnFollowsTheRollWidthUpToNinetyPixels) {
  const struct {
    double inches;
    int width;
  } rows[] = {{8.5, 50}, {42.0, 90}, {60.0, 90}, {24.0, 68}};
  for (const auto& row : rows) {
    Load(Micrometres(row.inches), 0, CAutoRotateOutputInfo::InputKindRoll);
    Paint();
    EXPECT_EQ(preview.MediaColumnWidth(), row.width) << row.inches;
    EXPECT_DOUBLE_EQ(preview.RollWidth(), Micrometres(row.inches) / 25400.0);
    double reported = 0;
    EXPECT_EQ(preview.FeatureEscape(4277, escape::ESCAPE_ROLL_WIDTH, nullptr, &reported), 0u);
    EXPECT_DOUBLE_EQ(reported, preview.RollWidth());
  }
}

// A 36-inch page (82 x 97 pixels) on a 24-inch roll overflows on the side the alignment leaves open; the red dashed
// line runs down the medium's edge (the roll's column is 68 pixels wide).
TEST_F(ConceptPreviewTest, APageWiderThanTheRollGetsTheOverflowLines) {
  Select(4114, kArchE);
  Select(4136, 4);  // black bars: the only red is the lines'
  Load(Micrometres(24), 0, CAutoRotateOutputInfo::InputKindRoll);
  const struct {
    DWORD alignment;
    bool left;
    bool right;
  } rows[] = {{1, true, false}, {2, true, true}, {3, false, true}};
  for (const auto& row : rows) {
    Select(4359, row.alignment);
    Paint("concept-preview-overflow-" + std::to_string(row.alignment));
    EXPECT_EQ(preview.OverflowLeft(), row.left) << row.alignment;
    EXPECT_EQ(preview.OverflowRight(), row.right) << row.alignment;
    const int leftX = kSide - 68 - 6;
    const int rightX = kSide - 6;
    EXPECT_EQ(CountShown(kRed, leftX - 2, 120, leftX + 3, kSide) > 0, row.left) << row.alignment;
    EXPECT_EQ(CountShown(kRed, rightX - 2, 120, rightX + 3, kSide) > 0, row.right) << row.alignment;
  }
  // The page fits a 42-inch roll.
  Load(Micrometres(42), 0, CAutoRotateOutputInfo::InputKindRoll);
  Paint();
  EXPECT_FALSE(preview.OverflowLeft());
  EXPECT_FALSE(preview.OverflowRight());
}

TEST_F(ConceptPreviewTest, TheRollSymbolIsDrawnForARollAndTintedByTheMediaType) {
  Load(Micrometres(42), 0, CAutoRotateOutputInfo::InputKindRoll);
  Paint("concept-preview-roll");
  EXPECT_TRUE(preview.RollSymbol());
  const RECT& medium = preview.MediaRect();
  EXPECT_EQ(medium.left, kSide - 5 - 90);
  EXPECT_EQ(medium.top, 12);
  EXPECT_EQ(Shown(medium.left + 2, medium.top + 14), 0xFFFFFFu);
  int tinted = 1;
  EXPECT_EQ(preview.FeatureEscape(4116, escape::ESCAPE_BACKLIT_MEDIA, &tinted, nullptr), ZORU_FAILURE);
  Paint("concept-preview-roll-tinted");
  EXPECT_EQ(Shown(medium.left + 2, medium.top + 14), kTint);
  // Any other input kind is a sheet; a missing record changes nothing.
  Load(Micrometres(24), Micrometres(30), 1);
  EXPECT_FALSE(preview.RollSymbol());
  EXPECT_EQ(preview.FeatureEscape(6432, escape::ESCAPE_AUTO_ROTATE_STATE, nullptr, nullptr), ZORU_FAILURE);
  EXPECT_FALSE(preview.RollSymbol());
  EXPECT_DOUBLE_EQ(preview.MediaLength(), 30.0);
}

// An 18 x 24-inch sheet the printer reports loaded: the medium column is the sheet (61 pixels wide,
// its top 70 pixels up), edged in grey, with the rest of the control washed out; a Letter page sits
// on it at the right. A 36 x 48-inch page is longer and wider than the sheet: the red dashed lines
// mark the sheet's end, along its top edge, and its left edge. A sheet longer than 57.32 inches
// fills the column and has no top edge.
TEST_F(ConceptPreviewTest, ASheetThePrinterReportsIsDrawnWithThePageOnIt) {
  standin::HostIoPrinter device = hostiotest::LoadedPrinter();
  device.inputs[1].width = Micrometres(18);
  device.inputs[1].length = Micrometres(24);
  ConnectPrinter(device);
  Select(4136, 4);  // black bars: the only red is the lines'
  Load(Micrometres(18), Micrometres(24), 1);
  Paint("concept-preview-sheet");
  EXPECT_FALSE(preview.RollSymbol());
  EXPECT_FALSE(preview.TooLong());
  const RECT& sheet = preview.MediaRect();
  EXPECT_EQ(sheet.left, kSide - 5 - 61);
  EXPECT_EQ(sheet.top, kSide - 70);
  EXPECT_EQ(sheet.right, kSide - 5);
  EXPECT_EQ(sheet.bottom, kSide);
  EXPECT_EQ(Shown(sheet.left + 2, sheet.top + 2), 0xFFFFFFu);
  EXPECT_EQ(Shown(sheet.left + 30, sheet.top), kEdgeGrey);
  EXPECT_EQ(CountShown(kRed, 0, 0, kSide, kSide), 0);

  Select(4114, kArchE);
  Paint("concept-preview-sheet-too-long");
  EXPECT_TRUE(preview.TooLong());
  EXPECT_GT(CountShown(kRed, sheet.left, sheet.top - 2, kSide, sheet.top + 3), 0);

  Select(4114, kLetter);
  Load(Micrometres(18), Micrometres(60), 1);
  Paint("concept-preview-sheet-long");
  const RECT& longSheet = preview.MediaRect();
  EXPECT_EQ(longSheet.top, kSide - 109);
  EXPECT_EQ(Shown(longSheet.left + 30, longSheet.top), 0xFFFFFFu);
}

// The drawing steps not shown above, each against its golden picture: the page laid on its side,
// mirrored, with its margins added outside it or drawn inside it (a dotted frame, washed edges),
// borderless; a roll whose page the auto-rotation turned, and a roll cut after the page (the
// cutter's mark at the page's top, its dashed line across the roll).
TEST_F(ConceptPreviewTest, EachDrawingStepShowsAsItsGoldenPicture) {
  const struct {
    std::vector<std::pair<DWORD, DWORD>> choices;  // made, then undone
    bool roll;
    int autoRotated;
    const char* golden;
  } rows[] = {
      {{{4118, 2}}, false, 0, "concept-preview-landscape"},
      {{{4218, 2}}, false, 0, "concept-preview-mirrored"},
      {{{4273, 2}}, false, 0, "concept-preview-margins-outside"},
      {{{4273, 3}}, false, 0, "concept-preview-margins-inside"},
      {{{4271, 2}}, false, 0, "concept-preview-borderless"},
      {{{4311, 1}}, true, 1, "concept-preview-roll-auto-rotated"},
      {{{4280, 1}}, true, 0, "concept-preview-roll-cutter"},
  };
  for (const auto& row : rows) {
    std::vector<std::pair<DWORD, DWORD>> before;
    for (const auto& [featureId, optionId] : row.choices) {
      DWORD current = 0;
      ASSERT_EQ(worker->GetCurrentSelectedOption(featureId, &current, nullptr), 0u);
      before.emplace_back(featureId, current);
      Select(featureId, optionId);
    }
    if (row.roll) Load(Micrometres(42), 0, CAutoRotateOutputInfo::InputKindRoll, row.autoRotated);
    Paint(row.golden);
    for (const auto& [featureId, optionId] : before) Select(featureId, optionId);
  }
}

TEST_F(ConceptPreviewTest, AnAutoRotatedPageIsTurnedByNinetyDegrees) {
  Select(4311, 1);
  Load(Micrometres(42), 0, CAutoRotateOutputInfo::InputKindRoll, 1);
  Paint();
  EXPECT_EQ(preview.Rotation(), 3);
}

TEST_F(ConceptPreviewTest, AnEscapeItDoesNotServeIsLogged) {
  zlogtest::TakeProcessLog();
  EXPECT_EQ(preview.FeatureEscape(4114, 12, nullptr, nullptr), ZORU_FAILURE);
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, u"Escape ID=12 is not supported for source Feature=4114");
}

TEST_F(ConceptPreviewTest, WithoutAWorkerEachSettingIsLoggedAndNothingIsShown) {
  CZoruConceptPreview alone;
  zlogtest::TakeProcessLog();
  EXPECT_EQ(alone.DrawPreview(6002, control, 0), 0u);
  int invalid = 0;
  for (const auto& line : zlogtest::TakeProcessLog()) invalid += line.message == u"m_pConfigWorker is invalid" ? 1 : 0;
  EXPECT_GE(invalid, 9);
  EXPECT_EQ(CountShown(kBackground, 0, 0, kSide, kSide), kSide * kSide);
}

// The size scale comes from the product data only when its two ends make a range: ends that are
// missing, not numbers, equal or reversed keep the scale it had.
TEST_F(ConceptPreviewTest, TheProductDataScaleIsTakenOnlyWhenItIsARange) {
  const struct {
    const char* low;
    const char* high;
    double min;
    double max;
  } rows[] = {
      {"10", "50", 10.0, 50.0}, {"20", "20", 8.5, 42.0}, {"30", "20", 8.5, 42.0},
      {"", "", 8.5, 42.0},      {"x", "40", 8.5, 42.0},  {"nan", "40", 8.5, 42.0},
  };
  int file = 0;
  for (const auto& row : rows) {
    Database::RemoveAndCloseConnection();
    datafiletest::OpenOnThisThread(datafiletest::MakeDataFile(
        "scale-" + std::to_string(file++),
        std::string("CREATE TABLE PRODUCT_DATA (KeyID INTEGER PRIMARY KEY, KeyValue TEXT);"
                    "INSERT INTO PRODUCT_DATA VALUES (1, '5'), (9, '42'), (15, '0'), (16, '57.32'), (13, '") +
            row.low + "'), (14, '" + row.high + "');"));
    CZoruConfigWorker reading(&controller);
    CZoruConceptPreview scaled;
    EXPECT_EQ(scaled.FeatureInit(&reading, 4131, nullptr), 0u);
    EXPECT_DOUBLE_EQ(scaled.ScaleMin(), row.min) << row.low << " " << row.high;
    EXPECT_DOUBLE_EQ(scaled.ScaleMax(), row.max) << row.low << " " << row.high;
    EXPECT_EQ(scaled.Px(scaled.ScaleMax()), 90);
  }
}

}  // namespace
