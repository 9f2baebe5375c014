// The job-level commands byte for byte: job start and end, the job settings as job-language lines,
// the language entry, the PCL3GUI paper, unit and media commands, the document phase, and every
// table index of the record checked against its table.
#include "commonrenderextn/processor/CPrintJobProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "JobTestSupport.h"
#include "ZLogTestSupport.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"
#include "standin/Spooler.h"

using namespace std::string_literals;

namespace {

// Keeps each write as one entry instead of sending it to the spooler.
class RecordingJobProcessor : public CPrintJobProcessor {
 public:
  using CPrintJobProcessor::CPrintJobProcessor;
  // Stands in for the spooler. A refused write is not recorded, so writes holds only what
  // succeeded, and empty writes succeed without leaving an entry.
  BOOL WritePrinter(const void* bytes, DWORD length) override {
    if (failWrites) return FALSE;
    if (!failWriteWith.empty() &&
        std::string(static_cast<const char*>(bytes), length).find(failWriteWith) != std::string::npos) {
      return FALSE;
    }
    if (bytes && length) writes.emplace_back(static_cast<const char*>(bytes), length);
    return TRUE;
  }
  // Joins the writes and so hides where one ended; tests that care about the boundaries look at
  // writes itself.
  std::string All() const {
    std::string all;
    for (const std::string& write : writes) all += write;
    return all;
  }
  // Entries are built with an explicit length, so the zero bytes inside raster commands are kept.
  std::vector<std::string> writes;
  bool failWrites = false;
  std::string failWriteWith;  // a write holding this text fails
};

// A document phase of every command it knows, then the page's language entry.
std::vector<BYTE> DocumentPhaseList() {
  // Each pair is a command id and its phase. Id 10 is listed in the document phase as well, yet
  // kDocumentCases expect no render mode line, so the phase passes over an id it does not build.
  const LONG entries[][2] = {{1, 0}, {73, 1}, {74, 1}, {75, 1}, {78, 1}, {79, 1}, {83, 1}, {84, 1}, {10, 1}, {28, 2}};
  // The block is a 4-byte count followed by 8 bytes for each pair: 4 + 8 * 10 = 84 bytes here.
  std::vector<BYTE> block(4 + 8 * std::size(entries), 0);
  const DWORD count = static_cast<DWORD>(std::size(entries));
  std::memcpy(block.data(), &count, 4);
  for (size_t i = 0; i < std::size(entries); ++i) std::memcpy(block.data() + 4 + 8 * i, entries[i], 8);
  return block;
}

// Sets up a processor on a test printer with a Letter page at 300 dpi. Tests change record
// directly, then call DecideMode where the change affects the mode, and compare the bytes that
// were recorded.
class JobCommandsTest : public jobtest::PrinterWithRollsTest {
 protected:
  // The order matters: the command list goes into the settings before they are written to the
  // devmode, pdev is made from that devmode, and the processor is made on pdev. VInitPDEV comes
  // last and fills the record the tests edit.
  void SetUp() override {
    PrinterWithRollsTest::SetUp();
    rendertest::Settings settings = jobtest::JobSettings();
    settings.data[0] = DocumentPhaseList();
    devmode.Write(settings);
    pdev = rendertest::PdevOf(devmode, printer);
    processor = std::make_unique<RecordingJobProcessor>(&pdev, &helper);
    job = processor->GetJobConfig();
    CCrZoruSettingsManager manager;
    manager.Init(&pdev);
    // 2550 by 3300 pixels at 300 dpi are 8.5 by 11 inches, the page behind the expected paper
    // sizes.
    gdi.ulLogPixelsX = gdi.ulLogPixelsY = 300;
    gdi.ulHorzRes = gdi.szlPhysSize.cx = 2550;
    gdi.ulVertRes = gdi.szlPhysSize.cy = 3300;
    gdi.ulNumColors = 256;
    job->VInitPDEV(&gdi, &unidrv, &manager, 5);
    record = job->OemPdev();
    ASSERT_NE(record, nullptr);
  }
  void TearDown() override {
    // The processor works on pdev, which uses the base fixture's printer, so it goes before the
    // base class cleans up.
    processor.reset();
    PrinterWithRollsTest::TearDown();
  }
  // A spooler job of the document "Plan.dwg" whose start sends the common header; its id, 0 when
  // none could be started.
  DWORD StartHeaderJob() {
    // A named, writable string, because DOC_INFO_1W takes non-const pointers and the text has to
    // outlive the StartDocPrinterW call.
    std::u16string document = u"Plan.dwg";
    DOC_INFO_1W doc{document.data(), nullptr, nullptr};
    const DWORD started = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    // The header finds the spooler's job through this id. Callers end the job themselves with
    // AbortPrinter.
    record->m_dwJobState = started;
    record->m_ePdlType = 5;
    record->m_eJobHeaderInfo = 1;
    record->m_eEncoding = 1;
    return started;
  }

