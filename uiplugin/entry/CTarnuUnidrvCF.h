// The class factory of the plug-in object: one factory class for the three class ids the core
// driver asks for (OEM UI, PrintTicket provider, MXDC).
#pragma once

#include <windows.h>
#include <printoem.h>

class CTarnuUnidrvCF : public IClassFactory {
 public:
  CTarnuUnidrvCF();
  virtual ~CTarnuUnidrvCF();
  CTarnuUnidrvCF(const CTarnuUnidrvCF&) = delete;
  CTarnuUnidrvCF& operator=(const CTarnuUnidrvCF&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

  // The class ids of the plug-in object.
  static bool IsPluginClassId(REFCLSID rclsid);
  // The library's DllGetClassObject and DllCanUnloadNow.
  [[nodiscard]] static HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
  [[nodiscard]] static HRESULT CanUnloadNow();

 private:
  LONG volatile m_cRef;
};
