// The core driver's UI library: its driver-UI entry points answered by the core driver UI host.
#include "UnidrvUIEntries.h"

#include <winspool.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "CoreTicketProviderFactory.h"
#include "standin/Spooler.h"
#include "standin/UnidrvPropertySheets.h"
#include "standin/UnidrvUI.h"

namespace standin::unidrvui {

namespace {

constexpr LONG kDialogOk = 1;  // IDOK
constexpr LONG kPropertySheetError = -1;
constexpr DWORD kCapabilityError = 0xFFFFFFFF;  // GDI_ERROR

std::unique_ptr<UnidrvUI> OpenHost(LPCWSTR printerName,
                                   UnidrvUI::Readiness readiness = UnidrvUI::Readiness::WithDefaultDevmode) {
  if (printerName == nullptr) return nullptr;
  return UnidrvUI::Open(printerName, readiness);
}

// The devmode a host just opened makes from an input devmode (merged into the driver's default one)
// or the driver's default one, both from the defaults it made as it opened; empty, with the last
// error set, when it cannot be made.
std::vector<BYTE> DevmodeFrom(UnidrvUI& host, const DEVMODEW* input) {
  if (input == nullptr) return host.CurrentDevmode();
  return host.MergeDevmode(input, static_cast<size_t>(input->dmSize) + input->dmDriverExtra, host.CurrentDevmode());
}

// The devmode of a GetPrinterW level that holds one pointer to it (8 the printer's, 9 the user's);
// empty when the spooler keeps none. False, with the last error set, when the spooler cannot say.
bool StoredDevmode(HANDLE printer, DWORD level, std::vector<BYTE>& devmode) {
  devmode.clear();
  DWORD needed = 0;
  if (!GetPrinterW(printer, level, nullptr, 0, &needed) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  std::vector<BYTE> block(needed);
  if (needed < sizeof(PRINTER_INFO_9W) || !GetPrinterW(printer, level, block.data(), needed, &needed)) return false;
  // Levels 8 and 9 are alike: one devmode pointer.
  const DEVMODEW* stored = reinterpret_cast<const PRINTER_INFO_9W*>(block.data())->pDevMode;
  if (stored == nullptr) return true;
  const auto* bytes = reinterpret_cast<const BYTE*>(stored);
  devmode.assign(bytes, bytes + stored->dmSize + stored->dmDriverExtra);
  return true;
}

// The devmode a call without an input devmode starts from: the printer's default devmode, which is
// the user's printing preferences, else the printer's own default devmode, made valid for the driver
// as it is now; the driver's defaults when the spooler keeps neither. Empty, with the last error
// set, when it cannot be made: never another devmode in its place.
std::vector<BYTE> PrinterDefaultDevmode(UnidrvUI& host) {
  std::vector<BYTE> stored;
  for (const DWORD level : {9u, 8u}) {
    if (!StoredDevmode(host.Printer(), level, stored)) return {};
    if (!stored.empty()) return DevmodeFrom(host, reinterpret_cast<const DEVMODEW*>(stored.data()));
  }
  return host.CurrentDevmode();
}

// The devmode a document-properties call works on: its input merged, else the printer's default.
std::vector<BYTE> DocumentDevmode(UnidrvUI& host, const DOCUMENTPROPERTYHEADER& header) {
  if ((header.fMode & DM_IN_BUFFER) != 0 && header.pdmIn != nullptr) return DevmodeFrom(host, header.pdmIn);
  return PrinterDefaultDevmode(host);
}

// A call without property sheets: the size, a merge of the input and the output, as the mode asks.
LONG DocumentPropertiesWithoutUI(const DOCUMENTPROPERTYHEADER& header) {
  if (header.pszPrinterName == nullptr) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return kPropertySheetError;
  }
  // A printer whose driver UI cannot be opened has said why in the last error. The size alone
  // needs the plug-ins' parts, not the defaults.
  std::unique_ptr<UnidrvUI> host =
      OpenHost(header.pszPrinterName,
               header.fMode == 0 ? UnidrvUI::Readiness::PluginsOnly : UnidrvUI::Readiness::WithDefaultDevmode);
  if (host == nullptr) return kPropertySheetError;
  const DWORD size = host->DevmodeSize();
  if (header.fMode == 0) return static_cast<LONG>(size);
  std::vector<BYTE> devmode = DocumentDevmode(*host, header);
  if (devmode.empty()) return kPropertySheetError;
  if (header.fMode & DM_OUT_BUFFER) {
    if (header.pdmOut == nullptr || header.cbOut < devmode.size()) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return kPropertySheetError;
    }
    std::memcpy(header.pdmOut, devmode.data(), devmode.size());
  }
  return kDialogOk;
}

// The core driver's sheets on a common property sheet someone else runs (DocumentPropertiesW with a
// prompt, PrinterProperties): made at INIT for the printer of the header the sheet was opened
// with, forwarded every reason, and gone after DESTROY. A document sheet writes the header's output
// buffer as it closes: its devmode when closed with OK, else the caller's input, so that a caller's
// output never holds what a cancelled (or refused) sheet left half-made.
struct SheetSession {
  std::unique_ptr<UnidrvUI> host;
  std::unique_ptr<UnidrvUI::PropertySheets> sheets;
  std::vector<BYTE> opening;
};

// What a document sheet that does not close with OK leaves in the output buffer: the caller's
// input as it was given (when it fits the buffer), else the devmode the sheet opened on.
std::vector<BYTE> OpeningDevmode(const DOCUMENTPROPERTYHEADER& header, const std::vector<BYTE>& opened) {
  if ((header.fMode & DM_IN_BUFFER) == 0 || header.pdmIn == nullptr) return opened;
  const size_t size = static_cast<size_t>(header.pdmIn->dmSize) + header.pdmIn->dmDriverExtra;
  if (size > header.cbOut) return opened;
  const auto* bytes = reinterpret_cast<const BYTE*>(header.pdmIn);
  return std::vector<BYTE>(bytes, bytes + size);
}

std::mutex g_sessionLock;
std::map<HANDLE, std::unique_ptr<SheetSession>>& Sessions() {
  static std::map<HANDLE, std::unique_ptr<SheetSession>> sessions;
  return sessions;
}

SheetSession* SessionOf(HANDLE sheet) {
  std::lock_guard<std::mutex> guard(g_sessionLock);
  auto found = Sessions().find(sheet);
  return found != Sessions().end() ? found->second.get() : nullptr;
}

// Ends the session of a sheet when it goes (none for a null sheet).
class SessionEnd {
 public:
  explicit SessionEnd(HANDLE sheet) : m_sheet(sheet) {}
  ~SessionEnd() {
    if (m_sheet == nullptr) return;
    std::unique_ptr<SheetSession> ended;
    std::lock_guard<std::mutex> guard(g_sessionLock);
    auto found = Sessions().find(m_sheet);
    if (found == Sessions().end()) return;
    ended = std::move(found->second);
    Sessions().erase(found);
  }
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

