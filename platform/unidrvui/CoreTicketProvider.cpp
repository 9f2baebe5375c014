/*
 * Answers the print ticket interface for a printer by handing the conversions between tickets and
 * devmodes to a UnidrvTicketProvider, which is opened on a UnidrvUI host. BindPrinter sets up
 * both, so it has to succeed before the conversions and the capabilities can work; until then they
 * return E_FAIL. The driver plug-in's own ticket provider, where there is one, takes part in the
 * binding and names the device namespace. Calls of the ticket interface run as a lambda inside
 * Journaled, which is given the call's name and raw arguments. Buffers and documents handed out
 * belong to the caller.
 */
#include "CoreTicketProvider.h"

#include <objbase.h>
#include <printoem.h>
#include <winspool.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "UnidrvUIEntries.h"
#include "standin/Spooler.h"
#include "standin/UnidrvTicketProvider.h"
#include "standin/UnidrvUI.h"
#include "standin/UnidrvUIJournal.h"

namespace standin::unidrvui {

namespace {

// Counts the providers now alive, changed only by the constructor and destructor; atomic because
// objects may come and go on different threads.
std::atomic<LONG> g_liveProviders{0};
// The one version GetSupportedVersions reports and BindPrinter accepts, kept in one place so that
// the two agree.
constexpr INT kSchemaVersion = 1;

}  // namespace

// A new object already carries one reference, which belongs to its creator and must be given back
// with Release.
CoreTicketProvider::CoreTicketProvider() : m_references(1) { ++g_liveProviders; }

CoreTicketProvider::~CoreTicketProvider() {
  // The ticket provider was opened on *m_host, so it goes before the host does, whatever the order
  // of the members.
  m_tickets.reset();
  --g_liveProviders;
}

LONG CoreTicketProvider::LiveObjects() { return g_liveProviders; }

HRESULT CoreTicketProvider::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintTicketProvider)) return E_NOINTERFACE;
  *ppv = static_cast<IPrintTicketProvider*>(this);
  AddRef();
  return S_OK;
}

ULONG CoreTicketProvider::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

ULONG CoreTicketProvider::Release() {
  const LONG count = InterlockedDecrement(&m_references);
  // The returned count comes from the local, because the members are gone after the delete.
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

// Null before a printer is bound and also when the host has no plug-in provider. The callers here
// use the pointer without releasing it.
IPrintOemPrintTicketProvider* CoreTicketProvider::PluginProvider() const {
  return m_host == nullptr ? nullptr : m_host->PluginTicketProvider();
}

HRESULT CoreTicketProvider::GetSupportedVersions(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) {
  return Journaled<HRESULT>("IPrintTicketProvider::GetSupportedVersions",
                            {AsNumber(hPrinter), AsNumber(ppVersions), AsNumber(cVersions)}, [&]() -> HRESULT {
                              if (ppVersions == nullptr || cVersions == nullptr) return E_POINTER;
                              // The caller frees this one-element array with CoTaskMemFree. The
                              // outputs are set only once the allocation has succeeded.
                              auto* versions = static_cast<INT*>(CoTaskMemAlloc(sizeof(INT)));
                              if (versions == nullptr) return E_OUTOFMEMORY;
                              versions[0] = kSchemaVersion;
                              *ppVersions = versions;
                              *cVersions = 1;
                              return S_OK;
                            });
}

HRESULT CoreTicketProvider::BindPrinter(HANDLE hPrinter, INT version, PSHIMOPTS pOptions, DWORD* pDevModeFlags,
                                        INT* cNamespaces, BSTR** ppNamespaces) {
  return Journaled<HRESULT>(
      "IPrintTicketProvider::BindPrinter",
      {AsNumber(hPrinter), AsNumber(version), AsNumber(pOptions), AsNumber(pDevModeFlags), AsNumber(cNamespaces),
       AsNumber(ppNamespaces)},
      [&]() -> HRESULT {
        if (pOptions == nullptr || pDevModeFlags == nullptr || cNamespaces == nullptr || ppNamespaces == nullptr) {
          return E_POINTER;
        }
        // Checked before anything is replaced, so a wrong version leaves an earlier binding in
        // use.
        if (version != kSchemaVersion) return E_INVALIDARG;
        // On a second binding the old ticket provider must go first, since it works on the host
        // that the next line replaces. If that open fails, m_tickets stays null and later
        // conversions return E_FAIL.
        m_tickets.reset();
        m_host = UnidrvUI::Open(standin::PrinterNameOfHandle(hPrinter));
        if (m_host == nullptr) return E_FAIL;
        // Stands as the answer if Open returns null without giving a reason.
        HRESULT why = E_FAIL;
        m_tickets = UnidrvTicketProvider::Open(*m_host, &why);
        if (m_tickets == nullptr) return why;
        *pOptions = PTSHIM_DEFAULT;
        *pDevModeFlags = 0;
        *cNamespaces = 0;
        *ppNamespaces = nullptr;
        IPrintOemPrintTicketProvider* plugin = PluginProvider();
        // Without a plug-in provider the defaults just written are the whole answer: default
        // options, no devmode flags and no namespaces.
        if (plugin == nullptr) return S_OK;
        OEMPTOPTS options = OEMPT_DEFAULT;
        const HRESULT result = plugin->BindPrinter(hPrinter, version, &options, cNamespaces, ppNamespaces);
        // The plug-in answers in its own option type, so the value is translated. Only the wish
        // for no snapshot is carried over; any other answer leaves PTSHIM_DEFAULT.
        if (SUCCEEDED(result) && options == OEMPT_NOSNAPSHOT) *pOptions = PTSHIM_NOSNAPSHOT;
        return result;
      });
}

HRESULT CoreTicketProvider::QueryDeviceNamespace(BSTR* pDefaultNamespace) {
  return Journaled<HRESULT>("IPrintTicketProvider::QueryDeviceNamespace", {AsNumber(pDefaultNamespace)},
                            [&]() -> HRESULT {
                              IPrintOemPrintTicketProvider* plugin = PluginProvider();
                              // Also the answer while no printer is bound, because PluginProvider
                              // is null then too.
                              if (plugin == nullptr) return E_NOTIMPL;
                              return plugin->QueryDeviceDefaultNamespace(pDefaultNamespace);
                            });
}

HRESULT CoreTicketProvider::ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmodeIn,
                                                        PDEVMODEW pDevmodeIn, ULONG* pcbDevmodeOut,
                                                        PDEVMODEW* ppDevmodeOut) {
  return Journaled<HRESULT>("IPrintTicketProvider::ConvertPrintTicketToDevMode",
                            {AsNumber(pPrintTicket), AsNumber(cbDevmodeIn), AsNumber(pDevmodeIn),
                             AsNumber(pcbDevmodeOut), AsNumber(ppDevmodeOut)},
                            [&]() -> HRESULT {
                              if (pcbDevmodeOut == nullptr || ppDevmodeOut == nullptr) return E_POINTER;
                              if (m_tickets == nullptr) return E_FAIL;
                              std::vector<BYTE> devmode;
                              // The input devmode is optional: a missing one, or one shorter than
                              // the public part, leaves the vector empty and is not an error.
                              // ConvertDevModeToPrintTicket refuses both.
                              if (pDevmodeIn != nullptr && cbDevmodeIn >= sizeof(DEVMODEW)) {
                                devmode.assign(reinterpret_cast<const BYTE*>(pDevmodeIn),
                                               reinterpret_cast<const BYTE*>(pDevmodeIn) + cbDevmodeIn);
                              }
                              // The vector is both input and result, and its size may change here,
                              // so the output buffer is sized from it afterwards and not from
                              // cbDevmodeIn.
                              const HRESULT result = m_tickets->PrintTicketToDevmode(pPrintTicket, devmode);
                              if (FAILED(result)) return result;
                              // Allocated for the caller to free with CoTaskMemFree; both outputs
                              // stay untouched on every failure.
                              auto* output = static_cast<DEVMODEW*>(CoTaskMemAlloc(devmode.size()));
                              if (output == nullptr) return E_OUTOFMEMORY;
                              std::memcpy(output, devmode.data(), devmode.size());
                              *pcbDevmodeOut = static_cast<ULONG>(devmode.size());
                              *ppDevmodeOut = output;
                              return S_OK;
                            });
}

