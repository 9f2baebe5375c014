/*
 * Checks which preview controls a printer's connection leaves shown, hidden or disabled, and how
 * the escapes and the notice answer. The first fixture fills a snapshot by hand with four features
 * and opens both preview objects on it, so a test picks a printer and reads back control states
 * and selections. The last test goes through the real controller and a stored registry record
 * instead. The fixture's objects borrow each other by plain pointer, which fixes the order in
 * which Open makes them.
 */
#include "uiplugin/preview/CZoruPrintPreview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ControllerTestSupport.h"
#include "DriverTestSupport.h"
#include "WorkerTestSupport.h"
#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "standin/ModalDialogs.h"
#include "standin/Spooler.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/preview/CZoruEPSPrintPreview.h"

namespace {

// Control states as the snapshot reports them. A plain 1 in the expectations is the state Open
// gives each control beforehand, so it means that the preview code left the control alone.
constexpr DWORD kHidden = 0;
constexpr DWORD kShownDisabled = 2;
constexpr DWORD kShown = 3;

// The preview features of the sample model's layout: the preview 4162 (default off), its
// companion 4198, the bubble 6588 and the maker's port preview 4179, on a printer of a given port.
class PrintPreviewTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    AddPort(u"USB001", u"USB Monitor", u"Virtual printer port for USB");
    AddPort(u"LF1", u"QXLFPORTMON.DLL", u"Large format port");
  }
  void TearDown() override {
    // The worker goes before the service it reaches through the controller. The controller and the
    // two preview objects live until the fixture itself is destroyed.
    worker.reset();
    service.reset();
    // The product data's connection is the thread's; the test closes what its features opened.
    Database::RemoveAndCloseConnection();
    DriverPackageTest::TearDown();
  }
  static void AddPort(LPCWSTR name, LPCWSTR monitor, LPCWSTR description) {
    standin::SpoolerPort port;
    port.name = name;
    port.monitorName = monitor;
    port.description = description;
    ASSERT_TRUE(standin::AddSpoolerPort(port));
  }
  // A model of the preview features for the printer, opened as the sheets open it.
  void Open(const std::u16string& printerName) {
    // The controller borrows the service and the worker borrows the controller, so each is made
    // after the one it needs. The connection test calls Open once per row, and each call replaces
    // the whole set.
    service = std::make_unique<CPrinterService>(printerName.c_str());
    controller = std::make_unique<workertest::FakeController>();
    controller->printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(controller.get());
    // The owner classes match the class ids passed to FeatureInit below: 4124 for the preview
    // object, 4128 for the port preview.
    Add(4162, 4124, {1, 2});
    Add(4198, 4124, {1, 2});
    Add(6588, 4124, {1});
    Add(4179, 4128, {1, 2});
    // State 1 differs from the three named states, so an untouched control can be told from one
    // that was set.
    for (DWORD feature : {4162u, 4198u, 6588u, 4179u})
      EXPECT_EQ(controller->snapshot.SetAssociatedControlState(feature, 1), 0u);
    preview = std::make_unique<CZoruPrintPreview>();
    eps = std::make_unique<CZoruEPSPrintPreview>();
    ASSERT_EQ(preview->FeatureInit(worker.get(), 4124, nullptr), 0u);
    ASSERT_EQ(eps->FeatureInit(worker.get(), 4128, nullptr), 0u);
    controller->objects[4124] = preview.get();
    // The preview starts switched on with option 2, so an option 1 after OnUserOpen shows that the
    // code went back to the default.
    DWORD feature = 4162;
    const DWORD on = 2;
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4124, &feature, &on), 0u);
    ASSERT_EQ(preview->OnUserOpen(nullptr), 0u);
    ASSERT_EQ(eps->OnUserOpen(nullptr), 0u);
  }
  void Add(DWORD featureId, DWORD classId, std::initializer_list<DWORD> options) {
    ASSERT_EQ(controller->snapshot.AddFeature(snapshottest::BasicRecord(featureId, 1, 3, classId)), 0u);
    ASSERT_EQ(controller->snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller->snapshot.AddOption(featureId, option, snapshottest::OptionRecord(featureId, u"x"), 1), 0u);
    }
    controller->owners[featureId] = classId;
  }
  DWORD Shown(DWORD featureId) { return controller->snapshot.GetAssociatedCurrentControlState(featureId); }
  DWORD Current(DWORD featureId) {
    // None of the features offers option 0, so a value that was never written cannot pass for a
    // real selection.
    DWORD option = 0;
    EXPECT_EQ(worker->GetCurrentSelectedOption(featureId, &option, nullptr), 0u);
    return option;
  }

  std::unique_ptr<CPrinterService> service;
  std::unique_ptr<workertest::FakeController> controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  std::unique_ptr<CZoruPrintPreview> preview;
  std::unique_ptr<CZoruEPSPrintPreview> eps;
};

