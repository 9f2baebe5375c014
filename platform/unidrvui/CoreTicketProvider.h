// The core driver's PrintTicket provider: binds to a printer through the core driver UI host and
// hands the conversions to the UI plug-ins' own PrintTicket providers. Every call is journaled.
#pragma once

#include <prdrvcom.h>
#include <printoem.h>

#include <memory>

namespace standin {
class UnidrvUI;
class UnidrvTicketProvider;
}  // namespace standin

namespace standin::unidrvui {

class CoreTicketProvider : public IPrintTicketProvider {
 public:
  CoreTicketProvider();
  virtual ~CoreTicketProvider();
  CoreTicketProvider(const CoreTicketProvider&) = delete;
  CoreTicketProvider& operator=(const CoreTicketProvider&) = delete;

  static LONG LiveObjects();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetSupportedVersions(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) override;
  HRESULT STDMETHODCALLTYPE BindPrinter(HANDLE hPrinter, INT version, PSHIMOPTS pOptions, DWORD* pDevModeFlags,
                                        INT* cNamespaces, BSTR** ppNamespaces) override;
  HRESULT STDMETHODCALLTYPE QueryDeviceNamespace(BSTR* pDefaultNamespace) override;
  HRESULT STDMETHODCALLTYPE ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmodeIn,
                                                        PDEVMODEW pDevmodeIn, ULONG* pcbDevmodeOut,
                                                        PDEVMODEW* ppDevmodeOut) override;
  HRESULT STDMETHODCALLTYPE ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode,
                                                        IXMLDOMDocument2* pPrintTicket) override;
  HRESULT STDMETHODCALLTYPE GetPrintCapabilities(IXMLDOMDocument2* pPrintTicket,
                                                 IXMLDOMDocument2** ppCapabilities) override;
  HRESULT STDMETHODCALLTYPE ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) override;

 private:
  // The first plug-in's PrintTicket provider.
  IPrintOemPrintTicketProvider* PluginProvider() const;

  LONG m_references;
  std::unique_ptr<UnidrvUI> m_host;
  // The core driver's PrintTicket side over the host, made when bound.
  std::unique_ptr<UnidrvTicketProvider> m_tickets;
};

}  // namespace standin::unidrvui
