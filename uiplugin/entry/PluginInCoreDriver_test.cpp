// The plug-in library from the installed driver package, as the core driver's UI loads and calls it.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/devmode/TPrivateDm.h"
#include "standin/UnidrvUI.h"
#include "ControllerTestSupport.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"

namespace {

class PluginInCoreDriverTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    driver = standin::UnidrvUI::Open(u"LX44");
    ASSERT_NE(driver, nullptr);
  }
  void TearDown() override {
    driver.reset();
    SamplePrinterTest::TearDown();
  }
  static DEVMODEW* Public(std::vector<BYTE>& devmode) { return reinterpret_cast<DEVMODEW*>(devmode.data()); }

  std::unique_ptr<standin::UnidrvUI> driver;
};

TEST_F(PluginInCoreDriverTest, LoadsThePluginWithItsInterfacesAndDevmodePart) {
  ASSERT_EQ(driver->Plugins().size(), 1u);
  const standin::UnidrvUI::Plugin& plugin = driver->Plugins()[0];
  EXPECT_EQ(plugin.path.substr(plugin.path.size() - 10), u"ocelui.dll");
  EXPECT_EQ(plugin.signature, CTarnuUnidrvPlugin::Signature);
  EXPECT_EQ(plugin.version, CTarnuUnidrvPlugin::Version);
  EXPECT_EQ(plugin.publishedInterfaces, 3u);
  EXPECT_EQ(plugin.privateBytes, PRIVATEDM_SIZE);
  EXPECT_NE(plugin.ticketProvider, nullptr);
  EXPECT_NE(plugin.mxdc, nullptr);
  EXPECT_EQ(driver->CoreFeatures(), (std::vector<std::string>{"Orientation"}));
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
  std::vector<BYTE> input = driver->DefaultDevmode();
  Public(input)->dmCopies = 3;
  Public(input)->dmFields |= DM_COPIES;
  _TPrivateDm* inputBlock = nullptr;
  ASSERT_TRUE(FindPrivateDevmode(Public(input), &inputBlock));
  inputBlock->dwHorzResolution = 1200;

  std::vector<BYTE> merged = driver->MergeDevmode(Public(input), input.size());
  EXPECT_EQ(Public(merged)->dmCopies, 3);
  _TPrivateDm* block = nullptr;
  ASSERT_TRUE(FindPrivateDevmode(Public(merged), &block));
  EXPECT_EQ(block->dwHorzResolution, 1200u);

  // An application's devmode without the driver's parts keeps the default ones.
  DEVMODEW bare{};
  bare.dmSize = sizeof(DEVMODEW);
  bare.dmFields = DM_ORIENTATION;
  bare.dmOrientation = DMORIENT_LANDSCAPE;
  merged = driver->MergeDevmode(&bare, sizeof(bare));
  EXPECT_EQ(Public(merged)->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_TRUE(FindPrivateDevmode(Public(merged), &block));
}

TEST_F(PluginInCoreDriverTest, CapabilitiesEventsAndUpgradesReachThePlugin) {
  EXPECT_EQ(driver->DeviceCapabilities(DC_COPIES, nullptr, nullptr), 999u);
  EXPECT_EQ(driver->PrinterEvent(PRINTER_EVENT_INITIALIZE, 0), S_OK);
  EXPECT_EQ(driver->PrinterEvent(PRINTER_EVENT_CACHE_REFRESH, 0), S_OK);
  EXPECT_EQ(driver->UpgradePrinter(), S_OK);
}

TEST_F(PluginInCoreDriverTest, PluginSetsTheCoreDriversOwnFeatureThroughItsHelper) {
  CTarnuUnidrvPlugin* plugin = new CTarnuUnidrvPlugin();
  for (int call = 0; call < 3; ++call) ASSERT_EQ(plugin->PublishDriverInterface(driver->CoreHelper()), S_OK);
  plugin->Init();
  ASSERT_EQ(plugin->Controller()->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  std::vector<BYTE>& current = driver->CurrentDevmode();
  const DWORD orientation = 4118;
  const DWORD landscape = 2;
  ASSERT_EQ(plugin->Controller()->GetSnapShot()->SetCurrentSelectedOptionWithoutConstraints(&orientation, &landscape, 0,
                                                                                             0, 0, 1, 0),
            0u);
  plugin->SetPublicDevmodeOptionInOptItem(Public(current), orientation, "Orientation", nullptr);
  EXPECT_EQ(driver->CoreOption("Orientation"), "LANDSCAPE_CC270");
  EXPECT_EQ(Public(current)->dmOrientation, DMORIENT_LANDSCAPE);
  plugin->SetPublicDevmodeOptionInOptItem(Public(current), orientation, "Orientation", "PORTRAIT");
  EXPECT_EQ(driver->CoreOption("Orientation"), "PORTRAIT");
  plugin->Release();
}

}  // namespace
