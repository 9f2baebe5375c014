// The plug-in object's PrintTicket provider and MXDC operations.
#include <objbase.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/data/FailedReadWatch.h"
#include "common/devmode/TPrivateDm.h"
#include "common/ownership/OwnedBstr.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/entry/EntryTrace.h"
#include "uiplugin/entry/GuardedCall.h"
#include "uiplugin/printschema/CPTHandler.h"

namespace {

constexpr INT kTicketVersion = 1;

}  // namespace

HRESULT CTarnuUnidrvPlugin::GetSupportedVersions(HANDLE, INT* ppVersions[], INT* cVersions) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::GetSupportedVersions";
  EntryTrace trace(kMethod);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    if (ppVersions == nullptr || cVersions == nullptr) return E_NOTIMPL;
    *cVersions = 0;
    auto* versions = static_cast<INT*>(CoTaskMemAlloc(sizeof(INT)));
    if (versions == nullptr) ThrowVOZException(kMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    versions[0] = kTicketVersion;
    *ppVersions = versions;
    *cVersions = 1;
    return S_OK;
  });
}

HRESULT CTarnuUnidrvPlugin::BindPrinter(HANDLE hPrinter, INT version, OEMPTOPTS* pOptions, INT* cNamespaces,
                                        BSTR** ppNamespaces) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::BindPrinter";
  EntryTrace trace(kMethod);
  return GuardedCall(kMethod, __LINE__, E_VERSION_NOT_SUPPORTED, [&]() -> HRESULT {
    if (pOptions == nullptr || cNamespaces == nullptr || ppNamespaces == nullptr || hPrinter == nullptr) {
      return E_NOTIMPL;
    }
    *ppNamespaces = nullptr;
    *cNamespaces = 0;
    if (version != kTicketVersion) return E_VERSION_NOT_SUPPORTED;
    m_hPrinter = hPrinter;
    Init();
    const HRESULT result = m_pPTPCAccess != nullptr ? S_OK : E_NOTIMPL;
    *pOptions = OEMPT_NOSNAPSHOT;
    auto* namespaces = static_cast<BSTR*>(CoTaskMemAlloc(sizeof(BSTR)));
    if (namespaces == nullptr) ThrowVOZException(kMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    namespaces[0] = SysAllocString(m_bstrNamespace);
    if (namespaces[0] == nullptr) ZLogHRESULT(LogLevel::Error, kMethod, __LINE__, u"copyto() failed", E_OUTOFMEMORY);
    *cNamespaces = 1;
    *ppNamespaces = namespaces;
    return result;
  });
}

HRESULT CTarnuUnidrvPlugin::PublishPrintTicketHelperInterface(IUnknown* pHelper) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::PublishPrintTicketHelperInterface";
  EntryTrace trace(kMethod);
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    if (pHelper == nullptr || m_pPrintCoreHelper != nullptr) return E_NOTIMPL;
    const HRESULT result = pHelper->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&m_pPrintCoreHelper));
    return result == E_NOINTERFACE ? S_OK : result;
  });
}