 private:
  HANDLE m_sheet;
};

template <typename Header>
LONG PropertySheets(PPROPSHEETUI_INFO info, bool document) {
  const auto* header = reinterpret_cast<const Header*>(info->lParamInit);
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    auto session = std::make_unique<SheetSession>();
    session->host = header != nullptr ? OpenHost(header->pszPrinterName) : nullptr;
    if (session->host == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return kPropertySheetError;
    }
    if constexpr (std::is_same_v<Header, DOCUMENTPROPERTYHEADER>) {
      std::vector<BYTE> devmode = DocumentDevmode(*session->host, *header);
      if (devmode.empty()) return kPropertySheetError;
      session->opening = OpeningDevmode(*header, devmode);
      session->host->CurrentDevmode() = std::move(devmode);
    }
    session->sheets = std::make_unique<UnidrvUI::PropertySheets>(*session->host, document);
    session->sheets->Prepare();
    SheetSession* kept = session.get();
    {
      std::lock_guard<std::mutex> guard(g_sessionLock);
      Sessions()[info->hComPropSheet] = std::move(session);
    }
    // Sheets that fail their INIT are not shown and hear no DESTROY: their session ends here.
    LONG answer = kPropertySheetError;
    try {
      answer = kept->sheets->Forward(info);
    } catch (...) {
      const SessionEnd end(info->hComPropSheet);
      throw;
    }
    if (answer <= 0) {
      const SessionEnd end(info->hComPropSheet);
    }
    return answer;
  }
  SheetSession* session = SessionOf(info->hComPropSheet);
  if (session == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return kPropertySheetError;
  }
  // The session ends at DESTROY even when forwarding it throws: what it holds (the printer, the
  // plug-ins' sheets) is not kept for a sheet that no longer is.
  const SessionEnd end(info->Reason == PROPSHEETUI_REASON_DESTROY ? info->hComPropSheet : nullptr);
  const LONG answer = session->sheets->Forward(info);
  if constexpr (std::is_same_v<Header, DOCUMENTPROPERTYHEADER>) {
    if (info->Reason == PROPSHEETUI_REASON_SET_RESULT && header != nullptr && (header->fMode & DM_OUT_BUFFER) != 0 &&
        header->pdmOut != nullptr) {
      const std::vector<BYTE>& devmode = info->Result == CPSUI_OK ? session->host->CurrentDevmode() : session->opening;
      if (header->cbOut >= devmode.size()) std::memcpy(header->pdmOut, devmode.data(), devmode.size());
    }
  }
  return answer;
}

}  // namespace

