/*
 * Checks the factory from the class id to the finished plug-in object: which ids are accepted,
 * which interfaces the object answers, who holds its references, and when the library may unload.
 * The reference checks rely on Release returning the new count. The unload test needs a lock count
 * of zero at its start and brings it back to zero.
 */
#include "uiplugin/entry/CTarnuUnidrvCF.h"

#include <gtest/gtest.h>

#include "uiplugin/entry/CTarnuUnidrvPlugin.h"

namespace {

TEST(CTarnuUnidrvCFTest, GivesAFactoryForEachOfTheThreeClassIdsOnly) {
  for (const CLSID* classId : {&CLSID_OEMUI, &CLSID_OEMPTPROVIDER, &CLSID_OEMUIMXDC}) {
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CTarnuUnidrvCF::GetClassObject(*classId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ASSERT_NE(factory, nullptr);
    // Zero shows that GetClassObject kept no reference of its own.
    EXPECT_EQ(factory->Release(), 0u);
  }
  void* object = nullptr;
  // An interface id has the same GUID type as a class id, so it serves here as a class the plug-in
  // does not have.
  EXPECT_EQ(CTarnuUnidrvCF::GetClassObject(IID_IPrintOemUI, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(CTarnuUnidrvCF::GetClassObject(CLSID_OEMUI, IID_IPrintOemUI, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
}

TEST(CTarnuUnidrvCFTest, MakesOneObjectServingEachInterface) {
  // This factory lives on the stack, so its first reference must not be released: a count of 0
  // would run delete this on it.
  CTarnuUnidrvCF factory;
  struct Case {
    const IID* iid;
    HRESULT expected;
  };
  const Case cases[] = {{&IID_IUnknown, S_OK},        {&IID_IPrintOemUI, S_OK},
                        {&IID_IPrintOemUI2, S_OK},    {&IID_IPrintOemPrintTicketProvider, S_OK},
                        {&IID_IPrintOemUIMXDC, S_OK}, {&IID_IClassFactory, E_NOINTERFACE}};
  for (const Case& test : cases) {
    // Starting from a non-null value proves that a refused request clears the pointer.
    void* object = reinterpret_cast<void*>(1);
    ASSERT_EQ(factory.CreateInstance(nullptr, *test.iid, &object), test.expected);
    if (test.expected != S_OK) {
      EXPECT_EQ(object, nullptr);
      continue;
    }
    // Every interface leads to the same object, held once by the caller.
    auto* unknown = static_cast<IUnknown*>(object);
    void* ui = nullptr;
    void* provider = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IPrintOemUI2, &ui), S_OK);
    ASSERT_EQ(unknown->QueryInterface(IID_IPrintOemPrintTicketProvider, &provider), S_OK);
    auto* plugin = static_cast<CTarnuUnidrvPlugin*>(static_cast<IPrintOemUI2*>(ui));
    EXPECT_EQ(static_cast<IPrintOemPrintTicketProvider*>(plugin), provider);
    // One reference from CreateInstance and one from each of the two QueryInterface calls make 3.
    EXPECT_EQ(plugin->ReferenceCount(), 3);
    static_cast<IUnknown*>(ui)->Release();
    static_cast<IUnknown*>(provider)->Release();
    EXPECT_EQ(unknown->Release(), 0u);
  }
  void* object = nullptr;
  EXPECT_EQ(factory.CreateInstance(&factory, IID_IPrintOemUI2, &object), CLASS_E_NOAGGREGATION);
}

TEST(CTarnuUnidrvCFTest, LockedLibraryCannotUnload) {
  CTarnuUnidrvCF factory;
  EXPECT_EQ(CTarnuUnidrvCF::CanUnloadNow(), S_OK);
  EXPECT_EQ(factory.LockServer(TRUE), S_OK);
  EXPECT_EQ(factory.LockServer(TRUE), S_OK);
  EXPECT_EQ(CTarnuUnidrvCF::CanUnloadNow(), S_FALSE);
  // The locks add up: two calls made the count 2, this one leaves 1, and the library stays until
  // the next makes it 0.
  factory.LockServer(FALSE);
  EXPECT_EQ(CTarnuUnidrvCF::CanUnloadNow(), S_FALSE);
  factory.LockServer(FALSE);
  EXPECT_EQ(CTarnuUnidrvCF::CanUnloadNow(), S_OK);
}

}  // namespace
