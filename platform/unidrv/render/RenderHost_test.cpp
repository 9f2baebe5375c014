// The core driver's render side with a journaling plug-in of the tests: the calls the plug-in gets
// in the platform's order, and the job's bytes in call order, in object and raster mode.
#include "standin/RenderHost.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <cstring>

#include "SpoolerTestSupport.h"
#include "standin/GdiEngine.h"
#include "standin/Paths.h"
#include "standin/PrintDocumentPages.h"
#include "standin/Spooler.h"
#include "testing/JournalRenderPlugin.h"

namespace {

using spooler_test::UniqueName;

constexpr char kPluginFile[] = "unidrvrender_testplugin.dll";

// Pages with one black rectangle each, in page pixels; a page index in failing refuses to draw.
class RectanglePages : public standin::RenderPageSource {
 public:
  RectanglePages(ULONG pages, RECTL rectangle) : m_pages(pages), m_rectangle(rectangle) {}
  ULONG failing = ~0u;
  std::vector<std::string> bands;

  ULONG PageCount() const override { return m_pages; }
  BOOL PlayPage(ULONG index, const standin::RenderBand& band, std::string& error) override {
    bands.push_back(std::to_string(index) + "@" + std::to_string(band.origin.y));
    if (index == failing) {
      error = "broken";
      return FALSE;
    }
    RECTL target{m_rectangle.left - band.origin.x, m_rectangle.top - band.origin.y, m_rectangle.right - band.origin.x,
                 m_rectangle.bottom - band.origin.y};
    CLIPOBJ* clip = EngCreateClip();
    standin::SetClipRect(clip, RECTL{0, 0, band.size.cx, band.size.cy});
    BRUSHOBJ* brush = standin::CreateSolidBrushObj(0);
    POINTL brushOrigin{0, 0};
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

class RenderHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    printer = UniqueName(u"Printer");
    const std::u16string driver = UniqueName(u"Driver");
    const std::u16string staging = u"C:\\staging";
    spooler_test::MakeDirectory(staging);
    spooler_test::WriteTextFile(staging + u"\\JOURNAL.INI",
                                std::string("[OEMFiles]\nOEMDriverFile1=") + kPluginFile + "\n");
    for (const char16_t* file : {u"UNIDRV.DLL", u"UNIDRVUI.DLL", u"QXDATA.GPD"}) {
      spooler_test::WriteTextFile(staging + u"\\" + file, "core driver file");
    }
    ASSERT_TRUE(spooler_test::AddDriver(driver, staging + u"\\UNIDRV.DLL",
                                        {staging + u"\\JOURNAL.INI", standin::WindowsPath(OCEL_JOURNAL_PLUGIN)}))
        << GetLastError();
    HANDLE handle = spooler_test::AddPrinter(printer, driver);
    ASSERT_NE(handle, nullptr);
    // The tests read back what each job sent to the port.
    spooler_test::KeepPrintedJobs(handle);
    ClosePrinter(handle);
    WCHAR directory[MAX_PATH] = {};
    DWORD needed = 0;
    ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(directory), sizeof(directory),
                                           &needed));
    // The test keeps the plug-in loaded to read its journal after the host let it go.
    module = LoadLibraryW((std::u16string(directory) + u"\\3\\" + spooler_test::Wide(kPluginFile)).c_str());
    ASSERT_NE(module, nullptr);
    reinterpret_cast<void (*)()>(GetProcAddress(module, "JournalRenderPluginClear"))();
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
  }

  std::string Journal() const {
    return reinterpret_cast<const char* (*)()>(GetProcAddress(module, "JournalRenderPluginCalls"))();
  }

  std::unique_ptr<standin::RenderHost> OpenHost() const {
    std::string error;
    std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(printer, error);
    EXPECT_TRUE(host) << error;
    return host;
  }

  std::vector<BYTE> Devmode(bool objectMode, DWORD bandHeight = 300) const {
    std::vector<BYTE> bytes(sizeof(DEVMODEW) + sizeof(JournalDevmode));
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    devmode->dmSize = sizeof(DEVMODEW);
    devmode->dmDriverExtra = sizeof(JournalDevmode);
    devmode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    devmode->dmOrientation = DMORIENT_PORTRAIT;
    devmode->dmPaperSize = 1;  // letter
    devmode->dmCopies = 1;
    const JournalDevmode part{sizeof(JournalDevmode), JournalDevmode::SignatureValue, objectMode ? 1u : 0u, bandHeight, 100};
    std::memcpy(bytes.data() + sizeof(DEVMODEW), &part, sizeof(part));
    return bytes;
  }

  std::string Output(DWORD jobId) const {
    const std::vector<BYTE> bytes = standin::ReadSpoolerJobOutput(jobId);
    return std::string(bytes.begin(), bytes.end());
  }

  std::u16string printer;
  HMODULE module = nullptr;
};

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
  const std::string expected = "JOB\n<page 1>\nblt 100,250,200,350\n</page>\n<page 2>\nblt 100,250,200,350\n</page>\nEOJ\n";
  EXPECT_EQ(expected, Output(result.jobId));
  EXPECT_EQ(expected.size(), result.bytes);
  host.reset();
  const std::string job = std::to_string(result.jobId);
  EXPECT_EQ("PublishDriverInterface\nEnableDriver\nGetPDEVAdjustment 100\nEnablePDEV 850x1100 private\n"
            "DriverDMS object\nStartDoc " + job + "\nStartPage\nBitBlt\nSendPage\nStartPage\nBitBlt\nSendPage\n"
            "EndDoc 0\nDisablePDEV\nDisableDriver\nRelease\n",
            Journal());
}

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
  EXPECT_NE(std::string::npos, Journal().find("SetBandSize 2552 1100\nStartDoc"));
  EXPECT_NE(std::string::npos, Journal().find("StartBanding 0\nNextBand 300\nNextBand 600\nNextBand 900\nNextBand -1\nSendPage\n"));
}

