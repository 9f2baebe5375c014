// The sample model's papers and resolutions as the core driver serves them, against the model's
// paper table: the printer forms added with the printer, the device capabilities, and the page a
// devmode written as the model writes it renders on, for every paper, orientation and resolution.
#include <gtest/gtest.h>
#include <windows.h>
#include <winddiui.h>
#include <winspool.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "DriverTestSupport.h"
#include "JournalPrinterTestSupport.h"
#include "common/data/Database.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"
#include "standin/UnidrvUI.h"

namespace {

// Holds three views of the model's papers against each other: the paper table read through a
// printer handle, what the driver reports as device capabilities, and the surface a job renders
// on. The fixture installs the package, opens the wide data file and adds the printer LX44 before
// a test body runs. PaperTable then supplies the expected values, keyed by option id, with sizes
// in thousandths of a millimetre. Paper ids depend on the forms the spooler knows, so adding a
// printer or deleting a form changes what the table answers.
constexpr LONG kResolutions[] = {300, 600, 1200};

// A page with nothing drawn on it.
class BlankPages : public standin::RenderPageSource {
 public:
  ULONG PageCount() const override { return 1; }
  // Returning TRUE without drawing counts as a page played, so the job completes and reports its
  // surface size.
  BOOL PlayPage(ULONG, const standin::RenderBand&, std::string&) override { return TRUE; }
};

class SampleModelPapersTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    // The database is one shared instance; closing it first makes the open below start afresh with
    // this test's data file.
    Database::RemoveAndCloseConnection();
    ASSERT_EQ(Database::GetInstance()->zorudb_open(OCEL_PRODUCT_ZDF_WIDE), 0);
    AddPrinter(u"LX44");
  }
  void TearDown() override {
    Database::RemoveAndCloseConnection();
    DriverPackageTest::TearDown();
  }

  // The model's paper table for the printer: option id to paper id, size and name.
  static std::map<DWORD, _PAPERDETAILS> PaperTable(const std::u16string& printer) {
    HANDLE handle = Open(printer);
    // The list is built while the handle is open, because the ids of the printer's own papers are
    // looked up among its forms.
    std::map<DWORD, _PAPERDETAILS> papers = CZoruPaperSizeTicketMgr(handle).GetPaperDetailsList();
    ClosePrinter(handle);
    return papers;
  }

  static std::string Description() {
    std::ifstream file(drivertest::PackageFolder() + "/QXI41LX.GPD", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(SampleModelPapersTest, ThePrintersOwnPapersBecomePrinterFormsWhenItIsAdded) {
  const std::map<DWORD, _PAPERDETAILS> papers = PaperTable(u"LX44");
  ASSERT_EQ(papers.size(), 49u);
  // A standard paper keeps its paper size; the printer's own ones are its forms, after A2 (66).
  EXPECT_EQ(papers.at(1).dwPaperId, 1u);
  EXPECT_EQ(papers.at(18).dwPaperId, 66u);
  for (DWORD option : {8u, 9u, 13u, 19u, 30u, 46u, 49u}) {
    // Option 13 without its form answers 2054 in the next test, so an id between 66 and 2049 shows
    // that a form was found.
    EXPECT_GT(papers.at(option).dwPaperId, 66u) << option;
    EXPECT_LT(papers.at(option).dwPaperId, 2049u) << option << ": not the fallback id";
  }
  // A second printer of the driver finds its forms in place: the same ids.
  AddPrinter(u"LX44 second");
  const std::map<DWORD, _PAPERDETAILS> second = PaperTable(u"LX44 second");
  // at() throws for an option the second table lacks, so a missing paper fails the test too.
  for (const auto& [option, paper] : papers) EXPECT_EQ(second.at(option).dwPaperId, paper.dwPaperId) << option;
}

// A printer the spooler added without the setup gets its forms from the core driver's printer event.
TEST_F(SampleModelPapersTest, ThePrinterInitializeEventAddsTheFormsToo) {
  PRINTER_INFO_2W info{};
  std::u16string name = u"LX44 bare";
  std::u16string port = u"FILE:";
  std::u16string driverName = DriverPackage::DriverName;
  std::u16string processor = u"winprint";
  // The structure only points at these strings, so they are named variables that live past the
  // AddPrinterW call.
  info.pPrinterName = name.data();
  info.pPrintProcessor = processor.data();
  info.pPortName = port.data();
  info.pDriverName = driverName.data();
  // A form the printer event puts back.
  HANDLE existing = Open(u"LX44");
  // Forms belong to the print server, not to one printer: deleting this one through LX44's handle
  // takes it from the printer added next as well.
  EXPECT_TRUE(DeleteFormW(existing, u"Arch E"));
  ClosePrinter(existing);
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(added, nullptr) << GetLastError();
  ClosePrinter(added);
  EXPECT_EQ(PaperTable(name).at(13).dwPaperId, 2054u) << "no form yet: the fallback id";
  std::unique_ptr<standin::UnidrvUI> driver = standin::UnidrvUI::Open(name);
  ASSERT_TRUE(driver);
  EXPECT_EQ(driver->PrinterEvent(PRINTER_EVENT_INITIALIZE, 0), S_OK);
  const DWORD archE = PaperTable(name).at(13).dwPaperId;
  EXPECT_GT(archE, 66u);
  EXPECT_LT(archE, 2049u);
}

TEST_F(SampleModelPapersTest, DeviceCapabilitiesListThePaperTablesPapersAndTheResolutions) {
  const std::map<DWORD, _PAPERDETAILS> papers = PaperTable(u"LX44");
  std::unique_ptr<standin::UnidrvUI> driver = standin::UnidrvUI::Open(u"LX44");
  ASSERT_TRUE(driver);
  // Without an output buffer the call only counts; the count sizes the three buffers below.
  const DWORD count = driver->DeviceCapabilities(DC_PAPERS, nullptr, nullptr);
  ASSERT_EQ(count, papers.size());
  std::vector<WORD> ids(count);
  // A size is two LONGs, width then length, and a name has a fixed field of 64 characters.
  std::vector<LONG> sizes(2 * count);
  std::vector<WCHAR> names(64 * count);
  EXPECT_EQ(driver->DeviceCapabilities(DC_PAPERS, ids.data(), nullptr), count);
  EXPECT_EQ(driver->DeviceCapabilities(DC_PAPERSIZE, sizes.data(), nullptr), count);
  EXPECT_EQ(driver->DeviceCapabilities(DC_PAPERNAMES, names.data(), nullptr), count);
  size_t index = 0;
  // The map runs in ascending option id, so the driver has to list its papers in that order for
  // index to keep step.
  for (const auto& [option, paper] : papers) {
    SCOPED_TRACE(option);
    EXPECT_EQ(ids[index], paper.dwPaperId);
    // Tenths of a millimetre.
    EXPECT_EQ(sizes[2 * index], static_cast<LONG>((paper.dwWidth + 50) / 100));
    // Adding 50 rounds to the nearest tenth: 210058 gives 2101, where plain division would give
    // 2100.
    EXPECT_EQ(sizes[2 * index + 1], static_cast<LONG>((paper.dwLength + 50) / 100));
    ++index;
  }
  EXPECT_EQ(std::u16string(names.data()), u"Letter");
  // Name fields start 64 characters apart, so the thirteenth paper begins at character 768.
  EXPECT_EQ(std::u16string(names.data() + 64 * 12), u"Arch E");

  LONG resolutions[6] = {};
  ASSERT_EQ(driver->DeviceCapabilities(DC_ENUMRESOLUTIONS, nullptr, nullptr), 3u);
  EXPECT_EQ(driver->DeviceCapabilities(DC_ENUMRESOLUTIONS, resolutions, nullptr), 3u);
  EXPECT_EQ(std::vector<LONG>(resolutions, resolutions + 6), (std::vector<LONG>{300, 300, 600, 600, 1200, 1200}));
}

TEST_F(SampleModelPapersTest, EveryPaperRendersOnAPageOfItsSizeAtEveryResolution) {
  const std::u16string printer = u"LX44 journal";
  const HMODULE plugin = journal_test::InstallJournalPrinter(printer, u"LX44 journal driver", Description(), u"NUL:");
  ASSERT_NE(plugin, nullptr);
  std::string error;
  std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(printer, error);
  ASSERT_TRUE(host) << error;
  for (const auto& [option, paper] : PaperTable(printer)) {
    for (const short orientation : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}) {
      for (const LONG dpi : kResolutions) {
        SCOPED_TRACE(testing::Message() << "option " << option << " orientation " << orientation << " " << dpi);
        std::vector<BYTE> devmode = journal_test::JournalDevmodeBytes(
            JournalDevmode{sizeof(JournalDevmode), JournalDevmode::SignatureValue, 1, 0, 0});
        journal_test::WritePaper(devmode, static_cast<short>(paper.dwPaperId), static_cast<short>(paper.dwWidth / 100),
                                 static_cast<short>(paper.dwLength / 100), orientation, static_cast<short>(dpi),
                                 static_cast<short>(dpi));
        BlankPages pages;
        standin::RenderJobResult result;
        ASSERT_TRUE(host->Print(devmode, pages, {}, result)) << result.error;
        // There are 25400 thousandths of a millimetre in an inch: 215900 at 600 dpi gives 5100
        // pixels. The product is taken in 64 bits, since at 1200 dpi a DWORD would wrap beyond
        // about 3.58 m.
        const LONG across = static_cast<LONG>(ULONGLONG{paper.dwWidth} * dpi / 25400);
        const LONG down = static_cast<LONG>(ULONGLONG{paper.dwLength} * dpi / 25400);
        // Landscape swaps the two sides of the surface; the devmode keeps the paper's own width
        // and length.
        EXPECT_EQ(result.surfaceSize.cx, orientation == DMORIENT_PORTRAIT ? across : down);
        EXPECT_EQ(result.surfaceSize.cy, orientation == DMORIENT_PORTRAIT ? down : across);
      }
    }
  }
  // The host is closed before the plug-in library is freed, so that no open print path outlives
  // the code it was opened with.
  host.reset();
  FreeLibrary(plugin);
}

}  // namespace
