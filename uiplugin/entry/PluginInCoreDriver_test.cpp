// The plug-in library from the installed driver package, as the core driver's UI loads and calls it.
#include <gtest/gtest.h>
#include <windows.h>
#include <winddiui.h>
#include <winspool.h>

#include <memory>
#include <string>
#include <vector>

#include "common/devmode/TPrivateDm.h"
#include "standin/Faults.h"
#include "standin/UnidrvUI.h"
#include "ControllerTestSupport.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace {

// Opens the core driver's UI afresh for each test on top of the sample printer, so a devmode or
// option changed by one test does not reach the next.
class PluginInCoreDriverTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    driver = standin::UnidrvUI::Open(u"LX44");
    // A fatal failure in SetUp keeps the test body from running, so the tests use the driver
    // without checking it for null.
    ASSERT_NE(driver, nullptr);
  }
  void TearDown() override {
    // The driver goes before the base class takes down what it was opened on, the reverse of
    // SetUp.
    driver.reset();
    SamplePrinterTest::TearDown();
  }
  // The result points into the vector's own storage, so assigning or resizing the vector makes it
  // stale.
  static DEVMODEW* Public(std::vector<BYTE>& devmode) { return reinterpret_cast<DEVMODEW*>(devmode.data()); }

  std::unique_ptr<standin::UnidrvUI> driver;
};

TEST_F(PluginInCoreDriverTest, LoadsThePluginWithItsInterfacesAndDevmodePart) {
  ASSERT_EQ(driver->Plugins().size(), 1u);
  const standin::UnidrvUI::Plugin& plugin = driver->Plugins()[0];
  // The file name is ten characters long, so the last ten of the path are compared and the folder
  // does not matter; a shorter path would make substr throw.
  EXPECT_EQ(plugin.path.substr(plugin.path.size() - 10), u"ocelui.dll");
  EXPECT_EQ(plugin.signature, CTarnuUnidrvPlugin::Signature);
  EXPECT_EQ(plugin.version, CTarnuUnidrvPlugin::Version);
  EXPECT_EQ(plugin.publishedInterfaces, 3u);
  EXPECT_EQ(plugin.privateBytes, PRIVATEDM_SIZE);
  EXPECT_NE(plugin.ticketProvider, nullptr);
  EXPECT_NE(plugin.mxdc, nullptr);
  EXPECT_EQ(driver->CoreFeatures(), (std::vector<std::string>{"Orientation", "PaperSize", "Resolution", "ColorMode"}));
}

// Each class the plug-in has, made while memory runs out at each allocation in turn: the answer is
// the object or a failure, never that the class or interface is not there, which the core driver
// takes for a plug-in without it (a ticket provider left out writes tickets of other names).
TEST_F(PluginInCoreDriverTest, AClassMadeShortOfMemoryIsNeverReportedAbsent) {
  // This takes a reference of its own on the library, given back by FreeLibrary at the end once
  // the objects made from it are released.
  const HMODULE module = LoadLibraryW(driver->Plugins()[0].path.c_str());
  ASSERT_NE(module, nullptr);
  const auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  ASSERT_NE(getClassObject, nullptr);
  const struct {
    const CLSID* classId;
    const IID* interfaceId;
  } classes[] = {{&CLSID_OEMUI, &IID_IPrintOemUI2},
                 {&CLSID_OEMPTPROVIDER, &IID_IPrintOemPrintTicketProvider},
                 {&CLSID_OEMUIMXDC, &IID_IPrintOemUIMXDC}};
  for (const auto& made : classes) {
    bool fired = true;
    // The loop ends with the first run in which the fault does not fire. If making a class takes
    // five allocations, runs 1 to 5 each lose one and run 6 completes untouched, under the same
    // expectations.
    for (uint64_t nth = 1; fired; ++nth) {
      IClassFactory* factory = nullptr;
      void* object = nullptr;
      standin::ArmFault(standin::FaultKind::kAllocation, nth);
      HRESULT answer = getClassObject(*made.classId, IID_IClassFactory, reinterpret_cast<void**>(&factory));
      // The fault stays armed over both steps, so the count runs on from getting the factory into
      // making the object.
      if (SUCCEEDED(answer)) answer = factory->CreateInstance(nullptr, *made.interfaceId, &object);
      // Whether the fault fired is read before disarming, and both come before the expectations,
      // so that the test's own allocations are neither counted nor failed.
      fired = standin::FaultFired();
      standin::DisarmFault();
      EXPECT_NE(answer, CLASS_E_CLASSNOTAVAILABLE) << "allocation " << nth;
      EXPECT_NE(answer, E_NOINTERFACE) << "allocation " << nth;
      // Catches both a success without an object and a failure that leaves a pointer behind.
      EXPECT_EQ(SUCCEEDED(answer), object != nullptr) << "allocation " << nth;
      if (object != nullptr) static_cast<IUnknown*>(object)->Release();
      if (factory != nullptr) factory->Release();
    }
  }
  FreeLibrary(module);
}

