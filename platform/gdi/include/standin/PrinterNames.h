// Which names a printer's device context can be made for. GDI keeps no list of printers: the
// spooler, which does, gives it its check as it loads. Without one (GDI alone, as its own tests
// load it) every name is taken. Not a platform API.
#pragma once

#include <windows.h>

namespace standin {

// The last error a device context for the printer of this name gets: ERROR_SUCCESS for a printer
// that can be opened.
using PrinterNameCheck = DWORD (*)(LPCWSTR printerName);

// The check CreateDCW asks, in place of the one it had (null: none).
void SetPrinterNameCheck(PrinterNameCheck check);
// The check's answer for the name; ERROR_SUCCESS when there is no check.
DWORD CheckPrinterName(LPCWSTR printerName);

}  // namespace standin
