// Devmodes and device capabilities of a printer, answered by the printer's driver through the
// printer-interface library its driver installs (the driver's configuration file), as the platform
// does: the library is loaded for the call and given a document-property header, the capability or
// a document event.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "InterfaceLibrary.h"
#include "PrinterHandles.h"
#include "compstui.h"
#include "standin/Spooler.h"
#include "winddiui.h"
#include "windows.h"
#include "winspool.h"

using spooler::InterfaceLibrary;

namespace {

constexpr int kCapabilityError = -1;  // GDI_ERROR as DeviceCapabilitiesW answers it
constexpr UINT kMaxFilteredEvents = 64;
constexpr LONG kDialogOk = 1;      // IDOK
constexpr LONG kDialogCancel = 2;  // IDCANCEL

// The driver's property-sheet entry of the sheet being run on this thread: the common property
// sheet calls it with the header as lParamInit, as it calls every driver.
thread_local LONG (*t_sheetEntry)(PPROPSHEETUI_INFO, LPARAM) = nullptr;

LONG SheetFunction(PPROPSHEETUI_INFO info, LPARAM lParam) {
  return t_sheetEntry != nullptr ? t_sheetEntry(info, lParam) : -1;
}

// The driver's sheets run on the common property sheet; IDOK when they closed with OK.
LONG RunSheets(HWND owner, LONG (*entry)(PPROPSHEETUI_INFO, LPARAM), void* header) {
  LONG (*outer)(PPROPSHEETUI_INFO, LPARAM) = t_sheetEntry;
  t_sheetEntry = entry;
  DWORD result = CPSUI_CANCEL;
  const LONG run = CommonPropertySheetUIW(owner, &SheetFunction, reinterpret_cast<LPARAM>(header), &result);
  t_sheetEntry = outer;
  if (run < 0) return -1;
  return result == CPSUI_OK ? kDialogOk : kDialogCancel;
}

// A printer handle: the caller's, or one opened here by name and closed at the end.
class PrinterFor {
 public:
  PrinterFor(HANDLE given, LPCWSTR name) : m_handle(given) {
    if (m_handle != nullptr || name == nullptr) return;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (OpenPrinterW(name, &m_handle, &defaults)) m_owned = true;
  }
  ~PrinterFor() {
    if (m_owned) ClosePrinter(m_handle);
  }
  PrinterFor(const PrinterFor&) = delete;
  PrinterFor& operator=(const PrinterFor&) = delete;
  HANDLE Handle() const { return m_handle; }

 private:
  HANDLE m_handle = nullptr;
  bool m_owned = false;
};

LONG DocumentProperties(HWND hWnd, HANDLE hPrinter, LPCWSTR pDeviceName, PDEVMODEW pOutput, PDEVMODEW pInput,
                        DWORD fMode) {
  PrinterFor printer(hPrinter, pDeviceName);
  if (printer.Handle() == nullptr) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return -1;
  }
  std::u16string name =
      pDeviceName != nullptr ? std::u16string(pDeviceName) : standin::PrinterNameOfHandle(printer.Handle());
  const InterfaceLibrary library = InterfaceLibrary::OfPrinter(printer.Handle());
  auto* entry = library.Entry<decltype(DrvDocumentPropertySheets)>("DrvDocumentPropertySheets");
  if (entry == nullptr) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return -1;
  }
  DOCUMENTPROPERTYHEADER header{};
  header.cbSize = sizeof(header);
  header.hPrinter = printer.Handle();
  header.pszPrinterName = name.data();
  // The caller's output buffer holds the size the driver reports for its devmodes.
  const LONG size = entry(nullptr, reinterpret_cast<LPARAM>(&header));
  if (fMode == 0 || size < 0) return size;
  // A driver that cannot tell the size of its devmodes (0 is how a failed driver entry answers)
  // cannot fill one either: the call fails with the driver's last error.
  if (size < static_cast<LONG>(sizeof(DEVMODEW))) return -1;
  header.pdmIn = pInput;
  header.pdmOut = pOutput;
  header.cbOut = static_cast<DWORD>(size);
  header.fMode = fMode;
  // With a prompt the driver's document sheets are shown; the devmode comes out of them.
  if ((fMode & DM_IN_PROMPT) != 0) return RunSheets(hWnd, entry, &header);
  return entry(nullptr, reinterpret_cast<LPARAM>(&header));
}

