// The spooler tells GDI, as it loads, which names a printer's device context can be made for: the
// names of the printers it can open, each refused with the error its opening gives.
#include "standin/PrinterNames.h"
#include "winspool.h"

namespace {

DWORD PrinterNameError(LPCWSTR printerName) {
  HANDLE printer = nullptr;
  if (printerName == nullptr || !OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) {
    return printerName == nullptr ? static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME) : GetLastError();
  }
  ClosePrinter(printer);
  return ERROR_SUCCESS;
}

const bool g_told = (standin::SetPrinterNameCheck(PrinterNameError), true);

}  // namespace
