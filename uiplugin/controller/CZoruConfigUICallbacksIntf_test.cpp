#include "uiplugin/controller/CZoruConfigUICallbacksIntf.h"

#include <gtest/gtest.h>
#include <htmlhelp.h>

#include <memory>

#include "ControllerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"
#include "standin/Shell.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using controllertest::SamplePrinterTest;

class UICallbacksTest : public SamplePrinterTest {
 protected:
  // The base set-up runs first because Initialize below needs its printer. The fatal assertions
  // end the set-up at the first failure, so that no test body runs with a null callbacks pointer.
  void SetUp() override {
    SamplePrinterTest::SetUp();
    standin::ClearScreen();
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    callbacks = controller->UICallbacks();
    ASSERT_NE(callbacks, nullptr);
  }
  void TearDown() override {
    // The controller goes while the base fixture is still set up. Left to the member's destructor,
    // it would outlive the base TearDown.
    controller.reset();
    SamplePrinterTest::TearDown();
  }

  std::unique_ptr<CZoruConfigController> controller;
  // Borrowed from the controller, which has to outlive each use of it; the fixture does not delete
  // it.
  IZoruConfigUICallbacksIntf* callbacks = nullptr;
};

TEST_F(UICallbacksTest, FeatureCallsReachTheObjectsOrAnswerWithoutOne) {
  EXPECT_EQ(callbacks->OnControlClicked(6610), 0u);
  EXPECT_EQ(callbacks->OnHyperLinkNotify(TARNU_FEATURE_MEDIATYPE), 0u);
  EXPECT_EQ(callbacks->OnMouseNotify(TARNU_FEATURE_MEDIATYPE, nullptr, nullptr, 0), 0u);
  EXPECT_EQ(callbacks->OnControlClicked(5555), 0u);  // not in the model: the class-0 object, none here
  // A feature whose state is not 3 is not told of a lost focus; an unknown one is refused.
  EXPECT_EQ(callbacks->OnKillFocusNotify(4139, nullptr, 0), 0u);
  EXPECT_EQ(callbacks->OnKillFocusNotify(5555, nullptr, 0), ZORU_FAILURE);
  ASSERT_EQ(callbacks->OnFeatureNotify(TARNU_FEATURE_MEDIATYPE), 0u);
  EXPECT_EQ(controller->NotifyingFeature(), TARNU_FEATURE_MEDIATYPE);
  // The first call below is checked for its status only. As 7 is not the expected topic, the later
  // check for 20115 shows that a call wrote the value.
  DWORD help = 7;
  EXPECT_EQ(callbacks->GetHelpID(5555, &help, 0), 0u);
  EXPECT_EQ(callbacks->GetHelpID(4115, &help, 0), 0u);
  EXPECT_EQ(help, 20115u);
  EXPECT_EQ(callbacks->GetPrinterService(), controller->GetPrinterService());
  EXPECT_EQ(callbacks->GetResourceInstance(), controller->ResourceModule());
  EXPECT_EQ(callbacks->ShowHelp(nullptr, 20115), 0u);
  // The printer's help file for the user's language, extracted from the driver's help cabinet,
  // opened at the control's topic.
  const standin::ShellLaunch shown = standin::ShellLaunches().back();
  EXPECT_EQ(shown.function, u"HtmlHelpW");
  // The topic number given to ShowHelp becomes the name of the page: 20115 opens /20115.html.
  EXPECT_EQ(shown.parameters, u"/20115.html");
  EXPECT_EQ(shown.showCommand, static_cast<DWORD>(HH_DISPLAY_TOPIC));
  EXPECT_EQ(shown.error, 0u) << std::string(shown.file.begin(), shown.file.end());
}

TEST_F(UICallbacksTest, PreviewWindowsAreRememberedAndRepaintedOnEveryNotification) {
  HWND sheet = reinterpret_cast<HWND>(0x5100);
  HWND preview = reinterpret_cast<HWND>(0x5200);
  // The windows remembered are looked at below, whatever the drawing answered.
  static_cast<void>(callbacks->DrawPreview(6002, sheet, 0));
  static_cast<void>(callbacks->DrawPreview(4211, preview, 0));
  static_cast<void>(callbacks->DrawPreview(6002, nullptr, 0));  // a null window keeps the remembered one
  EXPECT_EQ(controller->SheetWindow(), sheet);
  EXPECT_EQ(controller->PreviewWindow(), preview);
  // One notification repaints both windows, but in different ways: the sheet is invalidated once
  // without erasing its background, the preview once with erasing.
  ASSERT_EQ(callbacks->OnNotify(TARNU_FEATURE_ORIENTATION, 1), 0u);
  EXPECT_EQ(standin::InvalidationCount(sheet), 1);
  EXPECT_EQ(standin::ErasingInvalidationCount(sheet), 0);
  EXPECT_EQ(standin::ErasingInvalidationCount(preview), 1);
}

