/*
 * Implements the print ticket provider interface as a COM object that hands each operation to an
 * inner provider. The operations share one helper, which logs the call, guards it against
 * exceptions and answers E_FAIL when there is no inner provider. An inner provider is obtained
 * through the class factory of the wrapped library. The object counts its own references, releases
 * the inner provider when it dies and keeps the module's object count in step with its lifetime.
 */
#include "filterui/CDrvPtProvider.h"

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/Refuse.h"
#include "common/ownership/OwnedInterface.h"
#include "filterui/CUnidrvUIWrapper.h"
#include "filterui/FilterModuleLock.h"

namespace {

// The result BindPrinter gives its guard for an exception, where most other operations use E_FAIL.
constexpr HRESULT kBindPrinterFailed = static_cast<HRESULT>(0x80040001L);

// A provider operation: logged, forwarded to the core library's provider, guarded.
template <typename Body>
HRESULT Forwarded(LPCWSTR method, HRESULT onException, IPrintTicketProvider* provider, Body&& body) {
  // __LINE__ is this helper's line and so the same for every operation; the method name is what
  // tells the log entries apart.
  TEntryGuard<HRESULT> guard = HresultEntry(method, __LINE__, onException);
  guard.enteringFlags = guard.exitingFlags = FILTER_ENTRY_LINE;
  // The null test runs inside the guard, so a call without a provider is handled as an entry like
  // any other. The body receives a reference and need not test again.
  return GuardedEntry(guard, [&]() -> HRESULT { return provider != nullptr ? body(*provider) : E_FAIL; });
}

}  // namespace

// The count starts at 1: the creator already owns a reference and must release it. The module is
// told of the new object here and of its end in the destructor, so the two calls must stay paired.
CDrvPtProvider::CDrvPtProvider() : m_cRef(1), m_pUnidrvProvider(nullptr) { FilterModuleLock::ObjectCreated(); }

// The inner provider is released before the module's count drops, so the module still counts this
// object as alive while that release runs.
CDrvPtProvider::~CDrvPtProvider() {
  if (m_pUnidrvProvider != nullptr) m_pUnidrvProvider->Release();
  m_pUnidrvProvider = nullptr;
  FilterModuleLock::ObjectDestroyed();
}

// Asks the wrapped library for a class factory and has it create the provider straight into
// ppProvider; the reference obtained belongs to the caller, not to this object. The factory is
// held by an owner local to the lambda, so it is let go on every path, including an exception,
// which is turned into E_FAIL.
HRESULT CDrvPtProvider::GetUnidrvPTProvider(IPrintTicketProvider** ppProvider) {
  return CaughtAs(u"CDrvPtProvider::GetUnidrvPTProvider", __LINE__, LogLevel::Exception, u"General exception caught",
                  E_FAIL, [&]() -> HRESULT {
                    OwnedInterface<IClassFactory> factory;
                    const HRESULT result = TheUnidrvUIWrapper().DrvDllGetClassObject(
                        CLSID_FilterPTProvider, IID_IClassFactory, reinterpret_cast<void**>(factory.put()));
                    if (FAILED(result) || !factory) return result;
                    return factory.get()->CreateInstance(nullptr, IID_IPrintTicketProvider,
                                                         reinterpret_cast<void**>(ppProvider));
                  });
}

HRESULT CDrvPtProvider::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) {
    Refuse(u"CDrvPtProvider::QueryInterface", __LINE__, ERROR_INVALID_DATA, u"ppv is invalid");
    return E_INVALIDARG;
  }
  *ppv = nullptr;
  // Both accepted identifiers lead to the same pointer, which keeps the object's COM identity:
  // asking for IUnknown gives the same address each time. The output is cleared before this test,
  // so a refused request leaves null behind.
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintTicketProvider)) return E_NOINTERFACE;
  *ppv = static_cast<IPrintTicketProvider*>(this);
  // The pointer handed out counts as a new reference, which the caller must release.
  AddRef();
  return S_OK;
}

ULONG CDrvPtProvider::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG CDrvPtProvider::Release() {
  // The new count is kept in a local because the object, and m_cRef with it, is gone after the
  // delete. Using the value returned by the decrement also means that just one thread can see
  // zero.
  const LONG count = InterlockedDecrement(&m_cRef);
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT CDrvPtProvider::GetSupportedVersions(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) {
  // The lambda may capture the arguments by reference because it runs before Forwarded returns;
  // the same holds for the operations below.
  return Forwarded(
      u"CDrvPtProvider::GetSupportedVersions", E_FAIL, m_pUnidrvProvider,
      [&](IPrintTicketProvider& provider) { return provider.GetSupportedVersions(hPrinter, ppVersions, cVersions); });
}

HRESULT CDrvPtProvider::BindPrinter(HANDLE hPrinter, INT version, PSHIMOPTS pOptions, DWORD* pDevModeFlags,
                                    INT* cNamespaces, BSTR** ppNamespaces) {
  return Forwarded(u"CDrvPtProvider::BindPrinter", kBindPrinterFailed, m_pUnidrvProvider,
                   [&](IPrintTicketProvider& provider) {
                     return provider.BindPrinter(hPrinter, version, pOptions, pDevModeFlags, cNamespaces, ppNamespaces);
                   });
}

HRESULT CDrvPtProvider::QueryDeviceNamespace(BSTR* pDefaultNamespace) {
  // An exception here is reported as E_NOTIMPL, unlike the other operations; a missing provider
  // still gives E_FAIL.
  return Forwarded(u"CDrvPtProvider::QueryDeviceNamespace", E_NOTIMPL, m_pUnidrvProvider,
                   [&](IPrintTicketProvider& provider) { return provider.QueryDeviceNamespace(pDefaultNamespace); });
}

HRESULT CDrvPtProvider::ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmodeIn,
                                                    PDEVMODEW pDevmodeIn, ULONG* pcbDevmodeOut,
                                                    PDEVMODEW* ppDevmodeOut) {
  return Forwarded(
      u"CDrvPtProvider::ConvertPrintTicketToDevMode", E_FAIL, m_pUnidrvProvider, [&](IPrintTicketProvider& provider) {
        return provider.ConvertPrintTicketToDevMode(pPrintTicket, cbDevmodeIn, pDevmodeIn, pcbDevmodeOut, ppDevmodeOut);
      });
}

HRESULT CDrvPtProvider::ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode,
                                                    IXMLDOMDocument2* pPrintTicket) {
  return Forwarded(u"CDrvPtProvider::ConvertDevModeToPrintTicket", E_FAIL, m_pUnidrvProvider,
                   [&](IPrintTicketProvider& provider) {
                     return provider.ConvertDevModeToPrintTicket(cbDevmode, pDevmode, pPrintTicket);
                   });
}

HRESULT CDrvPtProvider::GetPrintCapabilities(IXMLDOMDocument2* pPrintTicket, IXMLDOMDocument2** ppCapabilities) {
  return Forwarded(
      u"CDrvPtProvider::GetPrintCapabilities", E_FAIL, m_pUnidrvProvider,
      [&](IPrintTicketProvider& provider) { return provider.GetPrintCapabilities(pPrintTicket, ppCapabilities); });
}

HRESULT CDrvPtProvider::ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) {
  return Forwarded(u"CDrvPtProvider::ValidatePrintTicket", E_FAIL, m_pUnidrvProvider,
                   [&](IPrintTicketProvider& provider) { return provider.ValidatePrintTicket(pBaseTicket); });
}
