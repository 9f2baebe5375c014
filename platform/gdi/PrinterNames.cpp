#include "standin/PrinterNames.h"

#include <atomic>

#include "winbase.h"

namespace standin {
namespace {

std::atomic<PrinterNameCheck> g_check{nullptr};

struct SpoolerLoad {
  HMODULE module;
  DWORD error;  // the loader's, when it could not be loaded
};

// The spooler gives its check as it loads. A program that has not called it yet (nor linked it) has
// it loaded here, once, and kept: whether a printer's context is made for a name never depends on
// what the program happened to call before.
const SpoolerLoad& LoadedSpooler() {
  static const SpoolerLoad load = [] {
    const HMODULE module = LoadLibraryW(u"winspool.drv");
    const DWORD error = GetLastError();
    return SpoolerLoad{module,
                       module != nullptr || error == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_MOD_NOT_FOUND) : error};
  }();
  return load;
}

}  // namespace

void SetPrinterNameCheck(PrinterNameCheck check) { g_check.store(check); }

DWORD CheckPrinterName(LPCWSTR printerName) {
  if (g_check.load() == nullptr && LoadedSpooler().module == nullptr) return LoadedSpooler().error;
  const PrinterNameCheck check = g_check.load();
  // A spooler that gives no check cannot say that the printer is there.
  return check != nullptr ? check(printerName) : static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME);
}

}  // namespace standin
