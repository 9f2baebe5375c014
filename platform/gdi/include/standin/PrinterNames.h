// Which names a printer's device context can be made for. GDI keeps no list of printers: the
// spooler, which does, gives it its check as it loads, and GDI loads the spooler (winspool.drv)
// for the first printer's context of a program that has not loaded it. Not a platform API.
#pragma once

#include <windows.h>

namespace standin {

// The last error a device context for the printer of this name gets: ERROR_SUCCESS for a printer
// that can be opened.
using PrinterNameCheck = DWORD (*)(LPCWSTR printerName);

// The check CreateDCW asks, in place of the one it had (null: the spooler's, loaded when none is
// given). GDI's own tests, which install no printers, give one of their own.
void SetPrinterNameCheck(PrinterNameCheck check);
// The check's answer for the name; the loader's error when the spooler cannot be loaded, and
// ERROR_INVALID_PRINTER_NAME when it gives no check.
DWORD CheckPrinterName(LPCWSTR printerName);

}  // namespace standin
