#include "uiplugin/services/CICDZoruServicesTab.h"

#include <gtest/gtest.h>
#include <winreg.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/RegistryKey.h"
#include "standin/ModalDialogs.h"
#include "standin/Shell.h"
#include "standin/Spooler.h"

namespace {

constexpr char16_t kUtilityProgram[] = u"C:\\Program Files\\QX\\Utility.exe";
// The links of the tests' data file (merged from its links file) and the built-in ones.
constexpr DWORD kLinkControls[] = {6295, 6297, 6298, 6299, 6610, 6612, 6615};

// P1 on FILE:, U1 on a USB port whose printer answers, M1 on a USB port whose printer is silent,
// N1 on a network port; the services page's link controls shown disabled in the model.
class ServicesTabTest : public hostiotest::HostIoTest {
 protected:
  void SetUp() override {
    HostIoTest::SetUp();
    standin::ClearShellLaunches();
    standin::ClearModalDialogs();
    standin::ClearScreen();
    standin::SpoolerPort port;
    port.name = u"USB001";
    port.monitorName = u"USB Monitor";
    port.description = u"Virtual printer port for USB";
    ASSERT_TRUE(standin::AddSpoolerPort(port));
    port.name = u"USB002";
    ASSERT_TRUE(standin::AddSpoolerPort(port));
    ASSERT_TRUE(standin::SetHostIoPrinter(u"U1", hostiotest::LoadedPrinter()));
    AddPrinter(u"U1", u"USB001");
    AddPrinter(u"M1", u"USB002");
    AddPrinter(u"N1");
    HANDLE network = Open(u"N1");
    const std::u16string address = u"10.0.0.5,0";
    ASSERT_EQ(SetPrinterDataW(network, const_cast<LPWSTR>(u"QXEWSIPAddress"), REG_SZ,
                              reinterpret_cast<BYTE*>(const_cast<char16_t*>(address.c_str())),
                              static_cast<DWORD>((address.size() + 1) * 2)),
              static_cast<DWORD>(ERROR_SUCCESS));
    ClosePrinter(network);
  }
  void TearDown() override {
    tab.reset();
    worker.reset();
    HostIoTest::TearDown();
  }
  // The services object of a printer after the model was built, its controls disabled before.
  void Use(const std::u16string& name) {
    tab.reset();
    worker.reset();
    OpenService(name);
    // The controller opens the printer's data file on the thread before the features.
    WCHAR dataFile[MAX_PATH] = {};
    ASSERT_EQ(service->DWGetZDFPath(dataFile), 0u);
    Database::RemoveAndCloseConnection();
    ASSERT_EQ(Database::GetInstance()->zorudb_open(dataFile), 0);
    controller = std::make_unique<workertest::FakeController>();
    controller->printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(controller.get());
    for (DWORD feature : kLinkControls) {
      ASSERT_EQ(controller->snapshot.AddFeature(snapshottest::BasicRecord(feature, 1, 3, 4135)), 0u);
      ASSERT_EQ(controller->snapshot.AddInfoToFeature(feature, snapshottest::UIRecord(feature, 0, 2)), 0u);
      controller->owners[feature] = 4135;
    }
    tab = std::make_unique<CICDZoruServicesTab>();
    ASSERT_EQ(tab->FeatureInit(worker.get(), 4135, nullptr), 0u);
    ASSERT_EQ(tab->CreateOptionPost(), 0u);
  }
  std::vector<DWORD> Enabled() {
    std::vector<DWORD> enabled;
    for (DWORD feature : kLinkControls) {
      if (worker->GetAssociatedCurrentControlState(feature) == 3) enabled.push_back(feature);
    }
    return enabled;
  }
  // Both kinds of utility, whichever the data file names.
  static void RegisterUtility() {
    for (auto [path, value] :
         {std::pair<LPCWSTR, LPCWSTR>{u"Software\\Wow6432Node\\Corvane\\QX Printer Utility", u"RunPU"},
          {u"Software\\Wow6432Node\\Corvane\\QX Large Format Utility", u"AppExe"}}) {
      RegistryKey key;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
                static_cast<LONG>(ERROR_SUCCESS));
      ASSERT_EQ(RegSetValueExW(key.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(kUtilityProgram),
                               sizeof kUtilityProgram),
                static_cast<LONG>(ERROR_SUCCESS));
    }
  }

