// The job's life cycle on the processor with recording devices: which commands go out at which
// page, what the output device is asked per page and band, how pages are cut into bands, and the
// end-of-job launches that are suppressed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataFileChangeTestSupport.h"
#include "DeviceTestSupport.h"
#include "JobTestSupport.h"
#include "ProcessorLifecycleFixture.h"
#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/output/CDataDump.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"

namespace {

using processortest::ProcessorLifecycleTest;
using processortest::RawList;
using processortest::SleekProcessorTest;
using processortest::TestProcessor;

// Drives a processor through documents, pages and bands and compares what it did with an expected
// list of calls. Writes, device calls and core driver calls are recorded as text in one log, so
// their order across the three is tested too; Take hands out what was recorded since the last
// time. ProcessorLifecycleTest draws straight on the output device, while SleekProcessorTest has a
// frame buffer between them. The remaining cases cover the cutting of pages into bands and the
// launches at the end of a job.
const char* const kJobStart = "write \x1B%-12345X@PJL JOB\r\n";
// Just the beginning of the write, to be compared with StartsWith, whereas the other two constants
// are compared whole.
const char* const kDocument = "write @PJL SET MARGINSPOLICY = ";
const char* const kPageLanguage = "write @PJL SET GLVERSION = 2.3\r\n@PJL ENTER LANGUAGE = QXGL2\r\n";

// Searching backwards from position 0 can match only at the very beginning, so the rest of the
// text is not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

TEST_F(ProcessorLifecycleTest, EnablingLeavesTheProcessorWithItsObjectDeviceAsDrawingTarget) {
  Enable();
  EXPECT_EQ(processor->GetState(), static_cast<DWORD>(JobState_PdevEnabled));
  EXPECT_EQ(processor->GetRopOverride(), 0xFFFF0000u);
  // With no frame buffer, drawing goes to the output device itself, so there is no band output or
  // scaling device either.
  EXPECT_EQ(processor->GetDrawingTarget(), processor->output);
  EXPECT_EQ(processor->GetFrameBufferDevice(), nullptr);
  EXPECT_EQ(processor->GetBandOutputDevice(), nullptr);
  EXPECT_EQ(processor->GetScalingDevice(), nullptr);
  ASSERT_NE(processor->GetDataDump(), nullptr);
  // Compared as a whole, so an additional capability fails the test as much as a missing one.
  EXPECT_EQ(devinfo.flGraphicsCaps,
            static_cast<FLONG>(GCAPS_HALFTONE | GCAPS_MONO_DITHER | GCAPS_DITHERONREALIZE | GCAPS_GEOMETRICWIDE |
                               GCAPS_HORIZSTRIKE | GCAPS_VERTSTRIKE | GCAPS_OPAQUERECT | GCAPS_BEZIERS |
                               GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_COLOR_DITHER | GCAPS_VECTORFONT));
  EXPECT_EQ(devinfo.iDitherFormat, static_cast<ULONG>(BMF_24BPP));
  EXPECT_NE(devinfo.hpalDefault, nullptr);
  // DEVINFO gets the same handle the processor keeps, not a second palette; the processor's
  // deleter frees it.
  EXPECT_EQ(devinfo.hpalDefault, processor->GetDefaultPalette());
}

TEST_F(ProcessorLifecycleTest, DevinfoKeepsOnlyTheJournalBitOfWhatItHeld) {
  // One bit that must survive and one that must not, both set before the PDEV is enabled.
  devinfo.flGraphicsCaps = GCAPS_DONTJOURNAL | 0x40000000;
  Enable();
  EXPECT_TRUE(devinfo.flGraphicsCaps & GCAPS_DONTJOURNAL);
  EXPECT_FALSE(devinfo.flGraphicsCaps & 0x40000000);
}

TEST_F(ProcessorLifecycleTest, SecondPageSendsNeitherJobNorDocumentCommands) {
  Enable();
  StartDocument();
  Page();
  const std::vector<std::string> first = Take();
  // Asserted rather than expected, because the lines below index up to 7 and would read past the
  // end of a shorter list.
  ASSERT_EQ(first.size(), 8u) << ::testing::PrintToString(first);
  EXPECT_EQ(first[0], "null data");
  EXPECT_EQ(first[1], kJobStart);
  EXPECT_TRUE(StartsWith(first[2], kDocument)) << first[2];
  EXPECT_EQ(first[3], kPageLanguage);
  EXPECT_EQ(first[4], "unidrv start page");
  EXPECT_EQ(first[5], "band (0,0,2550,3300)");
  EXPECT_EQ(first[6], "start page 1");
  EXPECT_EQ(first[7], "end page copies=1 rmbp=0 area=0");
  // Cleared on the way through BStartPage, once the page commands have gone out.
  EXPECT_EQ(record->m_dwFirstPageFlag, 0u);

  Page();
  // Of the eight entries of page 1, the null data, the job start and the document commands are
  // gone; the five that belong to a page remain.
  EXPECT_EQ(Take(), (std::vector<std::string>{kPageLanguage, "unidrv start page", "band (0,0,2550,3300)",
                                              "start page 2", "end page copies=1 rmbp=0 area=0"}));
}

TEST_F(ProcessorLifecycleTest, EndOfDocumentRearmsTheJobForTheNextDocument) {
  Enable();
  StartDocument();
  Page();
  Take();
  ASSERT_TRUE(processor->BEndDoc());
  // The device releases the data dump before the end-of-job bytes are written. The literal is
  // split after \x1B because the E behind it is a hexadecimal digit and would otherwise become
  // part of the escape.
  EXPECT_EQ(Take(), (std::vector<std::string>{"release data dump",
                                              "write \x1B"
                                              "E\x1B%-12345X@PJL EOJ\r\n"}));
  // At 0 the next page counts as page 1 again, which is what brings the null data back.
  EXPECT_EQ(record->m_dwPageCount, 0u);

  StartDocument();
  Page();
  const std::vector<std::string> again = Take();
  ASSERT_GE(again.size(), 3u);
  // Entry 0 is the null data, so the job start is looked for at index 1.
  EXPECT_EQ(again[1], kJobStart);
  EXPECT_TRUE(StartsWith(again[2], kDocument));
}

TEST_F(ProcessorLifecycleTest, FollowingRmbpPageSkipsPageCommandsButStartsTheDevicePage) {
  settings.bools[6] = true;  // remove margins between pages
  Enable();
  StartDocument();
  Page();
  Take();
  record->m_dwPageCount = 1;  // a following page: not the first, first-page flag cleared
  ++record->m_dwPageCount;
  // The device refuses the page, which shows that its answer becomes the answer of BStartPage.
  processor->output->startPageAnswer = FALSE;
  EXPECT_FALSE(processor->BStartPage(&surface));
  // Neither page language nor core driver call appears, but the band is still set and the device
  // is asked to start page 2.
  EXPECT_EQ(Take(), (std::vector<std::string>{"band (0,0,2550,3300)", "start page 2"}));
}

TEST_F(ProcessorLifecycleTest, StartBandingOutsideAStartedPageOnlyStoresTheOrigin) {
  Enable();
  StartDocument();
  POINTL origin = {12, 34};
  // The state is between pages, not page started, so the call fails. The origin is stored before
  // that check and is therefore found in the band info.
  EXPECT_FALSE(processor->BStartBanding(&surface, &origin));
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(processor->GetBandInfo()->lOriginX, 12);
  EXPECT_EQ(processor->GetBandInfo()->lOriginY, 34);
  EXPECT_EQ(processor->GetState(), static_cast<DWORD>(JobState_BetweenPages));
}

TEST_F(ProcessorLifecycleTest, CollatedJobEndsEachPageWithOneCopy) {
  Enable();
  StartDocument();
  helper.copies = 5;
  EXPECT_TRUE(processor->BSendPage(&surface));
  EXPECT_EQ(Take(), std::vector<std::string>{"end page copies=5 rmbp=0 area=0"});
  // Collation overrides the 5 copies the helper still reports, so the same page now ends with 1.
  devmode.Public()->dmCollate = DMCOLLATE_TRUE;
  EXPECT_TRUE(processor->BSendPage(&surface));
  EXPECT_EQ(Take(), std::vector<std::string>{"end page copies=1 rmbp=0 area=0"});
}

TEST_F(ProcessorLifecycleTest, NoCopiesReadAsOneUnlessTheCopiesAreTheApplications) {
  Enable();
  StartDocument();
  helper.copies = 0;
  EXPECT_TRUE(processor->BSendPage(&surface));
  EXPECT_EQ(Take(), std::vector<std::string>{"end page copies=1 rmbp=0 area=0"});
  // In this copies mode a count of 0 reaches the device unchanged; in the mode before it was
  // raised to 1.
  record->m_eCopiesMode = 1;
  EXPECT_TRUE(processor->BSendPage(&surface));
  EXPECT_EQ(Take(), std::vector<std::string>{"end page copies=0 rmbp=0 area=0"});
}

// Page 1 fails because its commands cannot be written. Page 2 starts with the page language at
// once, because the job and document commands count as sent once they have been tried.
TEST_F(ProcessorLifecycleTest, FailedDocumentWriteFailsOnlyItsOwnPage) {
  settings.data[0] = RawList({{1, 0}, {84, 1}, {83, 1}, {28, 2}, {32, 5}});
  Enable();
  StartDocument();
  processor->failWrites = true;
  // BStartPage does not count pages itself, so the test raises the count before each call.
  ++record->m_dwPageCount;
  EXPECT_FALSE(processor->BStartPage(&surface));
  processor->failWrites = false;
  // Throws away what the failed page recorded, so that the comparison below sees page 2 alone.
  Take();
  ++record->m_dwPageCount;
  EXPECT_TRUE(processor->BStartPage(&surface));
  EXPECT_EQ(Take(),
            (std::vector<std::string>{kPageLanguage, "unidrv start page", "band (0,0,2550,3300)", "start page 2"}));
}

// The output buffer drops the bytes the spooler refuses and carries on: the page and the document
// that lost them fail.
TEST_F(ProcessorLifecycleTest, PageDataTheSpoolerRefusedFailsThePageAndTheDocument) {
  // The same steps run with both answers, so the good run shows that the failures come from the
  // hand-over and not from the set-up.
  for (const HRESULT handOver : {S_OK, E_FAIL}) {
    SCOPED_TRACE(handOver);
    Enable();
    StartDocument();
    helper.result = handOver;
    ++record->m_dwPageCount;
    ASSERT_TRUE(processor->BStartPage(&surface));
    processor->SetState(JobState_PageStarted);
    // The write succeeds in both runs, because the bytes are only buffered at this point; a
    // refusal shows when the page ends.
    EXPECT_EQ(processor->output->WriteBytes("page", 4), 1u);
    EXPECT_EQ(processor->BSendPage(&surface), handOver == S_OK);
    processor->SetState(JobState_BetweenPages);
    // The dump still remembers the failure of the page, so the end of the document reports it
    // again.
    EXPECT_EQ(processor->BEndDoc(), handOver == S_OK);
  }
}

// A second processor is initialised first and then takes over the job of the first, which has
// already printed a page. The marks of the commands already sent come along with the settings.
TEST_F(ProcessorLifecycleTest, ResetCarriesStateMarksAndDocumentName) {
  Enable();
  StartDocument();
  Page();
  TestProcessor fresh(&pdev, &helper, &log);
  CCrZoruSettingsManager manager;
  ASSERT_TRUE(manager.Init(&pdev));
  fresh.VInitJobProcessor(&gdi, &devinfo, &unidrv, &manager, 5);
  ASSERT_TRUE(fresh.BResetJobProcessor(processor.get()));
  EXPECT_TRUE(fresh.IsReset());
  EXPECT_TRUE(processor->IsReset());
  // The state is the old processor's; its own set-up had left it at PDEV enabled.
  EXPECT_EQ(fresh.GetState(), static_cast<DWORD>(JobState_BetweenPages));
  EXPECT_EQ(std::u16string(fresh.GetDocumentName()), u"doc");
  EXPECT_EQ(fresh.GetOemPdev()->m_dwPageCount, 1u);
  fresh.GetOemPdev()->m_eJobHeaderInfo = 0;
  fresh.GetOemPdev()->m_eMarginsPolicy = 1;
  // Started without a name, which leaves the copied one in place. Starting the document again must
  // not make the job commands go out again.
  ASSERT_TRUE(fresh.BStartDoc(nullptr, 0));
  Take();
  // The count came over as 1, so this page is number 2 and sends no null data.
  ++fresh.GetOemPdev()->m_dwPageCount;
  ASSERT_TRUE(fresh.BStartPage(&surface));
  const std::vector<std::string> page = Take();
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0], kPageLanguage) << "the job and document commands went out before the reset";
}

