// The PDEV set-up from a devmode the block exporter wrote, the platform's adjustment questions and
// the band height of banded pages.
#include "commonrenderextn/processor/PdevSetup.h"

#include <gtest/gtest.h>

#include <memory>

#include "JobTestSupport.h"
#include "ProcessorTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/TPrivateDm.h"
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"
#include "commonrenderextn/guidevice/CGUIVirtualDevice.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/objdevice/CObjVirtualDevice.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"

namespace {

// Builds a device from a settings map that each test may change before the devmode is written.
// Tests of the adjustment questions need only Write; the band functions also need Enable, because
// they reach the processor through pdevOEM.
class PdevSetupTest : public jobtest::PrinterWithRollsTest {
 protected:
  void SetUp() override {
    PrinterWithRollsTest::SetUp();
    settings = jobtest::JobSettings();
  }
  // The processor goes first, while the printer set up by the base class is still there.
  void TearDown() override {
    processor.reset();
    PrinterWithRollsTest::TearDown();
  }

  // Later changes to the settings reach the device only through another call of this.
  void Write() {
    devmode.Write(settings);
    pdev = rendertest::PdevOf(devmode, printer);
  }
  // Stores the result in pdevOEM, where the band functions look for it. The new processor is made
  // before reset destroys the old one, so tests that enable twice call reset themselves first.
  CPrintJobProcessor* Enable() {
    Write();
    processor.reset(OEMEnablePDEV(&pdev, name, &gdi, &devinfo, &helper, &unidrv));
    pdev.pdevOEM = processor.get();
    return processor.get();
  }

  rendertest::TestDevmode devmode;
  rendertest::Settings settings;
  DEVOBJ pdev{};
  WCHAR name[3] = u"P1";
  // Helper, function table and GDIINFO are declared ahead of the processor, so they outlive it
  // even without TearDown.
  outputtest::CRecordingDriverHelper helper;
  DRVENABLEDATA unidrv{0x10000, 0, nullptr};
  GDIINFO gdi = processortest::LetterGdiInfo();
  DEVINFO devinfo{};
  std::unique_ptr<CPrintJobProcessor> processor;
};

TEST_F(PdevSetupTest, EnablingFillsTheRecordFromTheDevmodeAndLeavesStateTwo) {
  settings.bools[EKeyBool_RenderPass] = true;
  ASSERT_NE(Enable(), nullptr);
  EXPECT_EQ(processor->GetState(), static_cast<DWORD>(JobState_PdevEnabled));
  const _TOemPdev* record = processor->GetOemPdev();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_ePdlType, 5u);
  EXPECT_EQ(record->m_bSleekMode, FALSE);
  EXPECT_EQ(record->m_dwPaperWidthMicrons, 215900u);
  EXPECT_EQ(record->m_dwPageCount, 0u);
  EXPECT_EQ(record->m_dwFirstPageFlag, 1u);
  EXPECT_NE(processor->GetJobConfig()->OrderedDriverCmds(), nullptr);
}

// The default job draws on the object device. With language 6 and the bitmap mode the object
// device is a CGUIVirtualDevice, and drawing goes to the frame buffer instead.
TEST_F(PdevSetupTest, LanguageChoosesTheOutputDevice) {
  ASSERT_NE(Enable(), nullptr);
  EXPECT_NE(dynamic_cast<CObjVirtualDevice*>(processor->GetDrawingTarget()), nullptr);
  processor.reset();
  settings.enums[EKeyEnum_SdPdlType] = 6;
  settings.enums[EKeyEnum_LfSendJobAsBitmap] = 2;
  ASSERT_NE(Enable(), nullptr);
  EXPECT_NE(dynamic_cast<CGUIVirtualDevice*>(processor->GetObjVirtualDevice()), nullptr);
  EXPECT_EQ(processor->GetDrawingTarget(), processor->GetFrameBufferDevice());
}