  rendertest::TestDevmode devmode;
  // The processor holds this object's address, so a test that changes pPublicDM or hPrinter here
  // changes what the processor sees.
  DEVOBJ pdev{};
  outputtest::CRecordingDriverHelper helper;
  DRVENABLEDATA unidrv{0x10000, 0, nullptr};
  GDIINFO gdi{};
  std::unique_ptr<RecordingJobProcessor> processor;
  // Borrowed from the processor, as is record: both are invalid once the processor is reset.
  CJobSettings* job = nullptr;
  _TOemPdev* record = nullptr;
};

// One command id with the record fields it depends on and the exact bytes expected. The setup runs
// on the fixture's record, so fields it does not name keep their initial values.
struct CommandCase {
  const char* name;
  DWORD id;
  std::function<void(_TOemPdev&)> setup;
  std::string bytes;  // empty: nothing is sent
};

// Expected bytes holding zero bytes carry the s suffix, since a plain literal would end at the
// first zero. "\x1B" and "E" are separate literals because E is a hex digit and would join the
// escape. The raster cases can be checked by hand: in "o5W" the 5 counts two command bytes, a zero
// byte and two value bytes. The custom width is 2551 pixels / 300 * 100, rounded up to 851 or
// 0x0353, and the oversize case adds 40 to give 891 or 0x037B.
const CommandCase kCommandCases[] = {
    {"StartOfQxGl2Job", 1, [](_TOemPdev& r) { r.m_ePdlType = 5; }, "\x1B%-12345X@PJL JOB\r\n"},
    {"StartOfPcl3GuiJobResets", 1, [](_TOemPdev& r) { r.m_ePdlType = 4; },
     "\x1B"
     "E\x1B%-12345X@PJL JOB\r\n"},
    {"StartOfLanguage6HasNoReset", 1, [](_TOemPdev& r) { r.m_ePdlType = 6; }, "\x1B%-12345X@PJL JOB\r\n"},
    {"EndOfJobForEveryLanguage", 32, [](_TOemPdev& r) { r.m_ePdlType = 5; },
     "\x1B"
     "E\x1B%-12345X@PJL EOJ\r\n"},
    {"UelOnFirstPageIsNotSent", 6, [](_TOemPdev& r) { r.m_ePdlType = 5, r.m_dwPageCount = 1; }, ""},
    {"UelOnSecondQxGl2Page", 6, [](_TOemPdev& r) { r.m_ePdlType = 5, r.m_dwPageCount = 2; }, "\x1B%-12345X"},
    {"UelOnSecondPcl3GuiPage", 6, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_dwPageCount = 2; }, "\x1B%-12345X"},
    {"Pcl3GuiLandscape", 7, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_eOrientation = 2; }, "\x1B&l1O"},
    {"Pcl3GuiOrientationOutOfRangeWrapsWithoutOverflow", 7,
     [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_eOrientation = 0x80000000u; }, "\x1B&l2147483647O"},
    {"QxGl2Orientation", 7, [](_TOemPdev& r) { r.m_ePdlType = 5; }, "@PJL SET ORIENTATION = PORTRAIT\r\n"},
    {"ManagedAdobeColourSpace", 9, [](_TOemPdev& r) { r.m_eColorManagement = 2, r.m_eColorSpaceOption = 3; },
     "@PJL SET COLORSPACE = ADOBERGB\r\n"},
    {"UnmanagedColourSpaceIsDevice", 9, [](_TOemPdev& r) { r.m_eColorManagement = 1; },
     "@PJL SET COLORSPACE = DEVICE\r\n"},
    {"ManagedIccColourSpace", 77, [](_TOemPdev& r) { r.m_eColorManagement = 2, r.m_eColorSpaceOption = 1; },
     "@PJL SET COLORSPACE = SRGB_ICC\r\n"},
    {"RenderModeGreyscale", 10, [](_TOemPdev& r) { r.m_eColorMode = 3; }, "@PJL SET RENDERMODE = GRAYSCALE\r\n"},
    {"RenderModeOutsideItsTable", 10, [](_TOemPdev& r) { r.m_eColorMode = 5; }, ""},
    {"RenderIntent", 11, [](_TOemPdev&) {}, "@PJL SET RENDERINTENT=PERCEPTUAL\r\n"},
    {"CropMarksOn", 12, [](_TOemPdev& r) { r.m_bCropMarks = 1; }, "@PJL SET CROPMARKS = ON\r\n"},
    {"CropMarksOutsideItsTable", 12, [](_TOemPdev& r) { r.m_bCropMarks = 7; }, ""},
    {"CutterOnWithoutTheOption", 13, [](_TOemPdev& r) { r.m_bCutterOption = 0; }, "@PJL SET CUTTER = ON\r\n"},
    {"CutterOffWithTheOption", 13, [](_TOemPdev& r) { r.m_bCutterOption = 1; }, "@PJL SET CUTTER = OFF\r\n"},
    {"JobCutterOff", 82, [](_TOemPdev& r) { r.m_bCutterOption = 1; }, "@PJL SET CUTTER = JOB_OFF\r\n"},
    {"InkedArea", 14, [](_TOemPdev& r) { r.m_bPrintArea = 1; }, "@PJL SET PRINTAREA = INKEDAREA\r\n"},
    {"GlossEnhancerText", 15, [](_TOemPdev& r) { std::u16string(u"AUTO").copy(r.m_wszGlossEnhancer, 4); },
     "@PJL SET GLOSSENHANCER = AUTO\r\n"},
    {"SettingTextCannotEndItsLine", 23, [](_TOemPdev& r) { std::u16string(u"1\r\n@PJL X\"").copy(r.m_wszMargins, 10); },
     "@PJL SET MARGINS = 1~~@PJL X~\r\n"},
    {"LeftMargin5mmAt600Dpi", 20, [](_TOemPdev& r) { r.m_dwDeviceResolution = 600, r.m_dwLeftMarginMicrons = 5000; },
     "@PJL SET LEFTMARGIN = 143\r\n"},
    {"RightMargin5mmAt600Dpi", 21, [](_TOemPdev& r) { r.m_dwDeviceResolution = 600, r.m_dwRightMarginMicrons = 5000; },
     "@PJL SET RIGHTMARGIN = 143\r\n"},
    {"BottomMarginAt300Dpi", 22, [](_TOemPdev& r) { r.m_dwDeviceResolution = 300, r.m_dwBottomMarginMicrons = 5000; },
     "@PJL SET BOTTOMMARGIN = 144\r\n"},
    {"ExtraPassesOn", 16, [](_TOemPdev& r) { r.m_bExtraPasses = 1; }, "@PJL SET EXTRAPASSES = ON\r\n"},
    {"MaxDetailOff", 17, [](_TOemPdev& r) { r.m_bMaxDetail = 0; }, "@PJL SET MAXDETAIL = OFF\r\n"},
    {"MirrorOn", 40, [](_TOemPdev& r) { r.m_bMirror = 1; }, "@PJL SET MIRROR = ON\r\n"},
    {"EconomodeOn", 53, [](_TOemPdev& r) { r.m_bEconomode = 1; }, "@PJL SET ECONOMODE = ON\r\n"},
    {"UnidirectionalOff", 60, [](_TOemPdev& r) { r.m_bUnidirectional = 0; }, "@PJL SET UNIDIRECTIONAL = OFF\r\n"},
    {"RetOutsideItsTable", 63, [](_TOemPdev& r) { r.m_bRet = 2; }, ""},
    {"RetOn", 63, [](_TOemPdev& r) { r.m_bRet = 1; }, "@PJL SET RET = ON\r\n"},
    {"MarginAtNoResolutionCountsAs300", 19,
     [](_TOemPdev& r) { r.m_dwDeviceResolution = 0, r.m_dwTopMarginMicrons = 5000; }, "@PJL SET TOPMARGIN = 144\r\n"},
    {"BorderlessMethod", 24,
     [](_TOemPdev& r) { r.m_bBorderless = 1, std::u16string(u"OVERSIZE").copy(r.m_wszMarginLayout, 8); },
     "@PJL SET BORDERLESSMETHOD = OVERSIZE\r\n"},
    {"Pcl3GuiInputSourceMargins", 24,
     [](_TOemPdev& r) { r.m_bBorderless = 0, r.m_bInputSourceMargins = 1, r.m_ePdlType = 4; },
     "@PJL SET MARGINLAYOUT = STANDARD\r\n"},
    {"ColourAdjustments", 25,
     [](_TOemPdev& r) { r.m_dwRedBrightness = 1, r.m_dwGreenBrightness = 2, r.m_dwBlueBrightness = 3; },
     "@PJL SET REDBRIGHTNESS = 1\r\n@PJL SET GREENBRIGHTNESS = 2\r\n@PJL SET BLUEBRIGHTNESS = 3\r\n"},
    {"ColourBalancesBelowZero", 25,
     [](_TOemPdev& r) {
       // Stored in an unsigned field, -10 becomes 4294967286. The expected line shows that it is
       // printed as a signed number again.
       r.m_dwRedBrightness = static_cast<DWORD>(-10), r.m_dwGreenBrightness = 0;
       r.m_dwBlueBrightness = static_cast<DWORD>(-50);
     },
     "@PJL SET REDBRIGHTNESS = -10\r\n@PJL SET GREENBRIGHTNESS = 0\r\n@PJL SET BLUEBRIGHTNESS = -50\r\n"},
    {"LightnessDisabledIsZero", 26, [](_TOemPdev& r) { r.m_bLightnessEnabled = 0, r.m_dwLightness = 9; },
     "@PJL SET LIGHTNESS = 0\r\n"},
    {"LightnessEnabled", 26, [](_TOemPdev& r) { r.m_bLightnessEnabled = 1, r.m_dwLightness = 9; },
     "@PJL SET LIGHTNESS = 9\r\n"},
    {"LightnessBelowZero", 26,
     [](_TOemPdev& r) { r.m_bLightnessEnabled = 1, r.m_dwLightness = static_cast<DWORD>(-20); },
     "@PJL SET LIGHTNESS = -20\r\n"},
    {"GreyPointsLeftAndBelowTheCentre", 27,
     [](_TOemPdev& r) {
       // The three levels differ, so a line that took its value from the wrong tone would show.
       r.m_dwGrayHighlightLevel = 30, r.m_dwGrayMidtoneLevel = 55, r.m_dwGrayShadowLevel = 80;
       // Highlight X and midtone Y sit at negative values while their partners stay 0, which
       // catches an exchange of X and Y as well as unsigned printing.
       r.m_dwGrayHighlightX = static_cast<DWORD>(-50), r.m_dwGrayMidtoneY = static_cast<DWORD>(-1);
       r.m_dwGrayShadowX = 50;
     },
     "@PJL SET GRAYHIGHLIGHTLEVEL = 30\r\n@PJL SET GRAYHIGHLIGHTX = -50\r\n@PJL SET GRAYHIGHLIGHTY = 0\r\n"
     "@PJL SET GRAYMIDTONELEVEL = 55\r\n@PJL SET GRAYMIDTONEX = 0\r\n@PJL SET GRAYMIDTONEY = -1\r\n"
     "@PJL SET GRAYSHADOWLEVEL = 80\r\n@PJL SET GRAYSHADOWX = 50\r\n@PJL SET GRAYSHADOWY = 0\r\n"},
    {"GreyAdjustments", 27,
     [](_TOemPdev& r) {
       // The same nine lines with no negative value; highlight X and shadow Y are the only points
       // off the centre.
       r.m_dwGrayHighlightLevel = 25, r.m_dwGrayMidtoneLevel = 50, r.m_dwGrayShadowLevel = 75;
       r.m_dwGrayHighlightX = 1, r.m_dwGrayShadowY = 9;
     },
     "@PJL SET GRAYHIGHLIGHTLEVEL = 25\r\n@PJL SET GRAYHIGHLIGHTX = 1\r\n@PJL SET GRAYHIGHLIGHTY = 0\r\n"
     "@PJL SET GRAYMIDTONELEVEL = 50\r\n@PJL SET GRAYMIDTONEX = 0\r\n@PJL SET GRAYMIDTONEY = 0\r\n"
     "@PJL SET GRAYSHADOWLEVEL = 75\r\n@PJL SET GRAYSHADOWX = 0\r\n@PJL SET GRAYSHADOWY = 9\r\n"},
    {"EnterQxGl2", 28, [](_TOemPdev& r) { r.m_ePdlType = 5; },
     "@PJL SET GLVERSION = 2.3\r\n@PJL ENTER LANGUAGE = QXGL2\r\n"},
    {"EnterPcl3Gui", 28, [](_TOemPdev& r) { r.m_ePdlType = 6; }, "@PJL ENTER LANGUAGE = PCL3GUI\r\n"},
    {"LanguageOutsideItsTable", 28, [](_TOemPdev& r) { r.m_ePdlType = 7; }, ""},
    {"MediaIdQuoted", 29, [](_TOemPdev& r) { std::u16string(u"1011").copy(r.m_wszMediaId, 4); },
     "@PJL SET MEDIAID = \"1011\"\r\n"},
    {"Resolution", 39, [](_TOemPdev& r) { r.m_dwDeviceResolution = 600; }, "@PJL SET RESOLUTION = 600\r\n"},
    {"QualityForPcl3Gui", 44, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_dwPrintQuality = 2; }, "\x1B*o2M"},
    {"QualityForQxGl2HasNoLineEnd", 44, [](_TOemPdev& r) { r.m_ePdlType = 5, r.m_dwPrintQuality = 2; }, "QL2"},
    {"EmulatedPrinter", 58,
     [](_TOemPdev& r) { r.m_eColorManagement = 2, r.m_eColorSpaceOption = 4, r.m_eEmulatedPrinter = 4; },
     "@PJL SET EMULATEDPRINTER = LX44\r\n"},
    {"EmulatedPrinterOutsideItsTable", 58,
     [](_TOemPdev& r) { r.m_eColorManagement = 2, r.m_eColorSpaceOption = 4, r.m_eEmulatedPrinter = 12; }, ""},
    {"EmulatedPrinterUnmanagedIsNone", 58, [](_TOemPdev& r) { r.m_eColorManagement = 1, r.m_eEmulatedPrinter = 99; },
     "@PJL SET EMULATEDPRINTER = NONE\r\n"},
    {"PaletteSource", 59, [](_TOemPdev&) {}, "@PJL SET PALETTESOURCE = SOFTWARE\r\n"},
    {"MediaSourceOfTheAutoRotate", 8, [](_TOemPdev&) {}, "@PJL SET MEDIASOURCE = AUTO\r\n"},
    {"AutoRotateOn", 61, [](_TOemPdev& r) { r.m_bAutoRotateEnabled = 1, r.m_dwRotationOption = 2; },
     "@PJL SET AUTOROTATE = ON\r\n"},
    {"AutoRotateNotOffered", 61, [](_TOemPdev& r) { r.m_bAutoRotateEnabled = 0, r.m_dwRotationOption = 2; },
     "@PJL SET AUTOROTATE = OFF\r\n"},
    // Offered by the model is not chosen by the user: an upright or turned page is not rotated automatically.
    {"AutoRotateOfferedNotChosen", 61, [](_TOemPdev& r) { r.m_bAutoRotateEnabled = 1, r.m_dwRotationOption = 1; },
     "@PJL SET AUTOROTATE = OFF\r\n"},
    {"AutoRotateOfferedTurnedBy90", 61, [](_TOemPdev& r) { r.m_bAutoRotateEnabled = 1, r.m_dwRotationOption = 3; },
     "@PJL SET AUTOROTATE = OFF\r\n"},
    {"Pcl3GuiPaperSourceOfTheAutoRotate", 65, [](_TOemPdev&) {}, "\x1B&lAUTOH"},
    {"PreviewOnAFilePortContinues", 62, [](_TOemPdev& r) { r.m_bPreview = 1, r.m_bPreview2 = 1; },
     "@PJL SET PREVIEW = CONTINUE\r\n"},
    {"ScaleWhenFitted", 64, [](_TOemPdev& r) { r.m_eScaleMode = 2; }, "@PJL SET SCALE = 100\r\n"},
    {"NoScaleOtherwise", 64, [](_TOemPdev& r) { r.m_eScaleMode = 1; }, ""},
    // In the raster language the printer reads after a PCL3GUI entry, the bytes of the table.
    {"RasterColourModeColour", 66, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_eColorMode = 1; },
     "\x1B*o5W\x0B\x01\x00\x00\x00"s},
    {"RasterColourModeGrey", 66, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_eColorMode = 3; },
     "\x1B*o5W\x0B\x01\x00\x00\x04"s},
    {"RasterColourModeBlackAndWhite", 66, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_eColorMode = 4; },
     "\x1B*o5W\x0B\x01\x00\x00\x03"s},
    {"RasterCutter", 68, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_bCutterOption = 1; },
     "\x1B*o5W\x0E\x14\x00\x00\x00"s},
    {"NoRasterCutterWithoutTheOption", 68, [](_TOemPdev& r) { r.m_bCutterOption = 0; }, ""},
    {"RasterPrintArea", 69, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_bPrintArea = 1; },
     "\x1B*o5W\x0E\x15\x00\x00\x01"s},
    {"RasterColourManagement", 70, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_eColorManagement = 1; },
     "\x1B*o5W\x0E\x03\x00\x00\x05"s},
    {"RasterNoColourManagement", 70, [](_TOemPdev& r) { r.m_ePdlType = 4, r.m_eColorManagement = 0; },
     "\x1B*o5W\x0E\x03\x00\x00\x00"s},
    // After a QX-GL/2 entry the printer reads vector commands: the command goes into the raster
    // language (ESC "%1B" then ESC "%1A", as a page enters it) and the printer back to QX-GL/2.
    {"RasterColourManagementInQxGl2", 70, [](_TOemPdev& r) { r.m_ePdlType = 5, r.m_eColorManagement = 1; },
     "\x1B%1B\x1B%1A\x1B*o5W\x0E\x03\x00\x00\x05\x1B%1B"s},
    {"RasterColourModeGreyInQxGl2", 66, [](_TOemPdev& r) { r.m_ePdlType = 5, r.m_eColorMode = 3; },
     "\x1B%1B\x1B%1A\x1B*o5W\x0B\x01\x00\x00\x04\x1B%1B"s},
    {"RasterCutterInQxGl2", 68, [](_TOemPdev& r) { r.m_ePdlType = 5, r.m_bCutterOption = 1; },
     "\x1B%1B\x1B%1A\x1B*o5W\x0E\x14\x00\x00\x00\x1B%1B"s},
    {"MediaDestinationStacker", 72, [](_TOemPdev& r) { r.m_bFolderOutput = 0, r.m_dwMediaDestination = 1; },
     "@PJL SET MEDIADESTINATION = STACKER\r\n"},
    {"MediaDestinationFolderOutput", 72, [](_TOemPdev& r) { r.m_bFolderOutput = 1, r.m_dwMediaDestination = 1; },
     "@PJL SET MEDIADESTINATION = FOLDER\r\n"},
    {"MediaDestinationOutsideItsTable", 72, [](_TOemPdev& r) { r.m_bFolderOutput = 0, r.m_dwMediaDestination = 6; },
     ""},
    {"CollateScope", 73, [](_TOemPdev& r) { r.m_bCollate = 1; }, "@PJL SET COLLATESCOPE = DOCUMENT\r\n"},
    {"AttendedMode", 76, [](_TOemPdev& r) { r.m_bAttendedMode = 1; }, "@PJL SET ATTENDEDMODE = ON\r\n"},
    {"FoldingMethodType", 80, [](_TOemPdev& r) { r.m_dwMediaDestination = 1; },
     "@PJL SET FOLDINGMETHODTYPE = STANDARD\r\n"},
    {"NoFoldingToTheDefault", 80, [](_TOemPdev& r) { r.m_dwMediaDestination = 3; }, ""},
    {"FoldingMethodOfTheFolder", 81,
     [](_TOemPdev& r) { r.m_bFolderOutput = 1, r.m_dwMediaDestination = 2, r.m_eFoldingMethod = 3; },
     "@PJL SET FOLDINGMETHODENUM = 193\r\n"},
    {"FoldingMethodOfTheAccessory", 81,
     [](_TOemPdev& r) { r.m_bFolderOutput = 1, r.m_dwMediaDestination = 6, r.m_eFoldingMethod = 3; },
     "@PJL SET FOLDINGMETHODENUM = 3\r\n"},
    {"FoldingMethodOutsideItsTable", 81,
     [](_TOemPdev& r) { r.m_bFolderOutput = 1, r.m_dwMediaDestination = 2, r.m_eFoldingMethod = 7; }, ""},
    {"MediaMap1011", 71, [](_TOemPdev& r) { std::u16string(u"1011").copy(r.m_wszMediaId, 4); },
     "\x1B&l0M\x1B*o5W\x0D\x03\x00\x03\xEC"s},
    {"MediaMap1000", 71, [](_TOemPdev& r) { std::u16string(u"1000").copy(r.m_wszMediaId, 4); },
     "\x1B&l0M\x1B*o5W\x0D\x03\x00\x03\xEC"s},
    {"MediaMapZeroIsTypeMinusOne", 71, [](_TOemPdev& r) { r.m_wszMediaId[0] = u'0'; },
     "\x1B&l-1M\x1B*o5W\x0D\x03\x00\x07\xCF"s},
    {"UnknownMediaSendsTheTypeOnly", 71, [](_TOemPdev& r) { std::u16string(u"4242").copy(r.m_wszMediaId, 4); },
     "\x1B&l0M"},
    {"NegativeMediaIdIsRefused", 71, [](_TOemPdev& r) { std::u16string(u"-5").copy(r.m_wszMediaId, 2); }, ""},
    {"LetterPaperSizeInDecipoints", 18, [](_TOemPdev&) {},
     "@PJL SET PAPERLENGTH = 7923\r\n@PJL SET PAPERWIDTH = 6123\r\n"},
    {"CustomPaperSizeInHundredthsOfAnInch", 67, [](_TOemPdev&) {},
     "\x1B&l101A\x1B&u100D\x1B*o5W\x0E\x05\x00\x03\x53\x1B*o5W\x0E\x06\x00\x04\x4D"s},
    {"OversizedCustomPaperGetsACentimetre", 67,
     [](_TOemPdev& r) { std::u16string(u"OVERSIZE").copy(r.m_wszMarginLayout, 8); },
     "\x1B&l101A\x1B&u100D\x1B*o5W\x0E\x05\x00\x03\x7B\x1B*o5W\x0E\x06\x00\x04\x75"s},
    {"DocumentPhaseIdIsNotKnownHere", 74, [](_TOemPdev& r) { r.m_eCopiesMode = 1; }, ""},
    {"UnknownId", 999, [](_TOemPdev&) {}, ""},
};

