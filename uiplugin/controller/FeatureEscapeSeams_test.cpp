// The escapes between feature objects, each run with the real sending and receiving feature
// objects of the sample model: the payload each side reads is the one the other side sends.
#include <gtest/gtest.h>
#include <winspool.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "ControllerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "common/ownership/ScopeExit.h"
#include "common/printer/CRegistry.h"
#include "standin/HostIo.h"
#include "uiplugin/autorotate/CAutoRotateUI.h"
#include "uiplugin/autorotate/CZoruAutoRotateFeature.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/forms/CDriverCustomPaperFeature.h"
#include "uiplugin/forms/UserFormStore.h"
#include "uiplugin/model/FeatureEscapes.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/CPageResizeFeature.h"
#include "uiplugin/quicksets/CZoruQuickSetFeature.h"
#include "uiplugin/services/CRefreshButton.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "PrintSchemaDocumentTest.h"
#include "standin/Process.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr LONG kBannerWidth = 914000;
constexpr LONG kBannerLength = 3000000;
constexpr DWORD kRefreshButtonClass = 4282;  // the loaded media's refresh button
constexpr DWORD kLetter = 1;                 // the sample's default paper

class FeatureEscapeSeamsTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    ASSERT_EQ(CRegistry::CreateUserGuid(printer), 0u);
    // Stored as the forms verb stores it (the limits need the model, which is not read yet).
    REGCUSTOMFORM form{};
    form.fiForm.Size = {kBannerWidth, kBannerLength};
    form.fiForm.ImageableArea = {0, 0, kBannerWidth, kBannerLength};
    form.dwOptionID = banner;
    form.dwUserFormFlag = 1;
    ASSERT_TRUE(UserFormStore(printer).Write(u"Banner", form));
    document.Open();
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    resize = dynamic_cast<CPageResizeFeature*>(controller->FeatureObject(layout::FeatureResizeMode));
    ASSERT_NE(resize, nullptr);
  }
  void TearDown() override {
    controller.reset();
    document.Close();
    SamplePrinterTest::TearDown();
  }
  CZoruConfigWorker* Worker() { return controller->Worker(); }
  IZoruSnapShot* Snapshot() { return controller->GetSnapShot(); }
  bool IsTarget(DWORD optionId) {
    DWORD present = 0;
    return Worker()->IsOptionPresentInFeature(layout::FeatureTargetPaper, optionId, &present) == ZORU_SUCCESS &&
           present != 0;
  }
  void Choose(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(Worker()->SetCurrentSelectedOptionWithoutConstraints(resize->ClassID(), &featureId, &optionId), 0u);
  }

  // A ticket asking to fit the page onto the paper of that private name.
  bool LoadFitTo(const std::u16string& paperName) {
    return document.LoadBody(u"PrintTicket",
                             u"<psf:Feature name=\"psk:PageScaling\"><psf:Option "
                             u"name=\"psk:FitApplicationMediaSizeToPageImageableSize\"/></psf:Feature>"
                             u"<psf:Property name=\"ns0000:QXPDOPaperName\"><psf:Value xsi:type=\"xsd:string\">" +
                                 paperName + u"</psf:Value></psf:Property>");
  }
  static std::u16string Wide(LONG value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
  }

  PrintSchemaDocument document;
  const DWORD banner = 1000;
  std::unique_ptr<CZoruConfigController> controller;
  CPageResizeFeature* resize = nullptr;
};

// 22, the custom paper size's forms sent while its options are made: a stored form is a target
// paper under its own option id.
TEST_F(FeatureEscapeSeamsTest, TheUsersFormsAreTargetPapers) {
  EXPECT_TRUE(IsTarget(banner));
  EXPECT_EQ(DisplayName(Snapshot(), layout::FeatureTargetPaper, banner), u"Banner");
}

