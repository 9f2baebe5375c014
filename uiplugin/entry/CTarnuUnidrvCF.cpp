/*
 * Hands the plug-in object to COM in two steps: GetClassObject accepts a known class id and gives
 * out a new factory, whose CreateInstance then makes the plug-in object. Both steps hold the new
 * object in an OwnedInterface while its QueryInterface decides the answer, so success leaves the
 * caller with one reference. Locks are counted in ModuleLock rather than in a factory, and
 * CanUnloadNow answers from that count alone.
 */
#include "uiplugin/entry/CTarnuUnidrvCF.h"

#include <new>

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/Refuse.h"
#include "common/ownership/OwnedInterface.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/entry/ModuleLock.h"

CTarnuUnidrvCF::CTarnuUnidrvCF() : m_cRef(1) {}

CTarnuUnidrvCF::~CTarnuUnidrvCF() = default;

HRESULT CTarnuUnidrvCF::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) {
    Refuse(u"CTarnuUnidrvCF::QueryInterface", __LINE__, ERROR_INVALID_DATA, u"ppv is invalid");
    return E_INVALIDARG;
  }
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
  *ppv = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

ULONG CTarnuUnidrvCF::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG CTarnuUnidrvCF::Release() {
  // The count is kept in a local because m_cRef is gone once delete this has run.
  const LONG count = InterlockedDecrement(&m_cRef);
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT CTarnuUnidrvCF::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  // Creating the object can only fail for want of memory, answered as such: E_NOINTERFACE would tell
  // the core driver the plug-in has no such interface, and it would go on without it.
  return GuardedEntry(FailureEntry<HRESULT>(u"CTarnuUnidrvCF::CreateInstance", __LINE__, E_OUTOFMEMORY),
                      [&]() -> HRESULT {
                        // An object no interface was handed out for goes at once.
                        const OwnedInterface<IPrintOemUI2> plugin(new CTarnuUnidrvPlugin());
                        // The object starts with a count of 1, a successful QueryInterface makes
                        // it 2, and the owner's release leaves the caller's 1. On E_NOINTERFACE
                        // the same release takes it from 1 to 0 and deletes the object.
                        return plugin.get()->QueryInterface(riid, ppv);
                      });
}

HRESULT CTarnuUnidrvCF::LockServer(BOOL fLock) {
  if (fLock) {
    ModuleLock::Lock();
  } else {
    ModuleLock::Unlock();
  }
  return S_OK;
}

bool CTarnuUnidrvCF::IsPluginClassId(REFCLSID rclsid) {
  return IsEqualCLSID(rclsid, CLSID_OEMUI) || IsEqualCLSID(rclsid, CLSID_OEMPTPROVIDER) ||
         IsEqualCLSID(rclsid, CLSID_OEMUIMXDC);
}

HRESULT CTarnuUnidrvCF::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (!IsPluginClassId(rclsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return GuardedEntry(HresultEntry(u"DllGetClassObject", __LINE__, E_UNEXPECTED), [&]() -> HRESULT {
    const OwnedInterface<IClassFactory> factory(new CTarnuUnidrvCF());
    return factory.get()->QueryInterface(riid, ppv);
  });
}

HRESULT CTarnuUnidrvCF::CanUnloadNow() { return ModuleLock::Count() == 0 ? S_OK : S_FALSE; }