HRESULT CTarnuUnidrvPlugin::QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::QueryDeviceDefaultNamespace";
  EntryTrace trace(kMethod);
  return GuardedCall(kMethod, __LINE__, E_NOTIMPL, [&]() -> HRESULT {
    if (pbstrNamespaceUri == nullptr || m_bstrNamespace == nullptr) return E_NOTIMPL;
    *pbstrNamespaceUri = SysAllocString(m_bstrNamespace);
    // Not E_NOTIMPL: the core driver would take the copy it lacks for a driver without a namespace
    // and write the ticket under another.
    return *pbstrNamespaceUri != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

namespace {

constexpr size_t kMostCopyDigits = 9;

// The ticket's copy count as the core driver reads it (psk:JobCopiesAllDocuments, decimal digits
// only); 0 when the ticket has none or another value.
DWORD TicketCopies(IXMLDOMDocument2* ticket) {
  CPTHandler handler(ticket);
  OwnedBstr name = MakeBstr(u"JobCopiesAllDocuments");
  BSTR found = nullptr;
  const HRESULT result = handler.GetParameterInitValue(name.get(), &found);
  OwnedBstr value(found);
  const std::u16string text = result == S_OK ? BstrText(value.get()) : std::u16string();
  if (text.empty() || text.size() > kMostCopyDigits) return 0;
  DWORD copies = 0;
  for (const char16_t digit : text) {
    if (digit < u'0' || digit > u'9') return 0;
    copies = copies * 10 + static_cast<DWORD>(digit - u'0');
  }
  return copies;
}

// The answer of a conversion: the conversions' own exception line for one that throws, and a
// failure for one during which a read of the product data failed, since a feature, option or
// constraint read as absent would pass for the printer's own.
template <typename Body>
HRESULT GuardedConversion(LPCWSTR method, ULONG line, Body&& body) {
  const FailedReadWatch failedReads;
  const HRESULT result = GuardedCall(method, line, E_FAIL, body, u"General Exception caught");
  if (FAILED(result) || !failedReads.Failed()) return result;
  ZLogMessage(LogLevel::Error, method, line, u"The printer's product data could not be read whole");
  return E_FAIL;
}

// The answer of a request whose printer model could not be built whole (its product data not read,
// say): a ticket or capabilities of a model with features missing would pass for the printer's.
HRESULT ModelNotBuilt(LPCWSTR method) {
  ZLogMessage(LogLevel::Error, method, __LINE__, u"The printer's model could not be built");
  return E_FAIL;
}

// The arguments both conversions need: a devmode with its public part, and a private area inside
// it that holds a whole block.
HRESULT ConversionArguments(LPCWSTR method, ULONG cbDevmode, const DEVMODEW* pDevmode, ULONG cbDrvPrivateSize,
                            const void* pPrivateDevmode, const IXMLDOMDocument2* pPrintTicket) {
  if (pDevmode == nullptr || pPrivateDevmode == nullptr || pPrintTicket == nullptr) return E_NOTIMPL;
  const auto first = reinterpret_cast<uintptr_t>(pDevmode);
  const auto block = reinterpret_cast<uintptr_t>(pPrivateDevmode);
  const bool inside = block >= first + CTarnuUnidrvPlugin::PublicDevmodeSize && block <= first + cbDevmode &&
                      first + cbDevmode - block >= cbDrvPrivateSize;
  if (cbDevmode < CTarnuUnidrvPlugin::PublicDevmodeSize || cbDrvPrivateSize < PRIVATEDM_SIZE || !inside) {
    Refuse(method, __LINE__, ERROR_INVALID_PARAMETER,
           u"The devmode of %u bytes has no private area of a whole block (%u bytes)", cbDevmode, cbDrvPrivateSize);
    return E_INVALIDARG;
  }
  return S_OK;
}

}  // namespace

bool CTarnuUnidrvPlugin::PrepareTicketController(bool rebuild, DWORD mode) {
  bool built = true;
  if (m_hPrinter != nullptr) {
    const bool fresh = m_pZoruConfigController == nullptr || rebuild;
    if (fresh) {
      m_pZoruConfigController.reset();
      m_bInitialized = 0;
    }
    Init();
    // Without the settings store a conversion would answer from settings it cannot read. Without a
    // controller (none could be made) the requests answer from the core driver alone.
    built = LoadSettingsManager(m_hPrinter) == ZORU_SUCCESS &&
            (m_pZoruConfigController == nullptr || Bridge().Build(m_hPrinter, mode));
    // A model left half built would answer the next request as if it were whole: it goes, and the
    // next request builds it anew.
    if (!built && fresh) {
      m_pZoruConfigController.reset();
      m_bInitialized = 0;
    }
  }
  if (m_poZoruDevmode != nullptr) m_poZoruDevmode->SetSettingsManager(m_pSettingsManager.get());
  return built;
}

void CTarnuUnidrvPlugin::ImportTicketDevmode(LPCWSTR method, PDEVMODEW devmode, _TPrivateDm* block,
                                             bool withPublicFields) {
  if (!Bridge().Load(devmode, block, 1)) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"SetCurrentDevmode() failed.");
  }
  if (withPublicFields) {
    // The public fields an application changed are its choices: the constraints between them and
    // the block's settings run as they run for a person's.
    CZoruConfigController* controller = m_pZoruConfigController.get();
    controller->CreateConstraints(CZoruConstraintManager::ModeBackground);
    const CZoruConstraintHold::Selections before = controller->CurrentSelections();
    if (UpdateSnapshotFromDevMode(devmode, block) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, method, __LINE__, u"The devmode's public fields are not in the model");
    }
    controller->HoldSelectionsToConstraints(before);
  }
  block->dwFlags |= PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT;
  if (m_poZoruDevmode->SettingsManager() != nullptr &&
      !m_poZoruDevmode->SettingsManager()->SetBool(DevmodeModelBridge::FromPrintTicketKey, true)) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"The settings are not marked as the ticket's");
  }
}

