/*
 * Starts and ends document property sheets on a sample printer with a test presentation in place
 * of the real one, and checks what the controller holds afterwards. Most tests go through the
 * controller's DocumentPropertySheets with a reason, INIT to start and DESTROY to end; two make a
 * CZoruSheetSession of their own on the same controller. The fixture owns the devmode, the
 * parameters and the sheet info, which point into one another and are rebuilt together by
 * NewSheet.
 */
#include "uiplugin/controller/CZoruSheetSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/featureids/FeatureIds.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using controllertest::SamplePrinterTest;

constexpr DWORD kPendingChanges = 6079;

// The common property sheet as the presentation sees it: pages are taken, and whether the
// controller was building the document sheets' model when they were added is recorded.
const CZoruConfigController* g_sheetController = nullptr;
std::vector<bool> g_buildingWhenAdded;

// This runs while the sheets are being shown, the one moment at which the test can see the
// building flag set; after the start returns it is already cleared.
LONG_PTR TakePage(HANDLE, UINT, LPARAM, LPARAM) {
  g_buildingWhenAdded.push_back(g_sheetController != nullptr && g_sheetController->IsBuildingDocumentSheets());
  return 1;
}

class SheetSessionTest : public SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    InstallTestPresentation();
    NewSheet();
  }
  // The global is cleared first so that TakePage cannot reach a destroyed controller, and the
  // controller goes before the base class takes down the printer it was working with.
  void TearDown() override {
    g_sheetController = nullptr;
    controller.reset();
    SamplePrinterTest::TearDown();
  }
  // A new controller, nothing shown, and the parameters of a sheet whose devmode has a private block
  // that holds no settings (a sound block: the printer's defaults).
  void NewSheet() {
    Presentation() = TestPresentationState();
    controller = std::make_unique<CZoruConfigController>();
    g_sheetController = controller.get();
    g_buildingWhenAdded.clear();
    // Assigning may move the buffer, so the pointers into it are taken afresh below. It also wipes
    // whatever an earlier sheet or refusal row changed in the devmode.
    devmode.assign(sizeof(DEVMODEW) + kDriverExtra, 0);
    parameters = OEMUIPSPARAM{};
    info = PROPSHEETUI_INFO{};
    Public()->dmSize = sizeof(DEVMODEW);
    Public()->dmDriverExtra = kDriverExtra;
    // In a DEVMODEW the driver's own data starts dmSize bytes in and is dmDriverExtra bytes long,
    // so both are set before the block is filled.
    InitializeEmptyPrivateDm(PrivateDmOfDevmode(Public()));
    parameters.pPublicDM = Public();
    parameters.pOEMDM = PrivateDmOfDevmode(Public());
    info.lParamInit = reinterpret_cast<LPARAM>(&parameters);
    info.pfnComPropSheet = &TakePage;
  }
  DEVMODEW* Public() { return reinterpret_cast<DEVMODEW*>(devmode.data()); }
  // No plug-in is passed, so KeepOwner leaves the session's owner as it was.
  HRESULT DocumentSheets(DWORD reason) {
    info.Reason = reason;
    return controller->DocumentPropertySheets(&info, 0, printer, nullptr);
  }
  // The containers come in the order the frames were recorded, so a comparison checks the order of
  // showing too.
  std::vector<std::u16string> ShownContainers() {
    std::vector<std::u16string> containers;
    for (const TestPresentationFrame& frame : Presentation().frames) containers.push_back(frame.container);
    return containers;
  }

  static constexpr WORD kDriverExtra = 8000;
  std::unique_ptr<CZoruConfigController> controller;
  std::vector<BYTE> devmode;
  OEMUIPSPARAM parameters{};
  PROPSHEETUI_INFO info{};
};