TEST_F(ProcessorLifecycleTest, ResetRefusesAMissingOldProcessor) {
  Enable();
  EXPECT_FALSE(processor->BResetJobProcessor(nullptr));
  // Has to be read right after the call, before another call can change the thread's last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

// Drawing goes to the frame buffer and the output device receives its bands, so the two roles that
// were one device above are separate here. The output device's rectangle is the whole page from
// the start.
TEST_F(SleekProcessorTest, FrameBufferDrawsAndTheOutputDeviceTakesTheWholePage) {
  Enable();
  EXPECT_EQ(processor->GetDrawingTarget(), processor->GetFrameBufferDevice());
  EXPECT_EQ(processor->GetBandOutputDevice(), processor->output);
  EXPECT_EQ(processor->output->GetBandRect().right, 2550);
  EXPECT_EQ(processor->output->GetBandRect().bottom, 3300);
}

// A page of 5100 by 6600 with a divisor of 2 gives 5100 / 2 = 2550 and 6600 / 2 = 3300. The
// scaling device wraps the output device and takes its place as the band output.
TEST_F(SleekProcessorTest, ScaleFactorTwoGivesTheScalingDeviceHalfThePage) {
  HalfResolutionPage(5100, 6600);
  ASSERT_EQ(processor->GetJobConfig()->Resolution().lDivisor, 2);
  ASSERT_NE(processor->scaling, nullptr);
  EXPECT_EQ(processor->wrapped, processor->output);
  EXPECT_EQ(processor->GetBandOutputDevice(), processor->scaling);
  EXPECT_EQ(processor->scaling->calls, std::vector<std::string>{"SetBandRect (0,0,2550,3300)"});
}

// 1000 rows in bands of 300 need four bands: three full ones up to row 900 and a last one of 100
// rows. The last rectangle is cut at the page's edge and does not run on to row 1200.
TEST_F(SleekProcessorTest, ThousandRowPageOnThreeHundredRowSurfaceGivesFourBands) {
  gdi.ulVertRes = 1000;
  Enable();
  band.sizlBitmap = {2550, 300};
  _TBandInfo info{};
  info.lDivisor = info.lMultiplier = 1;
  CBandCutter cutter(info);
  // SetUp answers with the band height; the number of bands is left in the band info the cutter
  // was made on.
  EXPECT_EQ(cutter.SetUp(*processor->GetJobConfig(), &band), 300);
  EXPECT_EQ(info.lBandCount, 4);
  EXPECT_EQ(record->m_dwBandDirection, 1u);
  std::vector<std::string> rects;
  // The condition looks at the rectangle already stored, so the end mark is still added to the
  // list before the loop stops. That is why four bands give five entries.
  for (RECTL rect{}; rect.left != CBandCutter::EndOfBands; cutter.Next()) {
    rect = cutter.BandRect();
    rects.push_back(devicetest::Text(rect));
  }
  EXPECT_EQ(rects, (std::vector<std::string>{"(0,0,2550,300)", "(0,300,2550,600)", "(0,600,2550,900)",
                                             "(0,900,2550,1000)", "(-1,-1,-1,-1)"}));
}

// A page of an odd number of device pixels drawn at half the resolution: the surface's band keeps
// its last, half covered pixel, so nothing of the page is cut off at the far edges.
TEST_F(SleekProcessorTest, AScaledPageKeepsItsLastPartlyCoveredPixel) {
  HalfResolutionPage(5101, 6601);
  ASSERT_EQ(processor->GetJobConfig()->Resolution().lDivisor, 2);
  SURFOBJ surface{};
  surface.iType = STYPE_DEVICE;
  // A non-null dhsurf marks the surface as managed by the device; the value is merely a mark and
  // is not a usable pointer.
  surface.dhsurf = reinterpret_cast<DHSURF>(1);
  _TBandInfo info{};
  CBandCutter cutter(info);
  // The answer 0 means the page is not cut into bands, so the surface and the band below are the
  // same rectangle.
  EXPECT_EQ(cutter.SetUp(*processor->GetJobConfig(), &surface), 0);
  EXPECT_EQ(info.lPageWidth, 5101);
  EXPECT_EQ(info.lPageHeight, 6601);
  // Half of 5101 is 2550.5 and half of 6601 is 3300.5; both are rounded up, to 2551 and 3301. The
  // page size in the band info stays in full device pixels.
  EXPECT_EQ(devicetest::Text(cutter.SurfaceRect()), "(0,0,2551,3301)");
  EXPECT_EQ(devicetest::Text(cutter.BandRect()), "(0,0,2551,3301)");
}

// One surface and what the cutter must make of it on a page of 2550 by 3300.
struct BandSetUpCase {
  const char* name;
  SIZEL surface;
  USHORT type;
  bool deviceManaged;
  // The band height SetUp returns; 0 when the surface gives none.
  LONG answer;
  LONG count;
  // 1 for bands that follow each other down the page, 2 for strips side by side, 0 for a surface
  // managed by the device.
  DWORD direction;
};

// Counts are rounded up: 3300 rows in bands of 1000 make 4, and 2550 columns in strips of 1000
// make 3. The last row shows that an answer of 0 does not imply a count of 0.
const BandSetUpCase kBandSetUpCases[] = {
    {"FullWidthBands", {2550, 1000}, STYPE_BITMAP, false, 1000, 4, 1},
    {"NarrowSurfaceCutsStrips", {1000, 3300}, STYPE_BITMAP, false, 3300, 3, 2},
    {"DeviceManagedSurfaceHasNoBands", {2550, 1000}, STYPE_DEVICE, true, 0, 0, 0},
    {"ZeroHeightSurfaceHasNoBands", {2550, 0}, STYPE_BITMAP, false, 0, 0, 1},
    {"SurfaceNotOfTheEngineGivesNoHeight", {2550, 1000}, STYPE_DEVBITMAP, false, 0, 4, 1},
};

class BandSetUpTest : public SleekProcessorTest, public ::testing::WithParamInterface<BandSetUpCase> {};

TEST_P(BandSetUpTest, CutsThePageForTheSurface) {
  const BandSetUpCase& c = GetParam();
  Enable();
  SURFOBJ surface{};
  surface.sizlBitmap = c.surface;
  surface.iType = c.type;
  if (c.deviceManaged) surface.dhsurf = reinterpret_cast<DHSURF>(1);
  _TBandInfo info{};
  // Starts away from 0, so that the reset of the origin can be seen when SetUp answers 0.
  info.lOriginX = info.lOriginY = 5;
  EXPECT_EQ(CBandCutter(info).SetUp(*processor->GetJobConfig(), &surface), c.answer);
  EXPECT_EQ(info.lBandCount, c.count);
  EXPECT_EQ(record->m_dwBandDirection, c.direction);
  if (c.answer == 0) {
    EXPECT_EQ(info.lOriginX, 0);
  }
}

// The case's name becomes part of the test's name, so names have to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Table, BandSetUpTest, ::testing::ValuesIn(kBandSetUpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SleekProcessorTest, BandsAreSentAndTheLastEndsWithThePlatformsSendPage) {
  gdi.ulVertRes = 600;
  Enable();
  StartDocument();
  // One band of 2550 pixels by 300 rows at 3 bytes each, 2,295,000 bytes. The page has 600 rows,
  // so the same memory serves for two bands.
  std::vector<BYTE> bits(2550 * 3 * 300, 0xFF);
  BandOver(bits);
  BothBandsOfAPage();
  const std::vector<std::string> calls = Take();
  ASSERT_FALSE(calls.empty());
  // The call comes from BNextBand when no band is left, hence after the bands themselves.
  EXPECT_EQ(calls.back(), "unidrv send page");
}

