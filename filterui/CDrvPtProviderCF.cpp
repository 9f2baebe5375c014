/*
 * Hands COM the filter's PrintTicket provider in two steps: GetClassObject matches the class id
 * and gives out a factory, and the factory's CreateInstance builds a provider around the core
 * library's one. Each new object begins with a reference that an OwnedInterface holds, and the
 * caller's reference comes from QueryInterface alone. LockServer and CanUnloadNow meet in the
 * module lock, which decides whether the DLL may go.
 */
#include "filterui/CDrvPtProviderCF.h"

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/OwnedInterface.h"
#include "filterui/CDrvPtProvider.h"
#include "filterui/FilterModuleLock.h"

// The count starts at one for the creator; GetClassObject gives that reference to its
// OwnedInterface.
CDrvPtProviderCF::CDrvPtProviderCF() : m_cRef(1) {}

CDrvPtProviderCF::~CDrvPtProviderCF() = default;

HRESULT CDrvPtProviderCF::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  constexpr WCHAR kMethod[] = u"DllGetClassObject";
  return GuardedEntry(HresultEntry(kMethod, __LINE__, E_UNEXPECTED), [&]() -> HRESULT {
    if (!IsEqualCLSID(rclsid, CLSID_FilterPTProvider)) {
      ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, kMethod, __LINE__, u"Exiting; CLASS_E_CLASSNOTAVAILABLE");
      return CLASS_E_CLASSNOTAVAILABLE;
    }
    const OwnedInterface<IClassFactory> factory(new CDrvPtProviderCF());
    return factory.get()->QueryInterface(riid, ppv);
  });
}

HRESULT CDrvPtProviderCF::CanUnloadNow() {
  if (!FilterModuleLock::IsHeld()) return S_OK;
  ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, u"DllCanUnloadNow", __LINE__, u"Exiting");
  return S_FALSE;
}

HRESULT CDrvPtProviderCF::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) {
    Refuse(u"CDrvPtProviderCF::QueryInterface", __LINE__, ERROR_INVALID_DATA, u"ppv is invalid");
    return E_INVALIDARG;
  }
  *ppv = nullptr;
  // *ppv is already null here, so a caller refused with E_NOINTERFACE never keeps a stale pointer.
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
  *ppv = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

ULONG CDrvPtProviderCF::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG CDrvPtProviderCF::Release() {
  const LONG count = InterlockedDecrement(&m_cRef);
  // The count is returned from the local, since m_cRef is gone after the delete.
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT CDrvPtProviderCF::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  constexpr WCHAR kMethod[] = u"CDrvPtProviderCF::CreateInstance";
  if (pUnkOuter != nullptr) {
    ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, kMethod, __LINE__, u"Exiting; CLASS_E_NOAGGREGATION");
    return CLASS_E_NOAGGREGATION;
  }
  return GuardedEntry(HresultEntry(kMethod, __LINE__, E_NOINTERFACE), [&]() -> HRESULT {
    auto* created = new CDrvPtProvider();
    const OwnedInterface<IPrintTicketProvider> provider(created);
    // Whether the platform's provider came is asked just below.
    static_cast<void>(CDrvPtProvider::GetUnidrvPTProvider(created->PlatformProviderSlot()));
    // The slot decides, not the HRESULT: a call that reports success but leaves the slot null
    // still ends in E_FAIL.
    if (!created->HasPlatformProvider()) {
      ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, kMethod, __LINE__, u"Exiting");
      return E_FAIL;
    }
    return created->QueryInterface(riid, ppv);
  });
}

HRESULT CDrvPtProviderCF::LockServer(BOOL fLock) {
  if (fLock) {
    FilterModuleLock::Lock();
  } else {
    FilterModuleLock::Unlock();
  }
  return S_OK;
}
