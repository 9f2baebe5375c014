// GDIINFO's page geometry from the settings: letter, A0 and a roll, portrait and landscape, at 300,
// 600 and 1200 dpi, scaled for PostScript; and the colour count of particular applications.
#include "commonrenderextn/settings/CTarnuGdiInfoSettingsExporter.h"

#include <gtest/gtest.h>

#include <string>

#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "commonrenderextn/settings/FindWaolExeInPath.h"
#include "RenderSettingsTestSupport.h"

using namespace rendertest;
using settingstest::Contains;
using settingstest::TakeLogMessages;

namespace {

// Filled by position, so the order of the fields matters: the eighth value is the orientation,
// where 2 means landscape, and the ninth the PDL type, where 3 selects the PostScript scaling.
struct Page {
  DWORD width, height, left, top, right, bottom, resolution;
  LONG orientation = 1;
  LONG pdl = 5;
};

// The sizes are signed here, though GDIINFO keeps them in ULONG fields, so that the expected
// negative micrometres can be written directly.
struct Geometry {
  LONG horzSize, vertSize;
  ULONG horzRes, vertRes;
  LONG offsetX, offsetY, physX, physY;
  ULONG aspectXY;
  LONG denStyleStep;
};

// Sets the keys the geometry cannot do without, plus the resolution. Rotation, scaling and
// application flags are left out, so a test that depends on one of them adds it to the returned
// maps.
Settings SettingsOf(const Page& page) {
  Settings settings;
  settings.enums = {{EKeyEnum_UiOrientation, page.orientation}, {EKeyEnum_SdPdlType, page.pdl}};
  settings.dwords = {
      {EKeyDword_PmPaperWidthMicrons, page.width},       {EKeyDword_PmPaperHeightMicrons, page.height},
      {EKeyDword_PmPaperLeftMarginMicrons, page.left},   {EKeyDword_PmPaperTopMarginMicrons, page.top},
      {EKeyDword_PmPaperRightMarginMicrons, page.right}, {EKeyDword_PmPaperBottomMarginMicrons, page.bottom},
      {EKeyDword_UiResolution, page.resolution},         {EKeyDword_PaperSourceOption, 257}};
  return settings;
}

class GdiInfoExportTest : public ::testing::Test {
 protected:
  // Each call builds a new manager, but gdi belongs to the fixture and carries over. A colour
  // count set beforehand therefore reaches the export, and a field that an export does not write
  // keeps the value of the previous one.
  bool Export(const Settings& settings, const char* applicationPath = "C:\\Apps\\plot.exe") {
    devmode.Write(settings);
    devmode.SetApplicationPath(applicationPath);
    DEVOBJ pdev = PdevOf(devmode);
    CCrZoruSettingsManager manager;
    EXPECT_TRUE(manager.Init(&pdev));
    return manager.ExportToGdiInfo(&gdi);
  }

  void ExpectGeometry(const Geometry& expected) {
    EXPECT_EQ(static_cast<LONG>(gdi.ulHorzSize), expected.horzSize);
    EXPECT_EQ(static_cast<LONG>(gdi.ulVertSize), expected.vertSize);
    EXPECT_EQ(gdi.ulHorzRes, expected.horzRes);
    EXPECT_EQ(gdi.ulVertRes, expected.vertRes);
    EXPECT_EQ(gdi.ptlPhysOffset.x, expected.offsetX);
    EXPECT_EQ(gdi.ptlPhysOffset.y, expected.offsetY);
    EXPECT_EQ(gdi.szlPhysSize.cx, expected.physX);
    EXPECT_EQ(gdi.szlPhysSize.cy, expected.physY);
    EXPECT_EQ(gdi.ulAspectXY, expected.aspectXY);
    EXPECT_EQ(gdi.denStyleStep, expected.denStyleStep);
  }

