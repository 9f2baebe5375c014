// The filter's PrintTicket provider: every call goes to the core driver UI library's provider,
// which it holds one reference to for its whole life.
#pragma once

#include <prdrvcom.h>
#include <windows.h>

// {46AC151B-8490-4531-96CC-55BF2BF19E11}
inline constexpr CLSID CLSID_FilterPTProvider = {
    0x46AC151B, 0x8490, 0x4531, {0x96, 0xCC, 0x55, 0xBF, 0x2B, 0xF1, 0x9E, 0x11}};

class CDrvPtProvider : public IPrintTicketProvider {
 public:
  CDrvPtProvider();
  virtual ~CDrvPtProvider();
  CDrvPtProvider(const CDrvPtProvider&) = delete;
  CDrvPtProvider& operator=(const CDrvPtProvider&) = delete;

  // The core library's provider for the filter's class id, through its class factory.
  [[nodiscard]] static HRESULT GetUnidrvPTProvider(IPrintTicketProvider** ppProvider);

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

  IPrintTicketProvider** PlatformProviderSlot() { return &m_pUnidrvProvider; }
  bool HasPlatformProvider() const { return m_pUnidrvProvider != nullptr; }

 private:
  LONG m_cRef;
  IPrintTicketProvider* m_pUnidrvProvider;  // one reference, released in the destructor
};