LONG DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return Journaled<LONG>("DrvDocumentPropertySheets", {AsNumber(pPSUIInfo), AsNumber(lParam)}, [&]() -> LONG {
    if (pPSUIInfo == nullptr) {
      const auto* header = reinterpret_cast<const DOCUMENTPROPERTYHEADER*>(lParam);
      if (header == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return kPropertySheetError;
      }
      return DocumentPropertiesWithoutUI(*header);
    }
    return PropertySheets<DOCUMENTPROPERTYHEADER>(pPSUIInfo, true);
  });
}

LONG DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return Journaled<LONG>("DrvDevicePropertySheets", {AsNumber(pPSUIInfo), AsNumber(lParam)}, [&]() -> LONG {
    if (pPSUIInfo == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return kPropertySheetError;
    }
    return PropertySheets<DEVICEPROPERTYHEADER>(pPSUIInfo, false);
  });
}

BOOL ConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded, DWORD fMode) {
  return Journaled<BOOL>(
      "DrvConvertDevMode",
      {AsNumber(pPrinterName), AsNumber(pdmIn), AsNumber(pdmOut), AsNumber(pcbNeeded), AsNumber(fMode)}, [&]() -> BOOL {
        // A size query needs the plug-ins' parts only: the defaults are made for the call that fills.
        std::unique_ptr<UnidrvUI> host =
            OpenHost(pPrinterName,
                     pdmOut == nullptr ? UnidrvUI::Readiness::PluginsOnly : UnidrvUI::Readiness::WithDefaultDevmode);
        if (host == nullptr || pcbNeeded == nullptr) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        const LONG size = static_cast<LONG>(host->DevmodeSize());
        if (pdmOut == nullptr || *pcbNeeded < size) {
          *pcbNeeded = size;
          SetLastError(ERROR_INSUFFICIENT_BUFFER);
          return FALSE;
        }
        const std::vector<BYTE> devmode = DevmodeFrom(*host, fMode == CDM_DRIVER_DEFAULT ? nullptr : pdmIn);
        if (devmode.empty()) return FALSE;
        std::memcpy(pdmOut, devmode.data(), devmode.size());
        *pcbNeeded = size;
        return TRUE;
      });
}

DWORD DeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput, PDEVMODEW pDevMode) {
  return Journaled<DWORD>(
      "DrvDeviceCapabilities",
      {AsNumber(hPrinter), AsNumber(pDeviceName), AsNumber(iDevCap), AsNumber(pvOutput), AsNumber(pDevMode)},
      [&]() -> DWORD {
        std::unique_ptr<UnidrvUI> host = OpenHost(pDeviceName);
        return host != nullptr ? host->DeviceCapabilities(iDevCap, pvOutput, pDevMode) : kCapabilityError;
      });
}

DWORD SplDeviceCaps(HANDLE hPrinter, PWSTR pDeviceName, WORD Capability, PVOID pOutput, DWORD cchBufSize,
                    PDEVMODEW pDevmode) {
  return Journaled<DWORD>("DrvSplDeviceCaps",
                          {AsNumber(hPrinter), AsNumber(pDeviceName), AsNumber(Capability), AsNumber(pOutput),
                           AsNumber(cchBufSize), AsNumber(pDevmode)},
                          [&]() -> DWORD {
                            // The host's lists carry no buffer size, so only their counts are given.
                            std::unique_ptr<UnidrvUI> host = OpenHost(pDeviceName);
                            return host != nullptr ? host->DeviceCapabilities(Capability, nullptr, pDevmode)
                                                   : kCapabilityError;
                          });
}

BOOL QueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo) {
  return Journaled<BOOL>("DevQueryPrintEx", {AsNumber(pDQPInfo)}, [&]() -> BOOL { return TRUE; });
}

