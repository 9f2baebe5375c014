// The core driver's render side with a journaling plug-in of the tests: the calls the plug-in gets
// in the platform's order, and the job's bytes in call order, in object and raster mode.
#include "standin/RenderHost.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <cstring>
#include <vector>

#include "CoreDevmodePart.h"
#include "JournalPrinterTestSupport.h"
#include "standin/GdiEngine.h"
#include "standin/PrintDocumentPages.h"
#include "standin/Spooler.h"

namespace {

using spooler_test::UniqueName;

// Pages with one black rectangle each, in page pixels; a page index in failing refuses to draw.
class RectanglePages : public standin::RenderPageSource {
 public:
  RectanglePages(ULONG pages, RECTL rectangle) : m_pages(pages), m_rectangle(rectangle) {}
  // No page in these tests has this index, so by default they all draw; a test sets a zero-based
  // page index to make that page fail.
  ULONG failing = ~0u;
  // A log of the play calls in order, as page index and the band's top row: "0@300" is the first
  // page asked for with the band that starts at row 300.
  std::vector<std::string> bands;

  ULONG PageCount() const override { return m_pages; }
  // Called once for each band, not once for each page, so it must draw the same page again and let
  // the band cut it. Moving the rectangle by the band's origin turns page pixels into band pixels:
  // rows 250 to 350 on the band at 300 become -50 to 50, and the clip leaves rows 0 to 50.
  BOOL PlayPage(ULONG index, const standin::RenderBand& band, std::string& error) override {
    // Logged before the failure check, so a page that refuses to draw is in the log too.
    bands.push_back(std::to_string(index) + "@" + std::to_string(band.origin.y));
    if (index == failing) {
      error = "broken";
      return FALSE;
    }
    RECTL target{m_rectangle.left - band.origin.x, m_rectangle.top - band.origin.y, m_rectangle.right - band.origin.x,
                 m_rectangle.bottom - band.origin.y};
    CLIPOBJ* clip = EngCreateClip();
    // The moved rectangle may start above the band or end below it; the clip keeps the drawing
    // inside the surface.
    standin::SetClipRect(clip, RECTL{0, 0, band.size.cx, band.size.cy});
    BRUSHOBJ* brush = standin::CreateSolidBrushObj(0);
    POINTL brushOrigin{0, 0};
    // 0xF0F0 copies the brush for foreground and background alike, so the result depends on
    // neither source nor mask and both are passed as null. The outcome is kept in a variable so
    // that brush and clip are released whether or not the drawing worked.
    const BOOL drawn = standin::DispatchBitBlt(band.surface, nullptr, nullptr, clip, nullptr, &target, nullptr, nullptr,
                                               brush, &brushOrigin, 0xF0F0);
    standin::DeleteBrushObj(brush);
    EngDeleteClip(clip);
    return drawn;
  }

 private:
  ULONG m_pages;
  RECTL m_rectangle;
};

// The printer descriptions of the tests: two standard papers and a roll of the printer's own,
// two resolutions, with or without the printer's own copy command.
constexpr char kCopyCommand[] = "*Command: CmdCopies\n{\n    *CallbackID: 1\n}\n";
// Lengths are in 1/1200 inch, so the roll's 43200 by 57600 is 36 by 48 inches. The order of the
// features matters: PaperSize is the first and Resolution the second, and a colour mode appended
// after them becomes the third, which is the index WithColorMode writes to.
constexpr char kPapers[] = R"(*MasterUnits: PAIR(1200, 1200)
*MaxCopies: 999
*Feature: PaperSize
{
    *DefaultOption: LETTER
    *Option: LETTER
    {
    }
    *Option: A4
    {
        *Name: "A4"
    }
    *Option: ROLL36:QX
    {
        *Name: "Roll 36 x 48 in"
        *PageDimensions: PAIR(43200, 57600)
    }
}
*Feature: Resolution
{
    *DefaultOption: Option300
    *Option: Option300
    {
        *DPI: PAIR(300, 300)
    }
    *Option: Option600
    {
        *DPI: PAIR(600, 600)
    }
}
)";

// Gives each test a freshly installed printer and a handle on its plug-in module. The journal is
// read through that module's exports, so the handle must stay open as long as a test still wants
// to look at the calls, even after the host is gone.
class RenderHostTest : public ::testing::Test {
 protected:
  // A failed assertion in here keeps the test body from running. When a test calls Install itself,
  // the assertion merely leaves Install, and ASSERT_NO_FATAL_FAILURE around the call is what ends
  // the test.
  void SetUp() override { Install(std::string(kCopyCommand) + kPapers); }

  // A printer of the journaling plug-in with its own driver of that description.
  void Install(const std::string& description, const std::u16string& port = u"LPT1:",
               const std::u16string& suffix = u"", const std::string& moreIni = "") {
    // SetUp has already installed a printer when a test installs another, so the earlier module's
    // reference is given back before the handle is overwritten.
    if (module != nullptr) FreeLibrary(module);
    // The helpers read this member, so after a second Install they work on the new printer; a host
    // opened earlier does not follow.
    printer = UniqueName(u"Printer") + suffix;
    module = journal_test::InstallJournalPrinter(printer, UniqueName(u"Driver") + suffix, description, port, moreIni);
    ASSERT_NE(module, nullptr);
  }