  TestDevmode devmode;
  GDIINFO gdi{};
};

TEST_F(GdiInfoExportTest, PagesAtTheirResolutions) {
  // The expected pixels follow from rounding up. For A0 at 600 dpi, 831000 micrometres give
  // 19629.9 and so 19630; the margins of 10000 give 237, and together they make the physical width
  // of 19867. The roll has no top or bottom margin, so its offset is 0 and its physical height
  // equals its printable height of 59056.
  const struct {
    const char* name;
    Page page;
    Geometry geometry;
  } cases[] = {
      {"letter portrait 300",
       {215900, 279400, 5000, 5000, 5000, 5000, 300},
       {-205900, -269400, 2432, 3182, 60, 60, 2551, 3301, 424, 6}},
      {"letter landscape 300: sizes turn, resolutions do not",
       {215900, 279400, 5000, 5000, 5000, 5000, 300, 2},
       {-269400, -205900, 2432, 3182, 60, 60, 2551, 3301, 424, 6}},
      {"A0 portrait 600",
       {841000, 1189000, 5000, 5000, 5000, 5000, 600},
       {-831000, -1179000, 19630, 27851, 119, 119, 19867, 28088, 848, 12}},
      {"A0 landscape 1200",
       {841000, 1189000, 5000, 5000, 5000, 5000, 1200, 2},
       {-1179000, -831000, 39260, 55701, 237, 237, 39733, 56174, 1697, 24}},
      {"roll of 5 m at 300",
       {1117600, 5000000, 3000, 0, 3000, 0, 300},
       {-1111600, -5000000, 13130, 59056, 36, 0, 13201, 59056, 424, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Export(SettingsOf(c.page)));
    EXPECT_EQ(gdi.ulLogPixelsX, c.page.resolution);
    EXPECT_EQ(gdi.ulLogPixelsY, c.page.resolution);
    EXPECT_EQ(gdi.ulAspectX, c.page.resolution);
    ExpectGeometry(c.geometry);
  }
}

TEST_F(GdiInfoExportTest, PostScriptScalesTheResolutionBasis) {
  // Half of 215900 is 107950; less 10000 of unscaled margins that leaves 97950, or 1157 pixels.
  // The sizes in micrometres stay those of the full paper, since only the resolution basis is
  // scaled.
  Settings settings = SettingsOf({215900, 279400, 5000, 5000, 5000, 5000, 300, 1, 3});
  settings.dwords[EKeyDword_UiScalingPercentage] = 50;
  ASSERT_TRUE(Export(settings));
  ExpectGeometry({-205900, -269400, 1157, 1532, 60, 60, 1276, 1651, 424, 6});
  // Landscape with a rotation that turns the page exchanges the basis too.
  settings.enums[EKeyEnum_UiOrientation] = 2;
  settings.dwords[EKeyDword_Feature4311Option] = 2;
  ASSERT_TRUE(Export(settings));
  // Both exchanges show here: the sizes turn because of the landscape orientation, the pixel
  // counts because of the rotation. The margins are equal, so turning them would not be visible.
  ExpectGeometry({-269400, -205900, 1532, 1157, 60, 60, 1651, 1276, 424, 6});
}

// Four different margins make an exchange visible. Left becomes 9000, so the horizontal offset is
// 107 pixels, while the top of 4000 stays at 48. The width loses 9000 + 5000, which leaves 265400.
TEST_F(GdiInfoExportTest, TheTrayInAWidePageTurnsTheLeftAndBottomMargins) {
  Settings settings = SettingsOf({215900, 279400, 3000, 4000, 5000, 9000, 300, 2});
  settings.dwords[EKeyDword_PaperSourceOption] = 259;
  ASSERT_TRUE(Export(settings));
  ExpectGeometry({-265400, -208900, 2385, 3218, 107, 48, 2551, 3301, 424, 6});
}

TEST_F(GdiInfoExportTest, MarginsWiderThanThePaperLeaveNothingPrintable) {
  ASSERT_TRUE(Export(SettingsOf({100000, 200000, 60000, 5000, 60000, 5000, 300})));
  EXPECT_EQ(gdi.ulHorzSize, 0u);
  EXPECT_EQ(gdi.ulHorzRes, 0u);
  // The physical width is then the margins alone: 120000 micrometres at 300 dpi are 1417.3,
  // rounded up to 1418.
  EXPECT_EQ(gdi.szlPhysSize.cx, 1418);
}

TEST_F(GdiInfoExportTest, AMissingResolutionIs300AndAMissingPageKeyLeavesTheDefaults) {
  Settings settings = SettingsOf({215900, 279400, 5000, 5000, 5000, 5000, 600});
  settings.dwords.erase(EKeyDword_UiResolution);
  ASSERT_TRUE(Export(settings));
  EXPECT_EQ(gdi.ulLogPixelsX, 300u);
  EXPECT_TRUE(
      Contains(TakeLogMessages(), u"m_pManager->GetDword(EKeyDword_UiResolution) failed or dwHorzDpi is invalid"));

  settings.enums.erase(EKeyEnum_UiOrientation);
  // Clears what the successful export above left behind, so that the values checked below can only
  // come from the failing one.
  gdi = GDIINFO{};
  EXPECT_FALSE(Export(settings));
  const std::vector<std::u16string> log = TakeLogMessages();
  EXPECT_TRUE(Contains(log, u"m_pManager->GetEnum( EKeyEnum_UiOrientation) failed"));
  EXPECT_TRUE(Contains(log, u"m_pGdiInfoExporter->RefreshAll failed"));
  // The orientation is the first setting read, so the fallback geometry stands untouched. The
  // diagonal is 0 because the fallback does not set it and the record was just cleared.
  ExpectGeometry({215900, 279400, 2430, 3180, 60, 60, 2550, 3300, 0, 6});
}

TEST_F(GdiInfoExportTest, ApplicationsThatNeedMoreColorsOrFewer) {
  // The first three rows cover the flag: a multiple of 65536 loses one, a count below 256 is
  // raised, and 300 needs neither. The last two leave the flag clear, so only the program name can
  // change the count.
  const struct {
    DWORD appFlags;
    const char* appPath;
    ULONG before;
    ULONG after;
  } cases[] = {{0x1000, "C:\\PHOTOPNT.EXE", 65536, 65535},
               {0x1000, "C:\\POWERPNT.EXE", 16, 256},
               {0x1000, "C:\\X.EXE", 300, 300},
               {0, "C:\\Program Files\\Online\\waol.exe", 65536, 8},
               {0, "C:\\plot.exe", 2, 2}};
  for (const auto& c : cases) {
    Settings settings = SettingsOf({215900, 279400, 5000, 5000, 5000, 5000, 300});
    settings.dwords[EKeyDword_AppFlags] = c.appFlags;
    gdi.ulNumColors = c.before;
    ASSERT_TRUE(Export(settings, c.appPath));
    EXPECT_EQ(gdi.ulNumColors, c.after) << c.before;
  }
}

TEST_F(GdiInfoExportTest, TheExporterTakesOnlyThePaperWidthKey) {
  CTarnuGdiInfoSettingsExporter exporter;
  EXPECT_FALSE(exporter.Init(nullptr));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"pTarnuSettingsManager is invalid"));
  CTarnuSettingsManager manager;
  ASSERT_TRUE(manager.Init(&manager, nullptr, nullptr));
  ASSERT_TRUE(exporter.Init(&manager));
  EXPECT_FALSE(exporter.InitWithGdiInfo(nullptr));
  // Init has succeeded but the null record was refused, so the refresh gets past the key and
  // manager checks and stops at the missing record.
  EXPECT_FALSE(exporter.RefreshDword(EKeyDword_PmPaperWidthMicrons));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"m_ptGdiInfo is invalid"));
  EXPECT_FALSE(exporter.RefreshDword(320));
  EXPECT_FALSE(exporter.RefreshBool(1));
  EXPECT_FALSE(exporter.RefreshEnum(1));
  EXPECT_FALSE(exporter.RefreshString(1));
  EXPECT_FALSE(exporter.RefreshData(1));
  const std::vector<std::u16string> log = TakeLogMessages();
  EXPECT_TRUE(Contains(log, u"IsDwordSupported(320) returned false"));
  EXPECT_TRUE(Contains(log, u"IsBoolSupported (1) returned false"));
  EXPECT_TRUE(Contains(log, u"IsEnumSupported(1) returned false"));
  EXPECT_TRUE(Contains(log, u"IsStringSupported(1) returned false"));
  EXPECT_TRUE(Contains(log, u"IsDataSupported(1) returned false"));
}

// The results are zero-based positions: 24 characters come before the name in the first path. In
// wwaol.exe the second w breaks the match begun by the first and is not tried again, so the scan
// goes on at the a and finds nothing.
TEST(FindWaolExeInPathTest, FindsTheNameWithoutRegardToCaseButNotAfterAnExtraW) {
  EXPECT_EQ(FindWaolExeInPath(u"C:\\Program Files\\Online\\WAOL.EXE"), 24);
  EXPECT_EQ(FindWaolExeInPath(u"waol.exe"), 0);
  EXPECT_EQ(FindWaolExeInPath(u"c:\\x\\Waol.Exe"), 5);
  EXPECT_EQ(FindWaolExeInPath(u"C:\\wwaol.exe"), -1);
  EXPECT_EQ(FindWaolExeInPath(u"waol.ex"), -1);
  EXPECT_EQ(FindWaolExeInPath(u""), -1);
  EXPECT_EQ(FindWaolExeInPath(nullptr), -1);
}

}  // namespace
