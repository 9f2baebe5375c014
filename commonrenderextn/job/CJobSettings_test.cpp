// The job settings at PDEV enable: the record from the devmode, GDIINFO and the page geometry for
// letter, A0 and a roll at 300, 600 and 1200 dpi, portrait, landscape and scaled; rotation, extents,
// the RMBP page tests and the private block locator.
#include "commonrenderextn/job/CJobSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/ZoruStatus.h"
#include "commonrenderextn/job/CAutoRotateRender.h"
#include "JobTestSupport.h"
#include "commonrenderextn/output/COrderedDriverCmds.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"

using namespace rendertest;
using settingstest::Contains;
using settingstest::TakeLogMessages;

namespace {

// The surface the core driver reports for a page at a resolution: without unprintable margins,
// or with the offset and physical size given.
GDIINFO Surface(ULONG dpi, ULONG horzRes, ULONG vertRes, POINTL offset = {0, 0}, SIZEL physical = {0, 0}) {
  GDIINFO gdi{};
  gdi.ulLogPixelsX = gdi.ulLogPixelsY = dpi;
  gdi.ulHorzRes = horzRes;
  gdi.ulVertRes = vertRes;
  gdi.ptlPhysOffset = offset;
  // Without a physical size the page is taken to be as large as its printable area, which together
  // with the zero offset means no unprintable margins. Only cx decides, so a physical size must
  // have a width other than 0.
  gdi.szlPhysSize = physical.cx ? physical : SIZEL{static_cast<LONG>(horzRes), static_cast<LONG>(vertRes)};
  gdi.ulNumColors = 256;
  return gdi;
}

// Their addresses are what matters: the record's hook table is compared with them. Each returns
// the index under which unidrvFunctions lists it.
ULONG_PTR UnidrvStartDoc() { return 35; }
ULONG_PTR UnidrvEndDoc() { return 34; }

// Holds one PDEV at a time. Each enabling replaces the job, so a reference returned by an earlier
// call must not be used after a later one.
class JobSettingsTest : public jobtest::PrinterWithRollsTest {
 protected:
  // Enables a PDEV for the settings on the surface; the public devmode is set up first.
  CJobSettings& Enable(const Settings& settings, const GDIINFO& surface) {
    // Writes the private block anew, so a test that alters the block itself must do so after its
    // own Write and then call EnableWritten.
    devmode.Write(settings);
    return EnableWritten(surface);
  }
  CJobSettings& EnableWritten(const GDIINFO& surface) {
    pdev = PdevOf(devmode, printer);
    job = std::make_unique<CJobSettings>(&pdev, &helper);
    CCrZoruSettingsManager manager;
    // The result is left unchecked on purpose of the failure case: with a spoilt block the set-up
    // has to go on and report the refusal itself.
    manager.Init(&pdev);
    // VInitPDEV changes GDIINFO in place; working on the member keeps the caller's surface as it
    // was, for comparison or for a second enabling.
    gdi = surface;
    job->VInitPDEV(&gdi, &unidrv, &manager, 5);
    return *job;
  }

  void ExpectGdi(ULONG horzRes, ULONG vertRes, ULONG dpi, ULONG horzSize, ULONG vertSize, POINTL offset,
                 SIZEL physical) {
    EXPECT_EQ(gdi.ulHorzRes, horzRes);
    EXPECT_EQ(gdi.ulVertRes, vertRes);
    EXPECT_EQ(gdi.ulLogPixelsX, dpi);
    EXPECT_EQ(gdi.ulLogPixelsY, dpi);
    EXPECT_EQ(gdi.ulAspectX, dpi);
    EXPECT_EQ(gdi.ulHorzSize, horzSize);
    EXPECT_EQ(gdi.ulVertSize, vertSize);
    // The diagonal resolution in whole numbers, with 1.414 for the root of 2: 300 dpi gives 424,
    // and 1200 dpi gives 1696.
    EXPECT_EQ(gdi.ulAspectXY, dpi * 1414 / 1000);
    EXPECT_EQ(gdi.denStyleStep, static_cast<LONG>(dpi / 25));
    EXPECT_EQ(gdi.xStyleStep, 1);
    EXPECT_EQ(gdi.flTextCaps, 0u);
    EXPECT_EQ(gdi.ptlPhysOffset.x, offset.x);
    EXPECT_EQ(gdi.ptlPhysOffset.y, offset.y);
    EXPECT_EQ(gdi.szlPhysSize.cx, physical.cx);
    EXPECT_EQ(gdi.szlPhysSize.cy, physical.cy);
    // The job's own copy must equal the one handed back byte for byte, so a field changed in only
    // one of them after the copy was taken fails here.
    EXPECT_EQ(std::memcmp(&job->GdiInfo(), &gdi, sizeof(GDIINFO)), 0);
  }