  // The paper ids the core driver's UI side gives for the printer's papers (DC_PAPERS).
  std::vector<WORD> PaperIds() const {
    std::unique_ptr<standin::UnidrvUI> driver = standin::UnidrvUI::Open(printer);
    EXPECT_TRUE(driver);
    if (!driver) return {};
    // The first call has no buffer and returns the number of papers; the second fills a buffer of
    // that many ids.
    std::vector<WORD> ids(driver->DeviceCapabilities(DC_PAPERS, nullptr, nullptr));
    driver->DeviceCapabilities(DC_PAPERS, ids.data(), nullptr);
    return ids;
  }

  // The test body's locals are destroyed before this runs, so a host held there has let go of the
  // plug-in before the module is freed.
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
  }

  // Returns a copy of the journal's text, so a string taken earlier keeps its content when the
  // journal is cleared or grows.
  std::string Journal() const {
    return reinterpret_cast<const char* (*)()>(GetProcAddress(module, "JournalRenderPluginCalls"))();
  }
  // Needed where one test prints several times and searches the journal: without it, a line from
  // an earlier print would satisfy the search.
  void ClearJournal() const { reinterpret_cast<void (*)()>(GetProcAddress(module, "JournalRenderPluginClear"))(); }

  // Reports a failed open with the host's own message but returns the null pointer all the same;
  // callers assert on it before they print.
  std::unique_ptr<standin::RenderHost> OpenHost() const {
    std::string error;
    std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(printer, error);
    EXPECT_TRUE(host) << error;
    return host;
  }

  // Builds the public DEVMODEW with the plug-in's private block directly behind it. With the
  // defaults, a letter page at 100 dpi is 850 by 1100 pixels and falls into bands starting at rows
  // 0, 300, 600 and 900, the last with 200 rows. A dpi of 0 leaves the resolution to the public
  // part.
  std::vector<BYTE> Devmode(bool objectMode, DWORD bandHeight = 300, DWORD dpi = 100) const {
    std::vector<BYTE> bytes = journal_test::JournalDevmodeBytes(
        JournalDevmode{sizeof(JournalDevmode), JournalDevmode::SignatureValue, objectMode ? 1u : 0u, bandHeight, dpi});
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    // The paper size field counts only when its bit in dmFields is set.
    devmode->dmFields |= DM_PAPERSIZE;
    devmode->dmPaperSize = 1;  // letter
    return bytes;
  }

  // The physical paper size the journal plug-in gives from its private block, in micrometres.
  static void GivePluginPaper(std::vector<BYTE>& devmode, DWORD width, DWORD length) {
    // This offset holds only while the private block comes right after the public part. In a
    // devmode from WithColorMode the core driver's part lies there, and the block has to be found
    // from the end instead.
    auto* part = reinterpret_cast<JournalDevmode*>(devmode.data() + sizeof(DEVMODEW));
    part->paperWidth = width;
    part->paperLength = length;
  }

  std::string Output(DWORD jobId) const {
    const std::vector<BYTE> bytes = standin::ReadSpoolerJobOutput(jobId);
    return std::string(bytes.begin(), bytes.end());
  }

  std::u16string printer;
  // Null before the first Install and after a failed one; TearDown and Install both check for it
  // before freeing.
  HMODULE module = nullptr;
};

// In object mode the plug-in gets the drawing in page coordinates and unsplit: the rectangle
// crosses row 300, where a band would end by the devmode's band height, yet one blt is written for
// each page.
TEST_F(RenderHostTest, ObjectModeDrawsOnTheDeviceAndWritesInCallOrder) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(2, RECTL{100, 250, 200, 350});
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(Devmode(true), pages, {}, result)) << result.error;
  EXPECT_TRUE(result.objectMode);
  EXPECT_EQ(2u, result.pages);
  EXPECT_EQ(850, result.surfaceSize.cx);
  EXPECT_EQ(1100, result.surfaceSize.cy);
  const std::string expected =
      "JOB\n<page 1>\nblt 100,250,200,350\n</page>\n<page 2>\nblt 100,250,200,350\n</page>\nEOJ\n";
  EXPECT_EQ(expected, Output(result.jobId));
  // The reported byte count must match what the spooler holds, not just the number of pages.
  EXPECT_EQ(expected.size(), result.bytes);
  // The host is released before the journal is read, so that the calls made while it closes, down
  // to the plug-in's Release, are part of the comparison.
  host.reset();
  // The spooler assigns the job id at run time, so the StartDoc line has to be put together from
  // the result.
  const std::string job = std::to_string(result.jobId);
  EXPECT_EQ(
      "PublishDriverInterface\nEnableDriver\nGetPDEVAdjustment 100\nEnablePDEV 850x1100 24bpp private\n"
      "DriverDMS object\nStartDoc " +
          job +
          "\nStartPage\nBitBlt\nSendPage\nStartPage\nBitBlt\nSendPage\n"
          "EndDoc 0\nDisablePDEV\nDisableDriver\nRelease\n",
      Journal());
}