TEST_F(UICallbacksTest, StringsMessageBoxesAndPopupsOfTheController) {
  WCHAR name[MAX_PATH] = {};
  ASSERT_EQ(controller->ReadString(TARNU_FEATURE_MEDIATYPE, name), 0u);
  EXPECT_EQ(std::u16string(name), u"Media type");
  EXPECT_EQ(controller->ReadString(TARNU_FEATURE_MEDIATYPE, nullptr), ZORU_FAILURE);
  EXPECT_EQ(controller->ReadString(4314, name), ZORU_FAILURE);  // no string id
  // The failed read emptied the buffer, which held "Media type" from the first read, so a caller
  // cannot take an old name for the new one.
  EXPECT_EQ(std::u16string(name), u"");
  // The answer is set up before the call, since a message box is modal and the call that shows it
  // returns only once it is answered.
  standin::ExpectMessageBox(IDOK);
  ASSERT_EQ(controller->WindowsDialogPopups(9760, 9761), 0u);
  ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(standin::ShownMessageBoxes()[0].caption, u"Borderless printing");
  EXPECT_EQ(standin::ShownMessageBoxes()[0].style, static_cast<UINT>(MB_ICONINFORMATION));
  // The real presentation library shows the pop-up's template, here closed at once.
  standin::ExpectDialog(216, [](const standin::ModalDialog& dialog) { EndDialog(dialog.window, IDCANCEL); });
  EXPECT_EQ(controller->ShowContainerPopup(216, u"InfoMessage"), 0u);
}

TEST_F(UICallbacksTest, DocumentSheetsWithoutAValidPrivateBlockAddNoPage) {
  // The buffer holds the public DEVMODEW followed by 8000 private bytes, matching dmSize and
  // dmDriverExtra below. The vector zeroes them all and the test fills in public fields only, so
  // the private part stays zero and is no valid block.
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + 8000);
  auto* publicDevmode = reinterpret_cast<DEVMODEW*>(devmode.data());
  publicDevmode->dmSize = sizeof(DEVMODEW);
  publicDevmode->dmDriverExtra = 8000;
  OEMUIPSPARAM parameters{};
  parameters.pPublicDM = publicDevmode;
  PROPSHEETUI_INFO info{};
  info.Reason = PROPSHEETUI_REASON_INIT;
  info.lParamInit = reinterpret_cast<LPARAM>(&parameters);
  EXPECT_EQ(controller->DocumentPropertySheets(&info, 0, printer, nullptr), 1);
  // INIT answered 1 all the same, so a devmode without a valid private block is no error to the
  // caller; the controller just does not start building sheets.
  EXPECT_FALSE(controller->IsBuildingDocumentSheets());
  info.Reason = PROPSHEETUI_REASON_SET_RESULT;
  EXPECT_EQ(controller->DocumentPropertySheets(&info, 0, printer, nullptr), 1);
  // The structure started out zeroed, so this 1 was written by the controller.
  EXPECT_EQ(info.Result, 1u);
  // 9 is none of the PROPSHEETUI reasons, and it is answered with 0 where the reasons handled here
  // are answered with 1.
  info.Reason = 9;
  EXPECT_EQ(controller->DocumentPropertySheets(&info, 0, printer, nullptr), 0);
  // DESTROY ends the session: a later request builds its model afresh.
  info.Reason = PROPSHEETUI_REASON_DESTROY;
  EXPECT_EQ(controller->DocumentPropertySheets(&info, 0, printer, nullptr), 1);
  // The null checked here gives the last expectation its meaning: a snapshot found there must have
  // been built by the capability query.
  EXPECT_EQ(controller->GetSnapShot(), nullptr);
  DWORD answer = 0;
  // Only the model the query builds is looked at here.
  static_cast<void>(
      controller->DeviceCapabilities(nullptr, printer, u"LX44", DC_COPIES, nullptr, nullptr, nullptr, 0, &answer));
  EXPECT_NE(controller->GetSnapShot(), nullptr);
}

}  // namespace