// Combines the fixture with the table, so every case gets a fresh printer, record and processor.
class CommandBytesTest : public JobCommandsTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CommandBytesTest, SendsExactlyTheseBytes) {
  GetParam().setup(*record);
  // The mode is decided from the record, so it has to be decided again after the setup has changed
  // fields.
  job->DecideMode();
  // TRUE is expected even where nothing is sent, as for a negative media id or an index outside
  // its table. The answer alone does not show that a command went out; the byte comparison does.
  EXPECT_TRUE(processor->GenerateCommand(GetParam().id));
  EXPECT_EQ(processor->All(), GetParam().bytes);
}

// The case name becomes part of the test name, so it has to be unique in its table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ids, CommandBytesTest, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// Guards the table itself: a command id added to the writer fails here until a case is listed for
// it. Ids from 256 up are not looked at.
TEST(JobCommandTable, EveryIdTheWriterKnowsHasItsBytesAbove) {
  for (DWORD id = 0; id < 256; ++id) {
    if (!CJobCommandWriter::Knows(id)) continue;
    const bool listed = std::any_of(std::begin(kCommandCases), std::end(kCommandCases),
                                    [id](const CommandCase& c) { return c.id == id; });
    // An expectation and not an assertion, so one run names every id that lacks a case.
    EXPECT_TRUE(listed) << "command id " << id;
  }
}