// The page is played and drawn once; the count of 3 shows up in the plug-in's own page mark, "x3",
// and not as repeated pages.
TEST_F(RenderHostTest, TheDriverHelperReportsTheDevmodesCopies) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(1, RECTL{0, 0, 10, 10});
  std::vector<BYTE> devmode = Devmode(true);
  reinterpret_cast<DEVMODEW*>(devmode.data())->dmCopies = 3;
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
  EXPECT_EQ("JOB\n<page 1 x3>\nblt 0,0,10,10\n</page>\nEOJ\n", Output(result.jobId));
}

// The rectangle's rows 250 to 350 lie across the border at 300, so the first two bands get 50 rows
// of 100 pixels each, an ink of 5000, and the last two get none. The page source is asked for the
// page with all four bands, the empty ones included.
TEST_F(RenderHostTest, RasterModePlaysThePageBandByBand) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(1, RECTL{100, 250, 200, 350});
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(Devmode(false), pages, {}, result)) << result.error;
  EXPECT_FALSE(result.objectMode);
  EXPECT_EQ(300u, result.bandHeight);
  EXPECT_EQ((std::vector<std::string>{"0@0", "0@300", "0@600", "0@900"}), pages.bands);
  EXPECT_EQ("JOB\n<page 1>\nband 0 ink 5000\nband 300 ink 5000\nband 600 ink 0\nband 900 ink 0\n</page>\nEOJ\n",
            Output(result.jobId));
  // 850 pixels of 3 bytes are 2550 bytes, and a row is filled up to a multiple of four: 2552.
  EXPECT_NE(std::string::npos, Journal().find("SetBandSize 2552 1100\nStartDoc"));
  // StartBanding gives the first band's row and NextBand the row of the one that follows; -1 says
  // there is no further band, and the page is sent after it.
  EXPECT_NE(std::string::npos,
            Journal().find("StartBanding 0\nNextBand 300\nNextBand 600\nNextBand 900\nNextBand -1\nSendPage\n"));
}

// The engine draws on each band as the driver's band hooks left it and erases nothing itself: the
// plug-in's mark, made after the core driver erased the band, is in every band it sends.
TEST_F(RenderHostTest, TheEngineDrawsOnTheBandAsTheDriverPreparedIt) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(1, RECTL{100, 250, 200, 350});
  std::vector<BYTE> devmode = Devmode(false);
  // The private block is addressed from the end of the devmode, which works with or without a core
  // driver's part before it. The mark adds one pixel of ink: 5000 becomes 5001 and an empty band
  // has 1. An engine that cleared the band would bring back 5000 and 0.
  reinterpret_cast<JournalDevmode*>(devmode.data() + devmode.size() - sizeof(JournalDevmode))->marksBands = 1;
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
  EXPECT_EQ("JOB\n<page 1>\nband 0 ink 5001\nband 300 ink 5001\nband 600 ink 1\nband 900 ink 1\n</page>\nEOJ\n",
            Output(result.jobId));
}

TEST_F(RenderHostTest, EscapesReachTheDriverBeforeTheDocument) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(1, RECTL{0, 0, 10, 10});
  standin::RenderJobOptions options;
  // An entry is the escape's number, its input bytes and the size of the output buffer: here 12
  // bytes in and none out, then none in and 2032 out. The journal lists the same three values in
  // the same order.
  options.escapesBeforeStartDoc.push_back({3882, std::vector<BYTE>(12, 1), 0});
  options.escapesBeforeStartDoc.push_back({3880, {}, 2032});
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(Devmode(true), pages, options, result)) << result.error;
  ASSERT_EQ(2u, result.escapes.size());
  // The first escape's result of 0 does not stop the job; the second is still sent and the
  // document still starts.
  EXPECT_EQ(0u, result.escapes[0].result);
  EXPECT_EQ(1u, result.escapes[1].result);
  DWORD answer = 0;
  // The output is a plain byte buffer, so the number is copied out rather than read through a cast
  // pointer. The plug-in answers with the escape's own number in the first four bytes.
  std::memcpy(&answer, result.escapes[1].output.data(), sizeof(answer));
  EXPECT_EQ(3880u, answer);
  EXPECT_NE(std::string::npos, Journal().find("DriverDMS object\nEscape 3882 12 0\nEscape 3880 0 2032\nStartDoc"));
}

// A job its options refuse once the escapes are answered opens no spooler job: the refusal is the
// job's error, and the refusal is asked with the answers.
TEST_F(RenderHostTest, AJobRefusedOnTheEscapesAnswersOpensNoSpoolerJob) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(1, RECTL{0, 0, 10, 10});
  standin::RenderJobOptions options;
  options.escapesBeforeStartDoc.push_back({3880, {}, 2032});
  size_t asked = 0;
  // A text that is not empty refuses the job and becomes its error. The number of answers is noted
  // to show that the question comes after the escapes: one was sent, so one answer must be there.
  options.refusal = [&asked](const std::vector<standin::RenderEscape>& answers) {
    asked = answers.size();
    return std::string("too wide");
  };
  standin::RenderJobResult result;
  EXPECT_FALSE(host->Print(Devmode(true), pages, options, result));
  EXPECT_TRUE(result.refused);
  EXPECT_EQ(result.error, "too wide");
  EXPECT_EQ(asked, 1u);
  // Zero stands for no job here; the journal's missing StartDoc shows the driver was not told of a
  // document either.
  EXPECT_EQ(result.jobId, 0u);
  EXPECT_EQ(std::string::npos, Journal().find("StartDoc"));
}