// The ticket's private block first, then each feature's own settings on top of it: a setting that
// a feature converts wins over the same setting in the block. The ticket's copy count, which the
// core driver writes into the public devmode after this call, is chosen in the model too, so that
// the block, the public fields and their mirror agree. The public fields the plug-in keeps are
// then written from the result.
HRESULT CTarnuUnidrvPlugin::ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode,
                                                        PDEVMODEW pDevmode, ULONG cbDrvPrivateSize,
                                                        PVOID pPrivateDevmode) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::ConvertPrintTicketToDevMode";
  EntryTrace trace(kMethod);
  // The conversion works on a copy: the caller's devmode changes only when it completes, so that
  // one that fails half-way (or throws) leaves the caller's block as it was.
  std::vector<BYTE> working;
  const HRESULT converted = GuardedConversion(kMethod, __LINE__, [&]() -> HRESULT {
    HRESULT result = ConversionArguments(kMethod, cbDevmode, pDevmode, cbDrvPrivateSize, pPrivateDevmode, pPrintTicket);
    if (FAILED(result)) return result;
    // An open property sheet keeps its controller and snapshot.
    const bool rebuild = m_pZoruConfigController != nullptr &&
                         m_pZoruConfigController->InitializeMode() != CZoruConfigController::ModePropertySheets;
    if (!PrepareTicketController(rebuild, CZoruConfigController::ModeConversions)) return ModelNotBuilt(kMethod);
    const auto* first = reinterpret_cast<const BYTE*>(pDevmode);
    working.assign(first, first + cbDevmode);
    auto* devmode = reinterpret_cast<DEVMODEW*>(working.data());
    auto* block = reinterpret_cast<_TPrivateDm*>(working.data() + (static_cast<const BYTE*>(pPrivateDevmode) - first));
    if (m_pPTPCAccess != nullptr) {
      result = m_pPTPCAccess->ConvertPrintTicketToDevMode(pPrintTicket, cbDevmode, devmode, cbDrvPrivateSize, block);
      // A private parameter that is no whole block of this driver leaves the devmode's own block;
      // the ticket's features still apply on top of it. A ticket the handlers cannot read at all
      // changes nothing.
      if (result == E_INVALIDARG) {
        ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The ticket's private block is not used");
      } else if (FAILED(result)) {
        return result;
      }
    }
    if (m_pZoruConfigController != nullptr && m_poZoruDevmode != nullptr) {
      result = ConvertTicketIntoDevmode(kMethod, pPrintTicket, devmode, block);
    }
    return result;
  });
  if (SUCCEEDED(converted)) std::memcpy(pDevmode, working.data(), cbDevmode);
  return converted;
}

HRESULT CTarnuUnidrvPlugin::ConvertTicketIntoDevmode(LPCWSTR method, IXMLDOMDocument2* pPrintTicket, DEVMODEW* devmode,
                                                     _TPrivateDm* block) {
  CZoruConfigController* controller = m_pZoruConfigController.get();
  ImportTicketDevmode(method, devmode, block, false);
  // The copy count first, as a command that names it chooses it: a page order the ticket names
  // then stands over the one the copies' constraints select. A feature that refuses its part of
  // the ticket keeps its setting; the rest still applies.
  static_cast<void>(controller->ConvertPrintTicketToDevMode(pPrintTicket, [&] {
    if (const DWORD copies = TicketCopies(pPrintTicket); copies != 0 && !Bridge().ChooseCopies(copies)) {
      ZLogMessage(LogLevel::Warning, method, __LINE__, u"The ticket's %u copies are not the model's", copies);
    }
  }));
  // Settings the block cannot carry (texts longer than its data area holds) fail the conversion:
  // a devmode that silently kept its old settings would look like the ticket's.
  if (!Bridge().StoreBlock(block)) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"The ticket's settings do not fit the private devmode");
    return E_FAIL;
  }
  if (UpdateSnapshotToDevMode(devmode) != ZORU_SUCCESS) return E_FAIL;
  return S_OK;
}