// A core driver without entry points for the page has nothing of its own to do: the page goes on,
// as the entry hooks have it.
TEST_F(SleekProcessorTest, APageGoesOnWithoutTheCoreDriversEntryPoints) {
  gdi.ulVertRes = 600;
  Enable();
  StartDocument();
  // Taken out after Enable, on the record the processor reads at each call.
  record->m_apfnUnidrvHooks[INDEX_DrvStartPage] = nullptr;
  record->m_apfnUnidrvHooks[INDEX_DrvSendPage] = nullptr;
  std::vector<BYTE> bits(2550 * 3 * 300, 0xFF);
  BandOver(bits);
  BothBandsOfAPage();
  // No recorded call may begin with the core driver's prefix; rfind from position 0 gives npos
  // when the text begins otherwise.
  for (const std::string& call : Take()) EXPECT_EQ(call.rfind("unidrv", 0), std::string::npos) << call;
}

// The band surface given at StartDoc sizes the frame buffer; the platform's bits then carry every
// band, so the frame buffer never makes a band buffer of its own.
TEST_F(SleekProcessorTest, BandsUseThePlatformsBitsWithoutABufferOfTheFrameBuffersOwn) {
  gdi.ulVertRes = 600;
  Enable();
  record->m_bRenderPass = 1;
  // Starts as zeros, so that the 0xFF expected at the end can only come from clearing the rows
  // after they were sent.
  std::vector<BYTE> bits(2550 * 3 * 300, 0x00);
  BandOver(bits);
  ASSERT_TRUE(processor->BEnableSurface(&band));
  ASSERT_TRUE(processor->BStartDoc(u"doc", 7));
  processor->SetState(JobState_BetweenPages);
  CFrameBufferVirtualDevice* frameBuffer = processor->GetFrameBufferDevice();
  ASSERT_NE(frameBuffer, nullptr);
  // The surface of 300 rows sets the valid area, not the page of 600.
  EXPECT_EQ(devicetest::Text(frameBuffer->GetValidRect()), "(0,0,2550,300)");
  EXPECT_FALSE(frameBuffer->HasMadeOwnBuffer());
  BothBandsOfAPage();
  EXPECT_FALSE(frameBuffer->HasMadeOwnBuffer());
  // The same address, so the frame buffer works in the platform's memory and not in a copy.
  EXPECT_EQ(frameBuffer->GetBandBits(), bits.data());
  EXPECT_EQ(bits, std::vector<BYTE>(bits.size(), 0xFF));  // cleared for the band after each
}