INT DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  return Journaled<INT>("DrvDocumentEvent",
                        {AsNumber(hPrinter), AsNumber(hdc), AsNumber(iEsc), AsNumber(cbIn), AsNumber(pvIn),
                         AsNumber(cbOut), AsNumber(pvOut)},
                        [&]() -> INT {
                          std::unique_ptr<UnidrvUI> host =
                              UnidrvUI::Open(standin::PrinterNameOfHandle(hPrinter), UnidrvUI::Readiness::PluginsOnly);
                          if (host == nullptr) return DOCUMENTEVENT_FAILURE;
                          INT result = DOCUMENTEVENT_UNSUPPORTED;
                          for (const UnidrvUI::Plugin& plugin : host->Plugins()) {
                            INT answer = DOCUMENTEVENT_UNSUPPORTED;
                            const HRESULT status =
                                plugin.ui->DocumentEvent(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, &answer);
                            // A plug-in that failed the event fails it for the device context; one that does not
                            // handle document events leaves it to the others.
                            if (answer == DOCUMENTEVENT_FAILURE) return DOCUMENTEVENT_FAILURE;
                            if (FAILED(status)) continue;
                            if (answer == DOCUMENTEVENT_SUCCESS) result = DOCUMENTEVENT_SUCCESS;
                          }
                          return result;
                        });
}

BOOL DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  return Journaled<BOOL>("DrvDriverEvent",
                         {AsNumber(dwDriverEvent), AsNumber(dwLevel), AsNumber(pDriverInfo), AsNumber(lParam)},
                         [&]() -> BOOL { return TRUE; });
}

BOOL PrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam) {
  return Journaled<BOOL>("DrvPrinterEvent",
                         {AsNumber(pPrinterName), AsNumber(DriverEvent), AsNumber(Flags), AsNumber(lParam)},
                         [&]() -> BOOL {
                           std::unique_ptr<UnidrvUI> host = OpenHost(pPrinterName);
                           return host != nullptr && SUCCEEDED(host->PrinterEvent(DriverEvent, Flags));
                         });
}

BOOL QueryColorProfile(HANDLE hPrinter, PDEVMODEW pdevmode, ULONG ulQueryMode, PVOID pvProfileData,
                       ULONG* pcbProfileData, FLONG* pflProfileData) {
  return Journaled<BOOL>("DrvQueryColorProfile",
                         {AsNumber(hPrinter), AsNumber(pdevmode), AsNumber(ulQueryMode), AsNumber(pvProfileData),
                          AsNumber(pcbProfileData), AsNumber(pflProfileData)},
                         [&]() -> BOOL {
                           // The core driver names no colour profile of its own.
                           SetLastError(ERROR_NOT_SUPPORTED);
                           return FALSE;
                         });
}

BOOL QueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel, LPBYTE lpAttributeInfo) {
  return Journaled<BOOL>("DrvQueryJobAttributes",
                         {AsNumber(hPrinter), AsNumber(pDevMode), AsNumber(dwLevel), AsNumber(lpAttributeInfo)},
                         [&]() -> BOOL {
                           // Job attributes (pages per sheet, copies handled by the device) are not
                           // kept by the stand-in.
                           SetLastError(ERROR_NOT_SUPPORTED);
                           return FALSE;
                         });
}

BOOL UpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo) {
  return Journaled<BOOL>("DrvUpgradePrinter", {AsNumber(Level), AsNumber(pDriverUpgradeInfo)}, [&]() -> BOOL {
    // Both levels begin with the printer's name and the old driver's folder.
    const auto* info = reinterpret_cast<const DRIVER_UPGRADE_INFO_1W*>(pDriverUpgradeInfo);
    if ((Level != 1 && Level != 2) || info == nullptr) {
      SetLastError(ERROR_INVALID_LEVEL);
      return FALSE;
    }
    std::unique_ptr<UnidrvUI> host = OpenHost(info->pPrinterName);
    return host != nullptr && SUCCEEDED(host->UpgradePrinter(Level, pDriverUpgradeInfo));
  });
}

HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  return Journaled<HRESULT>("DllGetClassObject", {AsNumber(&rclsid), AsNumber(&riid), AsNumber(ppv)},
                            [&]() -> HRESULT { return CoreTicketProviderFactory::GetClassObject(rclsid, riid, ppv); });
}

}  // namespace standin::unidrvui
