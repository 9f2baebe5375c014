// The class factory of the filter's PrintTicket provider, handed out by DllGetClassObject.
#pragma once

#include <unknwn.h>
#include <windows.h>

class CDrvPtProviderCF : public IClassFactory {
 public:
  CDrvPtProviderCF();
  virtual ~CDrvPtProviderCF();
  CDrvPtProviderCF(const CDrvPtProviderCF&) = delete;
  CDrvPtProviderCF& operator=(const CDrvPtProviderCF&) = delete;

  // DllGetClassObject and DllCanUnloadNow of the filter.
  [[nodiscard]] static HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
  [[nodiscard]] static HRESULT CanUnloadNow();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

 private:
  LONG m_cRef;
};
