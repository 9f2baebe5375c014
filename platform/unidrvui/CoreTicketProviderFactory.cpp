/*
 * Hands out a class factory while a library-wide switch allows it, and the factory makes a new
 * PrintTicket provider on each request. Both creation steps query the new object for the requested
 * interface, then release the creator's own reference.
 */
#include "CoreTicketProviderFactory.h"

#include <atomic>

#include "CoreTicketProvider.h"
#include "UnidrvUIEntries.h"
#include "standin/UnidrvUIJournal.h"

namespace standin::unidrvui {

namespace {
std::atomic<bool> g_offered{true};
}

CoreTicketProviderFactory::CoreTicketProviderFactory() : m_references(1) {}

CoreTicketProviderFactory::~CoreTicketProviderFactory() = default;

HRESULT CoreTicketProviderFactory::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!g_offered || !IsEqualCLSID(rclsid, CLSID_CoreTicketProvider)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new CoreTicketProviderFactory();
  const HRESULT result = factory->QueryInterface(riid, ppv);
  // The count goes from 1 at construction to 2 after a successful query and back to 1, the
  // caller's. A refused interface takes it from 1 to 0, which deletes the factory.
  factory->Release();
  return result;
}

// Checked only in GetClassObject, so a factory already handed out still creates providers after
// withdrawal.
void CoreTicketProviderFactory::SetOffered(bool offered) { g_offered = offered; }

HRESULT CoreTicketProviderFactory::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
  *ppv = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

ULONG CoreTicketProviderFactory::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

ULONG CoreTicketProviderFactory::Release() {
  // The result is kept in a local because m_references is gone after the delete.
  const LONG count = InterlockedDecrement(&m_references);
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT CoreTicketProviderFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  auto* provider = new CoreTicketProvider();
  const HRESULT result = provider->QueryInterface(riid, ppv);
  provider->Release();
  return result;
}

// Lock and unlock both succeed without being counted.
HRESULT CoreTicketProviderFactory::LockServer(BOOL) { return S_OK; }

}  // namespace standin::unidrvui

namespace standin {

void SetUnidrvUITicketProviderOffered(bool offered) { unidrvui::CoreTicketProviderFactory::SetOffered(offered); }

}  // namespace standin