// The grey adjustments are nine lines, the paper size two and the end of job two, yet each command
// adds a single entry.
TEST_F(JobCommandsTest, EachCommandIsOneWrite) {
  EXPECT_TRUE(processor->GenerateCommand(27));
  EXPECT_TRUE(processor->GenerateCommand(18));
  EXPECT_TRUE(processor->GenerateCommand(32));
  EXPECT_EQ(processor->writes.size(), 3u);
}

TEST_F(JobCommandsTest, AFailedWriteAnswersFalse) {
  processor->failWrites = true;
  EXPECT_FALSE(processor->GenerateCommand(1));
  EXPECT_FALSE(processor->GenerateCommand(11));
  // An unknown id has nothing to write, so the failing printer does not matter and the answer
  // stays TRUE.
  EXPECT_TRUE(processor->GenerateCommand(999));
}

// Like CommandCase, but without an id: the whole document phase runs over the list from
// DocumentPhaseList.
struct DocumentCase {
  const char* name;
  std::function<void(_TOemPdev&)> setup;
  std::string bytes;
};

// Privacy level 4 with the PIN given, margins policy 1.
std::function<void(_TOemPdev&)> PinLevel(const std::u16string& pin) {
  // The PIN is captured by value because the argument may be a temporary that is gone when the
  // setup runs.
  return [pin](_TOemPdev& r) {
    r.m_dwPrivacyLevel = 4, r.m_eMarginsPolicy = 1;
    // Copies the characters without a terminator and relies on the rest of the field being zero.
    pin.copy(r.m_wszPrivacyPin, pin.size());
  };
}