// A banded job is played through the print processor the printer names: the driver's own (the
// INI's Component_F_B, without its extension) asks the driver for the job's data first; the
// platform's own, which a new printer has, plays the pages as they are.
TEST_F(RenderHostTest, ThePrintersPrintProcessorDecidesWhoPlaysThePages) {
  Install(std::string(kCopyCommand) + kPapers, u"LPT1:", u" own processor",
          "[ComponentFiles]\nComponent_F_B=QXPRNPROC.DLL\n");
  // The same printer is switched from one processor to the other, so nothing else differs between
  // the rounds. The second name differs from the INI's entry in letter case as well as in the
  // extension and still counts as the driver's own.
  for (const char16_t* processor : {u"winprint", u"QXPrnProc"}) {
    HANDLE handle = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(printer.c_str(), &handle, &access));
    DWORD needed = 0;
    // This first call is there for the size alone: the structure is followed by its strings, so
    // the buffer's length is known only from the call.
    GetPrinterW(handle, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterW(handle, 2, info.data(), needed, &needed));
    // The structure will point into this string, so it has to live until SetPrinterW has returned.
    std::u16string name = processor;
    reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pPrintProcessor = name.data();
    EXPECT_TRUE(SetPrinterW(handle, 2, info.data(), 0));
    ClosePrinter(handle);
    ClearJournal();
    std::unique_ptr<standin::RenderHost> host = OpenHost();
    ASSERT_TRUE(host);
    RectanglePages pages(1, RECTL{0, 0, 10, 10});
    standin::RenderJobResult result;
    ASSERT_TRUE(host->Print(Devmode(false), pages, {}, result)) << result.error;
    // The driver's own processor is recognised by its request for the job's data, which reaches
    // the plug-in as an escape with no input and 2032 bytes of output.
    const bool asked = Journal().find("Escape 3880 0 2032") != std::string::npos;
    EXPECT_EQ(name != u"winprint", asked) << Journal();
  }
}

TEST_F(RenderHostTest, ADevmodeChangeMidDocumentMovesTheDocumentToANewPdev) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(2, RECTL{0, 0, 10, 10});
  standin::RenderJobOptions options;
  // The index counts from zero, so the new devmode applies before the second page.
  options.resetBeforePage.push_back({1, Devmode(true)});
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(Devmode(true), pages, options, result)) << result.error;
  // The second JOB without an EOJ before it shows that the document was started again on the new
  // device and not ended on the old one. Page numbers run on, and all of it lies in one spooler
  // job.
  EXPECT_EQ("JOB\n<page 1>\nblt 0,0,10,10\n</page>\nJOB\n<page 2>\nblt 0,0,10,10\n</page>\nEOJ\n",
            Output(result.jobId));
  const std::string job = std::to_string(result.jobId);
  // The new device is enabled before the old one is disabled, because ResetPDEV needs both: it
  // hands the document's state from the old to the new. StartDoc then comes again with the same
  // job id.
  EXPECT_NE(std::string::npos, Journal().find("SendPage\nGetPDEVAdjustment 100\nEnablePDEV 850x1100 24bpp private\n"
                                              "DriverDMS object\nResetPDEV\nDisablePDEV\nStartDoc " +
                                              job + "\nStartPage\n"));
}

TEST_F(RenderHostTest, APageThatCannotBeDrawnAbortsTheJob) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(3, RECTL{0, 0, 10, 10});
  // Page index 1 is the second page, which the message counts from one as "page 2". The page
  // before it was finished, so the result still counts one page.
  pages.failing = 1;
  standin::RenderJobResult result;
  EXPECT_FALSE(host->Print(Devmode(true), pages, {}, result));
  EXPECT_EQ("page 2 could not be drawn: broken", result.error);
  EXPECT_EQ(1u, result.pages);
  // A failed print still gives its job id, which is how the aborted job is found in the spooler.
  const std::optional<standin::SpoolerJob> job = standin::FindSpoolerJob(result.jobId);
  ASSERT_TRUE(job);
  EXPECT_EQ(standin::SpoolerJobState::Aborted, job->state);
  // The plug-in learns of the abort through EndDoc: 1 here, 0 for a job that ends normally.
  EXPECT_NE(std::string::npos, Journal().find("EndDoc 1\n"));
}

TEST_F(RenderHostTest, ADocumentIsPlayedThroughTheEngineIntoTheBands) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  std::string error;
  // A one-inch black square one inch from the top left corner of a letter page.
  std::unique_ptr<standin::PrintDocument> document =
      standin::PrintDocument::FromBytes("page 612 792\nfill #000000 rect 72 72 72 72\n", "", error);
  ASSERT_TRUE(document) << error;
  standin::PrintDocumentPages pages(*document);
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(Devmode(false), pages, {}, result)) << result.error;
  // Units are points, 72 to the inch. At 100 dpi the square covers pixels 100 to 200 both ways,
  // which is 10000 pixels of ink, all above row 300 and therefore in the first band.
  EXPECT_EQ("JOB\n<page 1>\nband 0 ink 10000\nband 300 ink 0\nband 600 ink 0\nband 900 ink 0\n</page>\nEOJ\n",
            Output(result.jobId));
}

