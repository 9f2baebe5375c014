#include "standin/PrinterNames.h"

#include <atomic>

namespace standin {
namespace {

std::atomic<PrinterNameCheck> g_check{nullptr};

}  // namespace

void SetPrinterNameCheck(PrinterNameCheck check) { g_check.store(check); }

DWORD CheckPrinterName(LPCWSTR printerName) {
  const PrinterNameCheck check = g_check.load();
  return check != nullptr ? check(printerName) : ERROR_SUCCESS;
}

}  // namespace standin