// The end-of-job launches by the printer's port, the preview setting and the job's identifier.
struct LaunchCase {
  const char* name;
  const char16_t* port;
  const char16_t* webAddress;  // the printer's web address with its network flag; null: none
  BOOL preview;
  const char16_t* jobUuid;
  bool webPage;
};

const LaunchCase kLaunchCases[] = {
    {"UsbPrinter", u"USB001", nullptr, TRUE, u"1234", true},
    {"NetworkPrinter", u"FILE:", u"10.1.2.3,0", TRUE, u"1234", true},
    {"PortWithoutNetworkFlag", u"FILE:", nullptr, TRUE, u"1234", false},
    {"UsbPrinterWithoutPreview", u"USB001", nullptr, FALSE, u"1234", false},
    {"NoJobIdentifier", u"USB001", nullptr, TRUE, u"", false},
};

class EndOfJobLaunchTest : public ProcessorLifecycleTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(EndOfJobLaunchTest, WebPageAndUtility) {
  const LaunchCase& c = GetParam();
  AddPrinter(u"L1", c.port);
  // The handle is exchanged before Enable, so that the processor works with the printer added here
  // and its port.
  ClosePrinter(printer);
  printer = Open(u"L1");
  if (c.webAddress) {
    const std::u16string value(c.webAddress);
    // The size is given in bytes and includes the terminating null, as REG_SZ data should.
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"QXEWSIPAddress"), REG_SZ,
                              reinterpret_cast<BYTE*>(const_cast<char16_t*>(value.c_str())),
                              static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  Enable();
  record->m_bPreview = c.preview;
  // copy writes no terminating null, so the identifier ends properly only because the rest of the
  // record's buffer is zero.
  std::u16string(c.jobUuid).copy(record->m_wszJobUuid, std::u16string(c.jobUuid).size());
  processor->VDisplayEWSPrintPreview();
  EXPECT_EQ(!processor->launches.empty(), c.webPage) << ::testing::PrintToString(processor->launches);
}

INSTANTIATE_TEST_SUITE_P(Table, EndOfJobLaunchTest, ::testing::ValuesIn(kLaunchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The web page's text from the product data is taken byte for byte: a byte above 0x7F is the
// character of that number, not a negative one.
TEST_F(ProcessorLifecycleTest, TheJobsWebPageTakesItsBytesAsTheyAre) {
  AddPrinter(u"L1", u"USB001");
  ClosePrinter(printer);
  printer = Open(u"L1");
  datafilechange::ChangeDataFile(printer, "UPDATE PRODUCT_DATA SET KeyValue = '/\xE9t\xE9?id=' WHERE KeyID = 17");
  Enable();
  record->m_bPreview = TRUE;
  std::u16string(u"1234").copy(record->m_wszJobUuid, 4);
  processor->VDisplayEWSPrintPreview();
  // The port and the path from the product data are joined, and the job's identifier follows
  // directly after the path's final equals sign.
  EXPECT_EQ(processor->webAddress, u"qxpudcs://BIDI~USB001~80/\u00E9t\u00E9?id=1234");
}

}  // namespace