// The pointer goes into the vector's storage and is valid until the vector is resized or assigned
// anew.
DEVMODEW* Public(std::vector<BYTE>& devmode) { return reinterpret_cast<DEVMODEW*>(devmode.data()); }

using journal_test::WritePaper;

TEST_F(RenderHostTest, ThePageIsTheListedPaperAtTheListedResolution) {
  // The roll has no standard paper number, so its id is asked for at run time; 1 and 9 are the
  // fixed ids of letter and A4.
  const std::vector<WORD> ids = PaperIds();
  ASSERT_EQ(3u, ids.size());
  EXPECT_EQ(1, ids[0]);
  EXPECT_EQ(9, ids[1]);
  ASSERT_GT(ids[2], 66) << "the printer's own paper is a printer form after the built-in forms";
  const short roll = static_cast<short>(ids[2]);
  // Widths and lengths are tenths of a millimetre, the page is in pixels, and fractions are cut
  // off: A4 at 300 dpi is 210 / 25.4 * 300 = 2480.3 by 3507.9 and gives 2480 by 3507. Landscape
  // swaps the two sides after that: the roll at 600 dpi is 28800 by 21600.
  struct Case {
    short paperSize, width, length, orientation, dpiX, dpiY;
    SIZEL page;
  } const cases[] = {
      {1, 2159, 2794, DMORIENT_PORTRAIT, 300, 300, {2550, 3300}},
      {1, 2159, 2794, DMORIENT_LANDSCAPE, 600, 600, {6600, 5100}},
      {9, 2100, 2970, DMORIENT_PORTRAIT, 600, 600, {4960, 7015}},
      // The paper is the one of the id, whatever width and length come with it.
      {9, 1000, 1000, DMORIENT_PORTRAIT, 300, 300, {2480, 3507}},
      {roll, 9144, 12192, DMORIENT_PORTRAIT, 300, 300, {10800, 14400}},
      {roll, 9144, 12192, DMORIENT_LANDSCAPE, 600, 600, {28800, 21600}},
      // A quality level picks among the listed resolutions: high the finest, draft the coarsest.
      {9, 2100, 2970, DMORIENT_PORTRAIT, -4, 0, {4960, 7015}},
      {9, 2100, 2970, DMORIENT_PORTRAIT, -1, 0, {2480, 3507}},
      // A custom paper is its own width and length, with or without the custom paper size.
      {256, 1000, 2000, DMORIENT_PORTRAIT, 300, 300, {1181, 2362}},
      {0, 1000, 2000, DMORIENT_LANDSCAPE, 300, 300, {2362, 1181}},
  };
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paperSize << " " << c.orientation << " " << c.dpiX);
    // The last argument of 0 takes the plug-in's own resolution out of play; with the usual 100
    // the page sizes would not follow the resolutions in the table.
    std::vector<BYTE> devmode = Devmode(true, 300, 0);
    WritePaper(devmode, c.paperSize, c.width, c.length, c.orientation, c.dpiX, c.dpiY);
    RectanglePages pages(1, RECTL{0, 0, 10, 10});
    standin::RenderJobResult result;
    ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
    EXPECT_EQ(c.page.cx, result.surfaceSize.cx);
    EXPECT_EQ(c.page.cy, result.surfaceSize.cy);
  }
}

TEST_F(RenderHostTest, SettingsThePrinterDoesNotHaveFailTheJobWithTheirMessage) {
  // Both 300 and 600 are listed, but only as equal pairs, so 300 by 600 is refused. These devmodes
  // carry the plug-in's 100 dpi, and the public part's resolution is checked all the same.
  struct Case {
    short paperSize, width, length, dpiX, dpiY, copies;
    const char* error;
  } const cases[] = {
      {18, 2159, 2794, 300, 300, 1, "the paper size 18 is not one of the printer's papers"},
      {2049, 7112, 10160, 300, 300, 1, "the paper size 2049 is not one of the printer's papers"},
      {1, 2159, 2794, 1200, 1200, 1, "the resolution 1200 x 1200 dpi is not one the printer has"},
      {1, 2159, 2794, 300, 600, 1, "the resolution 300 x 600 dpi is not one the printer has"},
      {1, 2159, 2794, -5, 0, 1, "the print quality -5 is not one the printer has"},
      {256, 0, 2000, 300, 300, 1, "the custom paper width 0 is not a size"},
      // More copies than the description's *MaxCopies are refused, not made fewer.
      {1, 2159, 2794, 300, 300, 1000, "the printer makes at most 999 copies, not 1000"},
  };
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  for (const Case& c : cases) {
    std::vector<BYTE> devmode = Devmode(true);
    WritePaper(devmode, c.paperSize, c.width, c.length, DMORIENT_PORTRAIT, c.dpiX, c.dpiY);
    Public(devmode)->dmCopies = c.copies;
    RectanglePages pages(1, RECTL{0, 0, 10, 10});
    standin::RenderJobResult result;
    EXPECT_FALSE(host->Print(devmode, pages, {}, result));
    EXPECT_EQ(c.error, result.error);
    // The settings are refused before a page is played.
    EXPECT_EQ(0u, result.pages);
  }
  // Here the custom size is named without the width and length fields being set, which has a
  // message of its own, unlike the width of 0 in the table.
  std::vector<BYTE> noSize = Devmode(true);
  Public(noSize)->dmPaperSize = 256;
  RectanglePages pages(1, RECTL{0, 0, 10, 10});
  standin::RenderJobResult result;
  EXPECT_FALSE(host->Print(noSize, pages, {}, result));
  EXPECT_EQ("the custom paper size has no width and length", result.error);
}

