// The document-events object's printer maintenance: the driver's own print processor installed on
// the printer when it is set up or its driver upgraded.
#include <winspool.h>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/events/CTarnuUIEvents.h"

namespace {

// Names the method in each log line and exception here, since the helpers below run only on behalf
// of UpdatePrintProcessor.
constexpr WCHAR kThis[] = u"CTarnuUIEvents::UpdatePrintProcessor";

// A printer opened for the call, closed on every way out.
class OpenedPrinter {
 public:
  explicit OpenedPrinter(LPCWSTR name) {
    // Full access is asked for because SetPrinterW at level 2 is refused on a handle opened with
    // plain user rights. A caller without those rights ends up with a null handle.
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(name, &m_handle, &defaults)) m_handle = nullptr;
  }
  ~OpenedPrinter() {
    if (m_handle != nullptr) ClosePrinter(m_handle);
  }
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;
  HANDLE get() const { return m_handle; }

 private:
  HANDLE m_handle = nullptr;
};

// A zeroed local-heap block freed on every way out.
class LocalBlock {
 public:
  explicit LocalBlock(DWORD size) : m_block(LocalAlloc(LPTR, size)) {
    // A throw from the constructor means the destructor does not run, and there is nothing to
    // free. The opened printer is still closed as the stack unwinds.
    if (m_block == nullptr) ThrowVOZException(kThis, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  }
  ~LocalBlock() { LocalFree(m_block); }
  LocalBlock(const LocalBlock&) = delete;
  LocalBlock& operator=(const LocalBlock&) = delete;
  BYTE* get() const { return static_cast<BYTE*>(m_block); }

 private:
  HLOCAL m_block;
};

// Reads the whole level 2 record, swaps one pointer in it and writes it back, so the other
// settings return as they were read. Failures are logged and not returned.
void SetPrintProcessor(HANDLE printer) {
  DWORD needed = 0;
  // Called without a buffer just to learn the size, so its return value says nothing; a size of 0
  // is the real failure.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) {
    ZLogMessage(LogLevel::Error, kThis, __LINE__, u"GetPrinter() failed retrieving PPRINTER_INFO info.");
    return;
  }
  // The size covers the structure and the strings its members point to, so the block has to live
  // until SetPrinterW has returned.
  LocalBlock block(needed);
  if (!GetPrinterW(printer, 2, block.get(), needed, &needed)) {
    ZLogMessage(LogLevel::Error, kThis, __LINE__, u"GetPrinter() failed retrieving PPRINTER_INFO info.");
    return;
  }
  CPrinterService service(printer);
  WCHAR processor[CPrinterService::ComponentChars] = {};
  if (!service.EnsureInitialized() || !service.GetComponentFileName(processor, u"Component_F_B", nullptr)) {
    ZLogMessage(LogLevel::Error, kThis, __LINE__, u"The driver names no print processor");
    return;
  }
  // The print processor is known by its file name without the extension.
  for (WCHAR* cursor = processor; *cursor != 0; ++cursor) {
    // Cuts at the first dot, so a name such as "abc.x.dll" becomes "abc".
    if (*cursor == u'.') {
      *cursor = 0;
      break;
    }
  }
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(block.get());
  // Points into the local array, which therefore has to outlive the SetPrinterW call.
  info->pPrintProcessor = processor;
  if (SetPrinterW(printer, 2, block.get(), 0)) {
    ZLogMessage(LogLevel::General, kThis, __LINE__, u"SetPrinter() successfull set new Print Processor info.");
  } else {
    ZLogMessage(LogLevel::Error, kThis, __LINE__, u"SetPrinter() Could not set Print Processor details..");
  }
}

}  // namespace

void CTarnuUIEvents::UpdatePrintProcessor(LPCWSTR printerName) {
  CaughtAs(kThis, __LINE__, LogLevel::Exception, u"General Exception caught", [&] {
    OpenedPrinter printer(printerName);
    if (printer.get() == nullptr) return;
    SetPrintProcessor(printer.get());
    // Also reached when SetPrintProcessor has logged a failure and returned, but skipped when it
    // throws.
    DeletePrinterKeyW(printer.get(), u"CopyFiles\\BIDI");
  });
}