// 19 and 30 through the page resize's PrintTicket conversions, and 10 behind the target's size:
// the paper named in a ticket is selected as the target, its size reaches the data features, and
// the ticket the page resize writes names it again.
TEST_F(FeatureEscapeSeamsTest, ATicketsTargetPaperIsFoundByNameAndSized) {
  const struct {
    const char16_t* ticketName;
    const char16_t* written;
    LONG width;
    LONG length;
  } rows[] = {
      {u"psk:ISOA3", u"psk:ISOA3", 297000, 420000},
      {u"ns0000:QX_UserForm_1000", u"ns0000:QX_UserForm_1000", kBannerWidth, kBannerLength},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.ticketName, row.ticketName + std::char_traits<char16_t>::length(row.ticketName)));
    ASSERT_TRUE(LoadFitTo(row.ticketName));
    ASSERT_EQ(resize->OnPrintTicketToDevmodeConversion(document.Get()), ZORU_SUCCESS);
    DWORD target = 0;
    ASSERT_EQ(escape::Send<escape::ESCAPE_GET_TARGET_PAPER_OPTIONID>(Worker(), kFeaturePaperSize,
                                                                     layout::FeatureResizeMode, nullptr, &target),
              ZORU_SUCCESS);
    escape::PaperDimension size;
    ASSERT_EQ(escape::Send<escape::ESCAPE_REPORT_PAPERDIMENSION>(Worker(), layout::FeatureResizeMode, kFeaturePaperSize,
                                                                 &target, &size),
              ZORU_SUCCESS);
    EXPECT_EQ(size.width, row.width);
    EXPECT_EQ(size.length, row.length);
    ASSERT_TRUE(document.LoadBody(u"PrintTicket", u""));
    ASSERT_EQ(resize->OnDevmodeToPrintTicketConversion(document.Get()), ZORU_SUCCESS);
    EXPECT_NE(document.Body().find(u">" + std::u16string(row.written) + u"</psf:Value>"), std::u16string::npos)
        << std::string(document.Body().begin(), document.Body().end());
  }
}

// A name no paper has, as an application may write it, selects nothing and is refused.
TEST_F(FeatureEscapeSeamsTest, ATicketNamingNoPaperIsRefused) {
  for (const char16_t* name : {u"AAAAAA", u"", u"psk:", u"ns0000:QX_UserForm_77"}) {
    ASSERT_TRUE(LoadFitTo(name));
    EXPECT_EQ(resize->OnPrintTicketToDevmodeConversion(document.Get()), static_cast<DWORD>(E_FAIL));
  }
}

// The size of a custom target reaches the data features the devmode carries it in.
TEST_F(FeatureEscapeSeamsTest, ACustomTargetsSizeReachesTheDataFeatures) {
  Choose(layout::FeatureTargetPaper, banner);
  EXPECT_EQ(resize->SetPDODimensionDummyFeature(), ZORU_SUCCESS);
  EXPECT_EQ(DisplayName(Snapshot(), layout::FeatureTargetWidth, 1), Wide(kBannerWidth));
  EXPECT_EQ(DisplayName(Snapshot(), layout::FeatureTargetLength, 1), Wide(kBannerLength));
}

// 58, the copies telling the collate box of a new count through their own notification: collating
// is offered for more than one copy only.
TEST_F(FeatureEscapeSeamsTest, TheCopiesCountReachesTheCollateBox) {
  IZoruFeature* copies = controller->FeatureObject(kFeatureCopies);
  ASSERT_NE(copies, nullptr);
  ASSERT_NE(controller->FeatureObject(kFeatureCollate), nullptr);
  DWORD copiesClass = 0;
  ASSERT_EQ(Worker()->GetClassIDForFeature(kFeatureCopies, &copiesClass), ZORU_SUCCESS);
  const struct {
    DWORD count;
    DWORD collateState;
  } rows[] = {{3, ControlState::ShownEnabled}, {1, ControlState::ShownDisabled}, {2, ControlState::ShownEnabled}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    const DWORD feature = kFeatureCopies;
    ASSERT_EQ(Worker()->SetCurrentSelectedOptionWithoutConstraints(copiesClass, &feature, &row.count), ZORU_SUCCESS);
    EXPECT_EQ(copies->OnNotify(kFeatureCopies), ZORU_SUCCESS);
    EXPECT_EQ(Worker()->GetAssociatedCurrentControlState(kFeatureCollate), row.collateState);
  }
}