// 4 m is 40000 tenths of a millimetre, beyond the devmode's 16-bit length: the field holds -25536.
TEST_F(RenderHostTest, AFourMetrePaperIsOneLongPageNeverAWrappedOne) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  std::vector<BYTE> devmode = Devmode(true, 300, 100);
  // The cast wraps 40000 to 40000 - 65536 = -25536, as a devmode from an application would hold
  // it.
  WritePaper(devmode, 256, 9144, static_cast<short>(40000), DMORIENT_PORTRAIT, 300, 300);
  ASSERT_EQ(-25536, Public(devmode)->dmPaperLength);
  // The rectangle lies near the bottom of the 15748 rows, so it can only come out in its place if
  // the page has its full length.
  RectanglePages pages(1, RECTL{0, 15000, 10, 15010});
  standin::RenderJobResult refused;
  EXPECT_FALSE(host->Print(devmode, pages, {}, refused));
  EXPECT_EQ(
      "the custom paper length (-25536 tenths of a millimetre in the devmode, which holds 3.2767 m at most) "
      "came without the rendering plug-in's paper size",
      refused.error);

  // The plug-in's physical paper size from its private block carries the length.
  GivePluginPaper(devmode, 914400, 4000000);
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
  // The plug-in's size is in micrometres: 914400 is 36 inches, or 3600 pixels at 100 dpi, and
  // 4000000 / 25400 * 100 gives 15748. The public part asks for 300 dpi, but the plug-in's 100
  // decides.
  EXPECT_EQ(3600, result.surfaceSize.cx);
  EXPECT_EQ(15748, result.surfaceSize.cy);
  EXPECT_EQ("JOB\n<page 1>\nblt 0,15000,10,15010\n</page>\nEOJ\n", Output(result.jobId));
}

// A paper the printer description does not list (a plug-in may offer papers of its own) is the
// rendering plug-in's physical paper size; without one the job fails as before.
TEST_F(RenderHostTest, AnUnlistedPaperIsThePluginsPhysicalPaperSize) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  std::vector<BYTE> devmode = Devmode(true, 300, 300);
  // 0x2009 is the 8201 of the message. The width and length written with it do not help: an id
  // that is not listed is refused even though its dimensions are A4's.
  WritePaper(devmode, 0x2009, 2100, 2970, DMORIENT_PORTRAIT, 300, 300);
  RectanglePages pages(1, RECTL{0, 0, 10, 10});
  standin::RenderJobResult refused;
  EXPECT_FALSE(host->Print(devmode, pages, {}, refused));
  EXPECT_EQ("the paper size 8201 is not one of the printer's papers", refused.error);

  GivePluginPaper(devmode, 210000, 297000);
  // The same host prints after the refused job, and the plug-in's paper is the one thing changed
  // in the devmode, so it alone makes the difference.
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
  EXPECT_EQ(2480, result.surfaceSize.cx);
  EXPECT_EQ(3507, result.surfaceSize.cy);
}

