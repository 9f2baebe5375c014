// A printer opened with OpenPrinter (or AddPrinter), closed with ClosePrinter.
#pragma once

#include <windows.h>

#include "common/ownership/OwnedHandle.h"

void ClosePrinterHandle(HANDLE printer);
using PrinterHandle = OwnedHandle<NullWhenEmpty<HANDLE, ClosePrinterHandle>>;