// Has to stand before kDocumentCases: both are built at run time, in the order they appear, and
// the table appends this string.
const std::string kKeepLeft = "@PJL SET MARGINSPOLICY = KEEP_LEFT\r\n";

// The lines are expected in the order of DocumentPhaseList. A printing order appears twice because
// two commands in the list send it, each with its own words.
const DocumentCase kDocumentCases[] = {
    {"AllSupported",
     [](_TOemPdev& r) {
       // Everything the phase can offer is switched on. Reverse order reads REVERSE in the first
       // printing order line and FIRST_PAGE_ON_TOP in the second.
       r.m_bCollateScopeSupported = 1, r.m_bCollate = 1, r.m_eCopiesMode = 1, r.m_dwCopies = 3;
       r.m_bPrintingOrderSupported = 1, r.m_bReversePrintingOrder = 1, r.m_dwPrivacyLevel = 2, r.m_eMarginsPolicy = 2;
     },
     "@PJL SET COLLATESCOPE = DOCUMENT\r\n@PJL SET COPIES = 3\r\n@PJL SET PRINTINGORDER = REVERSE\r\n"
     "@PJL SET PRIVACYLEVEL = DELETE\r\n@PJL SET PRINTINGORDER = FIRST_PAGE_ON_TOP\r\n"
     "@PJL SET MARGINSPOLICY = CENTER\r\n"},
    // Sleek mode leaves the copies and both printing orders to the driver.
    {"SleekModeLeavesCopiesToTheDriver",
     [](_TOemPdev& r) {
       // The printing order is supported here as in the next case, which sends both of its lines;
       // the sleek mode flag is what holds them back.
       r.m_bSleekMode = 1, r.m_bCollateScopeSupported = 1, r.m_eCopiesMode = 1, r.m_bPrintingOrderSupported = 1;
       r.m_dwPrivacyLevel = 0, r.m_eMarginsPolicy = 1;
     },
     "@PJL SET PRIVACYLEVEL = PUBLIC\r\n" + kKeepLeft},
    {"PrintingOrderInBothTables",
     [](_TOemPdev& r) { r.m_bPrintingOrderSupported = 1, r.m_dwPrivacyLevel = 0, r.m_eMarginsPolicy = 1; },
     "@PJL SET PRINTINGORDER = DIRECT\r\n@PJL SET PRIVACYLEVEL = PUBLIC\r\n"
     "@PJL SET PRINTINGORDER = LAST_PAGE_ON_TOP\r\n" +
         kKeepLeft},
    {"CollatedCopiesWithoutScope",
     [](_TOemPdev& r) { r.m_bCollate = 1, r.m_eCopiesMode = 1, r.m_dwCopies = 3, r.m_eMarginsPolicy = 1; },
     "@PJL SET PRIVACYLEVEL = PUBLIC\r\n" + kKeepLeft},
    {"PinLevelWithItsPin",
     [](_TOemPdev& r) {
       // A usable PIN adds a second line directly after the level, with the digits unquoted.
       r.m_dwPrivacyLevel = 4, r.m_eMarginsPolicy = 1, std::u16string(u"4271").copy(r.m_wszPrivacyPin, 4);
     },
     "@PJL SET PRIVACYLEVEL = PIN\r\n@PJL SET PRIVACYPIN = 4271\r\n" + kKeepLeft},
    {"PinLevelWithTheLargestPin", PinLevel(u"9999"),
     "@PJL SET PRIVACYLEVEL = PIN\r\n@PJL SET PRIVACYPIN = 9999\r\n" + kKeepLeft},
    {"IndexesOutsideTheirTablesSendNothing",
     [](_TOemPdev& r) { r.m_dwPrivacyLevel = 5, r.m_eMarginsPolicy = 4, r.m_bReversePrintingOrder = 2; }, ""},
};

// Runs each document case on a fixture of its own, so no phase is already marked as processed when
// the test begins.
class DocumentPhaseTest : public JobCommandsTest, public testing::WithParamInterface<DocumentCase> {};