  TestDevmode devmode;
  DEVOBJ pdev{};
  outputtest::CRecordingDriverHelper helper;
  // The third entry has an index outside the hook table; the set-up must report it and still take
  // the other two. The count in unidrv has to agree with this array.
  DRVFN unidrvFunctions[3] = {{35, UnidrvStartDoc}, {34, UnidrvEndDoc}, {120, UnidrvStartDoc}};
  DRVENABLEDATA unidrv{0x10000, 3, unidrvFunctions};
  GDIINFO gdi{};
  // Declared last and so destroyed first, while the devmode, the PDEV object and the helper it was
  // given still exist.
  std::unique_ptr<CJobSettings> job;
};

TEST_F(JobSettingsTest, LetterAt300Dpi) {
  const CJobSettings& settings = Enable(jobtest::JobSettings(), Surface(300, 2550, 3300));
  // The physical size is rounded to whole millimetres: 2550 pixels at 300 dpi are 215.9 mm and
  // give 216, 3300 pixels are 279.4 mm and give 279.
  ExpectGdi(2550, 3300, 300, 216, 279, {0, 0}, {2550, 3300});
  ASSERT_NE(settings.PageGeometry(), nullptr);
  EXPECT_EQ(settings.PageGeometry()->lScaledPrintableWidth, 2550);
  EXPECT_EQ(settings.PageGeometry()->lScaledPrintableHeight, 3300);
  EXPECT_EQ(settings.PageGeometry()->lHasHardwareMargins, 0);
  EXPECT_EQ(settings.Resolution().lDivisor, 1);
  EXPECT_EQ(settings.Resolution().lOutputResolution, 300);
  EXPECT_EQ(settings.Resolution().lInputResolution, 300);
  // The ratio is in per cent, so 100 means that the platform's surface has the input resolution.
  EXPECT_EQ(settings.ResolutionRatio(), 100);
}

TEST_F(JobSettingsTest, At600DpiWithAMaximumOf300TheSurfaceIsHalved) {
  Settings settings = jobtest::JobSettings();
  settings.dwords[331] = 600;
  settings.dwords[332] = 300;
  const CJobSettings& job = Enable(settings, Surface(600, 5100, 6600));
  // The geometry stays at the input resolution, 5100 pixels across, and only GDIINFO goes down:
  // 600 dpi over the divisor 2 gives 300 dpi, and 5100 pixels become 2550. The ratio of 200 per
  // cent leads back from one to the other, and the size in millimetres does not change.
  EXPECT_EQ(job.PageGeometry()->lScaledPrintableWidth, 5100);
  EXPECT_EQ(job.Resolution().lDivisor, 2);
  EXPECT_EQ(job.Resolution().lOutputResolution, 300);
  EXPECT_EQ(job.ResolutionRatio(), 200);
  ExpectGdi(2550, 3300, 300, 216, 279, {0, 0}, {2550, 3300});
}

TEST_F(JobSettingsTest, A0At1200Dpi) {
  Settings settings = jobtest::JobSettings();
  settings.dwords.insert_or_assign(1, 8);
  settings.dwords.insert_or_assign(329, 8);
  settings.dwords[EKeyDword_PmPaperWidthMicrons] = 841000;
  settings.dwords[EKeyDword_PmPaperHeightMicrons] = 1189000;
  settings.dwords[331] = 1200;
  settings.dwords[332] = 1200;
  // 841 mm at 1200 dpi are 39732.3 pixels and 1189 mm are 56173.2; both are taken up to the next
  // whole pixel. A surface of this size must come through without being reduced.
  const CJobSettings& job = Enable(settings, Surface(1200, 39733, 56174));
  EXPECT_EQ(job.PageGeometry()->lScaledPrintableWidth, 39733);
  EXPECT_EQ(job.PageGeometry()->lScaledPrintableHeight, 56174);
  ExpectGdi(39733, 56174, 1200, 841, 1189, {0, 0}, {39733, 56174});
}

TEST_F(JobSettingsTest, ARollWithACustomLengthFromTheDevmode) {
  Settings settings = jobtest::JobSettings();
  settings.dwords[329] = 256;
  // Paper 256 takes its sides from the public devmode, in tenths of a millimetre. The record holds
  // microns, a hundred times as many: 11176 becomes 1117600. The fields are signed 16-bit numbers,
  // so 30000, a length of 3 m, is close to the longest they can carry.
  devmode.Public()->dmPaperSize = 256;
  devmode.Public()->dmPaperWidth = 11176;
  devmode.Public()->dmPaperLength = 30000;
  const CJobSettings& job = Enable(settings, Surface(300, 13200, 35434));
  EXPECT_EQ(job.OemPdev()->m_dwPaperWidthMicrons, 1117600u);
  EXPECT_EQ(job.OemPdev()->m_dwPaperHeightMicrons, 3000000u);
  EXPECT_EQ(job.OemPdev()->m_dwMediaWidthMicrons, 1117600u);
  // 1117.6 mm are 44 inches, 13200 pixels at 300 dpi, and come back as 1118 whole millimetres.
  // 3000 mm are 35433.1 pixels, taken up to 35434.
  ExpectGdi(13200, 35434, 300, 1118, 3000, {0, 0}, {13200, 35434});
}

TEST_F(JobSettingsTest, LetterLandscapeTurnsTheGeometry) {
  Settings settings = jobtest::JobSettings();
  settings.enums[EKeyEnum_UiOrientation] = 2;
  // The orientation is set in both the private settings and the public devmode, and the surface is
  // passed with its sides already exchanged, as the platform reports a landscape page.
  devmode.Public()->dmOrientation = DMORIENT_LANDSCAPE;
  const CJobSettings& job = Enable(settings, Surface(300, 3300, 2550));
  EXPECT_EQ(job.PageGeometry()->lScaledPrintableWidth, 3300);
  EXPECT_EQ(job.PageGeometry()->lScaledPrintableHeight, 2550);
  ExpectGdi(3300, 2550, 300, 279, 216, {0, 0}, {3300, 2550});
}

TEST_F(JobSettingsTest, ScaledToHalfTheOutputResolutionHalves) {
  Settings settings = jobtest::JobSettings();
  settings.dwords[EKeyDword_UiScalingPercentage] = 50;
  CJobSettings& job = Enable(settings, Surface(300, 2550, 3300));
  // Half of 2550 is 1275, yet the geometry and the surface come to 1276, while GetPrintableExtent
  // below gives 1275. The height of 1650 is the same in both. The target width keeps the size of
  // the unscaled page.
  EXPECT_EQ(job.PageGeometry()->lScaledPrintableWidth, 1276);
  EXPECT_EQ(job.PageGeometry()->lScaledPrintableHeight, 1650);
  EXPECT_EQ(job.PageGeometry()->lTargetWidth, 2550);
  // The scaling goes into the resolution: 300 dpi at 50 per cent are 150 dpi. 1276 pixels at 150
  // dpi are still 216 mm, so the platform sees a full Letter page with fewer pixels.
  EXPECT_EQ(job.Resolution().lOutputResolution, 150);
  EXPECT_EQ(job.ResolutionRatio(), 200);
  ExpectGdi(1276, 1650, 150, 216, 279, {0, 0}, {1276, 1650});
  LONG width = 0, height = 0;
  job.GetPageExtent(&width, &height);
  EXPECT_EQ(width, 1276);
  EXPECT_EQ(height, 1650);
  job.GetPrintableExtent(&width, &height);
  EXPECT_EQ(width, 1275);
  EXPECT_EQ(height, 1650);
}

TEST_F(JobSettingsTest, TheDevicesUnprintableMarginsComeOffThePage) {
  // The offset gives the left and top margins, and what is left of the physical size gives the
  // others: 2550 - 60 - 2432 = 58 across and 3300 - 60 - 3182 = 58 down.
  CJobSettings& job = Enable(jobtest::JobSettings(), Surface(300, 2432, 3182, {60, 60}, {2550, 3300}));
  const _TPageGeometry& geometry = *job.PageGeometry();
  EXPECT_EQ(geometry.lHasHardwareMargins, 1);
  EXPECT_EQ(geometry.lScaledPrintableWidth, 2432);
  EXPECT_EQ(geometry.lScaledPrintableHeight, 3182);
  // The device's margins in its own pixels, as they are: not moved by a pixel through tenths of a
  // millimetre.
  EXPECT_EQ(geometry.lLeftMargin, 60);
  EXPECT_EQ(geometry.lTopMargin, 60);
  EXPECT_EQ(geometry.lRightMargin, 58);
  EXPECT_EQ(geometry.lBottomMargin, 58);
  EXPECT_EQ(geometry.lPageWidth, 2550);
  EXPECT_EQ(geometry.lPageHeight, 3300);
  EXPECT_EQ(geometry.lTargetWidth, 2550);
  // The millimetres are those of the printable area, not of the paper: 2432 pixels at 300 dpi are
  // 205.9 mm and give 206.
  ExpectGdi(2432, 3182, 300, 206, 269, {60, 60}, {2550, 3300});
  LONG width = 0, height = 0;
  job.GetPrintableExtent(&width, &height);
  EXPECT_EQ(width, 2432);
  EXPECT_EQ(height, 3182);
}

// Letter with margins of 15 mm at 300 dpi: the platform's printable area, which the bands fill, is
// 2196 x 2946 pixels. A page printed as it is is drawn on all of it in vector mode too: through
// tenths of a millimetre it would come out a pixel short, and the surface two more.
TEST_F(JobSettingsTest, APagePrintedAsItIsIsThePlatformsPrintableArea) {
  // The physical size passed in is a pixel larger each way than Letter, 2551 x 3301. The set-up
  // has to answer 2550 x 3300 and still leave the printable area alone.
  CJobSettings& job = Enable(jobtest::JobSettings(), Surface(300, 2196, 2946, {178, 178}, {2551, 3301}));
  const _TPageGeometry& geometry = *job.PageGeometry();
  const std::pair<LONG, LONG> platformArea{2196, 2946};
  EXPECT_EQ(std::make_pair(geometry.lScaledPrintableWidth, geometry.lScaledPrintableHeight), platformArea);
  // Both questions must give the same area here: for an unscaled page the page extent leaves the
  // margins out as well.
  for (const auto extent : {&CJobSettings::GetPageExtent, &CJobSettings::GetPrintableExtent}) {
    std::pair<LONG, LONG> size;
    (job.*extent)(&size.first, &size.second);
    EXPECT_EQ(size, platformArea);
  }
  // The page keeps Letter's own size, about which a page turned onto it is turned.
  ExpectGdi(2196, 2946, 300, 186, 249, {178, 178}, {2550, 3300});
}

// A paper of 76.2 x 140 mm at 600 dpi, its margins 355 and 354 pixels: the page is the paper's own
// 1800 x 3308 pixels, about which a page turned onto it is turned as the bands turn it; its
// printable area and margins come to 1801 pixels across.
TEST_F(JobSettingsTest, APagePrintedAsItIsKeepsThePapersOwnSize) {
  Settings settings = jobtest::JobSettings();
  settings.dwords[329] = 256;
  settings.dwords[331] = 600;
  settings.dwords[332] = 600;
  devmode.Public()->dmPaperSize = 256;
  devmode.Public()->dmPaperWidth = 762;
  devmode.Public()->dmPaperLength = 1400;
  // 762 tenths of a millimetre at 600 dpi are exactly 1800 pixels, while 1400 are 3307.1 and are
  // taken up to 3308. So only the width differs from the physical size passed in.
  Enable(settings, Surface(600, 1092, 2599, {355, 355}, {1801, 3308}));
  EXPECT_EQ(gdi.ulHorzRes, 1092u);
  EXPECT_EQ(gdi.ulVertRes, 2599u);
  EXPECT_EQ(gdi.szlPhysSize.cx, 1800);
  EXPECT_EQ(gdi.szlPhysSize.cy, 3308);
}

TEST_F(JobSettingsTest, AutoRotateTurnsTheMarginsOfADeviceWithoutOffset) {
  Settings settings = jobtest::JobSettings();
  settings.dwords[EKeyDword_PmPaperWidthMicrons] = 600000;
  settings.dwords[EKeyDword_PmPaperHeightMicrons] = 900000;
  settings.dwords[331] = 300;
  // The device reports no offset, but its paper is 60 pixels wider than the printable area, and
  // these become the right margin. 60 pixels are 50.8 tenths of a millimetre; 51 tenths are 60.2
  // pixels, which taken up to a whole pixel gives the 61 expected below.
  const GDIINFO surface = Surface(300, 2490, 3300, {0, 0}, {2550, 3300});
  // Portrait: not turned, the right margin stays on the right.
  Enable(settings, surface);
  EXPECT_EQ(job->PageGeometry()->lRightMargin, 61);
  EXPECT_EQ(job->PageGeometry()->lBottomMargin, 0);
  // Landscape on rolls of 610 and 762 mm: turned, the right margin goes to the bottom.
  settings.enums[EKeyEnum_UiOrientation] = 2;
  devmode.Public()->dmOrientation = DMORIENT_LANDSCAPE;
  Enable(settings, surface);
  EXPECT_EQ(job->PageGeometry()->lRightMargin, 0);
  EXPECT_EQ(job->PageGeometry()->lBottomMargin, 61);
  // In landscape the page is 900 mm across and fits neither roll. Turned, it needs 600 mm, and the
  // narrower roll of 609.6 mm is enough.
  EXPECT_EQ(job->OemPdev()->m_dwChosenRollWidth, 609600u);
}

TEST_F(JobSettingsTest, TheRecordIsSetUpForTheJob) {
  CJobSettings& job = Enable(jobtest::JobSettings(), Surface(300, 2550, 3300));
  const _TOemPdev& record = *job.OemPdev();
  EXPECT_EQ(record.m_dwPageCount, 0u);
  EXPECT_EQ(record.m_dwFirstPageFlag, 1u);
  EXPECT_EQ(record.m_pOEMHelp, &helper);
  EXPECT_EQ(record.m_pSecondHelper, nullptr);
  EXPECT_EQ(record.m_apfnUnidrvHooks[35], &UnidrvStartDoc);
  EXPECT_EQ(record.m_apfnUnidrvHooks[34], &UnidrvEndDoc);
  // An index outside the table is logged and passed over, not stored.
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Driver function index 120 is invalid"));
  EXPECT_EQ(record.m_dwDeviceResolution, 300u);
  ASSERT_NE(job.OrderedDriverCmds(), nullptr);
  EXPECT_EQ(job.OrderedDriverCmds()->GetCmdCount(1), 2);
  EXPECT_EQ(job.ColorSettings().dwTextDither, 1u);
  EXPECT_EQ(job.ColorSettings().wPhotoIntensity, 100);
  EXPECT_EQ(job.ColorSettings().awColorMapParameters[4], 100);
  // The call takes no length, so the caller has to provide enough room for the source's name.
  WCHAR source[260] = {};
  EXPECT_EQ(job.GetAutoRotatePaperSource(source), ZORU_SUCCESS);
  EXPECT_EQ(std::u16string(source), u"AUTO");
  EXPECT_EQ(job.GetAutoRotatePaperSource(nullptr), ZORU_FAILURE);
}

TEST_F(JobSettingsTest, ACustomPaperInLandscapeTakesItsSidesFromTheDevmode) {
  devmode.Public()->dmPaperSize = 256;
  devmode.Public()->dmOrientation = DMORIENT_LANDSCAPE;
  devmode.Public()->dmPaperWidth = 9000;
  devmode.Public()->dmPaperLength = 6000;
  CJobSettings& job = Enable(jobtest::JobSettings(), Surface(300, 2550, 3300));
  // In landscape the sides change places on the way into the record: the devmode's length of 6000
  // becomes the width of 600000 microns, and its width of 9000 becomes the height.
  EXPECT_EQ(job.OemPdev()->m_dwPaperWidthMicrons, 600000u);
  EXPECT_EQ(job.OemPdev()->m_dwPaperHeightMicrons, 900000u);
}

TEST_F(JobSettingsTest, APaperFromTheDocumentEventIsNotCustom) {
  devmode.Write(jobtest::JobSettings());
  devmode.Public()->dmPaperSize = 256;
  // Set after Write, which would replace the block, and therefore enabled through EnableWritten.
  // With this flag paper 256 alone does not make the page custom, so the record keeps the 215.9 mm
  // of the settings.
  devmode.Block()->dwFlags |= PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT;
  CJobSettings& job = EnableWritten(Surface(300, 2550, 3300));
  EXPECT_FALSE(job.IsDevmodeCustomPaper(devmode.Public()));
  EXPECT_EQ(job.OemPdev()->m_dwPaperWidthMicrons, 215900u);
}

TEST_F(JobSettingsTest, PaperSizesFromTheFormsTheRecordOrTheDevmode) {
  Settings settings = jobtest::JobSettings();
  settings.dwords[329] = 0;
  CJobSettings& job = Enable(settings, Surface(300, 2550, 3300));
  SIZEL size = {};
  // Form 8 of the spooler is A3.
  ASSERT_TRUE(job.BGetPaperDimensionsFromPaperIndex(printer, devmode.Public(), 8, &size));
  EXPECT_EQ(size.cx, 2970);
  EXPECT_EQ(size.cy, 4200);
  // 255 and above never ask the forms: the record's paper.
  ASSERT_TRUE(job.BGetPaperDimensionsFromPaperIndex(printer, devmode.Public(), 255, &size));
  EXPECT_EQ(size.cx, 2159);
  EXPECT_EQ(size.cy, 2794);
  // 0: the devmode's paper.
  devmode.Public()->dmPaperWidth = 1000;
  devmode.Public()->dmPaperLength = 2000;
  ASSERT_TRUE(job.BGetPaperDimensionsFromPaperIndex(printer, devmode.Public(), 0, &size));
  EXPECT_EQ(size.cx, 1000);
  EXPECT_EQ(size.cy, 2000);
  // A roll paper category does not take the forms either.
  job.OemPdev()->m_ePaperCategory = 2;
  ASSERT_TRUE(job.BGetPaperDimensionsFromPaperIndex(printer, devmode.Public(), 8, &size));
  EXPECT_EQ(size.cx, 2159);
}

TEST_F(JobSettingsTest, TheRotationQueryByOptionLanguageAndMode) {
  CJobSettings& job = Enable(jobtest::JobSettings(), Surface(300, 2550, 3300));
  _TOemPdev& record = *job.OemPdev();
  // The answer is 0 for no rotation, 1 for a turn left to the renderer and 2 for one left to the
  // device. GetPageRotation is other than 0 only in the rows with answer 1, because the renderer
  // must not turn a page that is turned later. It need not repeat the code: option 6 with language
  // 3 has code 6, but turns the page by 3 outside sleek mode and by 6 in it.
  const struct {
    DWORD option;
    DWORD pdl;
    BOOL sleek;
    DWORD bandDirection;
    DWORD answer;
    DWORD code;
    DWORD pageRotation;
  } cases[] = {
      {3, 5, FALSE, 0, 2, 3, 0}, {3, 5, TRUE, 0, 2, 3, 0},  {3, 3, FALSE, 0, 2, 3, 0}, {1, 5, FALSE, 0, 0, 0, 0},
      {2, 5, FALSE, 2, 1, 3, 3}, {4, 5, FALSE, 0, 2, 4, 0}, {4, 3, FALSE, 0, 1, 4, 4}, {6, 5, FALSE, 0, 2, 6, 0},
      {6, 3, FALSE, 0, 1, 6, 3}, {6, 3, TRUE, 0, 1, 6, 6},  {6, 5, TRUE, 0, 2, 6, 0},  {0, 5, FALSE, 0, 0, 0, 0},
      {7, 5, FALSE, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " pdl " << c.pdl << " sleek " << c.sleek);
    record.m_dwRotationOption = c.option;
    record.m_ePdlType = c.pdl;
    record.m_bSleekMode = c.sleek;
    record.m_dwBandDirection = c.bandDirection;
    // The mode is decided when the record is set up, not when it is asked for. After writing the
    // fields directly it has to be decided again, or the query would still answer for the previous
    // row.
    job.DecideMode();
    // Starts with a value that is no rotation code, so the rows expecting 0 show that the query
    // writes it.
    DWORD code = 99;
    EXPECT_EQ(job.QueryRotation(&code), c.answer);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(job.GetPageRotation(), c.pageRotation);
  }
  // The same option and language had answer 1 in the table. In a preview pass that is not the
  // render pass the turn goes to the device instead, and GetPageRotation falls back to 0. Sleek
  // mode and band direction are still those of the last row, both 0.
  record.m_dwRotationOption = 4;
  record.m_ePdlType = 3;
  record.m_bPreviewPassEnabled = TRUE;
  record.m_bRenderPass = FALSE;
  job.DecideMode();
  DWORD code = 0;
  EXPECT_EQ(job.QueryRotation(&code), 2u);
  EXPECT_EQ(job.GetPageRotation(), 0u);
}

// A quarter turn is the print processor's in both modes: it turns an object-mode page as it turns
// the bands.
TEST_F(JobSettingsTest, APageTurnedByAutoRotateIsLeftToThePrintProcessorAsAQuarterTurn) {
  Settings settings = jobtest::JobSettings();
  settings.dwords[EKeyDword_PmPaperWidthMicrons] = 600000;
  settings.dwords[EKeyDword_PmPaperHeightMicrons] = 900000;
  settings.enums[EKeyEnum_UiOrientation] = 2;
  CJobSettings& job = Enable(settings, Surface(300, 7086, 10630));
  DWORD code = 0;
  EXPECT_EQ(job.QueryRotation(&code), 2u);
  EXPECT_EQ(code, 3u);
  // The query has code 3, but the turn is not the renderer's, so the angle for rendering stays 0.
  EXPECT_EQ(job.GetPageRotationAngle(), 0u);
  // In bitmap mode such a page is not spooled as RAW data.
  job.OemPdev()->m_bRawSpooling = TRUE;
  // The page is turned here too, but object mode still allows RAW spooling. The refusal after the
  // switch to sleek mode therefore comes from the mode and the turn together, not from the turn
  // alone.
  EXPECT_TRUE(job.isRAWModeSpoolingEnabled());
  job.OemPdev()->m_bSleekMode = TRUE;
  job.DecideMode();
  EXPECT_FALSE(job.isRAWModeSpoolingEnabled());
  job.OemPdev()->m_bRawSpooling = FALSE;
  EXPECT_FALSE(job.isRAWModeSpoolingEnabled());
}

TEST_F(JobSettingsTest, TheRmbpPageTests) {
  CJobSettings& job = Enable(jobtest::JobSettings(), Surface(300, 2550, 3300));
  _TOemPdev& record = *job.OemPdev();
  record.m_bRemoveMarginBWPages = TRUE;
  record.m_dwPagesPerCopy = 3;
  std::string last;
  std::string following;
  for (DWORD page = 1; page <= 9; ++page) {
    record.m_dwPageCount = page;
    // One digit for each page, so a failure shows the whole pattern at once. With three pages per
    // copy, pages 3, 6 and 9 are the last of their copies, and pages 1, 4 and 7 the first.
    last += job.isLastPageInCopiesWithRMBPEnabled() ? '1' : '0';
    following += job.isNotFirstPageWithRMBPEnabled() ? '1' : '0';
  }
  EXPECT_EQ(last, "001001001");
  EXPECT_EQ(following, "011011011");
  // Without pages per copy: every page after the first.
  record.m_dwPagesPerCopy = 0;
  record.m_dwFirstPageFlag = 0;
  record.m_dwPageCount = 1;
  EXPECT_FALSE(job.isNotFirstPageWithRMBPEnabled());
  record.m_dwPageCount = 2;
  EXPECT_TRUE(job.isNotFirstPageWithRMBPEnabled());
  EXPECT_FALSE(job.isLastPageInCopiesWithRMBPEnabled());
  // With the mode off the answer is false, even for a page that counted as a following one a
  // moment ago.
  record.m_bRemoveMarginBWPages = FALSE;
  EXPECT_FALSE(job.isNotFirstPageWithRMBPEnabled());
}

TEST_F(JobSettingsTest, GreyOutputTheMarginsOfTheSourceAndTheCopies) {
  Settings settings = jobtest::JobSettings();
  // Colour mode 2 comes through the settings, while 3 and 1 are written to the record: 2 and 3
  // count as grey, 1 does not.
  settings.enums[0] = 2;
  CJobSettings& job = Enable(settings, Surface(300, 2550, 3300));
  EXPECT_TRUE(job.IsGrayscale());
  job.OemPdev()->m_eColorMode = 3;
  EXPECT_TRUE(job.IsGrayscale());
  job.OemPdev()->m_eColorMode = 1;
  EXPECT_FALSE(job.IsGrayscale());
  // The margins are in microns and the fraction of a pixel is dropped: 5000 at 300 dpi are 59.06
  // pixels and give 59, 17000 are 200.8 and give 200.
  job.OemPdev()->m_nSourceMarginLeft = 5000;
  job.OemPdev()->m_nSourceMarginBottom = 17000;
  LONG left = 0, right = 0, top = 0, bottom = 0;
  job.GetMarginsInDeviceUnits(&left, &right, &top, &bottom);
  EXPECT_EQ(left, 59);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(bottom, 200);
  helper.copies = 4;
  DWORD copies = 0, needed = 0;
  EXPECT_TRUE(job.GetUnidrvCopies(&copies, &needed));
  EXPECT_EQ(copies, 4u);
}

TEST_F(JobSettingsTest, TheCopiesThroughTheDriversProceduresWithoutAHelper) {
  devmode.Write(jobtest::JobSettings());
  pdev = PdevOf(devmode, printer);
  DRVPROCS procedures{};
  procedures.BGetStandardVariable = [](PDEVOBJ, DWORD index, PVOID buffer, DWORD, PDWORD needed) -> BOOL {
    *static_cast<DWORD*>(buffer) = index == SVI_COPIES ? 7 : 0;
    *needed = 4;
    return TRUE;
  };
  // Set after PdevOf, which fills the PDEV object anew. With a null helper, GetUnidrvCopies has to
  // go through this table. The table is local, so it must outlive the job, and it does, being
  // declared earlier.
  pdev.pDrvProcs = &procedures;
  CJobSettings job(&pdev, nullptr);
  DWORD copies = 0, needed = 0;
  EXPECT_TRUE(job.GetUnidrvCopies(&copies, &needed));
  EXPECT_EQ(copies, 7u);
}

TEST_F(JobSettingsTest, AResetCarriesTheRunTimeStateOver) {
  CJobSettings& old = Enable(jobtest::JobSettings(), Surface(300, 2550, 3300));
  _TOemPdev& oldRecord = *old.OemPdev();
  oldRecord.m_dwJobState = 12;
  oldRecord.m_dwPageCount = 4;
  oldRecord.m_bRenderPass = FALSE;
  oldRecord.m_bPreviewPassEnabled = TRUE;
  oldRecord.m_dwPreviewResolution = 72;
  oldRecord.m_eJobHeaderInfo = 1;
  oldRecord.m_ePrintEnvironment = 2;
  oldRecord.m_dwPagesPerCopy = 3;
  std::u16string name = u"plan.dwg";
  std::copy(name.begin(), name.end(), oldRecord.m_wszDocumentName);
  std::u16string uuid(70, u'7');
  std::copy(uuid.begin(), uuid.begin() + 63, oldRecord.m_wszJobUuid);
  // Only constructed and never enabled, so the values checked below can have come only from the
  // reset. The old job stays alive in the fixture while its record is read.
  CJobSettings fresh(&pdev, &helper);
  fresh.VResetSettings(&old);
  const _TOemPdev& record = *fresh.OemPdev();
  EXPECT_EQ(record.m_dwJobState, 12u);
  EXPECT_EQ(record.m_dwPageCount, 4u);
  EXPECT_EQ(record.m_bRenderPass, FALSE);
  EXPECT_EQ(record.m_bPreviewPassEnabled, TRUE);
  EXPECT_EQ(record.m_dwPreviewResolution, 72u);
  EXPECT_EQ(record.m_eJobHeaderInfo, 1u);
  EXPECT_EQ(record.m_ePrintEnvironment, 2u);
  EXPECT_EQ(record.m_dwPagesPerCopy, 3u);
  EXPECT_EQ(std::u16string(record.m_wszDocumentName), u"plan.dwg");
  EXPECT_EQ(std::u16string(record.m_wszJobUuid), uuid.substr(0, 62));
}

TEST_F(JobSettingsTest, ThePrivateBlockIsFoundOnlyWhereAndAsItIsWritten) {
  devmode.Write(jobtest::JobSettings());
  pdev = PdevOf(devmode, printer);
  CJobSettings job(&pdev, &helper);
  const _TPrivateDm* block = nullptr;
  EXPECT_TRUE(job.LocatePrivateDevmode(devmode.Public(), &block));
  EXPECT_EQ(block, devmode.Block());
  // Each entry spoils one condition of a freshly written devmode, so the refusal can have no other
  // cause. The first leaves exactly the block's size as driver extra, which is too little.
  const struct {
    const char* name;
    void (*spoil)(TestDevmode&);
  } spoilers[] = {
      {"driver extra of 4196", [](TestDevmode& d) { d.Public()->dmDriverExtra = PRIVATEDM_SIZE; }},
      {"public part of 188", [](TestDevmode& d) { d.Public()->dmSize = 188; }},
      {"another signature", [](TestDevmode& d) { d.Block()->dwSignature ^= 1; }},
      {"another size", [](TestDevmode& d) { d.Block()->dwSize = 4000; }},
      {"another GUID", [](TestDevmode& d) { d.Block()->tGuid.Data4[7] ^= 1; }},
  };
  for (const auto& spoiler : spoilers) {
    SCOPED_TRACE(spoiler.name);
    TestDevmode spoilt;
    spoilt.Write(jobtest::JobSettings());
    spoiler.spoil(spoilt);
    // Points to a valid block before the call, so the null expected afterwards shows that a
    // refusal clears the result and leaves no old pointer behind.
    block = devmode.Block();
    EXPECT_FALSE(job.LocatePrivateDevmode(spoilt.Public(), &block));
    EXPECT_EQ(block, nullptr);
  }
  // Null for the devmode or for the result is answered with false and not followed.
  EXPECT_FALSE(job.LocatePrivateDevmode(nullptr, &block));
  EXPECT_FALSE(job.LocatePrivateDevmode(devmode.Public(), nullptr));
}

TEST_F(JobSettingsTest, TheSetUpFailsWithoutABlockOrACommandList) {
  devmode.Write(jobtest::JobSettings());
  // Spoils the checksum after Write has stored the right one, so the settings are refused although
  // size, signature and GUID are still correct.
  devmode.Block()->dwChecksum1 ^= 1;
  EnableWritten(Surface(300, 2550, 3300));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"m_pDevObj->pPublicDM is invalid."));

  Settings settings = jobtest::JobSettings();
  // Entry 0 holds the raw command list. Without it no ordered commands are built and the job's
  // list stays null.
  settings.data.erase(0);
  Enable(settings, Surface(300, 2550, 3300));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"tarnuSettingsManager->GetData() failed."));
  EXPECT_EQ(job->OrderedDriverCmds(), nullptr);

  settings.data[0] = jobtest::CommandList();
  // The list begins with its number of commands as four bytes. Only this number is changed, and 86
  // must be refused before any command is read by it.
  const DWORD tooMany = 86;
  std::memcpy(settings.data[0].data(), &tooMany, 4);
  Enable(settings, Surface(300, 2550, 3300));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"pRawList->nCmds invalid."));
  // The page geometry is still worked out for the PDEV.
  EXPECT_NE(job->PageGeometry(), nullptr);
}

