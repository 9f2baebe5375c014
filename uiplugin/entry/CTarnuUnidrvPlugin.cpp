// The plug-in object's COM identity and its OEM UI operations.
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"

#include "common/data/FailedReadWatch.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/entry/EntryTrace.h"
#include "uiplugin/entry/GuardedCall.h"

namespace {

// Both property-sheet methods refuse with this text when Init left them without a controller.
constexpr WCHAR kNoController[] = u"m_pZoruConfigController is invalid";

// An operation the plug-in leaves to the core driver: traced, answered at once.
HRESULT PassedThrough(LPCWSTR method, ULONG line, HRESULT result) {
  ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, method, line, u"Entering and exiting");
  return result;
}

// Asks an object for a platform interface into a member that does not hold one yet.
template <typename Interface>
HRESULT Take(IUnknown* object, REFIID iid, Interface*& member) {
  // On success QueryInterface adds a reference for the member. On failure COM's rules have it
  // store null, so the interface can be asked for again at a later publish.
  return object->QueryInterface(iid, reinterpret_cast<void**>(&member));
}

}  // namespace

CTarnuUnidrvPlugin::CTarnuUnidrvPlugin() = default;

// The order matters because the devmode object holds a bare pointer to the settings manager, given
// to it in DocumentEvent. Its pointers are cleared and it is deleted before UnLoadSettingsManager
// runs. Left to member order, the settings manager would be destroyed first, since members go in
// reverse order of declaration.
CTarnuUnidrvPlugin::~CTarnuUnidrvPlugin() {
  m_pEvents.reset();
  m_pZoruConfigController.reset();
  if (m_poZoruDevmode != nullptr) m_poZoruDevmode->ClearPointers();
  m_poZoruDevmode.reset();
  m_pPTPCAccess.reset();
  if (m_pPrintCoreHelper != nullptr) m_pPrintCoreHelper->Release();
  m_pPrintCoreHelper = nullptr;
  UnLoadSettingsManager();
  // SysFreeString accepts null, so a namespace that was not set needs no test.
  SysFreeString(m_bstrNamespace);
  m_bstrNamespace = nullptr;
}

HRESULT CTarnuUnidrvPlugin::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) {
    Refuse(u"CTarnuUnidrvPlugin::QueryInterface", __LINE__, ERROR_INVALID_DATA, u"ppv is invalid");
    return E_INVALIDARG;
  }
  *ppv = nullptr;
  // The class inherits IUnknown through several bases, so the cast has to name one of them.
  // IUnknown is answered through IPrintOemUI2 whichever interface the caller asks from, because
  // COM compares IUnknown pointers to tell whether two interfaces belong to one object.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemUI) || IsEqualIID(riid, IID_IPrintOemUI2)) {
    *ppv = static_cast<IPrintOemUI2*>(this);
  } else if (IsEqualIID(riid, IID_IPrintOemPrintTicketProvider)) {
    *ppv = static_cast<IPrintOemPrintTicketProvider*>(this);
  } else if (IsEqualIID(riid, IID_IPrintOemUIMXDC)) {
    *ppv = static_cast<IPrintOemUIMXDC*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG CTarnuUnidrvPlugin::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG CTarnuUnidrvPlugin::Release() {
  // The return value comes from this local, as the member cannot be read after delete this.
  const LONG count = InterlockedDecrement(&m_cRef);
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

// Answers the core driver's questions by mode. The helper-interface request comes first and does
// without pcbNeeded, so a null pcbNeeded is refused just for the modes after it.
HRESULT CTarnuUnidrvPlugin::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::GetInfo";
  ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, kMethod, __LINE__, u"Entering; dwMode = %lu", dwMode);
  return GuardedCall(
      kMethod, __LINE__, E_FAIL,
      [&]() -> HRESULT {
        if (dwMode == OEMGI_GETREQUESTEDHELPERINTERFACES) {
          // The buffer is the core driver's DWORD; one that cannot hold it is not written.
          if (pBuffer == nullptr || cbSize < sizeof(DWORD)) {
            Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pBuffer is invalid");
            return E_FAIL;
          }
          *static_cast<DWORD*>(pBuffer) = OEMPUBLISH_IPRINTCOREHELPER;
          ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, kMethod, __LINE__,
                      u"Exiting after getting OEMPUBLISH_IPRINTCOREHELPER");
          return S_OK;
        }
        if (pcbNeeded == nullptr) {
          Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pcbNeeded is invalid");
          return E_FAIL;
        }
        HRESULT result = E_NOTIMPL;
        // The needed size is reported even when the buffer is missing or too small, so a caller
        // can ask twice: OEMGI_GETVERSION with a null buffer gives E_FAIL and a size of 4, then a
        // 4-byte buffer receives 1 with S_OK. Other modes keep E_NOTIMPL and leave pcbNeeded
        // untouched.
        if (dwMode == OEMGI_GETSIGNATURE || dwMode == OEMGI_GETVERSION) {
          *pcbNeeded = sizeof(DWORD);
          result = E_FAIL;
          if (cbSize >= sizeof(DWORD) && pBuffer != nullptr) {
            *static_cast<DWORD*>(pBuffer) = dwMode == OEMGI_GETSIGNATURE ? Signature : Version;
            result = S_OK;
          }
        }
        ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, kMethod, __LINE__, u"Exiting %d", result);
        return result;
      },
      u"General exception caught.", u"VOZException caught");
}