TEST_P(DocumentPhaseTest, SendsItsCommandsInListOrder) {
  GetParam().setup(*record);
  job->DecideMode();
  // Called once only: after a success the phase counts as processed, and a second call would send
  // nothing.
  EXPECT_TRUE(processor->ProcessStartDocCommands());
  EXPECT_EQ(processor->All(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Settings, DocumentPhaseTest, testing::ValuesIn(kDocumentCases),
                         [](const testing::TestParamInfo<DocumentCase>& info) { return info.param.name; });

// The first line the phase tries to write is refused, and ProcessStartDocCommands answers FALSE
// without trying the others.
TEST_F(JobCommandsTest, AFailedWriteEndsTheDocumentPhase) {
  record->m_eMarginsPolicy = 1;
  processor->failWrites = true;
  EXPECT_FALSE(processor->ProcessStartDocCommands());
}

// A job to be stored under a PIN without a PIN the printer can be given (none, one with a leading
// 0, one of another length, one with letters) is refused: the document phase fails after what went
// before the privacy level, sends no level at all and leaves the record as it was.
class PinLevelWithoutAUsablePinTest : public JobCommandsTest, public testing::WithParamInterface<const char16_t*> {};

TEST_P(PinLevelWithoutAUsablePinTest, RefusesTheJob) {
  // Collation gives the phase one line to send ahead of the privacy level, which shows that the
  // refusal comes in the middle of the list and not before it.
  record->m_bCollateScopeSupported = 1, record->m_bCollate = 1, record->m_eMarginsPolicy = 1;
  PinLevel(GetParam())(*record);
  job->DecideMode();
  // Takes the lines logged so far, so that the search below sees only those of the call under
  // test.
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(processor->ProcessStartDocCommands());
  EXPECT_EQ(processor->All(), "@PJL SET COLLATESCOPE = DOCUMENT\r\n");
  // The level is still 4: the job is not quietly turned into one stored without a PIN.
  EXPECT_EQ(record->m_dwPrivacyLevel, 4u);
  bool said = false;
  for (const zlogtest::LogRecordText& line : zlogtest::TakeProcessLog()) {
    said = said || line.message == u"The job is to be stored under a PIN and has no usable PIN: it is not sent";
  }
  EXPECT_TRUE(said);
  // Every later page of the document is refused as well.
  EXPECT_FALSE(processor->ProcessStartDocCommands());
  // The refusal cleared the marks of the phase, so the second call runs the list again and may
  // repeat the collation line. Only the absence of any privacy line is checked.
  EXPECT_EQ(processor->All().find("PRIVACY"), std::string::npos);
}

// The one rule of stored-job PINs holds here too: four digits, the first not 0 ("0123" would reach
// the printer as 123).
INSTANTIATE_TEST_SUITE_P(Pins, PinLevelWithoutAUsablePinTest,
                         testing::Values(u"", u"2147483648", u"12ab", u"0123", u"0042", u"123", u"12345",
                                         u"2147483647"));

TEST_F(JobCommandsTest, AFailedPinWriteLogsTheCommandWithoutThePin) {
  record->m_dwPrivacyLevel = 4;
  std::u16string(u"4711").copy(record->m_wszPrivacyPin, 4);
  // Only the write holding the PIN fails; the privacy level line before it still goes through.
  processor->failWriteWith = "PRIVACYPIN";
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(processor->ProcessStartDocCommands());
  bool named = false;
  for (const zlogtest::LogRecordText& line : zlogtest::TakeProcessLog()) {
    // Checked on every line logged, so the PIN may not turn up in any other message either.
    EXPECT_EQ(line.message.find(u"4711"), std::u16string::npos);
    // The message names the command up to its '=' sign, which is enough to find the failure
    // without giving the value.
    named = named || line.message == u"WritePrinter is failed for command @PJL SET PRIVACYPIN";
  }
  EXPECT_TRUE(named);
}

// Without a job the spooler knows, the header can neither name nor account it: the job goes on
// without those lines, unless it is charged to an account, which the printer could not account.
TEST_F(JobCommandsTest, CommonHeaderWithoutTheJobsRecordLeavesItsLinesOutUnlessTheJobIsAccounted) {
  record->m_ePdlType = 5;
  record->m_eJobHeaderInfo = 1;
  record->m_eEncoding = 1;
  EXPECT_TRUE(processor->GenerateCommand(EHbDriverCmdID_StartJob));
  // An assertion, because the next two lines index the list. The record names no spooler job here,
  // so the accounting and name lines are missing and only the start and the text encoding remain.
  ASSERT_EQ(processor->writes.size(), 2u);
  EXPECT_EQ(processor->writes[0], "\x1B%-12345X@PJL JOB\r\n");
  EXPECT_EQ(processor->writes[1], "@PJL SET STRINGCODESET = UTF8\r\n");
  // An account id the job names, with the model's accounting on: the start of job fails.
  processor->writes.clear();
  record->m_bJobAccountIdPresent = TRUE;
  std::u16string(u"Site 7").copy(record->m_wszJobAccountId, 6);
  // The account id turns the same gap into a failure. The two lines that could be made were sent
  // before it was noticed, as the count below shows.
  EXPECT_FALSE(processor->GenerateCommand(EHbDriverCmdID_StartJob));
  EXPECT_EQ(processor->writes.size(), 2u);
  // Without the header the start of job is the one line.
  processor->writes.clear();
  record->m_eJobHeaderInfo = 0;
  EXPECT_TRUE(processor->GenerateCommand(EHbDriverCmdID_StartJob));
  EXPECT_EQ(processor->writes.size(), 1u);
}

TEST_F(JobCommandsTest, CommonHeaderWithoutAPdevSendsNothing) {
  // The null PDEV is refused before the first line, so not even the text encoding is written.
  EXPECT_FALSE(processor->VSendCommonHeaderInfo(nullptr));
  EXPECT_TRUE(processor->writes.empty());
}

TEST_F(JobCommandsTest, RasterCommandCountsItsSignificantBytes) {
  // 0x0102030405 has five significant bytes, so the header counts 5 + 3 = 8. The '$' arrives as
  // the zero byte in front of the value.
  EXPECT_TRUE(processor->BSendRasterCommand(0x0102030405ULL, "\x1B*o%dW\x0E\x05$"));
  EXPECT_EQ(processor->All(), "\x1B*o8W\x0E\x05\x00\x01\x02\x03\x04\x05"s);
  // A value of 0 and a missing format are both refused before anything is written.
  EXPECT_FALSE(processor->BSendRasterCommand(0, "\x1B*o%dW$"));
  EXPECT_FALSE(processor->BSendRasterCommand(1, nullptr));
}

// The setup also takes the public devmode, because the page orientation is read from there and not
// from the record.
struct PaperCase {
  const char* name;
  std::function<void(_TOemPdev&, DEVMODEW&)> setup;
  DWORD width;
  DWORD length;
};

// Letter at 300 dpi is 2550 by 3300 pixels. Margins and printable area round up separately, which
// makes 2551 by 3301, or 6122.4 by 7922.4 decipoints, rounded up to 6123 by 7923. Most other cases
// exchange or replace these two numbers.
const PaperCase kPaperCases[] = {
    {"LetterPortrait", [](_TOemPdev&, DEVMODEW&) {}, 6123, 7923},
    {"LetterLandscapeFollowsTheFeed", [](_TOemPdev&, DEVMODEW& d) { d.dmOrientation = DMORIENT_LANDSCAPE; }, 7923,
     6123},
    {"FittedToTheMedia",
     [](_TOemPdev& r, DEVMODEW&) {
       // 254000 microns are 10 inches: 3000 pixels, plus one from the separate rounding, are
       // 7202.4 decipoints, so 7203. The length, twice as long, gives 6001 pixels and 14403.
       r.m_eScaleMode = 2, r.m_dwMediaWidthMicrons = 254000, r.m_dwMediaHeightMicrons = 508000;
     },
     7203, 14403},
    {"ScaledInTheRenderPass", [](_TOemPdev& r, DEVMODEW&) { r.m_dwScalingPercentage = 50, r.m_bRenderPass = 1; }, 3063,
     3963},
    {"EndlessRollWithoutALength", [](_TOemPdev& r, DEVMODEW&) { r.m_bRemoveMarginBWPages = 1; }, 6123, 2579527},
    {"RollWithItsOwnSize",
     [](_TOemPdev& r, DEVMODEW&) {
       // 24 and 40 inches times 720 are exactly 17280 and 28800. Roll sizes skip the pixel
       // rounding, so no extra pixel appears.
       r.m_bRemoveMarginBWPages = 1, r.m_dwCustomPageLengthMicrons = 1016000, r.m_dwCustomPageWidthMicrons = 609600;
     },
     17280, 28800},
    // A page the renderer turns is sent in its turned sizes; one the device turns keeps the sizes
    // of its orientation, which the device exchanges itself.
    {"PortraitTurnedByTheRenderer", [](_TOemPdev& r, DEVMODEW&) { r.m_dwRotationOption = 1, r.m_dwBandDirection = 2; },
     7923, 6123},
    {"PortraitTurnedByTheDevice", [](_TOemPdev& r, DEVMODEW&) { r.m_dwRotationOption = 3, r.m_bSleekMode = 1; }, 6123,
     7923},
    {"LandscapeTurnedByTheRenderer",
     [](_TOemPdev& r, DEVMODEW& d) {
       // Landscape and a quarter turn by the renderer cancel out, so the sizes are those of the
       // upright page.
       d.dmOrientation = DMORIENT_LANDSCAPE, r.m_dwRotationOption = 1, r.m_dwBandDirection = 2;
     },
     6123, 7923},
    {"LandscapeTurnedBackByTheDevice",
     [](_TOemPdev& r, DEVMODEW& d) {
       // The device makes the turn, so the sizes stay those of an unturned landscape page.
       d.dmOrientation = DMORIENT_LANDSCAPE, r.m_dwRotationOption = 6, r.m_bSleekMode = 1;
     },
     7923, 6123},
    {"UpsideDownIsNotTurned", [](_TOemPdev& r, DEVMODEW&) { r.m_dwRotationOption = 4; }, 6123, 7923},
    // Margins wider than the paper leave no printable area: the page is the margins alone.
    {"MarginsWiderThanThePaper",
     [](_TOemPdev& r, DEVMODEW&) {
       // The margins add up to 400000 microns, 4724.4 pixels rounded up to 4725, and 4725 * 720 /
       // 300 = 11340. The printable width adds nothing, and the length is not affected.
       r.m_dwLeftMarginMicrons = r.m_dwRightMarginMicrons = 200000, r.m_dwPaperWidthMicrons = 100000;
     },
     11340, 7923},
};

// Calls CalculatePaperSize directly, so the sizes are checked as numbers before any command
// formats them.
class PaperSizeTest : public JobCommandsTest, public testing::WithParamInterface<PaperCase> {};

TEST_P(PaperSizeTest, InDecipoints) {
  // Set before the case's own setup, so that the scaled case can override it.
  record->m_dwScalingPercentage = 100;
  GetParam().setup(*record, *pdev.pPublicDM);
  job->DecideMode();
  DWORD width = 0;
  DWORD length = 0;
  // The outputs are written only on success, so a failure stops the test before they are compared.
  ASSERT_TRUE(processor->CalculatePaperSize(&width, &length, CPrintJobProcessor::DecipointsPerInch));
  EXPECT_EQ(width, GetParam().width);
  EXPECT_EQ(length, GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Pages, PaperSizeTest, testing::ValuesIn(kPaperCases),
                         [](const testing::TestParamInfo<PaperCase>& info) { return info.param.name; });

TEST_F(JobCommandsTest, PaperSizeWithoutAPublicDevmodeIsRefused) {
  // Changes the pdev the processor already points to; the missing devmode is noticed at the call,
  // not when the processor is made.
  pdev.pPublicDM = nullptr;
  DWORD width = 0;
  DWORD length = 0;
  EXPECT_FALSE(processor->CalculatePaperSize(&width, &length, CPrintJobProcessor::DecipointsPerInch));
}

TEST_F(JobCommandsTest, PaperSourceWithoutAnAutoRotateSendsNothing) {
  // Settings that were never enabled have no auto-rotate.
  RecordingJobProcessor fresh(&pdev, &helper);
  // All three answer TRUE. The two paper source commands send nothing, and the auto-rotate switch
  // still sends its OFF line, which is the only output expected below.
  for (DWORD id : {8u, 61u, 65u}) EXPECT_TRUE(fresh.GenerateCommand(id)) << id;
  EXPECT_EQ(fresh.All(), "@PJL SET AUTOROTATE = OFF\r\n");
}

// Pairs a port with the two preview flags and the value expected in the job language.
struct PreviewCase {
  const char* port;
  BOOL preview;
  BOOL preview2;
  const char* value;
};

// The job's preview by the port the printer is on: the printer asks for confirmation on a USB or
// network port, and the maker's port monitor shows its own preview.
TEST_F(JobCommandsTest, PreviewByThePort) {
  // The port has to exist before a printer is added on it.
  ASSERT_TRUE(standin::AddSpoolerPort({u"LFP1", u"QXLFPORTMON.DLL", u"Large format port"}));
  AddPrinter(u"OnUsb", u"USB001");
  AddPrinter(u"OnEps", u"LFP1");
  const std::map<std::string, HANDLE> printers = {{"file", printer}, {"usb", Open(u"OnUsb")}, {"eps", Open(u"OnEps")}};
  // Each flag counts on one kind of port only: m_bPreview on USB gives CONFIRM and m_bPreview2 on
  // the monitored port gives EPS. The flag that does not belong to the port, or any flag on a file
  // port, gives CONTINUE.
  const PreviewCase cases[] = {
      {"usb", TRUE, FALSE, "CONFIRM"},  {"usb", FALSE, TRUE, "CONTINUE"}, {"eps", FALSE, TRUE, "EPS"},
      {"eps", TRUE, FALSE, "CONTINUE"}, {"file", TRUE, TRUE, "CONTINUE"},
  };
  for (const PreviewCase& c : cases) {
    // The same processor serves every case: it sees the new printer through the pdev it points to.
    pdev.hPrinter = printers.at(c.port);
    record->m_bPreview = c.preview;
    record->m_bPreview2 = c.preview2;
    processor->writes.clear();
    EXPECT_TRUE(processor->GenerateCommand(62));
    EXPECT_EQ(processor->All(), std::string("@PJL SET PREVIEW = ") + c.value + "\r\n") << c.port << c.preview;
  }
  // Put back before the other handles are closed, so pdev does not keep a closed one. The
  // fixture's own printer is left out of the loop because the base class owns it.
  pdev.hPrinter = printer;
  for (const auto& [port, handle] : printers) {
    if (handle != printer) ClosePrinter(handle);
  }
}

// The common header after the start of job: the text encoding, the accounting lines and the job's
// and user's names, each in a write of its own.
TEST_F(JobCommandsTest, CommonHeaderCarriesTheJobsNames) {
  const DWORD job = StartHeaderJob();
  ASSERT_NE(job, 0u);
  EXPECT_TRUE(processor->GenerateCommand(EHbDriverCmdID_StartJob));
  // Read while the job still exists, before AbortPrinter ends it.
  const std::u16string user = standin::FindSpoolerJob(job)->userName;
  AbortPrinter(printer);
  // The test printer's core driver has no version for a comment line.
  const std::vector<std::string>& w = processor->writes;
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[0], "\x1B%-12345X@PJL JOB\r\n");
  EXPECT_EQ(w[1], "@PJL SET STRINGCODESET = UTF8\r\n");
  // Only the start of the accounting line is compared; the text after it is not fixed by this
  // test.
  EXPECT_EQ(w[2].rfind("@PJL SET JOBATTR = \"JobAcct1=", 0), 0u) << w[2];
  EXPECT_EQ(w[3], "@PJL SET JOBNAME = \"Plan.dwg\"\r\n");
  EXPECT_EQ(w[4], "@PJL SET USERNAME = \"" + std::string(user.begin(), user.end()) + "\"\r\n");
}

// Names the header cannot make (an encoding the driver does not know) are left out; the job goes
// on, unless it is charged to an account.
TEST_F(JobCommandsTest, NamesThatCannotBeMadeAreLeftOutUnlessTheJobIsAccounted) {
  // The order of the rounds matters: copying the empty text writes no characters, so the account
  // id is empty in the first round only because nothing has filled it yet.
  for (const bool accounted : {false, true}) {
    ASSERT_NE(StartHeaderJob(), 0u);
    // Set after StartHeaderJob, which puts the encoding back to 1 in each round.
    record->m_eEncoding = 99;
    record->m_bJobAccountIdPresent = TRUE;
    std::u16string(accounted ? u"Site 7" : u"").copy(record->m_wszJobAccountId, 6);
    processor->writes.clear();
    EXPECT_EQ(processor->GenerateCommand(EHbDriverCmdID_StartJob), accounted ? FALSE : TRUE) << accounted;
    // Ends this round's job so that the next round can start one on the same printer.
    AbortPrinter(printer);
    const std::string all = processor->All();
    // The accounting line goes out in both rounds, so the unknown encoding costs only the names.
    EXPECT_NE(all.find("@PJL SET JOBATTR = \"JobAcct1="), std::string::npos) << all;
    EXPECT_EQ(all.find("JOBNAME"), std::string::npos) << all;
  }
}

// A header line that cannot be written fails the start of the job: the job would go without it.
TEST_F(JobCommandsTest, AHeaderLineNotWrittenFailsTheStartOfTheJob) {
  ASSERT_NE(StartHeaderJob(), 0u);
  // Fails one header line at a time, which shows that each of the four is checked and not just the
  // first or the last.
  for (const char* line : {"STRINGCODESET", "JOBATTR", "JOBNAME", "USERNAME"}) {
    processor->writes.clear();
    processor->failWriteWith = line;
    EXPECT_FALSE(processor->GenerateCommand(EHbDriverCmdID_StartJob)) << line;
  }
  AbortPrinter(printer);
}

// The write path itself, under the recording of the other tests.
class SpoolerWriteTest : public JobCommandsTest {
 protected:
  void TearDown() override {
    standin::SetSpoolerWriteLimit(0);
    JobCommandsTest::TearDown();
  }
  // The qualified name calls the base method and bypasses the recording override.
  BOOL Write(const char* bytes, DWORD length) { return processor->CPrintJobProcessor::WritePrinter(bytes, length); }
  DWORD StartJob() {
    std::u16string document = u"commands";
    DOC_INFO_1W doc{document.data(), nullptr, nullptr};
    return StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  }
  ULONGLONG BytesOf(DWORD job) {
    // Ends the document before the byte count is read, so each test calls this last.
    EXPECT_TRUE(EndDocPrinter(printer));
    return standin::FindSpoolerJob(job)->bytes;
  }
};

TEST_F(SpoolerWriteTest, EveryByteGoesToTheJob) {
  const DWORD job = StartJob();
  ASSERT_NE(job, 0u);
  // The sequence is 9 bytes long: the escape character and the eight characters after it.
  EXPECT_TRUE(Write("\x1B%-12345X", 9));
  EXPECT_EQ(BytesOf(job), 9u);
}

TEST_F(SpoolerWriteTest, NoBytesAnswerTrueWithoutTheSpooler) {
  // No job is open: the spooler would refuse any write that reached it.
  EXPECT_TRUE(Write("x", 0));
  EXPECT_TRUE(Write(nullptr, 4));
  // The control for the two lines above: a real byte does reach the spooler and is refused.
  EXPECT_FALSE(Write("x", 1));
}

TEST_F(SpoolerWriteTest, AShortWriteAnswersFalse) {
  const DWORD job = StartJob();
  ASSERT_NE(job, 0u);
  standin::SetSpoolerWriteLimit(4);
  // The spooler takes 4 of the 8 bytes and the method answers FALSE. Those 4 stay in the job,
  // which is why the total below is 4 + 4 = 8.
  EXPECT_FALSE(Write("@PJL SET", 8));
  EXPECT_TRUE(Write("@PJL", 4));
  EXPECT_EQ(BytesOf(job), 8u);
}

TEST_F(SpoolerWriteTest, WithoutAPdevNothingIsWritten) {
  // A processor can be made without a pdev; it has no printer to write to, so the write fails
  // instead of being dropped.
  CPrintJobProcessor detached(nullptr, &helper);
  EXPECT_FALSE(detached.WritePrinter("x", 1));
}

// The limit of 2 on "12345" shows that a field without a terminator is read no further than its
// length, and the fourteen nines show clamping in place of wrapping.
TEST(JobCommandsDecimalValue, SaturatesAndStopsAtTheFirstOtherCharacter) {
  EXPECT_EQ(CPrintJobProcessor::DecimalValue(u"1011x", 256), 1011);
  EXPECT_EQ(CPrintJobProcessor::DecimalValue(u"-5", 256), -5);
  EXPECT_EQ(CPrintJobProcessor::DecimalValue(u"99999999999999", 256), 0x7FFFFFFF);
  EXPECT_EQ(CPrintJobProcessor::DecimalValue(u"12345", 2), 12);
  EXPECT_EQ(CPrintJobProcessor::DecimalValue(nullptr, 256), 0);
}

}  // namespace
