/*
 * Checks the COM runtime and the Function Discovery lookup as a caller sees them: nested
 * initialisation, error codes, GUID bits and the addresses stored for a port. The lookup tests
 * register devices through the standin functions, then QueryAddresses goes from a query
 * constrained by port name to a collection, its instances and their property stores. All of that
 * needs COM initialised on the thread, which ComThread keeps up for its scope.
 */
#include <gtest/gtest.h>

#include "FunctionDiscoveryObjects.h"
#include "objbase.h"
#include "standin/FunctionDiscovery.h"

namespace {

// Must be the thread's first initialisation: a repeat returns S_FALSE and would fail the check in
// the constructor.
class ComThread {
 public:
  ComThread() { EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
  ~ComThread() { CoUninitialize(); }
};

// The addresses the stand-in reports for a port, through the same calls a driver makes.
std::vector<std::u16string> QueryAddresses(const std::u16string& portName, VARTYPE* reportedType = nullptr) {
  std::vector<std::u16string> addresses;
  IFunctionDiscovery* discovery = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IFunctionDiscovery,
                             reinterpret_cast<void**>(&discovery)),
            S_OK);
  IFunctionInstanceCollectionQuery* query = nullptr;
  EXPECT_EQ(discovery->CreateInstanceCollectionQuery(FCTN_CATEGORY_PNP, nullptr, TRUE, nullptr, nullptr, &query), S_OK);
  PROPVARIANT constraint;
  PropVariantInit(&constraint);
  constraint.vt = VT_LPWSTR;
  // Borrows the string's own buffer, so this value must not go to PropVariantClear, which would
  // hand the pointer to CoTaskMemFree.
  constraint.pwszVal = const_cast<LPWSTR>(portName.c_str());
  EXPECT_EQ(query->AddPropertyConstraint(standin::kFunctionDiscoveryPortNameKey, &constraint, QC_EQUALS), S_OK);
  IFunctionInstanceCollection* collection = nullptr;
  EXPECT_EQ(query->Execute(&collection), S_OK);
  DWORD count = 0;
  collection->GetCount(&count);
  for (DWORD index = 0; index < count; ++index) {
    IFunctionInstance* instance = nullptr;
    IPropertyStore* store = nullptr;
    EXPECT_EQ(collection->Item(index, &instance), S_OK);
    if (!instance || instance->OpenPropertyStore(STGM_READ, &store) != S_OK) break;
    PROPVARIANT value;
    EXPECT_EQ(store->GetValue(PKEY_PNPX_IpAddress, &value), S_OK);
    // Written only when an instance is found; an empty collection leaves the caller's value as it
    // was.
    if (reportedType) *reportedType = value.vt;
    if (value.vt == VT_LPWSTR) addresses.push_back(value.pwszVal);
    if (value.vt == (VT_VECTOR | VT_LPWSTR)) {
      for (ULONG element = 0; element < value.calpwstr.cElems; ++element)
        addresses.push_back(value.calpwstr.pElems[element]);
    }
    PropVariantClear(&value);
    EXPECT_EQ(value.vt, VT_EMPTY);
    store->Release();
    instance->Release();
  }
  collection->Release();
  query->Release();
  discovery->Release();
  return addresses;
}

TEST(ComRuntimeTest, InitialisationNestsPerThreadAndKeepsItsModel) {
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  // Two calls succeeded, so two are undone; the refused change of model took no count.
  CoUninitialize();
  CoUninitialize();
  // A non-null start shows that the failed call itself writes null.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IFunctionDiscovery, &object),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);
  ComThread com;
  EXPECT_EQ(CoCreateInstance(IID_IUnknown, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IPropertyStore, &object), E_NOINTERFACE);
}

TEST(ComRuntimeTest, GuidsAreRandomVersionFour) {
  GUID first{}, second{};
  ASSERT_EQ(CoCreateGuid(&first), S_OK);
  ASSERT_EQ(CoCreateGuid(&second), S_OK);
  EXPECT_FALSE(IsEqualGUID(first, second));
  // The top four bits of Data3 hold the version, and the top two of Data4[0] the variant, so 0x80
  // to 0xBF pass below.
  EXPECT_EQ(first.Data3 & 0xF000, 0x4000);
  EXPECT_EQ(first.Data4[0] & 0xC0, 0x80);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(FunctionDiscoveryTest, FindsTheDeviceOfAWsdPortByName) {
  ComThread com;
  const std::u16string port = u"WSD-0a1b2c3d-0001-0002-0003-00000000abcd.0065";
  ASSERT_TRUE(standin::SetFunctionDiscoveryDevice(port, {u"10.1.2.3"}));
  ASSERT_TRUE(standin::SetFunctionDiscoveryDevice(u"WSD-other", {u"fe80::1", u"10.9.9.9"}));
  ASSERT_TRUE(standin::SetFunctionDiscoveryDevice(u"WSD-silent", {}));

  VARTYPE type = VT_EMPTY;
  EXPECT_EQ(QueryAddresses(port, &type), std::vector<std::u16string>{u"10.1.2.3"});
  EXPECT_EQ(type, VT_LPWSTR);
  EXPECT_EQ(QueryAddresses(u"WSD-other", &type), (std::vector<std::u16string>{u"fe80::1", u"10.9.9.9"}));
  EXPECT_EQ(type, VT_VECTOR | VT_LPWSTR);
  // A device without addresses still yields an instance with an empty value, so VT_NULL turns into
  // VT_EMPTY; a missing port would leave VT_NULL.
  type = VT_NULL;
  EXPECT_TRUE(QueryAddresses(u"WSD-silent", &type).empty());
  EXPECT_EQ(type, VT_EMPTY);
  EXPECT_TRUE(QueryAddresses(u"WSD-missing").empty());

  ASSERT_TRUE(standin::RemoveFunctionDiscoveryDevice(port));
  EXPECT_TRUE(QueryAddresses(port).empty());
}

}  // namespace