// 62, the copies telling the collate box that the printing application makes the copies itself, as
// both open in class-id order: the collate box gives way to its note for such an application only.
TEST_F(FeatureEscapeSeamsTest, AnApplicationMakingItsCopiesHidesTheCollateBox) {
  IZoruFeature* copies = controller->FeatureObject(kFeatureCopies);
  IZoruFeature* collate = controller->FeatureObject(kFeatureCollate);
  ASSERT_NE(copies, nullptr);
  ASSERT_NE(collate, nullptr);
  DWORD copiesClass = 0;
  DWORD collateClass = 0;
  ASSERT_EQ(Worker()->GetClassIDForFeature(kFeatureCopies, &copiesClass), ZORU_SUCCESS);
  ASSERT_EQ(Worker()->GetClassIDForFeature(kFeatureCollate, &collateClass), ZORU_SUCCESS);
  ASSERT_LT(copiesClass, collateClass);
  const std::u16string image = standin::ProcessImagePath();
  const ScopeExit restoreImage([&] { standin::SetProcessImagePath(image); });
  // The collate object keeps what it was told, so the application that makes its copies comes last.
  const struct {
    const char16_t* application;
    bool hidden;
  } rows[] = {{u"C:\\Apps\\draw.exe", false}, {u"C:\\Apps\\acad.exe", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hidden);
    standin::SetProcessImagePath(row.application);
    ASSERT_EQ(copies->OnUserOpen(nullptr), ZORU_SUCCESS);
    ASSERT_EQ(collate->OnUserOpen(nullptr), ZORU_SUCCESS);
    EXPECT_EQ(ControlState::IsInvisible(Worker()->GetAssociatedCurrentControlState(kFeatureCollate)), row.hidden);
    EXPECT_EQ(Worker()->GetAssociatedCurrentControlState(kFeatureCollateInfo) == ControlState::ShownEnabled,
              row.hidden);
  }
}

// 13 and 51, the custom paper editor's OK selecting the paper its name box names: the paper size
// takes the user's form and tells the auto-rotation, which turns a letter page to lie across the
// roll but not the banner, longer than any roll is wide.
TEST_F(FeatureEscapeSeamsTest, TheEditorsOkSelectsTheNamedFormAndTheRotationFollows) {
  IZoruFeature* editor = controller->FeatureObject(CDriverCustomPaperFeature::NameBox);
  auto* rotation = dynamic_cast<CZoruAutoRotateFeature*>(Worker()->FeatureClassObject(CRefreshButton::AutoRotateClass));
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(rotation, nullptr);
  standin::HostIoPrinter device;
  device.model = u"LX44";
  device.inputs = {{3, 1, 0x02, u"1", u"Bond", 610000, 0, 0}, {3, 2, 0x02, u"1", u"Bond", 1117600, 0, 0}};
  ASSERT_TRUE(standin::SetHostIoPrinter(u"LX44", device));
  // Auto-rotation on, the rotation automatic.
  for (auto [featureId, optionId] : {std::pair<DWORD, DWORD>{4223, 1}, {4311, 2}}) {
    DWORD owner = 0;
    ASSERT_EQ(Worker()->GetClassIDForFeature(featureId, &owner), ZORU_SUCCESS);
    ASSERT_EQ(Worker()->SetCurrentSelectedOptionWithoutConstraints(owner, &featureId, &optionId), ZORU_SUCCESS);
  }
  // Its answer is the first decision's, which the test reads from the engine.
  static_cast<void>(rotation->OnUserOpen(nullptr));
  ASSERT_NE(rotation->AutoRotateUI(), nullptr);
  const CAutoRotate& engine = rotation->AutoRotateUI()->Engine();
  ASSERT_EQ(Current(Snapshot(), kFeaturePaperSize), kLetter);
  EXPECT_TRUE(engine.Rotate());
  _ZORU_OPTION box{};
  ASSERT_EQ(Worker()->GetOptionInfo(CDriverCustomPaperFeature::NameBox, 1, &box), ZORU_SUCCESS);
  std::fill(std::begin(box.wchDisplayName), std::end(box.wchDisplayName), 0);
  std::u16string(u"Banner").copy(box.wchDisplayName, ZORU_TEXT_CHARS - 1);
  ASSERT_EQ(
      Worker()->SetOptionInfo(CDriverCustomPaperFeature::CustomPaperClass, CDriverCustomPaperFeature::NameBox, 1, &box),
      ZORU_SUCCESS);
  EXPECT_EQ(editor->OnNotify(CDriverCustomPaperFeature::OkButton), ZORU_SUCCESS);
  EXPECT_EQ(Current(Snapshot(), kFeaturePaperSize), banner);
  EXPECT_FALSE(engine.Rotate());
}

