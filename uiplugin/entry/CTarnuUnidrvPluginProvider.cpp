// The plug-in object's PrintTicket provider and MXDC operations.
#include <objbase.h>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/entry/EntryTrace.h"
#include "uiplugin/entry/GuardedCall.h"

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
    return *pbstrNamespaceUri != nullptr ? S_OK : E_NOTIMPL;
  });
}

// The conversions between devmodes and PrintTickets go through the PrintSchema handlers, which are
// not part of the plug-in yet: the core driver then converts its own features only.
HRESULT CTarnuUnidrvPlugin::ConvertPrintTicketToDevMode(IXMLDOMDocument2*, ULONG, PDEVMODEW, ULONG, PVOID) {
  EntryTrace trace(u"CTarnuUnidrvPlugin::ConvertPrintTicketToDevMode");
  return E_NOTIMPL;
}

HRESULT CTarnuUnidrvPlugin::ConvertDevModeToPrintTicket(ULONG, PDEVMODEW, ULONG, PVOID, IXMLDOMDocument2*) {
  EntryTrace trace(u"CTarnuUnidrvPlugin::ConvertDevModeToPrintTicket");
  return E_NOTIMPL;
}

HRESULT CTarnuUnidrvPlugin::CompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* pCapabilities) {
  EntryTrace trace(u"CTarnuUnidrvPlugin::CompletePrintCapabilities");
  return pCapabilities == nullptr ? S_OK : E_NOTIMPL;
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
