// Function Discovery of the stand-in: instance-collection queries over the PnP category, answered
// from the devices kept in the registry (standin/FunctionDiscovery.h). A device's instance has two
// properties: the name of its WSD port and its addresses.
#include "FunctionDiscoveryObjects.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ComObject.h"
#include "standin/FunctionDiscovery.h"

namespace ole {

namespace {

// Copies with the terminator into a task-allocator block, because the receiver releases it with
// CoTaskMemFree or PropVariantClear. Null when the allocation fails.
LPWSTR TaskCopy(const std::u16string& text) {
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
  if (copy) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return copy;
}

bool SameKey(REFPROPERTYKEY first, REFPROPERTYKEY second) {
  return IsEqualGUID(first.fmtid, second.fmtid) && first.pid == second.pid;
}

struct Device {
  std::u16string portName;
  std::vector<std::u16string> addresses;
};

// Presents one device as two indexed properties. It works on its own copy of the device, so it
// stays valid after the instance that opened it is released.
class DevicePropertyStore : public ComObject<IPropertyStore> {
 public:
  explicit DevicePropertyStore(Device device) : m_device(std::move(device)) {}

  HRESULT STDMETHODCALLTYPE GetCount(DWORD* cProps) override {
    if (!cProps) return E_POINTER;
    *cProps = 2;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(DWORD iProp, PROPERTYKEY* pkey) override {
    if (!pkey) return E_POINTER;
    // The valid indexes, 0 and 1, must stay in step with the count of 2 that GetCount reports.
    if (iProp > 1) return E_INVALIDARG;
    *pkey = iProp == 0 ? standin::kFunctionDiscoveryPortNameKey : PKEY_PNPX_IpAddress;
    return S_OK;
  }
  // The address property changes its type with the number of addresses: none leaves VT_EMPTY, one
  // gives a plain VT_LPWSTR, and two or more give a vector of strings. Callers must look at vt,
  // not just at the result.
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* pv) override {
    if (!pv) return E_POINTER;
    // Comes before every later return, so that the caller can clear the value even after a
    // failure.
    PropVariantInit(pv);
    if (SameKey(key, standin::kFunctionDiscoveryPortNameKey)) return SetText(pv, m_device.portName);
    // An unknown key is no error: it succeeds with VT_EMPTY, just as a device without addresses
    // does.
    if (!SameKey(key, PKEY_PNPX_IpAddress) || m_device.addresses.empty()) return S_OK;
    if (m_device.addresses.size() == 1) return SetText(pv, m_device.addresses.front());
    const ULONG count = static_cast<ULONG>(m_device.addresses.size());
    auto* elements = static_cast<LPWSTR*>(CoTaskMemAlloc(count * sizeof(LPWSTR)));
    if (!elements) return E_OUTOFMEMORY;
    // The type and the array are set before the copying, so that PropVariantClear knows what to
    // free if a copy fails.
    pv->vt = VT_VECTOR | VT_LPWSTR;
    pv->calpwstr.pElems = elements;
    for (ULONG index = 0; index < count; ++index) {
      elements[index] = TaskCopy(m_device.addresses[index]);
      if (!elements[index]) {
        // Counts only the strings already copied: if the third copy fails, index is 2, and the
        // clear frees elements 0 and 1 and then the array, without reading the slots not yet
        // filled.
        pv->calpwstr.cElems = index;
        PropVariantClear(pv);
        return E_OUTOFMEMORY;
      }
    }
    pv->calpwstr.cElems = count;
    return S_OK;
  }

 protected:
  bool Answers(REFIID riid) const override { return ComObject::Answers(riid) || IsEqualIID(riid, IID_IPropertyStore); }

 private:
  static HRESULT SetText(PROPVARIANT* pv, const std::u16string& text) {
    // The type is set only once the copy exists, so running out of memory leaves the value
    // VT_EMPTY.
    pv->pwszVal = TaskCopy(text);
    if (!pv->pwszVal) return E_OUTOFMEMORY;
    pv->vt = VT_LPWSTR;
    return S_OK;
  }

  Device m_device;
};

class DeviceInstance : public ComObject<IFunctionInstance> {
 public:
  explicit DeviceInstance(Device device) : m_device(std::move(device)) {}

  // The access must be exactly STGM_READ; any other value, even one that includes reading, is
  // denied and gives a null store. The new store's first reference passes to the caller.
  HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD dwStgAccess, IPropertyStore** ppIPropertyStore) override {
    if (!ppIPropertyStore) return E_POINTER;
    *ppIPropertyStore = dwStgAccess == STGM_READ ? new DevicePropertyStore(m_device) : nullptr;
    return *ppIPropertyStore ? S_OK : E_ACCESSDENIED;
  }

 private:
  Device m_device;
};

// A snapshot of the devices found when the query ran; later registry changes do not show in it.
class InstanceCollection : public ComObject<IFunctionInstanceCollection> {
 public:
  explicit InstanceCollection(std::vector<Device> devices) : m_devices(std::move(devices)) {}