// The driver's device sheets for the printer of an open handle; a handle without the right to
// administer the printer shows them for reading only.
BOOL PrinterPropertiesOf(HWND hWnd, HANDLE hPrinter) {
  std::shared_ptr<spooler::PrinterHandle> handle = spooler::PrinterHandles::Instance().FindPrinter(hPrinter);
  if (handle == nullptr) return FALSE;
  std::u16string name = standin::PrinterNameOfHandle(hPrinter);
  const InterfaceLibrary library = InterfaceLibrary::OfPrinter(hPrinter);
  auto* entry = library.Entry<decltype(DrvDevicePropertySheets)>("DrvDevicePropertySheets");
  if (entry == nullptr) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return FALSE;
  }
  DEVICEPROPERTYHEADER header{};
  header.cbSize = sizeof(header);
  header.Flags = handle->Holds(PRINTER_ACCESS_ADMINISTER) ? 0 : DPS_NOPERMISSION;
  header.hPrinter = hPrinter;
  header.pszPrinterName = name.data();
  return RunSheets(hWnd, entry, &header) >= 0 ? TRUE : FALSE;
}

int DeviceCapabilities(LPCWSTR pDevice, WORD fwCapability, LPWSTR pOutput, const DEVMODEW* pDevMode) {
  PrinterFor printer(nullptr, pDevice);
  if (printer.Handle() == nullptr) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return kCapabilityError;
  }
  const InterfaceLibrary library = InterfaceLibrary::OfPrinter(printer.Handle());
  auto* entry = library.Entry<decltype(DrvDeviceCapabilities)>("DrvDeviceCapabilities");
  if (entry == nullptr) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return kCapabilityError;
  }
  std::u16string name(pDevice);
  return static_cast<int>(entry(printer.Handle(), name.data(), fwCapability, pOutput, const_cast<PDEVMODEW>(pDevMode)));
}

// The events the driver asks to be called for; empty when it answers no list (then it hears every
// event). The list is asked with room for two events first, and again with the room it needs.
std::vector<DWORD> FilteredEvents(decltype(DrvDocumentEvent)* entry, HANDLE printer, HDC hdc, bool* filtered) {
  *filtered = false;
  UINT room = 2;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<BYTE> block(offsetof(DOCEVENT_FILTER, aDocEventCall) + room * sizeof(DWORD), 0);
    auto* filter = reinterpret_cast<DOCEVENT_FILTER*>(block.data());
    filter->cbSize = static_cast<UINT>(block.size());
    filter->cElementsAllocated = room;
    if (entry(printer, hdc, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, static_cast<ULONG>(block.size()), filter) !=
        DOCUMENTEVENT_SUCCESS) {
      return {};
    }
    if (filter->cElementsReturned > 0 && filter->cElementsReturned <= room) {
      *filtered = true;
      return std::vector<DWORD>(filter->aDocEventCall, filter->aDocEventCall + filter->cElementsReturned);
    }
    if (filter->cElementsNeeded <= room || filter->cElementsNeeded > kMaxFilteredEvents) return {};
    room = filter->cElementsNeeded;
  }
  return {};
}

int DocumentEventOf(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  const InterfaceLibrary library = InterfaceLibrary::OfPrinter(hPrinter);
  auto* entry = library.Entry<decltype(DrvDocumentEvent)>("DrvDocumentEvent");
  if (entry == nullptr) return DOCUMENTEVENT_UNSUPPORTED;
  if (iEsc != DOCUMENTEVENT_QUERYFILTER) {
    bool filtered = false;
    const std::vector<DWORD> events = FilteredEvents(entry, hPrinter, hdc, &filtered);
    if (filtered && std::find(events.begin(), events.end(), static_cast<DWORD>(iEsc)) == events.end()) {
      return DOCUMENTEVENT_UNSUPPORTED;
    }
  }
  return entry(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
}

}  // namespace

namespace standin {

std::u16string PrinterNameOfHandle(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 4, nullptr, 0, &needed);
  if (needed == 0) return u"";
  std::vector<BYTE> block(needed);
  if (!GetPrinterW(printer, 4, block.data(), needed, &needed)) return u"";
  const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(block.data());
  return info->pPrinterName != nullptr ? info->pPrinterName : u"";
}

}  // namespace standin

extern "C" {

LONG WINAPI DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPCWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                                PDEVMODEW pDevModeInput, DWORD fMode) {
  try {
    return DocumentProperties(hWnd, hPrinter, pDeviceName, pDevModeOutput, pDevModeInput, fMode);
  } catch (...) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
}

BOOL WINAPI PrinterProperties(HWND hWnd, HANDLE hPrinter) {
  try {
    return PrinterPropertiesOf(hWnd, hPrinter);
  } catch (...) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
}

int WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                               const DEVMODEW* pDevMode) {
  (void)pPort;
  try {
    return DeviceCapabilities(pDevice, fwCapability, pOutput, pDevMode);
  } catch (...) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return kCapabilityError;
  }
}

int WINAPI DocumentEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  if (hPrinter == nullptr) return DOCUMENTEVENT_FAILURE;
  try {
    return DocumentEventOf(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
  } catch (...) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return DOCUMENTEVENT_FAILURE;
  }
}

}  // extern "C"