// A local printer on FILE: has neither a network nor a USB port, so the code selects the default
// option 1 and hides 4162. On USB001 being local is enough, so 4162 is shown and keeps option 2.
// LF1 is the one row whose port enables 4179.
TEST_F(PrintPreviewTest, ThePreviewIsOfferedForTheConnectionsThatCarryIt) {
  struct Row {
    const char16_t* printer;
    const char16_t* port;
    const char16_t* server;
    DWORD preview;  // control state of 4162
    DWORD option;   // 4162 afterwards
    // Control state of 4198.
    DWORD companion;
    // Control state of 4179.
    DWORD epsPreview;
  };
  const Row rows[] = {
      {u"Usb", u"USB001", u"", kShown, 2, 1, 1},
      {u"File", u"FILE:", u"", kHidden, 1, 1, 1},
      {u"Lpt", u"LPT1:", u"", kHidden, 1, 1, 1},
      {u"Maker", u"LF1", u"", kHidden, 1, 1, kShown},
      // Shared from another computer: the companion is off and disabled, its bubble shown.
      {u"Shared", u"FILE:", u"\\\\srv", kHidden, 1, kShownDisabled, 1},
  };
  for (const Row& row : rows) {
    AddPrinter(row.printer, row.port, row.server);
    // A server gets one backslash before the printer name, giving \\srv\Shared; without a server
    // the bare name is used.
    const std::u16string name = std::u16string(row.server) + (row.server[0] ? u"\\" : u"") + row.printer;
    Open(name);
    EXPECT_EQ(Shown(4162), row.preview) << std::string(name.begin(), name.end());
    EXPECT_EQ(Current(4162), row.option) << std::string(name.begin(), name.end());
    EXPECT_EQ(Shown(4198), row.companion) << std::string(name.begin(), name.end());
    EXPECT_EQ(Shown(4179), row.epsPreview) << std::string(name.begin(), name.end());
    _ZORU_OPTION bubble{};
    ASSERT_EQ(worker->GetOptionInfo(6588, 1, &bubble), 0u);
    // The icon is written in the same branch that disables the companion, so that state predicts
    // both checks: 248 and shown after a refusal, otherwise still 0 and 1.
    EXPECT_EQ(bubble.dwIconID, row.companion == kShownDisabled ? 248u : 0u);
    EXPECT_EQ(Shown(6588), row.companion == kShownDisabled ? kShown : 1u);
  }
}

// FeatureEscape puts option 1 in place of the caller's 2 because the printer is not local, and the
// call still succeeds. The caller learns of the change only by reading the selection back.
TEST_F(PrintPreviewTest, ASharedPrinterIsOnlyOfferedNoPreview) {
  AddPrinter(u"Shared", u"FILE:", u"\\\\srv");
  Open(u"\\\\srv\\Shared");
  DWORD option = 2;
  // The out argument is read, not written: it names the feature to select and must hold 4198
  // before the call.
  DWORD feature = 4198;
  EXPECT_EQ(preview->FeatureEscape(4162, 43, &option, &feature), 0u);
  EXPECT_EQ(Current(4198), 1u);
  EXPECT_EQ(preview->FeatureEscape(4162, 63, nullptr, nullptr), ZORU_FAILURE);
  EXPECT_EQ(preview->FeatureEscape(4162, 21, &option, &feature), ZORU_FAILURE);
  // The box says why there is no preview.
  standin::ExpectMessageBox(IDOK);
  EXPECT_EQ(preview->OnNotify(4162), 0u);
  // With no dialog left waiting, OnNotify has used up the expected box, so the notice was really
  // shown.
  EXPECT_EQ(standin::PendingDialogs(), 0u);
}

