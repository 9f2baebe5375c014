/*
 * Writes a printer's capabilities by turning the user's preferences into a print ticket and asking
 * the provider for the capabilities that go with it. The one action has an empty name and leads to
 * Write, where each step needs the one before and a failure ends the action with a report.
 */
#include "tools/ocelctl/CapabilitiesVerb.h"

#include <optional>
#include <string>

#include "tools/ocelctl/PrinterTickets.h"
#include "tools/ocelctl/ToolTexts.h"

std::string CapabilitiesVerb::Usage() const {
  return "usage: ocelctl capabilities PRINTER\n\n"
         "Writes the PrintCapabilities of PRINTER on the standard output: the features, options and\n"
         "parameters its driver offers, for the user's printing preferences.\n";
}

std::vector<Verb::Action> CapabilitiesVerb::Actions() {
  return {{"", {"PRINTER"}, {}, Calls(&CapabilitiesVerb::Write)}};
}

int CapabilitiesVerb::Write(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  PrinterTickets tickets(printerName);
  if (const std::string problem = tickets.Open(); !problem.empty()) return report.Failure(problem);
  OwnedInterface<IXMLDOMDocument2> ticket = PrinterTickets::NewDocument();
  OwnedInterface<IXMLDOMDocument2> capabilities = PrinterTickets::NewDocument();
  // The order matters: the first call fills the ticket that the second one reads, and a document
  // that could not be made stops both.
  if (!ticket || !capabilities ||
      FAILED(tickets.Provider().DevmodeToPrintTicket(tickets.Preferences(), ticket.get())) ||
      FAILED(tickets.Provider().PrintCapabilities(ticket.get(), capabilities.get()))) {
    return report.Failure(ToolTexts::Text(ToolText::CapabilitiesNotMade));
  }
  // The whole text is made before anything is written, so a failure here leaves the output empty.
  const std::optional<std::string> text = PrinterTickets::Text(capabilities.get());
  if (!text) return report.Failure(ToolTexts::Text(ToolText::CapabilitiesNotWritten));
  out << *text;
  return kExitOk;
}
