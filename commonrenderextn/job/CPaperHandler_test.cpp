// The paper handler's scaling, sizes, printable areas and margins of the source and target paper
// in each unit.
#include "commonrenderextn/job/CPaperHandler.h"

#include <gtest/gtest.h>

#include "common/diagnostics/ZoruStatus.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "RenderSettingsTestSupport.h"

using namespace rendertest;
using settingstest::Contains;
using settingstest::TakeLogMessages;

namespace {

// Letter at 300 dpi, not in the preview pass, printed as bitmaps (so that scaling applies).
Settings PaperSettings() {
  Settings settings = LetterPage();
  settings.enums[EKeyEnum_LfSendJobAsBitmap] = 3;
  settings.bools[EKeyBool_PreviewPassEnabled] = false;
  settings.dwords[EKeyDword_UiScalingPercentage] = 100;
  settings.enums[20] = 0;
  settings.dwords[332] = 300;
  return settings;
}

class PaperHandlerTest : public ::testing::Test {
 protected:
  HRESULT Init(const Settings& settings) {
    devmode.Write(settings);
    pdev = PdevOf(devmode);
    return handler.Init(&pdev);
  }

  SIZEL Size(HRESULT (CPaperHandler::*getter)(SIZEL*)) {
    SIZEL size = {};
    EXPECT_EQ((handler.*getter)(&size), S_OK);
    return size;
  }
  RECTL Margins(HRESULT (CPaperHandler::*getter)(RECTL*)) {
    RECTL margins = {};
    EXPECT_EQ((handler.*getter)(&margins), S_OK);
    return margins;
  }
  SIZEL Target(int unit) {
    SIZEL size = {};
    EXPECT_EQ(handler.GetTargetPaperPhysicalSize(unit, &size), S_OK);
    return size;
  }

