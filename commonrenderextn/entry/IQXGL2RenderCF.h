// The class factory of the rendering plug-in's callback object, and the library's server lock.
#pragma once

#include <printoem.h>
#include <windows.h>

class IQXGL2RenderCF : public IClassFactory {
 public:
  IQXGL2RenderCF();
  virtual ~IQXGL2RenderCF();
  IQXGL2RenderCF(const IQXGL2RenderCF&) = delete;
  IQXGL2RenderCF& operator=(const IQXGL2RenderCF&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

  // The library's DllGetClassObject and DllCanUnloadNow: only the rendering plug-in's class is
  // served, and live objects do not keep the library loaded, only an outstanding LockServer.
  [[nodiscard]] static HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
  [[nodiscard]] static HRESULT CanUnloadNow();

 private:
  LONG volatile m_cRef;
};