TEST_F(JobSettingsTest, SettingsWithoutRollWidthsStillSetThePdevUp) {
  Settings settings = jobtest::JobSettings();
  settings.strings.erase(16);
  devmode.Write(settings);
  pdev = PdevOf(devmode, printer);
  CJobSettings job(&pdev, &helper);
  CCrZoruSettingsManager manager;
  ASSERT_TRUE(manager.Init(&pdev));
  GDIINFO surface = Surface(300, 2550, 3300);
  // Called directly because it returns its result, which VInitPDEV does not: without roll widths
  // the set-up must still succeed.
  EXPECT_TRUE(job.BInitOEMPDEVAndCommandList(&surface, &manager, 5));
  // Starts as 9, so the 0 below shows that the decision writes the turn even though it has nothing
  // to choose a roll from.
  DWORD turn = 9;
  EXPECT_EQ(job.AutoRotateRender()->GetRotateDecision(&turn), 3u);
  EXPECT_EQ(turn, 0u);
}

TEST_F(JobSettingsTest, AWidePageRaisesTheDivisorToItsLimit) {
  devmode.Write(jobtest::JobSettings());
  pdev = PdevOf(devmode, printer);
  CJobSettings job(&pdev, &helper);
  _TResolution resolution = {};
  // The summary holds width, height, the two factors per mille, the input resolution and the scale
  // type. The output resolution is the input times the factor over the divisor: 300 x 1.0 / 3 =
  // 100. With scale type 0 the same width of 40000 leaves the divisor at 1.
  job.ComputeOutputResolution(&resolution, {40000, 100, 1000, 1000, 300, 2}, 1);
  EXPECT_EQ(resolution.lDivisor, 3);
  EXPECT_EQ(resolution.lOutputResolution, 100);
  job.ComputeOutputResolution(&resolution, {40000, 100, 1000, 1000, 300, 0}, 1);
  EXPECT_EQ(resolution.lDivisor, 1);
  // At 600 dpi a factor above the divisor takes one more.
  job.ComputeOutputResolution(&resolution, {1000, 1000, 2500, 2500, 600, 2}, 1);
  EXPECT_EQ(resolution.lDivisor, 3);
  EXPECT_EQ(resolution.lOutputResolution, 500);
}

TEST_F(JobSettingsTest, SleekModeAndPostScriptKeepTheSurfaceAsThePlatformGaveIt) {
  Settings settings = jobtest::JobSettings();
  settings.enums[EKeyEnum_LfSendJobAsBitmap] = 3;
  const GDIINFO surface = Surface(600, 5100, 6600);
  CJobSettings& job = Enable(settings, surface);
  EXPECT_EQ(job.PageGeometry(), nullptr);
  // Not a byte may change, so in this mode even the fields that the other cases expect to be
  // filled in stay as the platform left them.
  EXPECT_EQ(std::memcmp(&gdi, &surface, sizeof(GDIINFO)), 0);
  EXPECT_EQ(job.Resolution().lInputResolution, 600);
  EXPECT_EQ(job.ResolutionRatio(), 100);
  LONG width = 0, height = 0;
  // Without a page geometry the extent is the platform's surface itself.
  job.GetPageExtent(&width, &height);
  EXPECT_EQ(width, 5100);
  EXPECT_EQ(height, 6600);
}

}  // namespace