TEST_F(RenderHostTest, EscapesReachTheDriverBeforeTheDocument) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(1, RECTL{0, 0, 10, 10});
  standin::RenderJobOptions options;
  options.escapesBeforeStartDoc.push_back({3882, std::vector<BYTE>(12, 1), 0});
  options.escapesBeforeStartDoc.push_back({3880, {}, 2032});
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(Devmode(true), pages, options, result)) << result.error;
  ASSERT_EQ(2u, result.escapes.size());
  EXPECT_EQ(0u, result.escapes[0].result);
  EXPECT_EQ(1u, result.escapes[1].result);
  DWORD answer = 0;
  std::memcpy(&answer, result.escapes[1].output.data(), sizeof(answer));
  EXPECT_EQ(3880u, answer);
  EXPECT_NE(std::string::npos, Journal().find("DriverDMS object\nEscape 3882 12 0\nEscape 3880 0 2032\nStartDoc"));
}

TEST_F(RenderHostTest, ADevmodeChangeMidDocumentMovesTheDocumentToANewPdev) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(2, RECTL{0, 0, 10, 10});
  standin::RenderJobOptions options;
  options.resetBeforePage.push_back({1, Devmode(true)});
  standin::RenderJobResult result;
  ASSERT_TRUE(host->Print(Devmode(true), pages, options, result)) << result.error;
  EXPECT_EQ("JOB\n<page 1>\nblt 0,0,10,10\n</page>\nJOB\n<page 2>\nblt 0,0,10,10\n</page>\nEOJ\n", Output(result.jobId));
  const std::string job = std::to_string(result.jobId);
  EXPECT_NE(std::string::npos, Journal().find("SendPage\nGetPDEVAdjustment 100\nEnablePDEV 850x1100 private\n"
                                              "DriverDMS object\nResetPDEV\nDisablePDEV\nStartDoc " + job + "\nStartPage\n"));
}

TEST_F(RenderHostTest, APageThatCannotBeDrawnAbortsTheJob) {
  std::unique_ptr<standin::RenderHost> host = OpenHost();
  ASSERT_TRUE(host);
  RectanglePages pages(3, RECTL{0, 0, 10, 10});
  pages.failing = 1;
  standin::RenderJobResult result;
  EXPECT_FALSE(host->Print(Devmode(true), pages, {}, result));
  EXPECT_EQ("page 2 could not be drawn: broken", result.error);
  EXPECT_EQ(1u, result.pages);
  const std::optional<standin::SpoolerJob> job = standin::FindSpoolerJob(result.jobId);
  ASSERT_TRUE(job);
  EXPECT_EQ(standin::SpoolerJobState::Aborted, job->state);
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
  EXPECT_EQ("JOB\n<page 1>\nband 0 ink 10000\nband 300 ink 0\nband 600 ink 0\nband 900 ink 0\n</page>\nEOJ\n",
            Output(result.jobId));
}

TEST_F(RenderHostTest, AnUnknownPrinterIsRefused) {
  std::string error;
  EXPECT_FALSE(standin::RenderHost::Open(u"No such printer", error));
  EXPECT_EQ("the printer could not be opened", error);
}

}  // namespace