  TestDevmode devmode;
  DEVOBJ pdev{};
  CPaperHandler handler;
};

void ExpectSize(const SIZEL& size, LONG width, LONG height) {
  EXPECT_EQ(size.cx, width);
  EXPECT_EQ(size.cy, height);
}

void ExpectMargins(const RECTL& margins, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(margins.left, left);
  EXPECT_EQ(margins.top, top);
  EXPECT_EQ(margins.right, right);
  EXPECT_EQ(margins.bottom, bottom);
}

TEST_F(PaperHandlerTest, LetterUnscaledInEachUnit) {
  ASSERT_EQ(Init(PaperSettings()), S_OK);
  EXPECT_EQ(handler.ScaleFactor(), 1000);
  ExpectSize(Size(&CPaperHandler::GetSrcPaperPhysicalSize), 2550, 3300);
  ExpectSize(Target(CPaperHandler::UnitDevicePixels), 2550, 3300);
  ExpectSize(Target(CPaperHandler::UnitTenthMillimetres), 2159, 2794);
  ExpectSize(Target(CPaperHandler::UnitPoints720), 6120, 7920);
  ExpectSize(Target(0), 215900, 279400);
  ExpectSize(Size(&CPaperHandler::GetSrcPaperPrintableArea), 2432, 3182);
  ExpectSize(Size(&CPaperHandler::GetTargetPaperPrintableArea), 2432, 3182);
  ExpectMargins(Margins(&CPaperHandler::GetSrcPaperMargins), 60, 60, 60, 60);
  ExpectMargins(Margins(&CPaperHandler::GetTargetPaperMargins), 60, 60, 60, 60);
}

TEST_F(PaperHandlerTest, ScaledToHalfTheSourceIsLargerThanTheTarget) {
  Settings settings = PaperSettings();
  settings.dwords[EKeyDword_UiScalingPercentage] = 50;
  ASSERT_EQ(Init(settings), S_OK);
  EXPECT_EQ(handler.ScaleFactor(), 500);
  EXPECT_EQ(handler.HorizontalScaleFactor(), 500);
  ExpectSize(Size(&CPaperHandler::GetSrcPaperPhysicalSize), 2550, 3300);
  ExpectSize(Target(CPaperHandler::UnitDevicePixels), 1275, 1650);
  ExpectSize(Size(&CPaperHandler::GetSrcPaperPrintableArea), 2314, 3064);
  ExpectSize(Size(&CPaperHandler::GetTargetPaperPrintableArea), 1157, 1532);
  ExpectMargins(Margins(&CPaperHandler::GetSrcPaperMargins), 119, 119, 119, 119);
  ExpectMargins(Margins(&CPaperHandler::GetTargetPaperMargins), 60, 60, 60, 60);
}

// The driver scales an object-mode page itself, unless the print processor plays it on a device of
// the paper printed on (the keep-target flag): that device's paper is then the scaled one.
TEST_F(PaperHandlerTest, ObjectModeInThePrintingPassIsScaledHereOnlyOnThePaperPrintedOn) {
  Settings settings = PaperSettings();
  settings.enums[EKeyEnum_LfSendJobAsBitmap] = 1;
  settings.dwords[EKeyDword_UiScalingPercentage] = 50;
  ASSERT_EQ(Init(settings), S_OK);
  EXPECT_EQ(handler.ScaleFactor(), 1000);
  devmode.Block()->dwFlags |= 0x1;
  ASSERT_EQ(handler.Init(&pdev), S_OK);
  EXPECT_EQ(handler.ScaleFactor(), 500);
  ExpectSize(Target(CPaperHandler::UnitDevicePixels), 1275, 1650);
}

TEST_F(PaperHandlerTest, FitToTheMediaTakesEachSidesRatio) {
  Settings settings = PaperSettings();
  settings.enums[20] = 2;
  settings.dwords[EKeyDword_PmPaperWidthMicrons] = 841000;
  settings.dwords[EKeyDword_PmPaperHeightMicrons] = 1189000;
  settings.dwords[352] = 420000;
  settings.dwords[353] = 594000;
  ASSERT_EQ(Init(settings), S_OK);
  EXPECT_EQ(handler.ScaleFactor(), 499);
  EXPECT_EQ(handler.HorizontalScaleFactor(), 499);
  EXPECT_EQ(handler.VerticalScaleFactor(), 500);
  // The factors differ: the target is the media itself.
  ExpectSize(Target(0), 420000, 594000);
  settings.enums[EKeyEnum_UiOrientation] = 2;
  ASSERT_EQ(Init(settings), S_OK);
  EXPECT_EQ(handler.HorizontalScaleFactor(), 500);
  EXPECT_EQ(handler.VerticalScaleFactor(), 499);
  ExpectSize(Target(0), 594000, 420000);
}

TEST_F(PaperHandlerTest, APaperOfSizeZeroIsNotFittedToTheMedia) {
  Settings settings = PaperSettings();
  settings.enums[20] = 2;
  settings.dwords[EKeyDword_PmPaperWidthMicrons] = 0;
  settings.dwords[352] = 420000;
  settings.dwords[353] = 594000;
  ASSERT_EQ(Init(settings), S_OK);
  EXPECT_EQ(handler.ScaleFactor(), 1000);
  EXPECT_EQ(handler.HorizontalScaleFactor(), 1000);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Paper size 0 x 279400 cannot be fitted to the media"));
}

TEST_F(PaperHandlerTest, ThePaperComesFromThePublicDevmodeOrTheBlock) {
  devmode.Public()->dmPaperWidth = 2970;
  devmode.Public()->dmPaperLength = 4200;
  ASSERT_EQ(Init(PaperSettings()), S_OK);
  // The block names no paper of its own: the public devmode's, less twice the block's margins.
  ExpectSize(Target(0), 297000, 420000);
  ExpectSize(Size(&CPaperHandler::GetSrcPaperPrintableArea), 3390, 4843);
  // A paper of the block's own.
  devmode.Block()->lPublicPaperSize = 1;
  ASSERT_EQ(handler.Init(&pdev), S_OK);
  ExpectSize(Target(0), 215900, 279400);
  // A paper from the document event keeps the block's.
  devmode.Block()->lPublicPaperSize = 0;
  devmode.Block()->dwFlags |= 0x10;
  ASSERT_EQ(handler.Init(&pdev), S_OK);
  ExpectSize(Target(0), 215900, 279400);
}

// The public devmode names the paper as it is cut: a landscape page lies across it, and the
// platform makes its page of these sizes.
TEST_F(PaperHandlerTest, APaperFromThePublicDevmodeLiesAcrossForALandscapePage) {
  struct Case {
    short orientation;
    short width;
    short length;
    SIZEL paper;      // device pixels at 300 dpi
    SIZEL printable;  // less twice the block's margins of 5 mm
  };
  const Case cases[] = {
      {DMORIENT_PORTRAIT, 2159, 2794, {2550, 3300}, {2432, 3182}},
      {DMORIENT_LANDSCAPE, 2159, 2794, {3300, 2550}, {3182, 2432}},
      // Already given wider than long: not turned again, in either orientation.
      {DMORIENT_LANDSCAPE, 2794, 2159, {3300, 2550}, {3182, 2432}},
      {DMORIENT_PORTRAIT, 2794, 2159, {3300, 2550}, {3182, 2432}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orientation << ", " << c.width << " x " << c.length);
    devmode.Public()->dmOrientation = c.orientation;
    devmode.Public()->dmPaperWidth = c.width;
    devmode.Public()->dmPaperLength = c.length;
    ASSERT_EQ(Init(PaperSettings()), S_OK);
    ExpectSize(Size(&CPaperHandler::GetSrcPaperPhysicalSize), c.paper.cx, c.paper.cy);
    ExpectSize(Size(&CPaperHandler::GetSrcPaperPrintableArea), c.printable.cx, c.printable.cy);
  }
}

TEST_F(PaperHandlerTest, TheResolutionOfTheSettingsOrOfTheBlock) {
  Settings settings = PaperSettings();
  settings.dwords[332] = 600;
  ASSERT_EQ(Init(settings), S_OK);
  ExpectSize(Size(&CPaperHandler::GetSrcPaperPhysicalSize), 5100, 6600);
  settings.dwords.erase(332);
  ASSERT_EQ(Init(settings), S_OK);
  ExpectSize(Size(&CPaperHandler::GetSrcPaperPhysicalSize), 2550, 3300);
  SIZEL resolution = {};
  EXPECT_EQ(handler.RetrieveResolution(&resolution, nullptr, nullptr), E_FAIL);
  settings.dwords[332] = 1200;
  devmode.Write(settings);
  EXPECT_EQ(handler.RetrieveResolution(&resolution, &pdev, nullptr), S_OK);
  ExpectSize(resolution, 1200, 1200);
}

TEST_F(PaperHandlerTest, TheRollLimitsFollowTheOrientation) {
  ASSERT_EQ(Init(PaperSettings()), S_OK);
  EXPECT_EQ(handler.RollLengthLimit(), 9100000);
  EXPECT_EQ(handler.SecondRollLengthLimit(), 9100000);
  EXPECT_EQ(handler.MinimumWidth(), 76200);
  EXPECT_EQ(handler.MinimumLength(), 140000);
  Settings settings = PaperSettings();
  settings.enums[EKeyEnum_UiOrientation] = 2;
  ASSERT_EQ(Init(settings), S_OK);
  EXPECT_EQ(handler.MinimumWidth(), 140000);
  EXPECT_EQ(handler.MinimumLength(), 76200);
  EXPECT_EQ(handler.RetrieveRollLimit(nullptr), E_FAIL);
}

TEST_F(PaperHandlerTest, RefusesWhatItCannotWorkWith) {
  EXPECT_EQ(handler.Init(nullptr), E_FAIL);
  EXPECT_EQ(handler.CalculateScalingFactor(nullptr), ZORU_FAILURE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Exiting,pCRZoruSettingsManager = NULL"));
  // The preview-pass key must be in the settings.
  Settings settings = PaperSettings();
  settings.bools.erase(EKeyBool_PreviewPassEnabled);
  EXPECT_EQ(Init(settings), E_FAIL);
  // Without the private devmode part.
  devmode.Write(PaperSettings());
  pdev = PdevOf(devmode);
  pdev.pOEMDM = nullptr;
  EXPECT_EQ(handler.Init(&pdev), E_FAIL);
}

}  // namespace