HRESULT CoreTicketProvider::ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode,
                                                        IXMLDOMDocument2* pPrintTicket) {
  return Journaled<HRESULT>("IPrintTicketProvider::ConvertDevModeToPrintTicket",
                            {AsNumber(cbDevmode), AsNumber(pDevmode), AsNumber(pPrintTicket)}, [&]() -> HRESULT {
                              if (m_tickets == nullptr) return E_FAIL;
                              if (pDevmode == nullptr || cbDevmode < sizeof(DEVMODEW)) return E_INVALIDARG;
                              // Copies all cbDevmode bytes, so driver data behind the public part
                              // goes along. The count must not exceed what pDevmode really holds.
                              const std::vector<BYTE> devmode(reinterpret_cast<const BYTE*>(pDevmode),
                                                              reinterpret_cast<const BYTE*>(pDevmode) + cbDevmode);
                              return m_tickets->DevmodeToPrintTicket(devmode, pPrintTicket);
                            });
}

HRESULT CoreTicketProvider::GetPrintCapabilities(IXMLDOMDocument2* pPrintTicket, IXMLDOMDocument2** ppCapabilities) {
  return Journaled<HRESULT>("IPrintTicketProvider::GetPrintCapabilities",
                            {AsNumber(pPrintTicket), AsNumber(ppCapabilities)}, [&]() -> HRESULT {
                              if (ppCapabilities == nullptr) return E_POINTER;
                              if (m_tickets == nullptr) return E_FAIL;
                              IXMLDOMDocument2* capabilities = UnidrvTicketProvider::NewDocument();
                              if (capabilities == nullptr) return E_OUTOFMEMORY;
                              const HRESULT result = m_tickets->PrintCapabilities(pPrintTicket, capabilities);
                              if (FAILED(result)) {
                                // The new document is released here on failure because the caller
                                // never sees it. On success its reference passes to the caller
                                // through ppCapabilities.
                                capabilities->Release();
                                return result;
                              }
                              *ppCapabilities = capabilities;
                              return S_OK;
                            });
}

HRESULT CoreTicketProvider::ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) {
  return Journaled<HRESULT>("IPrintTicketProvider::ValidatePrintTicket", {AsNumber(pBaseTicket)}, [&]() -> HRESULT {
    // With no printer bound the ticket is left as it is and S_OK returned, unlike the conversions,
    // which return E_FAIL.
    return m_tickets != nullptr ? m_tickets->ValidatePrintTicket(pBaseTicket) : S_OK;
  });
}

}  // namespace standin::unidrvui

namespace standin {

// Makes the count available outside the inner namespace, to callers that do not know the class.
LONG LiveUnidrvUITicketProviders() { return unidrvui::CoreTicketProvider::LiveObjects(); }

}  // namespace standin
