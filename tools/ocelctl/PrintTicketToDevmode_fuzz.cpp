// Any bytes as the PrintTicket file of "ocelctl ticket --from": read as the tool reads it, then
// converted into the sample printer's printing preferences by the core driver's ticket side and
// the plug-in's provider and feature handlers. A ticket that is refused leaves the preferences as
// they were; a devmode that is made is whole (see IsWholeDriverDevmode), asks for copies the
// printer makes, and is written as a PrintTicket again.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SamplePrinterRootTestSupport.h"
#include "tools/ocelctl/PrinterTickets.h"

namespace {

void Check(bool promise) {
  if (!promise) abort();
}

// The printer's driver UI with its ticket side, and the preferences every input starts from.
PrinterTickets* tickets = nullptr;
std::vector<BYTE> preferences;
DWORD maxCopies = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tickets = &ocelctltest::SamplePrinterTicketsForProcess();
  preferences = tickets->Preferences();
  maxCopies = tickets->Driver().DeviceCapabilities(DC_COPIES, nullptr, nullptr);
  Check(ocelctltest::IsWholeDriverDevmode(preferences, tickets->Driver().DevmodeSize()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OwnedInterface<IXMLDOMDocument2> ticket;
  if (!PrinterTickets::LoadText(std::string(data, data + size), "input", ticket).empty()) return 0;
  std::vector<BYTE> devmode = preferences;
  standin::UnidrvTicketProvider& provider = tickets->Provider();
  if (FAILED(provider.PrintTicketToDevmode(ticket.get(), devmode))) {
    Check(devmode == preferences);
    return 0;
  }
  Check(ocelctltest::IsWholeDriverDevmode(devmode, tickets->Driver().DevmodeSize()));
  const auto* publicPart = reinterpret_cast<const DEVMODEW*>(devmode.data());
  Check(publicPart->dmCopies >= 1 && static_cast<DWORD>(publicPart->dmCopies) <= maxCopies);
  OwnedInterface<IXMLDOMDocument2> written = PrinterTickets::NewDocument();
  Check(written && SUCCEEDED(provider.DevmodeToPrintTicket(devmode, written.get())));
  return 0;
}