TEST_F(SheetSessionTest, AStartWithoutTheSheetsObjectOrASoundBlockKeepsTheParametersAndBuildsNothing) {
  struct Refusal {
    const char* name;
    void (*spoil)(OEMUIPSPARAM& parameters, DEVMODEW* devmode);
    bool sheetObjectLoaded;
  };
  // The rows follow the order of the conditions in StartDocumentSheets, each spoiling one and
  // leaving those before it whole.
  const Refusal refusals[] = {
      {"no sheet object", [](OEMUIPSPARAM&, DEVMODEW*) {}, false},
      {"no devmode", [](OEMUIPSPARAM& parameters, DEVMODEW*) { parameters.pPublicDM = nullptr; }, true},
      {"no driver extra", [](OEMUIPSPARAM&, DEVMODEW* devmode) { devmode->dmDriverExtra = 0; }, true},
      {"no room for a block", [](OEMUIPSPARAM&, DEVMODEW* devmode) { devmode->dmDriverExtra = 4196; }, true},
      {"checksum", [](OEMUIPSPARAM&, DEVMODEW* devmode) { ++PrivateDmOfDevmode(devmode)->dwChecksum1; }, true},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    NewSheet();
    refusal.spoil(parameters, Public());
    if (refusal.sheetObjectLoaded) {
      EXPECT_EQ(DocumentSheets(PROPSHEETUI_REASON_INIT), CZoruSheetSession::Handled);
      EXPECT_EQ(controller->SheetParameters(), &parameters);
    } else {
      // The session on its own: the controller never loaded the presentation library.
      CZoruSheetSession session(*controller);
      EXPECT_EQ(session.StartDocumentSheets(&info, printer, nullptr), CZoruSheetSession::Handled);
      EXPECT_EQ(session.Parameters(), &parameters);
      EXPECT_FALSE(session.BuildingDocumentSheets());
    }
    // KeepOwner runs before the conditions are checked, so even a refused start keeps the
    // parameters and the private devmode pointer, here null or not as the parameters have it.
    EXPECT_EQ(controller->PrivateDevmode(), parameters.pOEMDM);
    EXPECT_FALSE(controller->IsBuildingDocumentSheets());
    // The snapshot is made in PrepareObjects, so its absence shows that the start was refused
    // before that.
    EXPECT_EQ(controller->GetSnapShot(), nullptr);
    EXPECT_TRUE(Presentation().frames.empty());
  }
}

TEST_F(SheetSessionTest, TheObjectsAreMadeOnceButThePrinterServiceAnew) {
  CZoruSheetSession session(*controller);
  WCHAR dataFile[MAX_PATH] = {};
  EXPECT_TRUE(session.PrepareObjects(printer, u"SheetSessionTest", dataFile));
  CZoruSnapShot* snapshot = controller->SnapShot();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot->Controller(), controller.get());
  EXPECT_NE(controller->CapabilityTicketManager(), nullptr);
  EXPECT_NE(controller->LayoutTicketManager(), nullptr);
  CStringLocalize* localizer = controller->StringLocalizer();
  EXPECT_NE(localizer, nullptr);
  // A second service on the same printer gives the expected data file path independently of the
  // controller's own.
  CPrinterService service(printer);
  ASSERT_TRUE(service.Initialize());
  WCHAR expected[MAX_PATH] = {};
  ASSERT_EQ(service.DWGetZDFPath(expected), 0u);
  EXPECT_EQ(std::u16string(dataFile), std::u16string(expected));
  ASSERT_NE(controller->GetPrinterService(), nullptr);
  EXPECT_TRUE(controller->GetPrinterService()->IsInitialized());

  // The printer handle is unchanged and the objects already exist, so this call must hand back the
  // same snapshot and strings library, not replace them.
  EXPECT_TRUE(session.PrepareObjects(printer, u"SheetSessionTest", dataFile));
  EXPECT_EQ(controller->SnapShot(), snapshot);
  EXPECT_EQ(controller->StringLocalizer(), localizer);
}

