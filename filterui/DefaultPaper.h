// The paper a print queue gives a new document: the user's own default devmode, else the driver's
// default devmode, else the printer data value "DefaultPaper", else 1 (letter).
#pragma once

#include <windows.h>

SHORT GetDefaultPaperIndexFromPrintQueue(HANDLE hPrinter, LPCWSTR pszPrinterName);