  HRESULT STDMETHODCALLTYPE GetCount(DWORD* pdwCount) override {
    if (!pdwCount) return E_POINTER;
    *pdwCount = static_cast<DWORD>(m_devices.size());
    return S_OK;
  }
  // Each call makes a new instance with a copy of the device, so asking twice for index 0 gives
  // two separate objects, each to be released by the caller.
  HRESULT STDMETHODCALLTYPE Item(DWORD dwIndex, IFunctionInstance** ppIFunctionInstance) override {
    if (!ppIFunctionInstance) return E_POINTER;
    *ppIFunctionInstance = nullptr;
    if (dwIndex >= m_devices.size()) return E_INVALIDARG;
    *ppIFunctionInstance = new DeviceInstance(m_devices[dwIndex]);
    return S_OK;
  }

 private:
  std::vector<Device> m_devices;
};

// A query over the PnP category; the one constraint the stand-in evaluates is equality of the
// port-name property, which is how a WSD port's device is found.
class InstanceCollectionQuery : public ComObject<IFunctionInstanceCollectionQuery> {
 public:
  explicit InstanceCollectionQuery(bool pnpCategory) : m_pnpCategory(pnpCategory) {}

  HRESULT STDMETHODCALLTYPE AddPropertyConstraint(REFPROPERTYKEY Key, const PROPVARIANT* pv,
                                                  PropertyConstraint enumPropertyConstraint) override {
    if (!pv) return E_POINTER;
    // Anything other than an equality test on the port name with a non-null string is refused, and
    // a constraint set earlier stays in force.
    if (!SameKey(Key, standin::kFunctionDiscoveryPortNameKey) || enumPropertyConstraint != QC_EQUALS ||
        pv->vt != VT_LPWSTR || !pv->pwszVal) {
      return E_INVALIDARG;
    }
    // Copies the text, so the caller may clear its value afterwards. A later constraint replaces
    // this one, as they do not add up.
    m_portName = pv->pwszVal;
    m_hasPortConstraint = true;
    return S_OK;
  }

  // Reads the registry afresh on each call, so one query can be run again to see devices added or
  // removed since.
  HRESULT STDMETHODCALLTYPE Execute(IFunctionInstanceCollection** ppIFunctionInstanceCollection) override {
    if (!ppIFunctionInstanceCollection) return E_POINTER;
    std::vector<Device> found;
    Device device;
    // With another category, no constraint or no such device, the result is still S_OK with an
    // empty collection; callers must check the count. A match gives exactly one device, even if it
    // has no addresses.
    if (m_pnpCategory && m_hasPortConstraint && standin::FindFunctionDiscoveryDevice(m_portName, device.addresses)) {
      device.portName = m_portName;
      found.push_back(std::move(device));
    }
    *ppIFunctionInstanceCollection = new InstanceCollection(std::move(found));
    return S_OK;
  }

 private:
  bool m_pnpCategory;
  bool m_hasPortConstraint = false;
  std::u16string m_portName;
};

class FunctionDiscovery : public ComObject<IFunctionDiscovery> {
 public:
  HRESULT STDMETHODCALLTYPE CreateInstanceCollectionQuery(
      LPCWSTR pszCategory, LPCWSTR pszSubCategory, BOOL fIncludeAllSubCategories,
      IFunctionDiscoveryNotification* pIFunctionDiscoveryNotification, ULONGLONG* pfdqcQueryContext,
      IFunctionInstanceCollectionQuery** ppIFunctionInstanceCollectionQuery) override {
    if (!pszCategory || !ppIFunctionInstanceCollectionQuery) return E_INVALIDARG;
    // Without a notification callback the query runs synchronously; the stand-in has no other kind.
    if (pIFunctionDiscoveryNotification) return E_NOTIMPL;
    if (pfdqcQueryContext) *pfdqcQueryContext = 0;
    // The category must match exactly, case included. Another category, or a subcategory given
    // without including all of them, still yields a query, but one that finds nothing.
    const bool pnp = std::u16string(pszCategory) == FCTN_CATEGORY_PNP && (!pszSubCategory || fIncludeAllSubCategories);
    *ppIFunctionInstanceCollectionQuery = new InstanceCollectionQuery(pnp);
    return S_OK;
  }

 protected:
  bool Answers(REFIID riid) const override {
    return ComObject::Answers(riid) || IsEqualIID(riid, IID_IFunctionDiscovery);
  }
};

}  // namespace

// The object starts with its creator's reference, and QueryInterface adds one for the caller.
// Release then drops the first: the count goes 1, 2, 1 on success, or 1, 0 when the interface is
// refused, which deletes the object.
HRESULT CreateFunctionDiscovery(REFIID riid, LPVOID* ppv) {
  auto* discovery = new FunctionDiscovery();
  const HRESULT result = discovery->QueryInterface(riid, ppv);
  discovery->Release();
  return result;
}

}  // namespace ole
