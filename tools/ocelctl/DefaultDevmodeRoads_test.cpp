// The driver's default settings print on every road an application takes to them: the devmode
// DocumentPropertiesW gives with DM_OUT_BUFFER alone (what the platform asks before it prints),
// the printer's default devmode of GetPrinterW level 2, and a devmode converted back from the
// PrintTicket of those defaults. Each goes through the core driver's render host and the real
// rendering plug-in to the printer, and what it sent is read back as the printer reads it.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "WholeJobTestSupport.h"
#include "common/ownership/PrinterHandle.h"
#include "standin/UnidrvUI.h"
#include "tools/ocelctl/PrinterTickets.h"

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
  // stand-in's spooler keeps none for a printer added without one: the driver's defaults are made
  // the printer's first, as the platform's spooler makes them when it adds a printer.
  static std::vector<BYTE> PrinterDefaults() {
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE opened = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(kDefaultsPrinter), &opened, &access)) return {};
    const PrinterHandle printer(opened);
    std::vector<BYTE> defaults = DocumentDefaults();
    PRINTER_INFO_8W stored{reinterpret_cast<DEVMODEW*>(defaults.data())};
    if (defaults.empty() || !SetPrinterW(printer.get(), 8, reinterpret_cast<BYTE*>(&stored), 0)) return {};
    DWORD needed = 0;
    GetPrinterW(printer.get(), 2, nullptr, 0, &needed);
    if (needed == 0) return {};
    std::vector<BYTE> info(needed);
    if (!GetPrinterW(printer.get(), 2, info.data(), needed, &needed)) return {};
    const DEVMODEW* devmode = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
    if (devmode == nullptr) return {};
    const BYTE* bytes = reinterpret_cast<const BYTE*>(devmode);
    return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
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
    const std::unique_ptr<standin::PrintDocument> job =
        TextJob(jobinputtest::ReadFile(std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt"));
    ASSERT_TRUE(job);
    standin::PrintDocumentPages pages(*job);
    standin::RenderJobResult result;
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(Print(devmode, pages, {}, result));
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
  publicPart->dmPaperSize = DMPAPER_A4;
  publicPart->dmCopies = 3;
  publicPart->dmFields |= DM_PAPERSIZE | DM_COPIES;
  const std::vector<BYTE> merged = driver->MergeDevmode(publicPart, application.size());
  ASSERT_GE(merged.size(), sizeof(DEVMODEW));
  EXPECT_EQ(driver->MergeDevmode(publicPart, application.size(), opened), merged);
}

}  // namespace
