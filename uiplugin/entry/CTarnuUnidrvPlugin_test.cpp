/*
 * Drives the plug-in object directly, the way a core driver would call it, and checks return
 * codes, output values and who owns what is handed back. The first tests need no printer: a fake
 * driver object or a made-up handle stands in, so they cover argument checks, interface publishing
 * and ticket binding. The later ones run on a sample printer, where Init and then the controller's
 * Initialize must come before a snapshot can be read. Several tests depend on call order, because
 * one plug-in object keeps its printer handle, interfaces and controller from call to call.
 */
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>
#include <vector>

#include "common/devmode/TPrivateDm.h"
#include "common/diagnostics/ZoruStatus.h"
#include "ControllerTestSupport.h"
#include "FailEachCall.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// The plug-in object as the factory hands it out: released, not deleted.
struct PluginHolder {
  CTarnuUnidrvPlugin* plugin = new CTarnuUnidrvPlugin();
  ~PluginHolder() { plugin->Release(); }
  CTarnuUnidrvPlugin* operator->() const { return plugin; }
};

// A core driver object that gives the interfaces it is asked for from a list, counting the asks.
class FakeDriverObject : public IUnknown {
 public:
  // The list holds pointers to ids, which are compared by value, so the ids must outlive this
  // object.
  explicit FakeDriverObject(std::vector<const IID*> served) : m_served(std::move(served)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // Recorded before the lookup, so refused ids count as well. The tests use the size of this
    // list to tell how many ids the plug-in tried.
    asked.push_back(&riid);
    *ppv = nullptr;
    for (const IID* iid : m_served) {
      if (IsEqualIID(*iid, riid)) {
        *ppv = this;
        ++references;
        return S_OK;
      }
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // Only counts and never deletes, so the fake can live on the stack and its count can still be
  // read after the plug-in is gone.
  ULONG STDMETHODCALLTYPE Release() override { return --references; }

  std::vector<const IID*> asked;
  ULONG references = 1;

 private:
  std::vector<const IID*> m_served;
};

// Both queries refuse a short or absent buffer, but they treat the needed size differently. The
// signature query requires that pointer and reports 4 through it even when it fails on 3 bytes;
// the helper-interface query succeeds without it and leaves it unwritten.
TEST(CTarnuUnidrvPluginTest, AnswersInformationRequestsIntoBuffersThatHoldThem) {
  struct Case {
    const char* name;
    DWORD mode;
    DWORD cbSize;
    bool withBuffer;
    bool withNeeded;
    HRESULT expected;
    DWORD value;
    DWORD needed;
  };
  // Both outputs start with this pattern, so a row that expects it back proves the call did not
  // write there.
  constexpr DWORD kUntouched = 0xCCCCCCCC;
  const Case cases[] = {
      {"signature", OEMGI_GETSIGNATURE, 4, true, true, S_OK, 0x51585549, 4},
      {"version", OEMGI_GETVERSION, 8, true, true, S_OK, 1, 4},
      {"signature into 3 bytes", OEMGI_GETSIGNATURE, 3, true, true, E_FAIL, kUntouched, 4},
      {"signature without a buffer", OEMGI_GETSIGNATURE, 4, false, true, E_FAIL, kUntouched, 4},
      {"signature without pcbNeeded", OEMGI_GETSIGNATURE, 4, true, false, E_FAIL, kUntouched, kUntouched},
      {"helper interfaces", OEMGI_GETREQUESTEDHELPERINTERFACES, 4, true, false, S_OK, OEMPUBLISH_IPRINTCOREHELPER,
       kUntouched},
      {"helper interfaces into 3 bytes", OEMGI_GETREQUESTEDHELPERINTERFACES, 3, true, true, E_FAIL, kUntouched,
       kUntouched},
      {"helper interfaces without a buffer", OEMGI_GETREQUESTEDHELPERINTERFACES, 4, false, true, E_FAIL, kUntouched,
       kUntouched},
      {"publisher information", OEMGI_GETPUBLISHERINFO, 4, true, true, E_NOTIMPL, kUntouched, kUntouched},
  };
  PluginHolder plugin;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    DWORD value = kUntouched;
    DWORD needed = kUntouched;
    EXPECT_EQ(plugin->GetInfo(test.mode, test.withBuffer ? &value : nullptr, test.cbSize,
                              test.withNeeded ? &needed : nullptr),
              test.expected);
    EXPECT_EQ(value, test.value);
    EXPECT_EQ(needed, test.needed);
  }
}

TEST(CTarnuUnidrvPluginTest, TakesOneHelperInterfaceACallInItsOrder) {
  FakeDriverObject all({&IID_IPrintCoreUI2, &IID_IPrintOemDriverUI, &IID_IPrintCoreHelper});
  {
    // The inner scope destroys the holder before the count is checked. The fake starts at 1, gains
    // 3 for the interfaces handed out and loses 1 when the plug-in goes, which leaves 3.
    PluginHolder plugin;
    EXPECT_EQ(plugin->PublishDriverInterface(&all), S_OK);
    // Compared as a plain address because the fake implements only IUnknown. Calling a method of
    // the real interface through this pointer would run past its function table.
    EXPECT_EQ(static_cast<void*>(plugin->CoreUI()), &all);
    EXPECT_EQ(plugin->DriverUI(), nullptr);
    EXPECT_EQ(plugin->PublishDriverInterface(&all), S_OK);
    EXPECT_EQ(static_cast<void*>(plugin->DriverUI()), &all);
    EXPECT_EQ(plugin->CoreHelper(), nullptr);
    EXPECT_EQ(plugin->PublishDriverInterface(&all), S_OK);
    EXPECT_EQ(static_cast<void*>(plugin->CoreHelper()), &all);
    EXPECT_EQ(plugin->PublishDriverInterface(&all), E_FAIL);
    EXPECT_EQ(plugin->PublishDriverInterface(nullptr), E_FAIL);
    // Five calls but three asks: a call moves on to the next interface still lacking, and once all
    // three are held, or when the driver object is null, nothing is asked.
    EXPECT_EQ(all.asked.size(), 3u);
  }
  // The core helper is released with the object; the other two stay the core driver's.
  EXPECT_EQ(all.references, 3u);

  // Declared before the holder so that it is destroyed after it; the plug-in still releases its
  // core helper on this object at the end.
  FakeDriverObject helperOnly({&IID_IPrintCoreHelper});
  PluginHolder plugin;
  EXPECT_EQ(plugin->PublishDriverInterface(&helperOnly), S_OK);
  EXPECT_EQ(static_cast<void*>(plugin->CoreHelper()), &helperOnly);
  // One call made all three asks: the first two ids were refused and the third was served, so a
  // refusal does not end the search.
  EXPECT_EQ(helperOnly.asked.size(), 3u);
}

TEST(CTarnuUnidrvPluginTest, BindsPrintTicketVersionOneWithItsPrivateNamespace) {
  PluginHolder plugin;
  BSTR uri = nullptr;
  // There is no default namespace until a printer is bound; the same query succeeds further down,
  // after BindPrinter.
  EXPECT_EQ(plugin->QueryDeviceDefaultNamespace(&uri), E_NOTIMPL);
  INT* versions = nullptr;
  INT versionCount = 0;
  ASSERT_EQ(plugin->GetSupportedVersions(nullptr, &versions, &versionCount), S_OK);
  ASSERT_EQ(versionCount, 1);
  EXPECT_EQ(versions[0], 1);
  CoTaskMemFree(versions);

  HANDLE printer = reinterpret_cast<HANDLE>(0x1234);
  OEMPTOPTS options = OEMPT_DEFAULT;
  // Starting from 7 and a non-null pointer shows that the refused version clears both outputs
  // rather than leaving them alone.
  INT count = 7;
  BSTR* namespaces = reinterpret_cast<BSTR*>(1);
  EXPECT_EQ(plugin->BindPrinter(printer, 2, &options, &count, &namespaces), E_VERSION_NOT_SUPPORTED);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(namespaces, nullptr);
  EXPECT_EQ(plugin->BindPrinter(nullptr, 1, &options, &count, &namespaces), E_NOTIMPL);
  ASSERT_EQ(plugin->BindPrinter(printer, 1, &options, &count, &namespaces), S_OK);
  EXPECT_EQ(options, OEMPT_NOSNAPSHOT);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::u16string(namespaces[0]), CTarnuUnidrvPlugin::PrivateNamespace);
  // The caller gets its own copy of the string, so it frees the string first and then the array
  // that held it.
  EXPECT_NE(namespaces[0], plugin->Namespace());
  SysFreeString(namespaces[0]);
  CoTaskMemFree(namespaces);
  EXPECT_EQ(plugin->Printer(), printer);

