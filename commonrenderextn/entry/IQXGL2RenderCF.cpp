/*
 * Creates the rendering plug-in's callbacks for COM. A client gets a factory from GetClassObject,
 * and CreateInstance on it makes the callbacks object. Both steps clear the output pointer before
 * they refuse anything else, and run the creation under a guard, so no exception reaches the
 * caller. Whether the library may be unloaded depends only on the lock count that LockServer
 * changes.
 */
#include "commonrenderextn/entry/IQXGL2RenderCF.h"

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/OwnedInterface.h"
#include "commonrenderextn/entry/IQXGL2RenderCB.h"

namespace {

// Shared by all factories, as the static CanUnloadNow has no object to ask, and changed by
// interlocked calls because clients may lock from several threads.
LONG volatile g_cServerLocks = 0;

constexpr LONG kFactoryError = LogCategory::UndrvEntry | LogLevel::Error;

}  // namespace

IQXGL2RenderCF::IQXGL2RenderCF() : m_cRef(1) {}

IQXGL2RenderCF::~IQXGL2RenderCF() = default;

HRESULT IQXGL2RenderCF::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) {
    SetLastError(ERROR_INVALID_DATA);
    return E_INVALIDARG;
  }
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG IQXGL2RenderCF::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG IQXGL2RenderCF::Release() {
  // The count is kept in a local, since m_cRef is gone after the delete.
  const LONG count = InterlockedDecrement(&m_cRef);
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT IQXGL2RenderCF::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  static constexpr LPCWSTR where = u"IQXGL2RenderCF::CreateInstance";
  if (!ppv) {
    ZLogMessage(kFactoryError, where, __LINE__, u"Exiting ppv = NULL");
    return E_POINTER;
  }
  *ppv = nullptr;
  if (pUnkOuter) {
    ZLogMessage(kFactoryError, where, __LINE__, u"Exiting; CLASS_E_NOAGGREGATION");
    return CLASS_E_NOAGGREGATION;
  }
  // Any exception, out of memory too, is answered E_UNEXPECTED.
  return GuardedEntry(FailureEntry<HRESULT>(where, __LINE__, E_UNEXPECTED), [&]() -> HRESULT {
    // An object no interface was handed out for goes at once.
    const OwnedInterface<IPrintOemUni3> callbacks(new IQXGL2RenderCB());
    // The new object starts with one reference, a successful query makes it two, and the owner's
    // release leaves the caller's one. A refused query leaves zero, which deletes the object.
    return callbacks.get()->QueryInterface(riid, ppv);
  });
}

HRESULT IQXGL2RenderCF::LockServer(BOOL fLock) {
  if (fLock) {
    InterlockedIncrement(&g_cServerLocks);
  } else {
    InterlockedDecrement(&g_cServerLocks);
  }
  return S_OK;
}

HRESULT IQXGL2RenderCF::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  static constexpr LPCWSTR where = u"DllGetClassObject";
  if (!ppv) {
    ZLogMessage(kFactoryError, where, __LINE__, u"Exiting; ppv = NULL");
    return E_POINTER;
  }
  *ppv = nullptr;
  if (!IsEqualCLSID(rclsid, CLSID_OEMRENDER)) {
    ZLogMessage(kFactoryError, where, __LINE__, u"Exiting; CLASS_E_CLASSNOTAVAILABLE");
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return GuardedEntry(FailureEntry<HRESULT>(where, __LINE__, E_UNEXPECTED), [&]() -> HRESULT {
    // The same ownership pattern as in CreateInstance: the factory survives only if riid was
    // answered.
    const OwnedInterface<IClassFactory> factory(new IQXGL2RenderCF());
    return factory.get()->QueryInterface(riid, ppv);
  });
}

HRESULT IQXGL2RenderCF::CanUnloadNow() { return g_cServerLocks == 0 ? S_OK : S_FALSE; }