// Two pages, two copies: who makes them, and in which order the pages are played.
TEST_F(RenderHostTest, CopiesAreThePluginsInObjectModeAndThePrintersOrTheCoreDriversOnBands) {
  const std::string plugin = "<page 1 x2>\nblt 0,0,10,10\n</page>\n<page 2 x2>\nblt 0,0,10,10\n</page>\n";
  // The numbers are those of the pages sent, not of the document: when the core driver repeats
  // pages, two pages in two copies are sent as pages 1 to 4. The rectangle is 10 by 10, hence the
  // ink of 100.
  auto bands = [](const std::string& marker, int pages) {
    std::string text;
    for (int page = 1; page <= pages; ++page) {
      text += "<page " + std::to_string(page) + marker + ">\nband 0 ink 100\n</page>\n";
    }
    return text;
  };
  // In object mode the plug-in makes the copies. On bands the printer makes them if the plug-in
  // sends the copy command it was handed. If it does not, or the description has none, the core
  // driver plays the pages again: 0, 0, 1, 1 uncollated and 0, 1, 0, 1 collated. A plug-in that is
  // willing to send commands changes nothing when there is no command to hand over.
  const struct {
    const char* name;
    bool copyCommand, objectMode, collate, pluginSendsCommands;
    std::vector<std::string> played;
    std::string pages;  // the job's bytes between its start and its end
    bool commandHandedOver;
  } cases[] = {
      {"object mode", true, true, false, false, {"0@0", "1@0"}, plugin, false},
      {"object mode, collated", true, true, true, false, {"0@0", "1@0"}, plugin, false},
      {"object mode, no copy command", false, true, false, false, {"0@0", "1@0"}, plugin, false},
      {"bands, the plug-in sends the copy command",
       true,
       false,
       false,
       true,
       {"0@0", "1@0"},
       "command 1 2\n" + bands(" x2", 2),
       true},
      {"bands, the plug-in does not send it",
       true,
       false,
       false,
       false,
       {"0@0", "0@0", "1@0", "1@0"},
       bands("", 4),
       true},
      {"bands, collated, the plug-in does not send it",
       true,
       false,
       true,
       false,
       {"0@0", "1@0", "0@0", "1@0"},
       bands("", 4),
       true},
      {"bands, no copy command", false, false, false, true, {"0@0", "0@0", "1@0", "1@0"}, bands("", 4), false},
      {"bands, collated, no copy command", false, false, true, true, {"0@0", "1@0", "0@0", "1@0"}, bands("", 4), false},
  };
  int printers = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A printer for each case, because the copy command belongs to the description and not to the
    // devmode.
    ASSERT_NO_FATAL_FAILURE(Install(c.copyCommand ? std::string(kCopyCommand) + kPapers : std::string(kPapers),
                                    u"LPT1:", u"-" + spooler_test::Wide(std::to_string(++printers))));
    std::unique_ptr<standin::RenderHost> host = OpenHost();
    ASSERT_TRUE(host);
    // A band as high as the page makes one play call per page sent, so the log shows the order of
    // the pages alone.
    std::vector<BYTE> devmode = Devmode(c.objectMode, 1100);
    Public(devmode)->dmCopies = 2;
    Public(devmode)->dmCollate = c.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    Public(devmode)->dmFields |= DM_COLLATE;
    reinterpret_cast<JournalDevmode*>(devmode.data() + sizeof(DEVMODEW))->sendsCommands = c.pluginSendsCommands;
    ClearJournal();
    RectanglePages pages(2, RECTL{0, 0, 10, 10});
    standin::RenderJobResult result;
    ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
    EXPECT_EQ(c.played, pages.bands);
    // Repeated pages count as pages of the job: four for two pages in two copies made by the core
    // driver.
    EXPECT_EQ(c.played.size(), result.pages);
    EXPECT_EQ("JOB\n" + c.pages + "EOJ\n", Output(result.jobId));
    // The copy command goes out after the document starts, before its first page.
    EXPECT_EQ(c.commandHandedOver, Journal().find("StartDoc " + std::to_string(result.jobId) +
                                                  "\ncommand 1 2\nStartPage\n") != std::string::npos)
        << Journal();
  }
}

// 999 is the description's *MaxCopies itself, the last count that is accepted; 1000 is refused in
// the test of the settings.
TEST_F(RenderHostTest, ThePrintersMostCopiesAreMade) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  std::vector<BYTE> devmode = Devmode(true);
  Public(devmode)->dmCopies = 999;
  RectanglePages pages(1, RECTL{0, 0, 10, 10});
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
  EXPECT_EQ("JOB\n<page 1 x999>\nblt 0,0,10,10\n</page>\nEOJ\n", Output(result.jobId));
}

// 5 GiB to the discarding port: the count passes 4 GiB without wrapping.
TEST_F(RenderHostTest, TheBytesOfAJobAreCountedPastFourGigabytes) {
  // The port discards the data, so this test compares counts and does not read the job's bytes
  // back.
  ASSERT_NO_FATAL_FAILURE(Install(std::string(kCopyCommand) + kPapers, u"NUL:", u"-discarding"));
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  std::vector<BYTE> devmode = Devmode(true);
  reinterpret_cast<JournalDevmode*>(devmode.data() + sizeof(DEVMODEW))->fillerGiB = 5;
  // With no pages at all, what is left beside the filler is the job's start and end text, 8 bytes.
  RectanglePages pages(0, RECTL{0, 0, 10, 10});
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
  // The ULL makes the shift a 64-bit one. The total is 5368709128; a 32-bit count would have ended
  // at 1073741832.
  const ULONGLONG expected = (5ULL << 30) + std::string("JOB\nEOJ\n").size();
  EXPECT_EQ(expected, result.bytes);
  const std::optional<standin::SpoolerJob> job = standin::FindSpoolerJob(result.jobId);
  ASSERT_TRUE(job);
  EXPECT_EQ(expected, job->bytes);
}

// The colour modes of a description: a pixel of one plane of 1, 8 or 24 bits; any other is drawn in
// colour.
constexpr char kColorModes[] = R"(*Feature: ColorMode
{
    *DefaultOption: Color
    *Option: Color
    {
        *DevNumOfPlanes: 1
        *DevBPP: 24
    }
    *Option: Grey
    {
        *DevNumOfPlanes: 1
        *DevBPP: 8
    }
    *Option: Mono
    {
        *DevBPP: 1
    }
    *Option: Planar
    {
        *DevNumOfPlanes: 3
        *DevBPP: 1
    }
}
)";

