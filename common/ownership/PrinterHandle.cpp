/*
 * Closes a non-null printer handle for its owner, dropping the result.
 */
#include "common/ownership/PrinterHandle.h"

#include <winspool.h>

void ClosePrinterHandle(HANDLE printer) { ClosePrinter(printer); }
