// The driver's default settings print on every road an application takes to them: the devmode
// DocumentPropertiesW gives with DM_OUT_BUFFER alone (what the platform asks before it prints),
// the printer's default devmode of GetPrinterW level 2, and a devmode converted back from the
// PrintTicket of those defaults. Each goes through the core driver's render host and the real
// rendering plug-in to the printer, and what it sent is read back as the printer reads it.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "WholeJobTestSupport.h"
#include "common/ownership/PrinterHandle.h"
#include "standin/CurrentUser.h"
#include "standin/UnidrvUI.h"
#include "tools/ocelctl/PrinterTickets.h"
#include "tools/ocelctl/TicketVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

constexpr char16_t kDefaultsPrinter[] = u"LX44";

class DefaultDevmodeRoadsTest : public wholejob::WholeJobTest {
 protected:
  void SetUp() override {
    port = "USB001";
    WholeJobTest::SetUp();
  }

  // The devmode DocumentPropertiesW gives with DM_OUT_BUFFER alone; empty when it gives none.
  static std::vector<BYTE> DocumentDefaults() {
    HANDLE opened = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(kDefaultsPrinter), &opened, nullptr)) return {};
    const PrinterHandle printer(opened);
    const LONG size =
        DocumentPropertiesW(nullptr, printer.get(), const_cast<LPWSTR>(kDefaultsPrinter), nullptr, nullptr, 0);
    if (size < static_cast<LONG>(sizeof(DEVMODEW))) return {};
    std::vector<BYTE> devmode(static_cast<size_t>(size));
    if (DocumentPropertiesW(nullptr, printer.get(), const_cast<LPWSTR>(kDefaultsPrinter),
                            reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, DM_OUT_BUFFER) != IDOK) {
      return {};
    }
    return devmode;
  }

  // The printer's default devmode as GetPrinterW level 2 gives it; empty when it gives none. The
  // spooler made the driver's defaults the printer's when it added it.
  static std::vector<BYTE> PrinterDefaults() { return DevmodeOfLevel(2); }

  // The devmode GetPrinterW gives at a level (2 and 8 the printer's, 9 the user's); empty when none.
  static std::vector<BYTE> DevmodeOfLevel(DWORD level) {
    HANDLE opened = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(kDefaultsPrinter), &opened, nullptr)) return {};
    const PrinterHandle printer(opened);
    DWORD needed = 0;
    GetPrinterW(printer.get(), level, nullptr, 0, &needed);
    if (needed == 0) return {};
    std::vector<BYTE> info(needed);
    if (!GetPrinterW(printer.get(), level, info.data(), needed, &needed)) return {};
    const DEVMODEW* devmode = level == 2 ? reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode
                                         : reinterpret_cast<const PRINTER_INFO_9W*>(info.data())->pDevMode;
    if (devmode == nullptr) return {};
    const BYTE* bytes = reinterpret_cast<const BYTE*>(devmode);
    return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
  }

  // The sample text page printed with the devmode as an application prints, read back as the
  // printer reads it; an empty read-back when the job cannot be made.
  streamread::JobStreamReadBack PrintTextPage(const std::vector<BYTE>& devmode) {
    const std::unique_ptr<standin::PrintDocument> job =
        TextJob(jobinputtest::ReadFile(std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt"));
    if (!job) {
      ADD_FAILURE() << "the sample text page cannot be read";
      return {};
    }
    standin::PrintDocumentPages pages(*job);
    standin::RenderJobResult result;
    return streamread::ReadJobStream(Print(devmode, pages, {}, result));
  }

  // The document defaults written as a PrintTicket and converted back; empty when either fails.
  static std::vector<BYTE> TicketOfTheDefaults() {
    const std::vector<BYTE> defaults = DocumentDefaults();
    PrinterTickets tickets("LX44");
    if (defaults.empty() || !tickets.Open().empty()) return {};
    OwnedInterface<IXMLDOMDocument2> ticket = PrinterTickets::NewDocument();
    if (!ticket || FAILED(tickets.Provider().DevmodeToPrintTicket(defaults, ticket.get()))) return {};
    std::vector<BYTE> devmode;
    if (FAILED(tickets.Provider().PrintTicketToDevmode(ticket.get(), devmode))) return {};
    return devmode;
  }
};

TEST_F(DefaultDevmodeRoadsTest, TheDefaultSettingsPrintOnEveryRoad) {
  const struct {
    const char* road;
    std::function<std::vector<BYTE>()> devmode;
  } roads[] = {
      {"DocumentPropertiesW with DM_OUT_BUFFER", DocumentDefaults},
      {"GetPrinterW level 2", PrinterDefaults},
      {"a PrintTicket of the defaults", TicketOfTheDefaults},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    const std::vector<BYTE> devmode = road.devmode();
    ASSERT_GE(devmode.size(), sizeof(DEVMODEW));
    // The defaults are Letter (paper 1) in portrait.
    EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(devmode.data())->dmPaperSize, 1);
    const streamread::JobStreamReadBack back = PrintTextPage(devmode);
    EXPECT_TRUE(back.faults.empty()) << back.faults.front();
    EXPECT_TRUE(back.jobEnded);
    EXPECT_EQ(back.pages.size(), 1u);
    EXPECT_EQ(back.Setting("PAPERLENGTH"), "7922");
    EXPECT_EQ(back.Setting("PAPERWIDTH"), "6122");
    // The default quality, Normal, on the default medium, as "ocelctl print" sends them.
    EXPECT_EQ(back.Setting("RESOLUTION"), "600");
    EXPECT_EQ(back.Setting("MEDIAID"), "\"0\"");
  }
}