// A devmode with the core driver's part between the public part and the plug-in's: the colour mode
// (the description's third feature) of that index.
std::vector<BYTE> WithColorMode(const std::vector<BYTE>& journal, BYTE option) {
  // The part starts zeroed, so the features before the colour mode, paper and resolution, stay at
  // their first options.
  unidrv::CoreDevmodePart part{};
  part.signature = unidrv::CoreDevmodePart::SignatureValue;
  part.size = sizeof(part);
  // Must cover the colour mode: the three features are paper size, resolution and colour mode, and
  // index 2 is the last of them.
  part.featureCount = 3;
  part.options[2] = option;
  std::vector<BYTE> bytes(journal.size() + sizeof(part));
  std::memcpy(bytes.data(), journal.data(), sizeof(DEVMODEW));
  std::memcpy(bytes.data() + sizeof(DEVMODEW), &part, sizeof(part));
  std::memcpy(bytes.data() + sizeof(DEVMODEW) + sizeof(part), journal.data() + sizeof(DEVMODEW),
              journal.size() - sizeof(DEVMODEW));
  // The private size has to grow with the inserted part, or the devmode would claim to end before
  // the plug-in's block does.
  reinterpret_cast<DEVMODEW*>(bytes.data())->dmDriverExtra += sizeof(part);
  return bytes;
}

TEST_F(RenderHostTest, TheChosenColourModeGivesTheBitsOfGdiInfoAndOfTheBands) {
  ASSERT_NO_FATAL_FAILURE(Install(std::string(kPapers) + kColorModes, u"LPT1:", u"-colour"));
  const struct {
    const char* name;
    int option;  // -1: a devmode without the core driver's part
    int bits;
    // Rows are filled up to four bytes: 850 pixels take 2550 bytes at 24 bits and become 2552, 850
    // at 8 bits become 852, and 107 at 1 bit become 108.
    int rowBytes;  // of the 850-pixel band
  } cases[] = {
      {"no core part: the default", -1, 24, 2552},
      {"colour", 0, 24, 2552},
      {"grey", 1, 8, 852},
      {"black and white", 2, 1, 108},
      {"three planes", 3, 24, 2552},
      {"an option the description does not have", 9, 24, 2552},
  };
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases expect the same 24-bit line, so one left from an earlier case would hide a
    // failure.
    ClearJournal();
    std::vector<BYTE> devmode = Devmode(false, 1100);
    // The index is passed on unchecked on purpose of the last case: 9 is beyond the four modes,
    // and the band falls back to 24 bits.
    if (c.option >= 0) devmode = WithColorMode(devmode, static_cast<BYTE>(c.option));
    RectanglePages pages(1, RECTL{100, 250, 200, 350});
    standin::RenderJobResult result;
    ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
    // The black rectangle is ink at every depth.
    EXPECT_EQ("JOB\n<page 1>\nband 0 ink 10000\n</page>\nEOJ\n", Output(result.jobId));
    EXPECT_NE(std::string::npos,
              Journal().find("EnablePDEV 850x1100 " + std::to_string(c.bits) +
                             "bpp private\nDriverDMS raster\nSetBandSize " + std::to_string(c.rowBytes) + " 1100\n"))
        << Journal();
  }
}

// A page of 0.1 by 0.03 inch at 100 dpi: ten pixels by three, each row a 4-byte word, bit 0 black
// (the bits beyond the page are the erased band's padding, never drawn).
TEST_F(RenderHostTest, ABlackAndWhiteBandIsOneBitAPixelBlackWhereThePageIsDark) {
  ASSERT_NO_FATAL_FAILURE(Install(std::string(kPapers) + kColorModes, u"LPT1:", u"-mono"));
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  std::string error;
  // Red, blue and dark grey are dark enough to print black; light grey and yellow stay white.
  std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::FromBytes(
      "units in\npage 0.1 0.03\nfill #FF0000 rect 0 0 0.02 0.01\nfill #0000FF rect 0.02 0 0.02 0.01\n"
      "fill #404040 rect 0.04 0 0.02 0.01\nfill #C0C0C0 rect 0.06 0 0.02 0.01\nfill #FFFF00 rect 0.08 0 0.02 0.01\n"
      "fill #000000 rect 0 0.02 0.01 0.01\n",
      "", error);
  ASSERT_TRUE(document) << error;
  std::vector<BYTE> devmode = WithColorMode(Devmode(false, 3), 2);
  // The custom paper is 2.6 by 0.8 mm, which at the plug-in's 100 dpi is 10.2 by 3.1 pixels and is
  // cut to 10 by 3.
  WritePaper(devmode, 256, 26, 8, DMORIENT_PORTRAIT, 300, 300);
  // Found from the end, since the core driver's part now lies between the public part and this
  // block.
  reinterpret_cast<JournalDevmode*>(devmode.data() + devmode.size() - sizeof(JournalDevmode))->dumpsBands = 1;
  standin::PrintDocumentPages pages(*document);
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
  EXPECT_EQ(10, result.surfaceSize.cx);
  EXPECT_EQ(3, result.surfaceSize.cy);
  // In the first row six dark pixels are 0 and four light ones are 1, 0000001111, which with the
  // padding reads 03C00000. The second row is white, FFC00000, and the third has its first pixel
  // black, 7FC00000. Six and one black pixels make the ink of 7.
  EXPECT_EQ("JOB\n<page 1>\nband 0 ink 7\n03C00000\nFFC00000\n7FC00000\n</page>\nEOJ\n", Output(result.jobId));
}

// A failed open gives a null pointer and fills in the message; there is no host left to release.
TEST_F(RenderHostTest, AnUnknownPrinterIsRefused) {
  std::string error;
  EXPECT_FALSE(standin::RenderHost::Open(u"No such printer", error));
  EXPECT_EQ("the printer could not be opened", error);
}

}  // namespace