// The devmode object does the basic work for every mode, and two modes go further when it
// succeeds: a merge takes in the application's choices, and a default with an output block is
// completed by the model.
HRESULT CTarnuUnidrvPlugin::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::DevMode";
  EntryTrace trace(kMethod, u"Entering; dwMode = %lu", dwMode);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    if (pOemDMParam == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"oemDMParam is invalid");
      return E_FAIL;
    }
    // The handle is kept because DocumentPropertySheets gets none of its own and fails without it.
    m_hPrinter = pOemDMParam->hPrinter;
    if (m_poZoruDevmode == nullptr) m_poZoruDevmode = std::make_unique<CZoruDevmode>();
    // The core driver keeps the block only when the devmode object answered.
    const HRESULT result = m_poZoruDevmode->DevMode(dwMode, pOemDMParam);
    if (dwMode == OEMDM_MERGE && SUCCEEDED(result)) return MergeApplicationChoices(pOemDMParam);
    // A null pOEMDMOut means there is no block to complete, as when the core driver asks just for
    // the size, so the devmode object's answer stands.
    if (dwMode != OEMDM_DEFAULT || FAILED(result) || pOemDMParam->pOEMDMOut == nullptr) return result;
    // Defaults made while a read of the product data failed are not the defaults; a printer
    // without product data keeps the block the devmode object wrote.
    const FailedReadWatch failedReads;
    const bool written = WriteDefaultsThroughModel(pOemDMParam);
    // This test comes before the one on written, so a failed read fails the call even if the model
    // reported success. A block that was not written, with no failed read, costs a warning and the
    // call still succeeds.
    if (failedReads.Failed()) return E_FAIL;
    if (!written) {
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The default settings could not be written by the model");
    }
    return result;
  });
}

// Collects the core driver's interfaces over repeated calls. If pIUnknown offers all three, the
// first call takes IPrintCoreUI2, the second IPrintOemDriverUI, the third IPrintCoreHelper, and a
// fourth finds nothing left to take and answers E_FAIL. If it offers just the helper, the first
// call already reaches it.
HRESULT CTarnuUnidrvPlugin::PublishDriverInterface(IUnknown* pIUnknown) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::PublishDriverInterface";
  EntryTrace trace(kMethod);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    if (pIUnknown == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pIUnknown is invalid");
      return E_FAIL;
    }
    // One interface a call, in this order; a refused one lets the next be asked in the same call.
    if (m_pPrintCoreUI2 == nullptr && SUCCEEDED(Take(pIUnknown, IID_IPrintCoreUI2, m_pPrintCoreUI2))) return S_OK;
    if (m_pOemDriverUI == nullptr && SUCCEEDED(Take(pIUnknown, IID_IPrintOemDriverUI, m_pOemDriverUI))) return S_OK;
    if (m_pPrintCoreHelper == nullptr && SUCCEEDED(Take(pIUnknown, IID_IPrintCoreHelper, m_pPrintCoreHelper))) {
      return S_OK;
    }
    return E_FAIL;
  });
}

// Adds no option items; its one effect is to note the printer handle for the property sheets that
// follow.
HRESULT CTarnuUnidrvPlugin::CommonUIProp(DWORD, POEMCUIPPARAM pOemCUIPParam) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::CommonUIProp";
  EntryTrace trace(kMethod);
  if (pOemCUIPParam == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pOemCUIPParam is invalid");
    return E_FAIL;
  }
  m_hPrinter = pOemCUIPParam->hPrinter;
  return S_OK;
}