// An application starts from the user's printing preferences, as the tool prints with them: a
// ticket the tool took (A1, landscape, three copies) is what DocumentPropertiesW without an input
// devmode gives, and prints so. The printer's default devmode (levels 2 and 8) stays the driver's
// defaults the spooler made it when the printer was added, and another user starts from those.
TEST_F(DefaultDevmodeRoadsTest, AnApplicationStartsFromTheUsersPreferences) {
  // A1 by its standard keyword, landscape, three copies.
  const std::string chosen =
      "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
      "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "version=\"1\"><psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA1\"/></psf:Feature>"
      "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Landscape\"/></psf:Feature>"
      "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">3</psf:Value>"
      "</psf:ParameterInit></psf:PrintTicket>";
  const std::string ticket = Root() + "/chosen.xml";
  std::ofstream(ticket, std::ios::binary) << chosen;
  const verbtest::Outcome taken = verbtest::RunVerb<TicketVerb>({"LX44", "--from", ticket});
  ASSERT_EQ(taken.code, kExitOk) << taken.err;
  const std::vector<BYTE> preferences = DevmodeOfLevel(9);
  ASSERT_GE(preferences.size(), sizeof(DEVMODEW));
  const std::vector<BYTE> application = DocumentDefaults();
  ASSERT_GE(application.size(), sizeof(DEVMODEW));
  const auto* started = reinterpret_cast<const DEVMODEW*>(application.data());
  EXPECT_EQ(started->dmPaperSize, reinterpret_cast<const DEVMODEW*>(preferences.data())->dmPaperSize);
  EXPECT_NE(started->dmPaperSize, 1);
  EXPECT_EQ(started->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(started->dmCopies, 3);
  for (const DWORD level : {2u, 8u}) {
    SCOPED_TRACE(level);
    const std::vector<BYTE> printerDefaults = DevmodeOfLevel(level);
    ASSERT_GE(printerDefaults.size(), sizeof(DEVMODEW));
    const auto* defaults = reinterpret_cast<const DEVMODEW*>(printerDefaults.data());
    EXPECT_EQ(defaults->dmPaperSize, 1);
    EXPECT_EQ(defaults->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(defaults->dmCopies, 1);
  }
  const streamread::JobStreamReadBack back = PrintTextPage(application);
  EXPECT_EQ(back.Setting("COPIES"), "3");
  EXPECT_EQ(back.Setting("PAPERWIDTH"), "23841");

  const std::u16string user = standin::CurrentUserName();
  standin::SetCurrentUser(u"someone-else");
  const std::vector<BYTE> another = DocumentDefaults();
  standin::SetCurrentUser(user);
  ASSERT_GE(another.size(), sizeof(DEVMODEW));
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(another.data())->dmPaperSize, 1);
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(another.data())->dmCopies, 1);
}

// A driver UI just opened serves, as its current devmode, the defaults it makes again when asked,
// and an application's devmode merged into them comes out as merged into defaults made anew:
// DocumentPropertiesW and the printing preferences take the defaults made as the driver opened.
TEST_F(DefaultDevmodeRoadsTest, ADriverJustOpenedServesTheDefaultsItWouldMakeAgain) {
  std::unique_ptr<standin::UnidrvUI> driver = standin::UnidrvUI::Open(kDefaultsPrinter);
  ASSERT_TRUE(driver) << GetLastError();
  const std::vector<BYTE> opened = driver->CurrentDevmode();
  ASSERT_GE(opened.size(), sizeof(DEVMODEW));
  EXPECT_EQ(driver->DefaultDevmode(), opened);
  std::vector<BYTE> application = opened;
  auto* publicPart = reinterpret_cast<DEVMODEW*>(application.data());
  publicPart->dmPaperSize = 9;  // A4
  publicPart->dmCopies = 3;
  publicPart->dmFields |= DM_PAPERSIZE | DM_COPIES;
  const std::vector<BYTE> merged = driver->MergeDevmode(publicPart, application.size());
  ASSERT_GE(merged.size(), sizeof(DEVMODEW));
  EXPECT_EQ(driver->MergeDevmode(publicPart, application.size(), opened), merged);
}

// A size query (DocumentPropertiesW with no mode, answered from the plug-ins' parts without making
// the defaults) gives the size of the devmode the filling call makes and of the one the spooler
// kept as the printer's when it added it (its own size query first).
TEST_F(DefaultDevmodeRoadsTest, ASizeQueryAnswersTheSizeOfTheDevmodesMade) {
  const LONG size = DocumentPropertiesW(nullptr, nullptr, const_cast<LPWSTR>(kDefaultsPrinter), nullptr, nullptr, 0);
  ASSERT_GT(size, static_cast<LONG>(sizeof(DEVMODEW)));
  EXPECT_EQ(DocumentDefaults().size(), static_cast<size_t>(size));
  EXPECT_EQ(PrinterDefaults().size(), static_cast<size_t>(size));
  std::unique_ptr<standin::UnidrvUI> sized =
      standin::UnidrvUI::Open(kDefaultsPrinter, standin::UnidrvUI::Readiness::PluginsOnly);
  ASSERT_TRUE(sized) << GetLastError();
  EXPECT_EQ(sized->DevmodeSize(), static_cast<DWORD>(size));
  EXPECT_TRUE(sized->CurrentDevmode().empty());
}

}  // namespace