// The counterpart of the shared printer: local and with no stored refusal, so the caller's option
// 2 goes through unchanged.
TEST_F(PrintPreviewTest, ALocalPrinterTakesTheEscapesOption) {
  AddPrinter(u"Usb", u"USB001");
  Open(u"Usb");
  DWORD option = 2;
  DWORD feature = 4198;
  EXPECT_EQ(preview->FeatureEscape(4162, 43, &option, &feature), 0u);
  EXPECT_EQ(Current(4198), 2u);
  // No box is announced here, so a notice from OnNotify would show up among the faults.
  standin::ClearModalDialogs();
  EXPECT_EQ(preview->OnNotify(4162), 0u);
  EXPECT_TRUE(standin::ModalFaults().empty());
}

// On the sample model itself: the preview class serves the preview pass and its bubble, so a stored
// refusal of previews turns the pass off and disables it, and the bubble gets its icon.
class SamplePrintPreviewTest : public controllertest::SamplePrinterTest {};

// Covers the second reason PreviewRefused knows, a stored option 2 for feature 4199. The tests
// above reach only the first, a printer that is not local.
TEST_F(SamplePrintPreviewTest, AStoredRefusalTurnsThePreviewPassOffOnTheSampleModel) {
  // One stored feature record: 4199 with option 2 (previews refused).
  const DWORD record[] = {CZoruPrintPreview::FeatureStoredPreview, 0, CZoruPrintPreview::StoredPreviewRefused, 0};
  ASSERT_EQ(CRegistry::CreateUserGuid(printer), 0u);
  ASSERT_TRUE(CRegistry::WriteIntoRegistry(printer, 1, u"RegFeatureDataStore", u"RegFeatureStore",
                                           reinterpret_cast<const BYTE*>(record), sizeof record, REG_BINARY));
  CZoruConfigController controller;
  ASSERT_EQ(controller.Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  IZoruSnapShot* snapshot = controller.GetSnapShot();
  // The pass is set to 2 first, so the 1 read back at the end must come from
  // SetPreviewControlStates.
  DWORD on = 2;
  DWORD pass = CZoruPrintPreview::FeaturePreviewOff;
  ASSERT_EQ(snapshot->SetCurrentSelectedOptionWithoutConstraints(&pass, &on, 2, 1, 0, 1, 0), 0u);
  auto* preview = dynamic_cast<CZoruPrintPreview*>(controller.FeatureObject(CZoruPrintPreview::FeatureShowPreview));
  ASSERT_NE(preview, nullptr);
  // One object serves all three features, so the single call below must change both the pass and
  // its bubble.
  EXPECT_EQ(controller.FeatureObject(CZoruPrintPreview::FeaturePreviewOff), preview);
  EXPECT_EQ(controller.FeatureObject(CZoruPrintPreview::FeaturePreviewBubble), preview);
  preview->SetPreviewControlStates();
  DWORD option = 0;
  ASSERT_EQ(snapshot->GetCurrentSelectedOption(CZoruPrintPreview::FeaturePreviewOff, &option, nullptr), 0u);
  EXPECT_EQ(option, 1u);
  EXPECT_EQ(snapshot->GetAssociatedCurrentControlState(CZoruPrintPreview::FeaturePreviewOff), kShownDisabled);
  _ZORU_OPTION bubble{};
  ASSERT_EQ(controller.Worker()->GetOptionInfo(CZoruPrintPreview::FeaturePreviewBubble, 1, &bubble), 0u);
  EXPECT_EQ(bubble.dwIconID, CZoruPrintPreview::BubbleIconID);
}

}  // namespace