TEST_F(SheetSessionTest, ASoundStartBuildsTheModelShowsSheetAndTreeViewAndRecordsTheBaseline) {
  ASSERT_EQ(DocumentSheets(PROPSHEETUI_REASON_INIT), CZoruSheetSession::Handled);
  ASSERT_NE(controller->GetSnapShot(), nullptr);
  EXPECT_EQ(controller->InitializeMode(), CZoruConfigController::ModePropertySheets);
  EXPECT_NE(controller->ConstraintManager(), nullptr);
  EXPECT_NE(controller->ResourceModule(), nullptr);
  // The feature objects draw their pictures from the same module.
  EXPECT_EQ(controller->Worker()->GetResourceModule(), controller->ResourceModule());
  EXPECT_EQ(ShownContainers(), (std::vector<std::u16string>{u"DocPropSheet", u"CPSUITreeView"}));
  // The model counts as being built while the sheets are shown, and no longer afterwards.
  ASSERT_FALSE(g_buildingWhenAdded.empty());
  // An empty record would let this loop pass without checking anything, hence the assertion before
  // it.
  for (bool building : g_buildingWhenAdded) EXPECT_TRUE(building);
  EXPECT_FALSE(controller->IsBuildingDocumentSheets());
  EXPECT_FALSE(controller->ConstraintGateOpen());
  // Option 1 means nothing is pending: the start ends by recording the options the sheets opened
  // with as the baseline.
  EXPECT_EQ(Current(controller->GetSnapShot(), kPendingChanges), 1u);
  EXPECT_TRUE(controller->ChangedFeatures().empty());
}

// The plug-in that owns the sheets, which the core driver gave no helper.
class OwnerWithoutCoreHelper : public IZoruSheetOwner {
 public:
  DWORD UpdateSnapshotToDevMode(POEMUIPSPARAM) override { return 0; }
  DWORD UpdateSnapshotFromDevMode(DEVMODEW*, _TPrivateDm*) override { return 0; }
  // This null is what the test turns on; the two updates above simply report success.
  IPrintCoreHelper* PrintCoreHelper() override { return nullptr; }
};

// Without the core driver's helper the font feature cannot take the core driver's substitutions:
// the model is not whole, though every feature object after that step succeeds, and is not shown.
TEST_F(SheetSessionTest, AModelWhoseFontsCannotBeReadIsNotShown) {
  OwnerWithoutCoreHelper owner;
  info.Reason = PROPSHEETUI_REASON_INIT;
  EXPECT_EQ(controller->DocumentPropertySheets(&info, 0, printer, &owner), CZoruSheetSession::Handled);
  // PrepareObjects made the snapshot before the model failed, so it stays. The failed model only
  // keeps both ShowSheet calls from being made, and the request still counts as handled.
  ASSERT_NE(controller->GetSnapShot(), nullptr);
  EXPECT_TRUE(ShownContainers().empty());
}

TEST_F(SheetSessionTest, TheEndLetsGoOfWhatTheSessionMadeOrKept) {
  ASSERT_EQ(DocumentSheets(PROPSHEETUI_REASON_INIT), CZoruSheetSession::Handled);
  // The two previews give the controller its windows. The handles are made-up values that only
  // need to be non-null, so that finding null after the end proves they were forgotten.
  EXPECT_EQ(controller->DrawPreview(kFeaturePreview, reinterpret_cast<HWND>(0x5100), 0), 0u);
  EXPECT_EQ(controller->DrawPreview(kFeaturePaperDimensions, reinterpret_cast<HWND>(0x5200), 0), 0u);
  ASSERT_NE(controller->SheetWindow(), nullptr);
  ASSERT_NE(controller->PreviewWindow(), nullptr);
  ASSERT_NE(controller->SheetPresentation(), nullptr);

  EXPECT_EQ(DocumentSheets(PROPSHEETUI_REASON_DESTROY), CZoruSheetSession::Handled);
  EXPECT_EQ(controller->GetSnapShot(), nullptr);
  EXPECT_EQ(controller->CapabilityTicketManager(), nullptr);
  // The end drops only the pointer; the parameters themselves belong to the caller, here the
  // fixture.
  EXPECT_EQ(controller->SheetParameters(), nullptr);
  EXPECT_EQ(controller->PrivateDevmode(), nullptr);
  EXPECT_EQ(controller->SheetWindow(), nullptr);
  EXPECT_EQ(controller->PreviewWindow(), nullptr);
  EXPECT_EQ(controller->SheetPresentation(), nullptr);
  EXPECT_EQ(controller->TreeViewPresentation(), nullptr);
  EXPECT_EQ(controller->ResourceModule(), nullptr);
  EXPECT_TRUE(controller->NotificationList().empty());
  EXPECT_TRUE(controller->ChangedFeatures().empty());
  // Counts the objects the library made and has not had back, so zero shows that the sheet's and
  // the tree view's were both released, not merely forgotten.
  EXPECT_EQ(Presentation().liveObjects, 0);
}

}  // namespace