TEST_F(PdevSetupTest, SpoolingModeFollowsTheJobSettings) {
  // Starting with the bit set shows that enabling also clears it when the job does not spool RAW.
  devinfo.flGraphicsCaps = GCAPS_DONTJOURNAL;
  ASSERT_NE(Enable(), nullptr);
  EXPECT_EQ((devinfo.flGraphicsCaps & GCAPS_DONTJOURNAL) != 0, processor->GetJobConfig()->isRAWModeSpoolingEnabled());
}

// An object-mode page the print processor enlarges or reduces onto a device of the paper printed on
// (the keep-target flag) is drawn on the surface as the platform made it for that paper, as the
// bands are; otherwise the driver lays out its own surface.
TEST_F(PdevSetupTest, AnObjectModePagePlayedOnThePaperPrintedOnKeepsThePlatformsSurface) {
  settings.bools[EKeyBool_RenderPass] = true;
  const GDIINFO platform = processortest::LetterGdiInfo();
  ASSERT_NE(Enable(), nullptr);
  // Proves that the export does change the GDIINFO in this mode; without it, the equalities
  // further down could pass for the wrong reason.
  EXPECT_NE(gdi.ulHorzRes, platform.ulHorzRes);
  EXPECT_NE(processor->GetJobConfig()->PageGeometry(), nullptr);
  processor.reset();
  // The first enabling rewrote gdi, so the platform's values are put back before the second.
  gdi = platform;
  Write();
  // The flag is set in the written block itself. Enable would write the devmode again, so the
  // processor is made by a direct call here.
  devmode.Block()->dwFlags |= 0x1;
  processor.reset(OEMEnablePDEV(&pdev, name, &gdi, &devinfo, &helper, &unidrv));
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(gdi.ulHorzRes, platform.ulHorzRes);
  EXPECT_EQ(gdi.ulVertRes, platform.ulVertRes);
  EXPECT_EQ(gdi.szlPhysSize.cx, platform.szlPhysSize.cx);
  EXPECT_EQ(gdi.ptlPhysOffset.y, platform.ptlPhysOffset.y);
  EXPECT_EQ(processor->GetJobConfig()->PageGeometry(), nullptr);
}

// The platform's surface kept for the paper printed on still gets the colour count an application
// that asks for more colours needs (application flag 0x1000: at least 256, never a multiple of
// 65536).
TEST_F(PdevSetupTest, ASurfaceKeptForThePaperPrintedOnStillGetsTheApplicationsColourCount) {
  settings.bools[EKeyBool_RenderPass] = true;
  settings.dwords[EKeyDword_AppFlags] = 0x1000;
  gdi = processortest::LetterGdiInfo();
  // 16 lies below the minimum of 256, so a count left alone would show.
  gdi.ulNumColors = 16;
  Write();
  devmode.Block()->dwFlags |= 0x1;
  processor.reset(OEMEnablePDEV(&pdev, name, &gdi, &devinfo, &helper, &unidrv));
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(gdi.ulNumColors, 256u);
  EXPECT_EQ(gdi.ulHorzRes, processortest::LetterGdiInfo().ulHorzRes);
}