  ASSERT_EQ(plugin->QueryDeviceDefaultNamespace(&uri), S_OK);
  EXPECT_EQ(std::u16string(uri), CTarnuUnidrvPlugin::PrivateNamespace);
  SysFreeString(uri);
  // A copy that cannot be made is out of memory, never a driver without a namespace of its own.
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    BSTR copy = nullptr;
    HRESULT answer = E_FAIL;
    {
      // The fault is armed only around the call under test, so the string built for the comparison
      // below cannot hit it.
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      answer = plugin->QueryDeviceDefaultNamespace(&copy);
    }
    if (answer == S_OK) {
      EXPECT_EQ(std::u16string(copy), CTarnuUnidrvPlugin::PrivateNamespace);
    } else {
      EXPECT_EQ(answer, E_OUTOFMEMORY);
      EXPECT_EQ(copy, nullptr);
    }
    // Runs for both outcomes, since SysFreeString accepts null.
    SysFreeString(copy);
  });
  EXPECT_EQ(plugin->ValidatePrintTicket(nullptr), S_NO_CONFLICT);
  EXPECT_EQ(plugin->ExpandIntentOptions(nullptr), S_OK);
}

// Uses a fresh object with no printer bound and no Init, so the refusals come from absent state as
// well as from null arguments. An unsupported interface id and a null output pointer give
// different codes.
TEST(CTarnuUnidrvPluginTest, RefusesCallsWithoutWhatTheyNeed) {
  PluginHolder plugin;
  PROPSHEETUI_INFO sheets{};
  EXPECT_EQ(plugin->DocumentPropertySheets(&sheets, 0), E_FAIL);  // no printer handle yet
  EXPECT_EQ(plugin->DevMode(OEMDM_SIZE, nullptr), E_FAIL);
  EXPECT_EQ(plugin->PrinterEvent(nullptr, PRINTER_EVENT_INITIALIZE, 0, 0), E_FAIL);
  EXPECT_EQ(plugin->LoadSettingsManager(nullptr), ZORU_FAILURE);
  EXPECT_EQ(plugin->LoadSettingsManager(INVALID_HANDLE_VALUE), ZORU_FAILURE);  // no store can be made for it
  RECTL area{};
  EXPECT_EQ(plugin->AdjustImageableArea(nullptr, 0, nullptr, 0, nullptr, &area), E_FAIL);
  EXPECT_EQ(plugin->AdjustImageableArea(nullptr, 0, nullptr, 0, nullptr, nullptr), E_FAIL);
  EXPECT_FALSE(plugin->IsBPEReportedFromApplication());
  void* object = nullptr;
  EXPECT_EQ(plugin->QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
  EXPECT_EQ(plugin->QueryInterface(IID_IPrintOemUI, nullptr), E_INVALIDARG);
}

class PluginOnSamplePrinterTest : public controllertest::SamplePrinterTest {
 protected:
  void TearDown() override {
    // The plug-in is released before the base class tears down its own part, so it never outlives
    // the fixture it was used with.
    delete holder;
    holder = nullptr;
    SamplePrinterTest::TearDown();
  }
  CTarnuUnidrvPlugin* Plugin() { return holder->plugin; }
  // The plug-in's model of the printer as the property sheets make it.
  IZoruSnapShot* LoadModel() {
    Plugin()->Init();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The caller therefore has to check the snapshot for null itself.
    EXPECT_EQ(Plugin()->Controller()->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    return Plugin()->Controller()->GetSnapShot();
  }

  PluginHolder* holder = new PluginHolder();
};

// Follows the two-step protocol: the size request fills in cbBufSize, then the same request, now
// with buffers attached, asks for the defaults.
TEST_F(PluginOnSamplePrinterTest, ServesThePrivateDevmodeBlock) {
  OEMDMPARAM request{};
  request.cbSize = sizeof(request);
  request.hPrinter = printer;
  ASSERT_EQ(Plugin()->DevMode(OEMDM_SIZE, &request), S_OK);
  EXPECT_EQ(request.cbBufSize, PRIVATEDM_SIZE);
  EXPECT_EQ(Plugin()->Printer(), printer);

  std::vector<BYTE> devmode(PUBLIC_DEVMODE_SIZE + PRIVATEDM_SIZE);
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  publicPart->dmSize = PUBLIC_DEVMODE_SIZE;
  publicPart->dmDriverExtra = PRIVATEDM_SIZE;
  request.pPublicDMIn = publicPart;
  // The private block starts right behind the public part in one buffer, matching the dmSize and
  // dmDriverExtra set above.
  request.pOEMDMOut = devmode.data() + PUBLIC_DEVMODE_SIZE;
  ASSERT_EQ(Plugin()->DevMode(OEMDM_DEFAULT, &request), S_OK);
  const auto* block = reinterpret_cast<const _TPrivateDm*>(request.pOEMDMOut);
  EXPECT_EQ(block->dwSize, PRIVATEDM_SIZE);
  EXPECT_EQ(block->dwSignature, PRIVATEDM_SIGNATURE);
  EXPECT_TRUE(IsEqualGUID(block->tGuid, PRIVATEDM_GUID));
  ASSERT_NE(Plugin()->DevmodeObject(), nullptr);
}

TEST_F(PluginOnSamplePrinterTest, ReportsColourCalibrationUnlessBothSwitchesAreOff) {
  IZoruSnapShot* snapshot = LoadModel();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_FALSE(Plugin()->IsBPEReportedFromApplication());
  const DWORD feature = 4325;
  const DWORD on = 2;
  // Changing this one feature is enough to turn the answer from false to true, and the plug-in
  // sees it without a reload because the snapshot belongs to its own controller.
  ASSERT_EQ(snapshot->SetCurrentSelectedOptionWithoutConstraints(&feature, &on, 0, 0, 0, 1, 0), 0u);
  EXPECT_TRUE(Plugin()->IsBPEReportedFromApplication());
}

TEST_F(PluginOnSamplePrinterTest, ReadsTheProductTypeOfTheDataFile) {
  // Starting at -1 shows that the call writes 0 itself when there is no controller, instead of
  // leaving the variable alone.
  int productType = -1;
  Plugin()->GetProductTypeFromProductData(&productType);
  EXPECT_EQ(productType, 0);  // no controller yet
  LoadModel();
  Plugin()->GetProductTypeFromProductData(&productType);
  EXPECT_EQ(productType, 5);
}

TEST_F(PluginOnSamplePrinterTest, PrinterEventsSucceedOnceTheObjectsExist) {
  std::u16string name = u"LX44";
  // LoadModel is not called here, so the event itself has to create the controller checked next.
  EXPECT_EQ(Plugin()->PrinterEvent(name.data(), PRINTER_EVENT_CACHE_REFRESH, 0, 0), S_OK);
  EXPECT_NE(Plugin()->Controller(), nullptr);
  EXPECT_EQ(Plugin()->PrinterEvent(name.data(), PRINTER_EVENT_INITIALIZE, 0, 0), S_OK);
  // The structure type must match the level 1 passed below, since the call receives it only as a
  // byte pointer.
  DRIVER_UPGRADE_INFO_1W upgrade{name.data(), nullptr};
  EXPECT_EQ(Plugin()->UpgradePrinter(1, reinterpret_cast<PBYTE>(&upgrade)), S_OK);
}

}  // namespace