// Needs an earlier DevMode or CommonUIProp call to have noted a printer handle. The controller
// then handles each reason the sheets are called for, with this object passed along as the sheets'
// owner.
HRESULT CTarnuUnidrvPlugin::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::DocumentPropertySheets";
  EntryTrace trace(kMethod);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    if (m_hPrinter == nullptr) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Exiting with error: handle invalid");
      return E_FAIL;
    }
    if (pPSUIInfo == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pPSUIInfo is invalid");
      return E_FAIL;
    }
    Init();
    // Sheets without the printer's settings store would show settings they cannot keep.
    if (pPSUIInfo->Reason == PROPSHEETUI_REASON_INIT && LoadSettingsManager(m_hPrinter) != ZORU_SUCCESS) return E_FAIL;
    if (m_pZoruConfigController == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoController);
      return E_FAIL;
    }
    return m_pZoruConfigController->DocumentPropertySheets(pPSUIInfo, lParam, m_hPrinter,
                                                           static_cast<IZoruSheetOwner*>(this));
  });
}

// Unlike DocumentPropertySheets, this path neither demands a handle nor loads the settings:
// m_hPrinter is passed as it stands, null if no earlier call noted one.
HRESULT CTarnuUnidrvPlugin::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::DevicePropertySheets";
  EntryTrace trace(kMethod);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    Init();
    if (m_pZoruConfigController == nullptr) {
      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kNoController);
      return E_FAIL;
    }
    return m_pZoruConfigController->DevicePropertySheets(pPSUIInfo, lParam, m_hPrinter,
                                                         static_cast<IZoruSheetOwner*>(this));
  });
}

HRESULT CTarnuUnidrvPlugin::DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                               WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM, PVOID pOEMDM,
                                               DWORD dwOld, DWORD* dwResult) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::DeviceCapabilitiesW";
  EntryTrace trace(kMethod, u"Entering; wCapability = %u", wCapability);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    if (m_pZoruConfigController == nullptr) Init();
    // With no controller the query still answers S_OK, and dwResult keeps the value the caller
    // gave it.
    if (m_pZoruConfigController == nullptr) return S_OK;
    return static_cast<HRESULT>(m_pZoruConfigController->DeviceCapabilities(
        poemuiobj, hPrinter, pDeviceName, wCapability, pOutput, pPublicDM, pOEMDM, dwOld, dwResult));
  });
}

// The level is traced but chooses nothing: the data is read as a level 1 structure, of which the
// printer name alone is used. Without a name the call does nothing and still answers S_OK.
HRESULT CTarnuUnidrvPlugin::UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::UpgradePrinter";
  EntryTrace trace(kMethod, u"Entering; level = %d", dwLevel);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    const auto* info = reinterpret_cast<const DRIVER_UPGRADE_INFO_1W*>(pDriverUpgradeInfo);
    if (info != nullptr && info->pPrinterName != nullptr) {
      // The printer's cached data-file path is dropped before Init makes the objects for that
      // printer, and the global devmode is carried over last, once those objects exist.
      deleteZDFEntryFromRegistry(info->pPrinterName);
      Init(info->pPrinterName);
      if (m_pEvents != nullptr) m_pEvents->UpdatePrintProcessor(info->pPrinterName);
      updateGlobalDevMode(info->pPrinterName);
    }
    return S_OK;
  });
}

// The answer depends on whether the events object exists, not on how the work went: the
// controller's own answer is dropped. The initialize and delete work at the end runs even when the
// answer is E_FAIL, but needs a printer name.
HRESULT CTarnuUnidrvPlugin::PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::PrinterEvent";
  ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, kMethod, __LINE__,
              u"Entering; printerName = %s & driverEvent = %d & flags = %lu",
              pPrinterName != nullptr ? pPrinterName : u"", iDriverEvent, dwFlags);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    Init(pPrinterName);
    HRESULT result = E_FAIL;
    if (m_pEvents != nullptr) {
      result = S_OK;
      if (iDriverEvent == PRINTER_EVENT_INITIALIZE && pPrinterName != nullptr) {
        m_pEvents->UpdatePrintProcessor(pPrinterName);
      }
      // A cache refresh is kept from the controller. A deletion reaches it here, before
      // DeletePrinterWork removes the printer's keys and data file.
      if (iDriverEvent != PRINTER_EVENT_CACHE_REFRESH && m_pZoruConfigController != nullptr) {
        m_pZoruConfigController->PrinterEvent(pPrinterName, iDriverEvent, dwFlags, lParam);
      }
    }
    if (pPrinterName != nullptr && iDriverEvent == PRINTER_EVENT_INITIALIZE) InitializePrinterWork(pPrinterName);
    if (pPrinterName != nullptr && iDriverEvent == PRINTER_EVENT_DELETE) DeletePrinterWork(pPrinterName);
    return result;
  });
}

