/*
 * Looks up the network address of the device behind a port through Function Discovery. Initialize
 * has to succeed before QueryInstancesOfPort, and that before GetIpAddress; a call that lacks the
 * object it needs answers E_UNEXPECTED. The query leaves its result in m_pCollection, and
 * GetIpAddress hands its instances one by one to AddressOfInstance until one decides the outcome.
 */
#include "common/ports/CFunctionDiscoveryHelper.h"

#include <strsafe.h>

namespace {

// The port-name property of a PnP-X printer: {F01FAC5D-E5F6-485F-A8C6-27446425998C},2.
constexpr PROPERTYKEY kPortNameKey = {{0xF01FAC5D, 0xE5F6, 0x485F, {0xA8, 0xC6, 0x27, 0x44, 0x64, 0x25, 0x99, 0x8C}},
                                      2};

template <class T>
void ReleaseAndClear(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

CFunctionDiscoveryHelper::~CFunctionDiscoveryHelper() {
  // The interfaces go before CoUninitialize, which may unload the code behind them.
  ReleaseAndClear(m_pCollection);
  ReleaseAndClear(m_pFunctionDiscovery);
  if (m_bComInitialized) CoUninitialize();
}

HRESULT CFunctionDiscoveryHelper::Initialize() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // A thread already in the other threading model keeps it: COM is usable, and not ours to undo.
  if (FAILED(result) && result != RPC_E_CHANGED_MODE) return result;
  // S_FALSE, COM already initialised on this thread, counts as success too and needs its own
  // CoUninitialize.
  m_bComInitialized = SUCCEEDED(result);
  return CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IFunctionDiscovery,
                          reinterpret_cast<void**>(&m_pFunctionDiscovery));
}

HRESULT CFunctionDiscoveryHelper::QueryInstancesOfPort(LPCWSTR portName) {
  if (!m_pFunctionDiscovery || !portName) return E_UNEXPECTED;
  IFunctionInstanceCollectionQuery* query = nullptr;
  HRESULT result =
      m_pFunctionDiscovery->CreateInstanceCollectionQuery(FCTN_CATEGORY_PNP, nullptr, TRUE, nullptr, nullptr, &query);
  if (FAILED(result)) return result;
  PROPVARIANT constraint;
  PropVariantInit(&constraint);
  constraint.vt = VT_LPWSTR;
  // The constraint only borrows the caller's text, so it must not be passed to PropVariantClear,
  // which would free it.
  constraint.pwszVal = const_cast<LPWSTR>(portName);
  result = query->AddPropertyConstraint(kPortNameKey, &constraint, QC_EQUALS);
  // Done even when adding the constraint failed, so that GetIpAddress cannot read an earlier
  // port's instances; Execute would also overwrite the pointer without releasing it.
  ReleaseAndClear(m_pCollection);
  if (SUCCEEDED(result)) result = query->Execute(&m_pCollection);
  query->Release();
  if (FAILED(result)) return result;
  DWORD count = 0;
  if (!m_pCollection || FAILED(m_pCollection->GetCount(&count)) || count == 0) return E_FAIL;
  return S_OK;
}

HRESULT CFunctionDiscoveryHelper::AddressOfInstance(IFunctionInstance* instance, LPWSTR out, size_t capacity,
                                                    bool* decided) {
  IPropertyStore* store = nullptr;
  if (FAILED(instance->OpenPropertyStore(STGM_READ, &store)) || !store) return E_FAIL;
  PROPVARIANT value;
  PropVariantInit(&value);
  HRESULT result = store->GetValue(PKEY_PNPX_IpAddress, &value);
  LPCWSTR address = nullptr;
  if (SUCCEEDED(result) && value.vt == VT_LPWSTR) {
    address = value.pwszVal;
  } else if (SUCCEEDED(result) && value.vt == (VT_VECTOR | VT_LPWSTR) && value.calpwstr.cElems > 0) {
    address = value.calpwstr.pElems[value.calpwstr.cElems - 1];
  }
  result = E_FAIL;
  if (address) {
    *decided = true;
    if (address[0]) {
      // The address is cut to fit, as the cache holds it.
      const HRESULT copied = StringCchCopyW(out, capacity, address);
      if (SUCCEEDED(copied) || copied == STRSAFE_E_INSUFFICIENT_BUFFER) result = S_OK;
    }
  }
  // The address points into this value, so it may be cleared only after the copy above.
  PropVariantClear(&value);
  store->Release();
  return result;
}

HRESULT CFunctionDiscoveryHelper::GetIpAddress(LPWSTR out, size_t capacity) {
  if (!m_pCollection || !out || capacity == 0) return E_UNEXPECTED;
  DWORD count = 0;
  if (FAILED(m_pCollection->GetCount(&count))) return E_FAIL;
  for (DWORD index = 0; index < count; ++index) {
    IFunctionInstance* instance = nullptr;
    if (FAILED(m_pCollection->Item(index, &instance)) || !instance) continue;
    bool decided = false;
    const HRESULT result = AddressOfInstance(instance, out, capacity, &decided);
    instance->Release();
    // An instance with an empty address also decides: the search ends with E_FAIL and later
    // instances are not asked.
    if (decided) return result;
  }
  return E_FAIL;
}