// 55 and 50, the refresh button asking the printer again: the auto-rotation's rolls follow the
// printer's rolls as they are now, the ones read before forgotten. The printer's inputs other than
// its rolls are read with them, so the counts are taken over those of a printer without rolls.
TEST_F(FeatureEscapeSeamsTest, TheRefreshButtonRereadsThePrintersRolls) {
  IZoruFeature* refresh = Worker()->FeatureClassObject(kRefreshButtonClass);
  auto* rotation = dynamic_cast<CZoruAutoRotateFeature*>(Worker()->FeatureClassObject(CRefreshButton::AutoRotateClass));
  ASSERT_NE(refresh, nullptr);
  ASSERT_NE(rotation, nullptr);
  // Its answer is the first decision's, which the rolls below do not depend on.
  static_cast<void>(rotation->OnUserOpen(nullptr));
  ASSERT_NE(rotation->AutoRotateUI(), nullptr);
  const CAutoRotate& engine = rotation->AutoRotateUI()->Engine();
  size_t withoutRolls = 0;
  for (const DWORD rolls : {0u, 3u, 1u, 2u}) {
    SCOPED_TRACE(rolls);
    standin::HostIoPrinter device;
    device.model = u"LX44";
    for (DWORD roll = 1; roll <= rolls; ++roll) {
      device.inputs.push_back({3, static_cast<LONG>(roll), 0x02, u"1", u"Bond", 610000 + 100000 * roll, 0, 0});
    }
    ASSERT_TRUE(standin::SetHostIoPrinter(u"LX44", device));
    EXPECT_EQ(refresh->OnNotify(kRefreshButtonClass), ZORU_SUCCESS);
    if (rolls == 0) withoutRolls = engine.SourceRollCount();
    EXPECT_EQ(engine.SourceRollCount(), withoutRolls + rolls);
  }
}

// 47, the page resize telling the QuickSets that a paper change took it back to the actual size:
// with no set chosen, the settings that are the last set's again choose that set again.
TEST_F(FeatureEscapeSeamsTest, BackToActualSizeTheLastQuickSetIsChosenAgain) {
  IZoruFeature* quickSets = controller->FeatureObject(CZoruQuickSetFeature::QuickSetFeature);
  ASSERT_NE(quickSets, nullptr);
  ASSERT_EQ(quickSets->OnUserOpen(nullptr), ZORU_SUCCESS);
  const DWORD quickSet = CZoruQuickSetFeature::QuickSetFeature;
  const DWORD photos = 3;
  for (const DWORD pick : {photos, CZoruQuickSetFeature::NoSet}) {
    ASSERT_EQ(
        Worker()->SetCurrentSelectedOptionWithoutConstraints(CZoruQuickSetFeature::QuickSetClass, &quickSet, &pick),
        ZORU_SUCCESS);
    ASSERT_EQ(quickSets->OnNotify(quickSet), ZORU_SUCCESS);
  }
  // The page printed on a target of its own paper, then the paper changed.
  Choose(layout::FeatureResizeMode, layout::ResizeDocumentOn);
  Choose(layout::FeatureTargetPaper, Current(Snapshot(), kFeaturePaperSize));
  EXPECT_EQ(resize->ConstraintCallBack(0, "4114", "", ""), ZORU_SUCCESS);
  EXPECT_EQ(Current(Snapshot(), layout::FeatureResizeMode), layout::ResizeActualSize);
  EXPECT_EQ(Current(Snapshot(), quickSet), photos);
}

}  // namespace