// No driver-wide event needs work here, so each one is accepted.
HRESULT CTarnuUnidrvPlugin::DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE, LPARAM) {
  ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, u"CTarnuUnidrvPlugin::DriverEvent", __LINE__,
              u"Entering and exiting; dwDriverEvent = %lu & dwLevel = %lu", dwDriverEvent, dwLevel);
  return S_OK;
}

HRESULT CTarnuUnidrvPlugin::QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM, PVOID pOEMDM,
                                              ULONG ulQueryMode, void*, ULONG*, ULONG*) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::QueryColorProfile";
  EntryTrace trace(kMethod);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    if (m_pZoruConfigController == nullptr) Init();
    // The order of the two tests matters: without a controller the settings are not loaded at all.
    // Either lack gives E_NOTIMPL, which says the plug-in offers no profile, rather than E_FAIL.
    if (m_pZoruConfigController == nullptr || LoadSettingsManager(hPrinter) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"No color profile without a controller and settings");
      return E_NOTIMPL;
    }
    WCHAR profileName[MAX_PATH] = {};
    // The size is passed in bytes: 260 characters of two bytes each make 520.
    return m_pZoruConfigController->QueryColorProfile(hPrinter, poemuiobj, pPublicDM, pOEMDM, ulQueryMode, profileName,
                                                      sizeof(profileName), 0, this);
  });
}

HRESULT CTarnuUnidrvPlugin::DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) {
  return PassedThrough(u"CTarnuUnidrvPlugin::DevQueryPrintEx", __LINE__, E_NOTIMPL);
}

HRESULT CTarnuUnidrvPlugin::FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) {
  return PassedThrough(u"CTarnuUnidrvPlugin::FontInstallerDlgProc", __LINE__, E_NOTIMPL);
}

HRESULT CTarnuUnidrvPlugin::UpdateExternalFonts(HANDLE, HANDLE, PWSTR) {
  return PassedThrough(u"CTarnuUnidrvPlugin::UpdateExternalFonts", __LINE__, E_NOTIMPL);
}

HRESULT CTarnuUnidrvPlugin::QueryJobAttributes(HANDLE, PDEVMODEW, DWORD, LPBYTE) {
  return PassedThrough(u"CTarnuUnidrvPlugin::QueryJobAttributes", __LINE__, E_NOTIMPL);
}

// Unlike the E_NOTIMPL methods above, this one answers S_OK whatever the mode, which accepts the
// request instead of leaving it to the core driver.
HRESULT CTarnuUnidrvPlugin::HideStandardUI(DWORD) {
  return PassedThrough(u"CTarnuUnidrvPlugin::HideStandardUI", __LINE__, S_OK);
}

// Passes each document event to the events object, together with the controller, the devmode
// object and the core helper, any of which may be null at that point. The call's own HRESULT and
// the event's result in piResult are separate answers, and the end of the method brings them into
// line on failure.
HRESULT CTarnuUnidrvPlugin::DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                          PVOID pvOut, PINT piResult) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::DocumentEvent";
  EntryTrace trace(kMethod, u"Entering; iEsc = %d", static_cast<DWORD>(iEsc));
  const HRESULT result = GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    Init();
    // Before a device context is created or reset, the devmode object is given the settings of
    // this very printer. If they cannot be loaded, this step is skipped and the event still goes
    // on.
    if ((iEsc == DOCUMENTEVENT_CREATEDCPRE || iEsc == DOCUMENTEVENT_RESETDCPRE) &&
        LoadSettingsManager(hPrinter) == ZORU_SUCCESS && m_poZoruDevmode != nullptr) {
      // The pointer is lent, not handed over: m_pSettingsManager stays the owner, which is why the
      // destructor clears the devmode object's pointers first.
      m_poZoruDevmode->SetSettingsManager(m_pSettingsManager.get());
    }
    return m_pEvents != nullptr
               ? m_pEvents->DocumentEvent(m_pZoruConfigController.get(), m_poZoruDevmode.get(), hPrinter, hdc, iEsc,
                                          cbIn, pvIn, cbOut, pvOut, piResult, m_pPrintCoreHelper)
               : E_FAIL;
  });
  // An event the object answered (unsupported ones included) keeps its answer; a failed or thrown one
  // fails the event.
  if (piResult != nullptr && (result == E_FAIL || result == E_OUTOFMEMORY)) *piResult = DOCUMENTEVENT_FAILURE;
  return result;
}