  std::unique_ptr<workertest::FakeController> controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  std::unique_ptr<CICDZoruServicesTab> tab;
};

TEST_F(ServicesTabTest, TheDataFilesLinksComeFirstAndTheBuiltInOnesFillIn) {
  Use(u"P1");
  const std::map<int, std::pair<std::u16string, int>> expected = {
      {6295, {u"supplies", 3}},
      {6297, {u"support", 3}},
      {6298, {u"colorcenter", 3}},
      {6299, {u"jobcenter", 3}},
      {6610, {u"https://support.example.com/fixture", 1}},
      {6612, {u"/device/status.html", 4}},
      {6615, {u"-calibration", 3}},
  };
  for (const auto& [feature, link] : expected) {
    const CICDZoruServicesTab::ServiceLink* found = tab->Link(feature);
    ASSERT_NE(found, nullptr) << feature;
    EXPECT_EQ(std::u16string(found->WebLink), link.first);
    EXPECT_EQ(found->LaunchApplication, link.second);
  }
  EXPECT_EQ(tab->Link(6611), nullptr);
}

TEST_F(ServicesTabTest, LinksAreEnabledByPortAnswerAndUtility) {
  struct Row {
    const char16_t* printer;
    bool utility;
    std::vector<DWORD> enabled;
  };
  // The utility, once installed, stays: the rows without it come first.
  const Row rows[] = {
      // A file port takes part in nothing.
      {u"P1", false, {}},
      // On USB only a printer that answers, and only with the utility installed.
      {u"U1", false, {}},
      // On the network the device pages need no utility; its links need its path.
      {u"N1", false, {6612}},
      {u"P1", true, {}},
      {u"M1", true, {}},
      {u"U1", true, {6295, 6297, 6298, 6299, 6612, 6615}},
      {u"N1", true, {6295, 6297, 6298, 6299, 6612, 6615}},
  };
  for (const Row& row : rows) {
    if (row.utility) RegisterUtility();
    Use(row.printer);
    EXPECT_EQ(Enabled(), row.enabled) << std::string(row.printer, row.printer + 2) << " " << row.utility;
  }
}

TEST_F(ServicesTabTest, AClickOpensTheLinkTheWayItsKindSays) {
  RegisterUtility();
  Use(u"N1");
  // A web link asks first: Cancel opens nothing, OK the address.
  standin::ExpectMessageBox(IDCANCEL);
  EXPECT_EQ(tab->OnNotify(6610), 0u);
  EXPECT_TRUE(standin::ShellLaunches().empty());
  standin::ExpectMessageBox(IDOK);
  EXPECT_EQ(tab->OnHyperLinkNotify(6610), 0u);
  const std::vector<standin::ShownMessageBox> boxes = standin::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].caption, u"Update");
  EXPECT_EQ(boxes[1].text, u"A newer driver is available.\n\nAddress: \tOpen the web page?");
  EXPECT_EQ(boxes[1].style, static_cast<UINT>(MB_ICONINFORMATION | MB_OKCANCEL));
  // A device page opens on the printer's address without asking; a utility link starts the
  // utility for this printer.
  EXPECT_EQ(tab->OnNotify(6612), 0u);
  EXPECT_EQ(tab->OnNotify(6297), 0u);
  const std::vector<standin::ShellLaunch> launches = standin::ShellLaunches();
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_EQ(launches[0].file, u"https://support.example.com/fixture");
  EXPECT_EQ(launches[1].file, u"http://10.0.0.5/device/status.html");
  EXPECT_EQ(launches[2].function, u"CreateProcessW");
  EXPECT_EQ(launches[2].arguments, (std::vector<std::u16string>{u"?name=N1support"}));
  EXPECT_EQ(standin::ShownMessageBoxes().size(), 2u);
  // A control without a link is refused.
  EXPECT_EQ(tab->OnNotify(6611), ZORU_FAILURE);
  EXPECT_EQ(standin::ShellLaunches().size(), 3u);
}

TEST_F(ServicesTabTest, WithoutWorkerOrLinksThereIsNoServicesPage) {
  CICDZoruServicesTab lone;
  EXPECT_EQ(lone.FeatureInit(nullptr, 4135, nullptr), ZORU_FAILURE);
  EXPECT_EQ(lone.CreateOptionPost(), ZORU_FAILURE);
}

}  // namespace
