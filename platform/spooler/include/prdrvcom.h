// The PrintTicket provider of a printer driver's interface library, as the platform's PrintTicket
// services ask for it through the library's DllGetClassObject.
#pragma once

#include <oleauto.h>
#include <unknwn.h>

#include "wingdi.h"

typedef enum { PTSHIM_DEFAULT = 0, PTSHIM_NOSNAPSHOT = 1 } SHIMOPTS, *PSHIMOPTS;

struct IXMLDOMDocument2;

// {BB5116DB-0A23-4C3A-A6B6-89E5558DFB5D}
inline constexpr IID IID_IPrintTicketProvider = {
    0xBB5116DB, 0x0A23, 0x4C3A, {0xA6, 0xB6, 0x89, 0xE5, 0x55, 0x8D, 0xFB, 0x5D}};

struct IPrintTicketProvider : public IUnknown {
  // The schema versions the provider supports, in a block the caller frees with CoTaskMemFree.
  virtual HRESULT STDMETHODCALLTYPE GetSupportedVersions(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) = 0;
  virtual HRESULT STDMETHODCALLTYPE BindPrinter(HANDLE hPrinter, INT version, PSHIMOPTS pOptions, DWORD* pDevModeFlags,
                                                INT* cNamespaces, BSTR** ppNamespaces) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryDeviceNamespace(BSTR* pDefaultNamespace) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmodeIn,
                                                                PDEVMODEW pDevmodeIn, ULONG* pcbDevmodeOut,
                                                                PDEVMODEW* ppDevmodeOut) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode,
                                                                IXMLDOMDocument2* pPrintTicket) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPrintCapabilities(IXMLDOMDocument2* pPrintTicket,
                                                         IXMLDOMDocument2** ppCapabilities) = 0;
  virtual HRESULT STDMETHODCALLTYPE ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) = 0;

 protected:
  ~IPrintTicketProvider() = default;
};
