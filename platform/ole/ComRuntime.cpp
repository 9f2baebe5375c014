// COM basics: per-thread initialisation, the classes the stand-in can create, GUIDs and the task
// allocator.
#include <cstdlib>

#include "FunctionDiscoveryObjects.h"
#include "XmlDocument.h"
#include "objbase.h"
#include "standin/Faults.h"
#include "stdlib_s.h"

namespace {

// One per thread, so initialising one thread does nothing for another. The model counts only while
// initialisations is above zero.
struct ThreadApartment {
  int initialisations = 0;
  DWORD model = COINIT_MULTITHREADED;
};

thread_local ThreadApartment t_apartment;

// Keeps the apartment bit alone, so calls that differ just in other flags agree on the model.
DWORD ThreadingModel(DWORD coInit) { return coInit & COINIT_APARTMENTTHREADED; }

}  // namespace

extern "C" {

HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved) return E_INVALIDARG;
  ThreadApartment& apartment = t_apartment;
  if (apartment.initialisations > 0) {
    // A refused call leaves the count as it was and needs no CoUninitialize, whereas S_FALSE below
    // has raised it and does.
    if (apartment.model != ThreadingModel(dwCoInit)) return RPC_E_CHANGED_MODE;
    ++apartment.initialisations;
    return S_FALSE;
  }
  apartment.model = ThreadingModel(dwCoInit);
  apartment.initialisations = 1;
  return S_OK;
}

void WINAPI CoUninitialize() {
  // Surplus calls are ignored, so the count never drops below zero. Once it reaches zero, the
  // thread may choose another model.
  if (t_apartment.initialisations > 0) --t_apartment.initialisations;
}

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (t_apartment.initialisations == 0) return CO_E_NOTINITIALIZED;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  // Testing the one bit lets a wider mask such as CLSCTX_ALL through.
  if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  if (IsEqualCLSID(rclsid, CLSID_FunctionDiscovery)) return ole::CreateFunctionDiscovery(riid, ppv);
  if (IsEqualCLSID(rclsid, CLSID_DOMDocument60)) return ole::xml::CreateDocument(riid, ppv);
  return REGDB_E_CLASSNOTREG;
}

HRESULT WINAPI CoCreateGuid(GUID* pguid) {
  if (!pguid) return E_INVALIDARG;
  unsigned int words[4] = {};
  for (unsigned int& word : words) {
    if (rand_s(&word) != 0) return E_FAIL;
  }
  // The four words cover the 16 bytes. They are gathered first, so a failed rand_s leaves the
  // caller's GUID untouched.
  std::memcpy(pguid, words, sizeof(GUID));
  // Version 4 (random) in Data3, the standard variant in Data4[0].
  pguid->Data3 = static_cast<WORD>((pguid->Data3 & 0x0FFF) | 0x4000);
  // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF.
  pguid->Data4[0] = static_cast<BYTE>((pguid->Data4[0] & 0x3F) | 0x80);
  return S_OK;
}

LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) {
  if (standin::FailsNow(standin::FaultKind::kAllocation)) return nullptr;
  // A request for zero bytes still gets a block, so null means failure alone.
  void* block = std::malloc(cb ? cb : 1);
  if (block != nullptr) standin::CountOpened(standin::OpenKind::kTaskBlock);
  return block;
}

void WINAPI CoTaskMemFree(LPVOID pv) {
  if (pv != nullptr) standin::CountClosed(standin::OpenKind::kTaskBlock);
  std::free(pv);
}

}  // extern "C"