HRESULT CTarnuUnidrvPlugin::ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode, ULONG cbDrvPrivateSize,
                                                        PVOID pPrivateDevmode, IXMLDOMDocument2* pPrintTicket) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::ConvertDevModeToPrintTicket";
  EntryTrace trace(kMethod);
  return GuardedConversion(kMethod, __LINE__, [&]() -> HRESULT {
    HRESULT result = ConversionArguments(kMethod, cbDevmode, pDevmode, cbDrvPrivateSize, pPrivateDevmode, pPrintTicket);
    if (FAILED(result)) return result;
    if (!PrepareTicketController(true, CZoruConfigController::ModeConversions)) return ModelNotBuilt(kMethod);
    if (m_pPTPCAccess != nullptr) {
      result = m_pPTPCAccess->ConvertDevModeToPrintTicket(cbDevmode, pDevmode, cbDrvPrivateSize, pPrivateDevmode,
                                                          pPrintTicket);
      // A ticket without the devmode's private block would lose every setting only the block carries.
      if (FAILED(result)) return result;
    }
    if (m_pZoruConfigController == nullptr || m_poZoruDevmode == nullptr) return result;
    auto* block = static_cast<_TPrivateDm*>(pPrivateDevmode);
    CZoruConfigController* controller = m_pZoruConfigController.get();
    // The devmode's public fields are the settings of this devmode where they differ from its block.
    ImportTicketDevmode(kMethod, pDevmode, block, true);
    return static_cast<HRESULT>(controller->ConvertDevModeToPrintTicket(pPrintTicket));
  });
}

HRESULT CTarnuUnidrvPlugin::CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket, IXMLDOMDocument2* pCapabilities) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::CompletePrintCapabilities";
  EntryTrace trace(kMethod);
  return GuardedConversion(kMethod, __LINE__, [&]() -> HRESULT {
    if (pCapabilities == nullptr) return S_OK;
    // A model built for other requests (device capabilities, document events) lacks the
    // PrintTicket names of some features: the capabilities are built from a fresh one.
    const bool rebuild = m_pZoruConfigController != nullptr && !m_pZoruConfigController->LoadedEveryFeatureName();
    if (!PrepareTicketController(rebuild, CZoruConfigController::ModePrintCapabilities)) return ModelNotBuilt(kMethod);
    const HRESULT result =
        m_pPTPCAccess != nullptr ? m_pPTPCAccess->CompletePrintCapabilities(pPrintTicket, pCapabilities) : S_OK;
    // A feature that cannot add its part leaves the core driver's capabilities of it: the document
    // still stands, and the answer is the core driver's.
    if (m_pZoruConfigController != nullptr) {
      static_cast<void>(m_pZoruConfigController->CompletePrintCapabilities(pPrintTicket, pCapabilities));
    }
    return result;
  });
}

HRESULT CTarnuUnidrvPlugin::ExpandIntentOptions(IXMLDOMDocument2*) {
  EntryTrace trace(u"CTarnuUnidrvPlugin::ExpandIntentOptions");
  return S_OK;
}

HRESULT CTarnuUnidrvPlugin::ValidatePrintTicket(IXMLDOMDocument2*) {
  EntryTrace trace(u"CTarnuUnidrvPlugin::ValidatePrintTicket");
  return S_NO_CONFLICT;
}

HRESULT CTarnuUnidrvPlugin::AdjustImageableArea(HANDLE hPrinter, ULONG, const DEVMODEW* pDevMode, ULONG, const void*,
                                                RECTL* prclImageableArea) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::AdjustImageableArea";
  if (prclImageableArea == nullptr) return E_FAIL;
  EntryTrace trace(kMethod, u"Entering; AdjustImageableArea");
  return GuardedCall(kMethod, __LINE__, E_FAIL, [&]() -> HRESULT {
    if (m_pZoruConfigController == nullptr) Init();
    if (m_pZoruConfigController == nullptr) return S_OK;
    auto* devmode = const_cast<DEVMODEW*>(pDevMode);
    _TPrivateDm* block = nullptr;
    if (devmode == nullptr || !FindPrivateDevmode(devmode, &block)) return E_FAIL;
    return m_pZoruConfigController->AdjustImageableArea(hPrinter, devmode, prclImageableArea, block);
  });
}

HRESULT CTarnuUnidrvPlugin::AdjustImageCompression(HANDLE, ULONG, const DEVMODEW*, ULONG, const void*, INT*) {
  return E_NOTIMPL;
}

HRESULT CTarnuUnidrvPlugin::AdjustDPI(HANDLE, ULONG, const DEVMODEW*, ULONG, const void*, LONG*) { return E_NOTIMPL; }