TEST_F(PluginInCoreDriverTest, DefaultDevmodeCarriesTheDataFilesPrivateBlock) {
  std::vector<BYTE> devmode = driver->DefaultDevmode();
  ASSERT_EQ(devmode.size(), driver->DevmodeSize());
  _TPrivateDm* block = nullptr;
  ASSERT_TRUE(FindPrivateDevmode(Public(devmode), &block));
  EXPECT_EQ(block->dwSignature, PRIVATEDM_SIGNATURE);
  EXPECT_TRUE(IsEqualGUID(block->tGuid, PRIVATEDM_GUID));
  EXPECT_EQ(driver->CoreOption(Public(devmode), devmode.size(), "Orientation"), "PORTRAIT");
}

TEST_F(PluginInCoreDriverTest, MergeKeepsTheApplicationsFieldsAndTheValidPrivateBlock) {
  // The difference is 13, the key under which the settings hold the medium here.
  constexpr DWORD kMediaTypeKey = 4116 - 4103;
  constexpr DWORD kPhotoGloss = 6;
  std::vector<BYTE> input = driver->DefaultDevmode();
  Public(input)->dmCopies = 3;
  // The dmFields bit marks dmCopies as filled in; a value without its bit does not count as the
  // application's choice.
  Public(input)->dmFields |= DM_COPIES;
  _TPrivateDm* inputBlock = nullptr;
  ASSERT_TRUE(FindPrivateDevmode(Public(input), &inputBlock));
  CZoruSettingsManager settings;
  ASSERT_TRUE(settings.Init(printer));
  ASSERT_TRUE(settings.ImportFromDevmode(inputBlock, 0));
  ASSERT_TRUE(settings.SetDword(kMediaTypeKey, kPhotoGloss));
  // Writes the changed medium back into the block inside input; until then it is only in the
  // settings object and the merge would not see it.
  ASSERT_TRUE(settings.ExportToDevmode(inputBlock));

  std::vector<BYTE> merged = driver->MergeDevmode(Public(input), input.size());
  EXPECT_EQ(Public(merged)->dmCopies, 3);
  _TPrivateDm* block = nullptr;
  ASSERT_TRUE(FindPrivateDevmode(Public(merged), &block));
  // A second manager reads the merged block, so the medium found can only have come through the
  // merge and not from the settings changed above.
  CZoruSettingsManager mergedSettings;
  DWORD media = 0;
  ASSERT_TRUE(mergedSettings.Init(printer));
  ASSERT_TRUE(mergedSettings.ImportFromDevmode(block, 0));
  ASSERT_TRUE(mergedSettings.GetDword(kMediaTypeKey, &media));
  EXPECT_EQ(media, kPhotoGloss);
  // The application's copy count is in the settings too.
  EXPECT_EQ(block->lPublicCopies, 3);

  // An application's devmode without the driver's parts keeps the default ones.
  DEVMODEW bare{};
  // The zeroed structure leaves dmDriverExtra at 0, so this devmode announces no driver data after
  // its public part.
  bare.dmSize = sizeof(DEVMODEW);
  bare.dmFields = DM_ORIENTATION;
  bare.dmOrientation = DMORIENT_LANDSCAPE;
  // Assigning merged replaces the buffer that block pointed into, so the block is looked up again
  // below.
  merged = driver->MergeDevmode(&bare, sizeof(bare));
  EXPECT_EQ(Public(merged)->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_TRUE(FindPrivateDevmode(Public(merged), &block));
}

// The printer's print processor as the spooler reports it.
std::u16string PrintProcessorOf(HANDLE printer) {
  DWORD needed = 0;
  // The first call has no buffer and only asks for the size. If that fails too, needed stays 0,
  // the second call fails and the answer is an empty string.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (!GetPrinterW(printer, 2, info.data(), needed, &needed)) return u"";
  const auto* level2 = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
  // The name lies inside info, so it is copied into the returned string before the buffer goes.
  return level2->pPrintProcessor != nullptr ? level2->pPrintProcessor : u"";
}

TEST_F(PluginInCoreDriverTest, CapabilitiesEventsAndUpgradesReachThePlugin) {
  EXPECT_EQ(driver->DeviceCapabilities(DC_COPIES, nullptr, nullptr), 999u);
  // Setting the printer up installs the driver's print processor (the INI's file name without its
  // extension) and forgets the cached bidirectional files.
  const DWORD one = 1;
  // Plants a value whose absence after the initialize event shows that the event removed it.
  ASSERT_EQ(SetPrinterDataExW(printer, u"CopyFiles\\BIDI", u"Cached", REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                              sizeof(one)),
            static_cast<DWORD>(ERROR_SUCCESS));
  // The spooler initialised the printer as it added it; the standard print processor again, to
  // see the event put the driver's back.
  DWORD size = 0;
  GetPrinterW(printer, 2, nullptr, 0, &size);
  std::vector<BYTE> level2(size);
  ASSERT_TRUE(GetPrinterW(printer, 2, level2.data(), size, &size));
  std::u16string standard = u"winprint";
  // The structure holds a bare pointer, so the string must live until SetPrinterW has returned.
  // The other fields go back as they were read.
  reinterpret_cast<PRINTER_INFO_2W*>(level2.data())->pPrintProcessor = standard.data();
  ASSERT_TRUE(SetPrinterW(printer, 2, level2.data(), 0)) << GetLastError();
  // Confirms that the standard processor is in place; otherwise the check after the event could
  // pass without the event doing anything.
  EXPECT_EQ(PrintProcessorOf(printer), u"winprint");
  EXPECT_EQ(driver->PrinterEvent(PRINTER_EVENT_INITIALIZE, 0), S_OK);
  EXPECT_EQ(PrintProcessorOf(printer), u"QXPRNPROC");
  DWORD type = 0;
  DWORD value = 0;
  DWORD needed = 0;
  EXPECT_NE(GetPrinterDataExW(printer, u"CopyFiles\\BIDI", u"Cached", &type, reinterpret_cast<BYTE*>(&value),
                              sizeof(value), &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(driver->PrinterEvent(PRINTER_EVENT_CACHE_REFRESH, 0), S_OK);
  std::u16string name = u"LX44";
  // The structure is the level 1 form and has to match the level passed to UpgradePrinter.
  DRIVER_UPGRADE_INFO_1W upgrade{name.data(), nullptr};
  EXPECT_EQ(driver->UpgradePrinter(1, reinterpret_cast<BYTE*>(&upgrade)), S_OK);
}

TEST_F(PluginInCoreDriverTest, PluginSetsTheCoreDriversOwnFeatureThroughItsHelper) {
  // The object is reference counted, so it ends with Release and not with delete.
  CTarnuUnidrvPlugin* plugin = new CTarnuUnidrvPlugin();
  // The interface is published three times before Init, the same number the loading test expects
  // of the core driver.
  for (int call = 0; call < 3; ++call) ASSERT_EQ(plugin->PublishDriverInterface(driver->CoreHelper()), S_OK);
  plugin->Init();
  ASSERT_EQ(plugin->Controller()->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  // A reference and not a copy: the plug-in must change the driver's own current devmode, which
  // the checks below read back.
  std::vector<BYTE>& current = driver->CurrentDevmode();
  const DWORD orientation = 4118;
  const DWORD landscape = 2;
  // Selects landscape in the model only; the core driver's option is not touched until the next
  // call.
  ASSERT_EQ(plugin->Controller()->GetSnapShot()->SetCurrentSelectedOptionWithoutConstraints(&orientation, &landscape, 0,
                                                                                            0, 0, 1, 0),
            0u);
  // With no option name given, the choice comes from the model's selection, here 2 for landscape.
  plugin->SetPublicDevmodeOptionInOptItem(Public(current), orientation, "Orientation", nullptr);
  EXPECT_EQ(driver->CoreOption("Orientation"), "LANDSCAPE_CC270");
  EXPECT_EQ(Public(current)->dmOrientation, DMORIENT_LANDSCAPE);
  // A given option name wins over the model, which still holds landscape.
  plugin->SetPublicDevmodeOptionInOptItem(Public(current), orientation, "Orientation", "PORTRAIT");
  EXPECT_EQ(driver->CoreOption("Orientation"), "PORTRAIT");
  plugin->Release();
}

}  // namespace
