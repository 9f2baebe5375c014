// The class factory of the core driver's PrintTicket provider, as the library's DllGetClassObject
// hands it out.
#pragma once

#include <unknwn.h>

namespace standin::unidrvui {

class CoreTicketProviderFactory : public IClassFactory {
 public:
  CoreTicketProviderFactory();
  virtual ~CoreTicketProviderFactory();

  // The factory for the provider's class id, CLASS_E_CLASSNOTAVAILABLE for any other or while the
  // provider is withdrawn (standin::SetUnidrvUITicketProviderOffered).
  [[nodiscard]] static HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
  static void SetOffered(bool offered);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

 private:
  LONG m_references;
};

}  // namespace standin::unidrvui