TEST_F(PdevSetupTest, MissingArgumentsGiveNoProcessor) {
  Write();
  // Cleared first, so that the code read below must come from the refused call.
  SetLastError(0);
  EXPECT_EQ(OEMEnablePDEV(&pdev, nullptr, &gdi, &devinfo, &helper, &unidrv), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(OEMEnablePDEV(&pdev, name, &gdi, &devinfo, nullptr, &unidrv), nullptr);
  EXPECT_EQ(OEMEnablePDEV(&pdev, name, &gdi, nullptr, &helper, &unidrv), nullptr);
}

TEST_F(PdevSetupTest, UnreadableDevmodeGivesNoProcessor) {
  Write();
  pdev.pPublicDM = nullptr;
  pdev.pOEMDM = nullptr;
  EXPECT_EQ(OEMEnablePDEV(&pdev, name, &gdi, &devinfo, &helper, &unidrv), nullptr);
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct AdjustmentCase {
  const char* name;
  DWORD type;
  DWORD size;
  HRESULT result;
};

// The refused sizes cover a buffer that is too large (16 for the resolution) as well as ones that
// are too small.
const AdjustmentCase kAdjustmentCases[] = {
    {"ResolutionNeedsEightBytes", 4, 16, S_FALSE},
    {"AreaNeedsSixteenBytes", 8, 8, S_FALSE},
    {"PaperSizeNeedsEightBytes", 16, 4, S_FALSE},
    {"UnknownType", 32, 16, S_FALSE},
    {"Resolution", 4, 8, S_OK},
    {"Area", 8, 16, S_OK},
    {"PaperSize", 16, 8, S_OK},
};

class AdjustmentTest : public PdevSetupTest, public ::testing::WithParamInterface<AdjustmentCase> {};

TEST_P(AdjustmentTest, AnswersByTypeAndSize) {
  const AdjustmentCase& c = GetParam();
  Write();
  DWORD out[4] = {};
  // 7 is neither TRUE nor FALSE, so a refusal that wrote either value would be noticed.
  BOOL done = 7;
  EXPECT_EQ(OEMGetPDEVAdjustment(&pdev, c.type, out, c.size, &done), c.result);
  EXPECT_EQ(done, c.result == S_OK ? TRUE : 7);
}

INSTANTIATE_TEST_SUITE_P(Table, AdjustmentTest, ::testing::ValuesIn(kAdjustmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdevSetupTest, ResolutionComesFromTheSettingsElseFromTheBlock) {
  settings.dwords[332] = 600;
  Write();
  DWORD out[2] = {};
  BOOL done = FALSE;
  ASSERT_EQ(OEMGetPDEVAdjustment(&pdev, 4, out, 8, &done), S_OK);
  EXPECT_EQ(out[0], 600u);
  EXPECT_EQ(out[1], 600u);

  // With the setting gone the handler can no longer retrieve a resolution, and the answer must
  // fall back to the block's two fields.
  settings.dwords.erase(332);
  Write();
  ASSERT_EQ(OEMGetPDEVAdjustment(&pdev, 4, out, 8, &done), S_OK);
  EXPECT_EQ(out[0], devmode.Block()->dwHorzResolution);
  EXPECT_EQ(out[1], devmode.Block()->dwVertResolution);
}

TEST_F(PdevSetupTest, PhysicalSizeOfLetterAtThreeHundredDots) {
  settings.bools[EKeyBool_PreviewPassEnabled] = false;
  settings.dwords[EKeyDword_UiScalingPercentage] = 100;
  settings.enums[20] = 0;
  Write();
  DWORD out[2] = {};
  BOOL done = FALSE;
  ASSERT_EQ(OEMGetPDEVAdjustment(&pdev, 16, out, 8, &done), S_OK);
  // Letter is 8.5 by 11 inches: 8.5 * 300 = 2550 and 11 * 300 = 3300 dots.
  EXPECT_EQ(out[0], 2550u);
  EXPECT_EQ(out[1], 3300u);
}

TEST_F(PdevSetupTest, BlockWithDifferingChecksumsIsRefusedForEveryType) {
  Write();
  // Changing one of the two stored checksums makes them disagree.
  devmode.Block()->dwChecksum2 += 1;
  for (DWORD type : {4u, 8u, 16u}) {
    DWORD out[4] = {};
    BOOL done = FALSE;
    // Each type gets the size it expects, so the refusal can come only from the checksum.
    EXPECT_EQ(OEMGetPDEVAdjustment(&pdev, type, out, type == 8 ? 16 : 8, &done), S_FALSE) << type;
  }
}

TEST_F(PdevSetupTest, NullArgumentsAreRefused) {
  Write();
  DWORD out[2] = {};
  BOOL done = FALSE;
  EXPECT_EQ(OEMGetPDEVAdjustment(nullptr, 4, out, 8, &done), S_FALSE);
  EXPECT_EQ(OEMGetPDEVAdjustment(&pdev, 4, nullptr, 8, &done), S_FALSE);
  EXPECT_EQ(OEMGetPDEVAdjustment(&pdev, 4, out, 8, nullptr), S_FALSE);
}

// 1000000 bytes are well below 30 % of the memory of any likely test machine, so the quotient is
// raised to 1 and the added band makes 2.
TEST_F(PdevSetupTest, SmallPageIsCutIntoTwoBands) {
  ASSERT_NE(Enable(), nullptr);
  DWORD bands = 0;
  ASSERT_TRUE(BGetNumberofBands(&pdev, 1000000.0f, &bands));
  EXPECT_EQ(bands, 2u);
}

TEST_F(PdevSetupTest, NoBandIsLargerThanTheCap) {
  ASSERT_NE(Enable(), nullptr);
  DWORD bands = 0;
  ASSERT_TRUE(BGetNumberofBands(&pdev, 4.0f * 134217728.0f, &bands));
  // Four full caps give 4 + 1 bands. A machine with little memory may need more, hence a lower
  // bound rather than an exact count.
  EXPECT_GE(bands, 5u);
}

// Write without Enable leaves pdevOEM null.
TEST_F(PdevSetupTest, BandCountNeedsAProcessor) {
  Write();
  DWORD bands = 0;
  SetLastError(0);
  EXPECT_FALSE(BGetNumberofBands(&pdev, 1000.0f, &bands));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

// When answered is false, rows is not used: the test then expects the output to keep its starting
// value.
struct BandHeightCase {
  const char* name;
  DWORD widthBytes;
  DWORD height;
  DWORD maxHeight;
  bool answered;
  DWORD rows;
};

// Pages small enough for one memory band: two bands, the rows a multiple of 16.
const BandHeightCase kBandHeightCases[] = {
    {"HalfThePageRoundedDown", 1000, 1000, 5000, true, 496},
    {"TheMaximumWins", 1000, 1000, 100, true, 96},
    {"EvenSixteenRowsFit", 100, 32, 5000, true, 16},
    {"LessThanSixteenRowsPerBandIsNoAnswer", 100, 31, 5000, false, 0},
};

class BandHeightTest : public PdevSetupTest, public ::testing::WithParamInterface<BandHeightCase> {};

// With two bands, 1000 rows give 500 and then 496; a maximum of 100 gives 96; 32 rows give exactly
// 16; 31 give 15, which rounds down to 0 and is refused.
TEST_P(BandHeightTest, FromPageAndMemory) {
  const BandHeightCase& c = GetParam();
  ASSERT_NE(Enable(), nullptr);
  DWORD rows = 12345;
  EXPECT_EQ(ComputeBandHeight(&pdev, c.widthBytes, c.height, c.maxHeight, &rows), c.answered);
  EXPECT_EQ(rows, c.answered ? c.rows : 12345u);
}

INSTANTIATE_TEST_SUITE_P(Table, BandHeightTest, ::testing::ValuesIn(kBandHeightCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdevSetupTest, RollPaperBandsComeFromThePaperSize) {
  ASSERT_NE(Enable(), nullptr);
  _TOemPdev* record = processor->GetOemPdev();
  // The record is changed after enabling, because ComputeBandHeight reads it afresh on each call.
  // The category must be one of the roll kinds and the scaling exactly 100, or the paper size is
  // ignored.
  record->m_ePaperCategory = 2;
  record->m_dwScalingPercentage = 100;
  record->m_dwPaperWidthMicrons = 254000;   // 10 inches
  record->m_dwPaperHeightMicrons = 508000;  // 20 inches: 6000 rows at 300 dpi
  DWORD rows = 0;
  // A page of 1 by 1 could never hold a 16-row band, so an answer proves that the paper size was
  // used. The paper comes to 9000 bytes by 6000 rows, 54000000 bytes in all, which is below the
  // cap; two bands of 3000 rows round down to 2992.
  ASSERT_TRUE(ComputeBandHeight(&pdev, 1, 1, 100000, &rows));
  EXPECT_EQ(rows, 3000u - 3000u % 16);
}

}  // namespace
