/*
 * Tests a printer name by opening that printer and closing it at once, so a success leaves no
 * handle behind.
 */
#include "tools/ocelctl/PrinterCheck.h"

#include <windows.h>
#include <winspool.h>

#include "tools/ocelctl/CommandReport.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"

std::optional<std::string> PrinterCheck::Problem(const std::string& name) {
  std::u16string wide = Utf8ToWide(name);
  HANDLE printer = nullptr;
  if (!wide.empty() && OpenPrinterW(wide.data(), &printer, nullptr)) {
    ClosePrinter(printer);
    return std::nullopt;
  }
  // OpenPrinterW is not called for an empty name, so GetLastError would hold some older error.
  const DWORD error = wide.empty() ? ERROR_INVALID_PRINTER_NAME : GetLastError();
  if (error == ERROR_INVALID_PRINTER_NAME) return CommandReport::PrinterNotFound(name);
  return ToolTexts::Text(ToolText::PrinterNotOpenedBecause, {name, CommandReport::SystemError(error)});
}
