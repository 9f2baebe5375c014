#include "uiplugin/controller/CZoruConfigController.h"

#include <gtest/gtest.h>
#include <printoem.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/CHstIOQuery.h"
#include "common/ownership/ScopeExit.h"
#include "ControllerTestSupport.h"
#include "standin/HostIo.h"
#include "standin/ModalDialogs.h"
#include "standin/Process.h"
#include "standin/Screen.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/CZoruPageOrder.h"

namespace {

using controllertest::SamplePrinterTest;

class ControllerTest : public SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    controller = std::make_unique<CZoruConfigController>();
  }
  void TearDown() override {
    controller.reset();
    SamplePrinterTest::TearDown();
  }
  IZoruSnapShot* Snapshot() { return controller->GetSnapShot(); }
  bool Holds(DWORD featureId) { return Snapshot()->IsFeaturePresent(featureId) != 0; }
  _FEATURE_INFO* Info(DWORD featureId) {
    _FEATURE_INFO* info = nullptr;
    EXPECT_EQ(Snapshot()->GetFeatureInfo(&featureId, &info), 0u);
    return info;
  }
  const CZoruFeature* ObjectOf(DWORD featureId) {
    return dynamic_cast<const CZoruFeature*>(controller->FeatureObject(featureId));
  }

  std::unique_ptr<CZoruConfigController> controller;
};

TEST_F(ControllerTest, PropertySheetModeLoadsEveryFeatureWithItsRecords) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  EXPECT_EQ(controller->InitializeMode(), 0u);
  // With the 21 features of the conflict dialog, the 21 document features the settings keys read,
  // the greyscale adjustments' 25 (their numbers, pictures and pad parts), the collate feature's
  // picture and its two controls about the printing application, the four controls of the
  // QuickSets' save dialog, the stamp's position, fonts and picture, the job storage message, the
  // about page's two lists, the printing application's flags, the user's own borderless choice
  // that a custom form's setting stands in for, the paper and media trees' picks with their OK
  // and Cancel, and the help bubble beside borderless printing.
  EXPECT_EQ(controller->FeatureCount(), 205u);
  for (DWORD feature : {4114u, 4116u, 4117u, 4118u, 4328u, 6079u, 6002u, 6610u}) EXPECT_TRUE(Holds(feature)) << feature;
  _FEATURE_INFO* paper = Info(TARNU_FEATURE_PAPERSIZE);
  ASSERT_NE(paper->pUIInfo, nullptr);
  EXPECT_EQ(paper->pUIInfo->dwStringID, 3455u);
  EXPECT_EQ(paper->pUIInfo->dwControlState, 3u);
  ASSERT_NE(paper->pPrintTicketInfo, nullptr);
  EXPECT_EQ(std::u16string(paper->pPrintTicketInfo->wchVocabNameSpace), u"psk:");
  EXPECT_EQ(std::u16string(paper->pPrintTicketInfo->wchVocabMap), u"PageMediaSize");
  EXPECT_EQ(std::u16string(Info(4139)->pPrintTicketInfo->wchVocabMap), u"0");
  EXPECT_EQ(Snapshot()->GetTreeViewOptionCount(TARNU_FEATURE_MEDIATYPE), 18u);
}

// The about page's lists are filled by their feature when the sheets open: a line per driver file
// with its version, and the installation's date with the line telling that there is no news yet.
TEST_F(ControllerTest, TheAboutListsAreFilledAsTheSheetsOpen) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  EXPECT_EQ(controller->InitializeMode(), 0u);
  const std::vector<DWORD> files = OptionIds(Snapshot(), 6055);
  ASSERT_FALSE(files.empty());
  for (DWORD option : files) {
    const std::u16string line = DisplayName(Snapshot(), 6055, option);
    EXPECT_NE(line.find(u"\t\t"), std::u16string::npos) << std::string(line.begin(), line.end());
  }
  EXPECT_EQ(OptionIds(Snapshot(), 6056).size(), 2u);
}

// The printing application's row of the flags table reaches the sample model as it is built: the
// flags in 4237, the pixel limit 4173 they choose, the rotation turns an application that forbids
// them cannot have; and a job to the port FILE:, to a printer that prints directly or from an
// application whose flags ask for it cannot have what FDT4318 lists (auto-rotate) nor, on this
// printer's product type, the print mode the page-order object serves: both stay on their
// defaults, hidden, whatever a devmode or ticket chooses afterwards. A turn the application forbids
// is refused as a person chooses it, inside the rotation's own notification.
TEST_F(ControllerTest, TheApplicationsFlagsReachTheModelAndAJobToAFileLosesWhatItCannotHave) {
  struct Row {
    const char16_t* application;
    DWORD flags;       // its row's
    DWORD pixelLimit;  // 4173's option
    bool restrictsRotation;
    const char16_t* port;
    bool printsDirectly;
    bool resets;
  };
  const Row rows[] = {
      // An application missing from the table has no flags.
      {u"C:\\Apps\\notepad.exe", 0, 1, false, u"LPT1:", false, false},
      {u"C:\\Apps\\notepad.exe", 0, 1, false, u"FILE:", false, true},
      {u"C:\\Apps\\notepad.exe", 0, 1, false, u"LPT1:", true, true},
      {u"C:\\Apps\\acad.exe", 0x110, 1, true, u"LPT1:", false, false},
      {u"C:\\Apps\\CorelDrw.exe", 0x10000, 2, false, u"LPT1:", false, false},
      {u"C:\\Apps\\QuarkXPress Passport.exe", 0x20, 1, false, u"LPT1:", false, true},
  };
  const std::u16string image = standin::ProcessImagePath();
  const ScopeExit restoreImage([&] { standin::SetProcessImagePath(image); });
  for (const Row& row : rows) {
    const std::u16string application(row.application);
    SCOPED_TRACE(std::string(application.begin(), application.end()) + " on " +
                 std::string(row.port, row.port + std::char_traits<char16_t>::length(row.port)) +
                 (row.printsDirectly ? ", printing directly" : ""));
    standin::SetProcessImagePath(row.application);
    spooler_test::MoveToPort(printer, row.port, row.printsDirectly);
    standin::ClearScreen();
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);

    _ZORU_OPTION flags{};
    ASSERT_EQ(Snapshot()->GetOptionInfo(4237, 1, &flags), 0u);
    EXPECT_EQ(flags.dwCategory, row.flags);
    EXPECT_EQ(Current(Snapshot(), 4173), row.pixelLimit);

    // Auto-rotate (default off) and the print mode (default banded raster), then chosen otherwise.
    EXPECT_NE(dynamic_cast<const CZoruPageOrder*>(ObjectOf(4223)), nullptr);
    for (const auto& [feature, defaultOption, other] : {std::tuple<DWORD, DWORD, DWORD>{4197, 1, 2}, {4223, 2, 1}}) {
      SCOPED_TRACE(feature);
      EXPECT_EQ(Current(Snapshot(), feature), defaultOption);
      EXPECT_EQ(Snapshot()->GetAssociatedCurrentControlState(feature) == ControlState::Invisible, row.resets);
      for (DWORD option : {defaultOption, other}) {
        DWORD state = 0;
        ASSERT_EQ(Snapshot()->GetOptionStateFromOptionID(feature, option, &state), 0u);
        EXPECT_EQ(state == OptionState::Hidden, row.resets) << option;
      }
      DWORD id = feature;
      DWORD option = other;
      EXPECT_EQ(Snapshot()->SetCurrentSelectedOption(&id, &option, OptionState::Enabled, 1, 0, 1, 1), 0u);
      EXPECT_EQ(Current(Snapshot(), feature), row.resets ? defaultOption : other);
    }

    // The rotation's turns are marked as it opens; a turn chosen is refused with a warning and the
    // automatic rotation chosen before comes back.
    IZoruFeature* rotation = controller->FeatureObject(4311);
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->OnUserOpen(nullptr), 0u);
    for (DWORD turn : {3u, 4u, 6u}) {
      _ZORU_OPTION option{};
      ASSERT_EQ(Snapshot()->GetOptionInfo(4311, turn, &option), 0u);
      EXPECT_EQ(option.dwIconID == 127 && option.dwOptionState == OptionState::Yellow, row.restrictsRotation) << turn;
    }
    for (DWORD choice : {2u, 3u}) {
      if (choice == 3 && row.restrictsRotation) standin::ExpectMessageBox(IDOK);
      DWORD id = 4311;
      DWORD option = choice;
      EXPECT_EQ(Snapshot()->SetUserSelectedOption(&id, &option), 0u);
      EXPECT_EQ(controller->OnNotify(4311, 1), 0u);
    }
    EXPECT_EQ(Current(Snapshot(), 4311), row.restrictsRotation ? 2u : 3u);
    EXPECT_EQ(standin::ShownMessageBoxes().size(), row.restrictsRotation ? 1u : 0u);
  }
}

TEST_F(ControllerTest, OptionsStandInReverseRowOrderWithLocalizedNames) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  const std::vector<DWORD> papers = OptionIds(Snapshot(), TARNU_FEATURE_PAPERSIZE);
  // The model has the oversize feature: the oversize twin of each standard paper follows them.
  ASSERT_EQ(papers.size(), 99u);
  EXPECT_EQ(papers.front(), 99999u);
  EXPECT_EQ(papers[1], 49u);
  EXPECT_EQ(papers[49], 1u);
  EXPECT_EQ(papers[50], 1u | 0x2000);
  EXPECT_EQ(papers.back(), 49u | 0x2000);
  EXPECT_EQ(OptionIds(Snapshot(), TARNU_FEATURE_ORIENTATION), (std::vector<DWORD>{2, 1}));
  EXPECT_EQ(DisplayName(Snapshot(), TARNU_FEATURE_ORIENTATION, 2), u"Landscape");
  _ZORU_OPTION landscape{};
  ASSERT_EQ(Snapshot()->GetOptionInfo(TARNU_FEATURE_ORIENTATION, 2, &landscape), 0u);
  EXPECT_EQ(std::u16string(landscape.wchOptionName), u"LANDSCAPE_CC270");  // the core driver's keyword
  EXPECT_EQ(std::u16string(landscape.wchVocabMap), u"Landscape");
  EXPECT_EQ(DisplayName(Snapshot(), TARNU_FEATURE_MEDIATYPE, 6), u"Photo Gloss");
  EXPECT_EQ(DisplayName(Snapshot(), TARNU_FEATURE_PAPER_SOURCE, 400), u"Roll 1");
  EXPECT_EQ(DisplayName(Snapshot(), 4314, 8), u"44 in");  // no string id: the data file's name
  // The target papers of 'print document on' are the standard papers and, as the model has the
  // oversize switch, their oversize twins.
  EXPECT_EQ(OptionIds(Snapshot(), 4121).size(), 98u);
}

TEST_F(ControllerTest, DefaultsFollowTheUsersRegion) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  EXPECT_EQ(controller->RegionKind(), 1u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PAPERSIZE), 1u);  // Letter
  EXPECT_EQ(Current(Snapshot(), 4121), 1u);
  standin::SetUserGeoID(94);
  CZoruConfigController elsewhere;
  ASSERT_EQ(elsewhere.Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  EXPECT_EQ(elsewhere.RegionKind(), 2u);
  EXPECT_EQ(Current(elsewhere.GetSnapShot(), TARNU_FEATURE_PAPERSIZE), 3u);  // A4
  EXPECT_EQ(Current(elsewhere.GetSnapShot(), TARNU_FEATURE_MEDIATYPE), 1u);
}

TEST_F(ControllerTest, TreeViewEntriesShowTheirLocalizedGroupOrTheirOptionName) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  _TREEVIEW_FEATURE_INFO group{};
  ASSERT_EQ(Snapshot()->GetTreeViewOptionInfo(TARNU_FEATURE_MEDIATYPE, 19002, &group), 0u);
  EXPECT_EQ(std::u16string(group.wchDisplayName), u"Photo paper");
  EXPECT_EQ(group.dwLevelCode, 2u);
  _TREEVIEW_FEATURE_INFO entry{};
  ASSERT_EQ(Snapshot()->GetTreeViewOptionInfo(TARNU_FEATURE_MEDIATYPE, 7, &entry), 0u);
  EXPECT_EQ(std::u16string(entry.wchDisplayName), u"Photo Satin");
  EXPECT_EQ(entry.dwLevelCode, 1u);
  EXPECT_EQ(entry.dwGroupID, 2u);
  DWORD first = 0;
  ASSERT_EQ(Snapshot()->GetTreeViewOptionInfo(0, TARNU_FEATURE_PAPERSIZE, &first), 0u);
  EXPECT_EQ(first, 49u | 0x2000);  // the last row added comes first: the twin of the last paper row
}

TEST_F(ControllerTest, EveryClassIdHasOneObjectServingItsFeaturesInAscendingOrder) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  const CZoruFeature* resize = ObjectOf(4120);
  ASSERT_NE(resize, nullptr);
  EXPECT_EQ(ObjectOf(4121), resize);
  EXPECT_EQ(ObjectOf(4131), resize);
  EXPECT_EQ(resize->ClassID(), 4120);
  EXPECT_EQ(resize->FeatureIDs(), (std::vector<DWORD>{4120, 4121, 4131}));
  DWORD classId = 0;
  EXPECT_EQ(controller->GetClassID(TARNU_FEATURE_PAPERSIZE, &classId), 0u);
  EXPECT_EQ(classId, 4233u);
  EXPECT_EQ(controller->GetClassID(4999, &classId), ZORU_FAILURE);
  // Class ids without a class of their own are served by the data-driven feature.
  for (const auto& entry : controller->ClassMap()) {
    EXPECT_NE(dynamic_cast<const CZoruFeature*>(entry.second.get()), nullptr) << entry.first;
  }
  // Building the model again adds no feature id twice.
  ASSERT_EQ(controller->CreateFeaturesClassesforUI(nullptr, CZoruConfigController::ModePropertySheets), 0u);
  EXPECT_EQ(resize->FeatureIDs().size(), 3u);
}

TEST_F(ControllerTest, ConversionModeLoadsDocumentFeaturesAndTheServicesRange) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModeConversions), 0u);
  EXPECT_TRUE(Holds(4328));
  EXPECT_TRUE(Holds(5999));
  EXPECT_TRUE(Holds(6610));
  EXPECT_FALSE(Holds(6079));
  EXPECT_FALSE(Holds(6002));
  EXPECT_NE(Info(4114)->pUIInfo, nullptr);
  EXPECT_NE(Info(4114)->pPrintTicketInfo, nullptr);
  // A second initialisation with another mode changes nothing.
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  EXPECT_FALSE(Holds(6079));
  EXPECT_EQ(controller->InitializeMode(), 1u);
}

TEST_F(ControllerTest, DeviceCapabilityModeLoadsTheListedFeaturesBasicRowsOnly) {
  controller->FeatureIdFilter() = {TARNU_FEATURE_PAPER_SOURCE};
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModeDeviceCapabilities), 0u);
  EXPECT_EQ(controller->FeatureCount(), 1u);
  EXPECT_TRUE(Holds(TARNU_FEATURE_PAPER_SOURCE));
  EXPECT_EQ(Info(TARNU_FEATURE_PAPER_SOURCE)->pUIInfo, nullptr);
  EXPECT_EQ(Snapshot()->GetOptionCount(TARNU_FEATURE_PAPER_SOURCE), 9u);
}

TEST_F(ControllerTest, DocumentEventModeLoadsTheDependentFeaturesWithTheirUi) {
  controller->FeatureIdFilter() = {TARNU_FEATURE_PAPERSIZE};
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModeDocumentEvent), 0u);
  std::vector<DWORD> held;
  for (DWORD feature = 4113; feature < 7000; ++feature) {
    if (Holds(feature)) held.push_back(feature);
  }
  EXPECT_EQ(held, (std::vector<DWORD>{4114, 4121, 4163, 4211, 4220, 4271, 4273, 4326, 4327}));
  EXPECT_NE(Info(4114)->pUIInfo, nullptr);
  EXPECT_EQ(Info(4114)->pPrintTicketInfo, nullptr);
}

TEST_F(ControllerTest, PrintCapabilitiesModeLoadsThePrintSchemaFeatures) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePrintCapabilities), 0u);
  std::vector<DWORD> held;
  for (DWORD feature = 4113; feature < 7000; ++feature) {
    if (Holds(feature)) held.push_back(feature);
  }
  // 4120 is the page scaling, 4226 the page order; 4295 and 5941 are the account id, chosen from
  // the account-ID list or typed in, a text parameter of PrintTickets.
  EXPECT_EQ(held,
            (std::vector<DWORD>{4114, 4115, 4116, 4117, 4118, 4119, 4120, 4123, 4136, 4223, 4226, 4236, 4295, 5941}));
  EXPECT_NE(Info(4236)->pPrintTicketInfo, nullptr);
  EXPECT_EQ(Info(4236)->pUIInfo, nullptr);
}

TEST_F(ControllerTest, PerOptionConversionsGoToTheFeatureObjects) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  LONG index = 0;
  EXPECT_EQ(controller->GetReportedIndexFromOptionId(TARNU_FEATURE_PAPER_SOURCE, 259, &index), 0u);
  EXPECT_EQ(index, 259);
  EXPECT_EQ(controller->GetReportedIndexFromOptionId(TARNU_FEATURE_PAPER_SOURCE, 999, &index), 0u);
  EXPECT_EQ(index, 257);
  DWORD option = 0;
  EXPECT_EQ(Snapshot()->GetOptionIdFromReportedIndex(TARNU_FEATURE_ORIENTATION, 2, &option), 0u);
  EXPECT_EQ(option, 2u);
  // The paper size's own class: A4 (option 3) reports its paper id and its size in tenths of a
  // millimetre.
  EXPECT_EQ(controller->GetReportedIndexFromOptionId(TARNU_FEATURE_PAPERSIZE, 3, &index), 0u);
  EXPECT_EQ(index, 9);
  EXPECT_EQ(controller->GetOptionIdFromReportedIndex(TARNU_FEATURE_PAPERSIZE, 9, &option), 0u);
  EXPECT_EQ(option, 3u);
  void* data = &option;
  EXPECT_EQ(controller->GetDataFromOptionID(TARNU_FEATURE_PAPERSIZE, 3, &data), 0u);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(static_cast<const DWORD*>(data)[0], 2100u);
  EXPECT_EQ(static_cast<const DWORD*>(data)[1], 2970u);
  EXPECT_EQ(controller->FreeData(TARNU_FEATURE_PAPERSIZE, &data), 0u);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(controller->GetReportedIndexFromOptionId(4999, 1, &index), ZORU_FAILURE);
  EXPECT_EQ(controller->GetDataFromOptionID(4999, 1, &data), ZORU_FAILURE);
  EXPECT_EQ(controller->EscapeSubFeature(4999, 1, nullptr, nullptr), ZORU_FAILURE);
  // The font substitution reads the core driver's table, and needs its helper.
  EXPECT_EQ(controller->EscapeSubFeature(6089, 1, nullptr, nullptr), ZORU_FAILURE);
}

TEST_F(ControllerTest, AppliedSelectionsAreTheBaselineOfPendingChanges) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  DWORD feature = TARNU_FEATURE_ORIENTATION;
  DWORD option = 2;
  // Before a baseline no change counts.
  ASSERT_EQ(Snapshot()->SetCurrentSelectedOption(&feature, &option, 2, 0, 0, 1, 0), 0u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 1u);
  ASSERT_EQ(controller->RecordAppliedSelections(), 0u);
  option = 1;
  ASSERT_EQ(Snapshot()->SetCurrentSelectedOption(&feature, &option, 2, 0, 0, 1, 0), 0u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 2u);
  option = 2;
  ASSERT_EQ(Snapshot()->SetCurrentSelectedOption(&feature, &option, 2, 0, 0, 1, 0), 0u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 1u);
}

TEST_F(ControllerTest, ConstraintRunsAreCountedExceptForPendingChanges) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  const DWORD before = controller->ConstraintCounter();
  // The runs are counted whatever they answer; the count is what is looked at.
  static_cast<void>(controller->ExecuteConstraints(TARNU_FEATURE_PENDING_CHANGES, 0));
  EXPECT_EQ(controller->ConstraintCounter(), before);
  static_cast<void>(controller->ExecuteConstraints(TARNU_FEATURE_MEDIATYPE, 0));
  EXPECT_EQ(controller->ConstraintCounter(), before + 1);
}

TEST_F(ControllerTest, ADocumentEventTakesTheConstraintsOutOfTheSheetsInteractiveMode) {
  // As the document property sheets leave the object.
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  ASSERT_EQ(controller->CreateConstraints(CZoruConstraintManager::ModeInteractive), 0u);
  int result = 0;
  EXPECT_EQ(controller->DocumentEvent(printer, nullptr, DOCUMENTEVENT_RESETDCPRE, 0, nullptr, 0, nullptr, &result,
                                      nullptr, nullptr),
            0u);
  EXPECT_EQ(controller->ConstraintManager()->Mode(), CZoruConstraintManager::ModeBackground);
}

TEST_F(ControllerTest, DeviceCapabilitiesBuildTheirModelAndAskEveryObject) {
  DWORD result = 0;
  EXPECT_EQ(controller->DeviceCapabilities(nullptr, printer, u"LX44", 99, nullptr, nullptr, nullptr, 0, &result), 0u);
  EXPECT_EQ(controller->GetSnapShot(), nullptr);  // an index no feature answers builds nothing
  // The paper source answers the count, and its answer replaces the core driver's.
  EXPECT_EQ(controller->DeviceCapabilities(nullptr, printer, u"LX44", DC_BINS, nullptr, nullptr, nullptr, 0, &result),
            static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT));
  EXPECT_EQ(result, 9u);
  EXPECT_EQ(controller->InitializeMode(), CZoruConfigController::ModeDeviceCapabilities);
  EXPECT_EQ(controller->FeatureIdFilter(), (std::list<DWORD>{TARNU_FEATURE_PAPER_SOURCE}));
  EXPECT_TRUE(Holds(TARNU_FEATURE_PAPER_SOURCE));
}

TEST_F(ControllerTest, PrinterAndDocumentEventsBuildTheirModels) {
  EXPECT_EQ(controller->PrinterEvent(u"LX44", PRINTER_EVENT_CONFIGURATION_CHANGE, 0, 0), 0u);
  EXPECT_EQ(controller->InitializeMode(), CZoruConfigController::ModeConversions);
  CZoruConfigController documents;
  documents.FeatureIdFilter() = {TARNU_FEATURE_PAPERSIZE, 4123};
  int result = 0;
  EXPECT_EQ(documents.DocumentEvent(printer, nullptr, DOCUMENTEVENT_CREATEDCPRE, 0, nullptr, 0, nullptr, &result,
                                    nullptr, nullptr),
            0u);
  EXPECT_EQ(result, DOCUMENTEVENT_SUCCESS);
  // The event's model holds every feature, those the changed features' dependents do not name too
  // (the printer's maximum detail, which a quality's constraints set).
  EXPECT_EQ(documents.InitializeMode(), CZoruConfigController::ModeConversions);
  EXPECT_TRUE(documents.FeatureIdFilter().empty());
  EXPECT_TRUE(documents.GetSnapShot()->IsFeaturePresent(4358));
  EXPECT_TRUE(documents.GetSnapShot()->IsFeaturePresent(4268));
  CZoruConfigController untouched;
  EXPECT_EQ(untouched.DocumentEvent(printer, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, 0, nullptr, &result,
                                    nullptr, nullptr),
            0u);
  EXPECT_EQ(untouched.GetSnapShot(), nullptr);
}

TEST_F(ControllerTest, TheResourceModuleIsLoadedOnce) {
  controller->LoadResourceModule(printer);
  const HMODULE module = controller->ResourceModule();
  ASSERT_NE(module, nullptr);
  controller->LoadResourceModule(printer);
  EXPECT_EQ(controller->ResourceModule(), module);
}

TEST_F(ControllerTest, WithoutPrinterServiceOrManagerTheModelIsNotBuilt) {
  EXPECT_EQ(controller->CreateFeaturesClassesforUI(nullptr, 0), ZORU_FAILURE);
  EXPECT_EQ(controller->Initialize(nullptr, nullptr, 0), ZORU_FAILURE);  // no data file: no rows
  EXPECT_EQ(controller->FeatureCount(), 0u);
}

}  // namespace

namespace {

TEST_F(ControllerTest, OnlyModelsBuiltWithEveryFeaturesNamesServeCapabilities) {
  EXPECT_FALSE(controller->LoadedEveryFeatureName());  // nothing built yet
  const struct {
    DWORD mode;
    bool filtered;
    bool everyName;
  } cases[] = {{CZoruConfigController::ModePropertySheets, false, true},
               {CZoruConfigController::ModeConversions, false, true},
               {CZoruConfigController::ModePrintCapabilities, false, true},
               {CZoruConfigController::ModeDocumentEvent, false, false},
               {CZoruConfigController::ModeConversions, true, false}};
  for (const auto& c : cases) {
    CZoruConfigController model;
    if (c.filtered) model.FeatureIdFilter() = {TARNU_FEATURE_PAPERSIZE};
    // A filtered model may lack features its objects need; the mode and the filter are what count.
    static_cast<void>(model.Initialize(printer, nullptr, c.mode));
    EXPECT_EQ(model.LoadedEveryFeatureName(), c.everyName) << c.mode << (c.filtered ? " filtered" : "");
  }
  DWORD result = 0;
  // Only the model the query builds is looked at here.
  static_cast<void>(
      controller->DeviceCapabilities(nullptr, printer, u"LX44", DC_COPIES, nullptr, nullptr, nullptr, 0, &result));
  EXPECT_FALSE(controller->LoadedEveryFeatureName());
}

TEST_F(ControllerTest, ATicketsConversionRunsWithConstraintsAndACheckPoint) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModeConversions), 0u);
  // The objects that read a ticket refuse a missing one; the others still run.
  EXPECT_EQ(controller->ConvertPrintTicketToDevMode(nullptr), static_cast<DWORD>(E_FAIL));
  EXPECT_NE(controller->ConstraintManager(), nullptr);
  EXPECT_TRUE(controller->SelectionsGivenWay().empty());
  EXPECT_EQ(controller->ConstraintCounter(), 0u);
}

// A walk over the objects answers with the first failure, though objects after the one that failed
// succeed: the paper-size objects refuse a missing document, the last objects take it as nothing
// to do. Of a device capability only the failure of the object serving it counts: the others
// refuse an index that is not theirs.
TEST_F(ControllerTest, AnObjectThatFailsInTheMiddleOfAWalkFailsTheWhole) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModeConversions), 0u);
  const IZoruFeature* last = controller->ClassMap().rbegin()->second.get();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(const_cast<IZoruFeature*>(last)->OnDevmodeToPrintTicketConversion(nullptr), 0u);
  EXPECT_EQ(controller->ConvertDevModeToPrintTicket(nullptr), static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(controller->CompletePrintCapabilities(nullptr, nullptr), static_cast<DWORD>(E_FAIL));
  // Without a place for the answer the copies object fails; the objects after it do not hide it.
  EXPECT_EQ(controller->DeviceCapabilities(nullptr, printer, u"LX44", DC_COPIES, nullptr, nullptr, nullptr, 0, nullptr),
            static_cast<DWORD>(E_FAIL));
  DWORD result = 0;
  EXPECT_EQ(controller->DeviceCapabilities(nullptr, printer, u"LX44", DC_COPIES, nullptr, nullptr, nullptr, 0, &result),
            static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT));
  EXPECT_EQ(result, 999u);
  // The largest paper answers without taking the index over; the refusals of the others are no failure.
  EXPECT_EQ(
      controller->DeviceCapabilities(nullptr, printer, u"LX44", DC_MAXEXTENT, nullptr, nullptr, nullptr, 0, &result),
      0u);
}

TEST_F(ControllerTest, ThePrintersModelIsComparedWithTheStoredOne) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModeConversions), 0u);
  EXPECT_EQ(controller->comparePrinterModels(0), 1u);
  EXPECT_EQ(controller->comparePrinterModels(static_cast<DWORD>(-5)), 1u);
  EXPECT_EQ(controller->comparePrinterModels(17), 3u);
  DWORD stored = 0;
  DWORD type = 0;
  DWORD needed = 0;
  ASSERT_EQ(
      GetPrinterDataW(printer, u"UpdateNowModelId", &type, reinterpret_cast<BYTE*>(&stored), sizeof(stored), &needed),
      static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(stored, 17u);
  WCHAR dataFile[16] = {};
  ASSERT_EQ(GetPrinterDataW(printer, u"ZDFFile", &type, reinterpret_cast<BYTE*>(dataFile), sizeof(dataFile), &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(dataFile), u"0.fdz");
  EXPECT_EQ(needed, 12u);
  // The same model again writes nothing.
  ASSERT_EQ(SetPrinterDataW(printer, u"ZDFFile", REG_SZ, reinterpret_cast<const BYTE*>(u"kept"), 10),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(controller->comparePrinterModels(17), 2u);
  ASSERT_EQ(GetPrinterDataW(printer, u"ZDFFile", &type, reinterpret_cast<BYTE*>(dataFile), sizeof(dataFile), &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(dataFile), u"kept");
}

TEST_F(ControllerTest, TheInitialisingEventRecordsWhereTheAccountIdsAre) {
  // As before the spooler's own initialisation of the new printer.
  DeletePrinterDataW(printer, const_cast<LPWSTR>(u"AccountIDFileLocation"));
  EXPECT_EQ(PrinterText(printer, u"AccountIDFileLocation"), u"");
  EXPECT_EQ(controller->PrinterEvent(u"LX44", PRINTER_EVENT_INITIALIZE, 0, 0), 0u);
  EXPECT_EQ(PrinterText(printer, u"AccountIDFileLocation"), u"C:\\ProgramData\\QX\\AccountIDs.csv");
  EXPECT_EQ(controller->InitializeMode(), CZoruConfigController::ModeConversions);
}

// The stored model id; 0 when none is stored.
DWORD StoredModelId(HANDLE printer) {
  DWORD stored = 0;
  DWORD type = 0;
  DWORD needed = 0;
  GetPrinterDataW(printer, u"UpdateNowModelId", &type, reinterpret_cast<BYTE*>(&stored), sizeof(stored), &needed);
  return stored;
}

TEST_F(ControllerTest, ADeviceModelNameIsComparedThroughTheKnownModelsOfTheProductType) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModeConversions), 0u);
  EXPECT_EQ(controller->ProductType(), 5);
  const struct {
    const char* name;
    DWORD modelId;
    DWORD result;
  } cases[] = {
      {"LX44", 4401, 3},  // new: stored
      {"LX44", 4401, 2},  // the stored model
      {"lx44", 0, 1},     // names are exact
      {"", 0, 1},
  };
  for (const auto& c : cases) {
    DWORD modelId = 99;
    EXPECT_EQ(controller->CompareDeviceModelName(&modelId, c.name), c.result) << c.name;
    EXPECT_EQ(modelId, c.modelId) << c.name;
    EXPECT_EQ(StoredModelId(printer), 4401u) << c.name;
  }
  DWORD modelId = 99;
  EXPECT_EQ(controller->CompareDeviceModelName(&modelId, nullptr), 1u);
  EXPECT_EQ(modelId, 0u);
  EXPECT_EQ(controller->CompareDeviceModelName(nullptr, "LX44"), 1u);
  // A known name beyond the length of a reported name is not read as one.
  const std::string longName = "LX44" + std::string(CHstIOQuery::ModelNameBytes, ' ');
  EXPECT_EQ(controller->CompareDeviceModelName(&modelId, longName.c_str()), 1u);
}

TEST_F(ControllerTest, ThePrinterIsAskedForItsModel) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModeConversions), 0u);
  standin::HostIoPrinter device;
  device.model = u"LX44";
  ASSERT_TRUE(standin::SetHostIoPrinter(u"LX44", device));
  char name[CHstIOQuery::ModelNameBytes] = {};
  DWORD modelId = 0;
  EXPECT_EQ(controller->UpdatePrinterModelFromDevice(&modelId, name), 3u);
  EXPECT_EQ(std::string(name), "LX44");
  EXPECT_EQ(modelId, 4401u);
  EXPECT_EQ(StoredModelId(printer), 4401u);
  EXPECT_EQ(controller->UpdatePrinterModelFromDevice(&modelId, name), 2u);

  device.model = u"LX99";
  ASSERT_TRUE(standin::SetHostIoPrinter(u"LX44", device));
  EXPECT_EQ(controller->UpdatePrinterModelFromDevice(&modelId, name), 1u);
  EXPECT_EQ(std::string(name), "LX99");
  EXPECT_EQ(modelId, 0u);

  // A printer that cannot be asked leaves the stored model as it is.
  device.failingCalls = standin::HostIoPrinterInfo;
  ASSERT_TRUE(standin::SetHostIoPrinter(u"LX44", device));
  modelId = 7;
  EXPECT_EQ(controller->UpdatePrinterModelFromDevice(&modelId, name), 0u);
  EXPECT_EQ(name[0], '\0');
  EXPECT_EQ(modelId, 7u);
  EXPECT_EQ(StoredModelId(printer), 4401u);
  EXPECT_EQ(controller->UpdatePrinterModelFromDevice(nullptr, name), 0u);
}

// The sample model's constraints, notifications, conflicts and pending changes.

// One expectation after a change: the feature's current option, an option's state or presence,
// the feature's control state, or the pending features.
struct Expect {
  enum Kind { Current, OptionStateOf, Absent, ControlStateOf, Pending, NotPending, Journalled, SelectedByUser };
  Kind kind;
  DWORD feature;
  DWORD option;
  DWORD value;
};

struct Row {
  const char* name;
  std::vector<std::pair<DWORD, DWORD>> setup;  // selections before the change
  std::pair<DWORD, DWORD> change;
  std::vector<Expect> expected;
  bool devmodeImported = false;
};

class ControllerConstraintsTest : public SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    InstallTestPresentation();
    Presentation().frames.clear();
    Presentation().conflictAnswer = 1;
    Presentation().makeNoObjects = false;
    standin::ClearScreen();
    NewModel();
  }
  void TearDown() override {
    controller.reset();
    SamplePrinterTest::TearDown();
  }
  void NewModel() {
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    ASSERT_EQ(controller->CreateConstraints(CZoruConstraintManager::ModeInteractive), 0u);
    ASSERT_EQ(controller->RecordAppliedSelections(), 0u);
  }
  IZoruSnapShot* Snapshot() { return controller->GetSnapShot(); }
  // A selection as the user's, with the constraints it triggers.
  void Select(DWORD featureId, DWORD optionId) {
    EXPECT_EQ(Snapshot()->SetCurrentSelectedOption(&featureId, &optionId, 2, 1, 0, 1, 1), 0u);
  }
  DWORD StateOf(DWORD featureId, DWORD optionId) {
    DWORD state = 0;
    EXPECT_EQ(Snapshot()->GetOptionStateFromOptionID(featureId, optionId, &state), 0u);
    return state;
  }
  std::list<DWORD> PendingFeatures() {
    std::list<DWORD> pending;
    EXPECT_EQ(Snapshot()->CopyPendingList(&pending), 0u);
    return pending;
  }
  void Check(const Expect& e, const char* row) {
    SCOPED_TRACE(std::string(row) + " feature " + std::to_string(e.feature));
    switch (e.kind) {
      case Expect::Current:
        EXPECT_EQ(Current(Snapshot(), e.feature), e.value);
        break;
      case Expect::OptionStateOf:
        EXPECT_EQ(StateOf(e.feature, e.option), e.value);
        break;
      case Expect::Absent: {
        DWORD present = 1;
        EXPECT_EQ(Snapshot()->IsOptionPresentInFeature(e.feature, e.option, &present), 0u);
        EXPECT_EQ(present, 0u);
        break;
      }
      case Expect::ControlStateOf:
        EXPECT_EQ(Snapshot()->GetAssociatedCurrentControlState(e.feature), e.value);
        break;
      case Expect::Pending: {
        const std::list<DWORD> pending = PendingFeatures();
        EXPECT_EQ(std::count(pending.begin(), pending.end(), e.feature), 1);
        break;
      }
      case Expect::NotPending: {
        const std::list<DWORD> pending = PendingFeatures();
        EXPECT_EQ(std::count(pending.begin(), pending.end(), e.feature), 0);
        break;
      }
      case Expect::Journalled: {
        auto entry = Snapshot()->GetJournal()->find(e.feature);
        ASSERT_NE(entry, Snapshot()->GetJournal()->end());
        EXPECT_EQ(entry->second & e.value, e.value);
        break;
      }
      case Expect::SelectedByUser: {
        DWORD flag = 0;
        EXPECT_EQ(Snapshot()->IsSelectedByUser(e.feature, &flag), 0u);
        EXPECT_EQ(flag, e.value);
        break;
      }
    }
  }

  std::unique_ptr<CZoruConfigController> controller;
};

// Every action type of the sample model's constraints, one row each.
TEST_F(ControllerConstraintsTest, EachActionTypeOfTheSampleConstraints) {
  using E = Expect;
  const std::vector<Row> rows = {
      {"9 disable, 22 select over the user's",
       {{4119, 2}},
       {4116, 1},
       {{E::OptionStateOf, 4119, 2, 5}, {E::Current, 4119, 0, 1}}},
      {"2 hide", {}, {4116, 8}, {{E::OptionStateOf, 4115, 5, 3}}},
      {"8 enable", {{4116, 8}}, {4116, 6}, {{E::OptionStateOf, 4115, 5, 2}}},
      {"5 yellow",
       {},
       {4314, 2},
       {{E::OptionStateOf, 4114, 6, 4}, {E::OptionStateOf, 4114, 7, 4}, {E::OptionStateOf, 4114, 5, 2}}},
      {"18 remove yellow", {{4314, 2}}, {4314, 8}, {{E::OptionStateOf, 4114, 6, 2}, {E::OptionStateOf, 4114, 7, 2}}},
      {"7 delete", {}, {4116, 11}, {{E::Absent, 4117, 259, 0}}},
      {"12 control state 0", {}, {4117, 258}, {{E::ControlStateOf, 4314, 0, 0}}},
      {"13 control state 1", {}, {4117, 259}, {{E::ControlStateOf, 4314, 0, 1}}},
      {"10 enable control and select",
       {{4117, 258}, {4314, 2}},
       {4117, 400},
       {{E::ControlStateOf, 4314, 0, 3}, {E::Current, 4314, 0, 8}}},
      {"11 select and disable control",
       {{4117, 400}},
       {4117, 257},
       {{E::ControlStateOf, 4314, 0, 2}, {E::Current, 4314, 0, 1}}},
      {"19 select or keep, as the user's",
       {{4226, 2}},
       {4236, 2},
       {{E::Current, 4226, 0, 1}, {E::SelectedByUser, 4226, 0, 1}}},
      {"20 reset the user's selection", {{4235, 3}, {4236, 2}}, {4236, 1}, {{E::Current, 4226, 0, 2}}},
      {"21 restore the user's selection", {{4229, 2}}, {4218, 2}, {{E::Current, 4229, 0, 2}}},
      {"23 select the default", {{4218, 2}, {4229, 2}}, {4218, 1}, {{E::Current, 4229, 0, 1}}},
      {"26 select while the sheets are built", {}, {4115, 1}, {{E::Current, 4205, 0, 1}}},
      {"29 add a pending feature", {}, {4136, 3}, {{E::Pending, 4139, 0, 0}}},
      {"30 remove a pending feature", {{4136, 3}}, {4136, 1}, {{E::NotPending, 4139, 0, 0}}},
      {"25 refresh, with 24, 6 and 16 doing nothing",
       {},
       {4118, 2},
       {{E::Journalled, 4211, 0, 1}, {E::Current, 4120, 0, 1}}},
      {"27 yellow only", {}, {4116, 9}, {{E::OptionStateOf, 4115, 3, 8}}},
      {"28 remove yellow only", {{4116, 9}}, {4116, 10}, {{E::OptionStateOf, 4115, 3, 2}}},
      {"17 feature callback", {}, {4120, 2}, {{E::Current, 4121, 0, 1}}},
      {"1 select", {}, {4115, 3}, {{E::Current, 4205, 0, 4}}},
      {"22 gated: no devmode imported", {}, {4136, 4}, {{E::Current, 4138, 0, 1}}},
      {"22 gated: after a devmode import", {}, {4136, 4}, {{E::Current, 4138, 0, 3}}, true},
  };
  for (const Row& row : rows) {
    NewModel();
    for (const auto& [feature, option] : row.setup) {
      // Borderless printing tells the user that the edges are trimmed.
      if (feature == 4119 && option == 2) standin::ExpectMessageBox(IDOK);
      Select(feature, option);
    }
    Snapshot()->GetJournal()->clear();
    if (row.devmodeImported) controller->OnDevmodeImported();
    Select(row.change.first, row.change.second);
    for (const Expect& e : row.expected) Check(e, row.name);
  }
}

TEST_F(ControllerConstraintsTest, PopupActionsShowTheirMessageAndContainer) {
  standin::ExpectMessageBox(IDOK);
  Select(4119, 2);
  const auto boxes = standin::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Borderless printing");
  EXPECT_EQ(boxes[0].text, u"Borderless printing enlarges the image slightly: its edges are trimmed.");
  Select(4116, 81);
  ASSERT_EQ(Presentation().frames.size(), 1u);
  // The canvas pop-up opens in the container that holds its window.
  EXPECT_EQ(Presentation().frames[0].container, u"Feature unavailable");
  EXPECT_EQ(Presentation().frames[0].dialogId, 216u);
  EXPECT_EQ(Presentation().frames[0].frameKind, 2u);
  EXPECT_EQ(Presentation().frames[0].mode, 2u);
  EXPECT_EQ(Presentation().frames[0].windows, (std::vector<LONG>{216}));
  EXPECT_EQ(Presentation().liveObjects, 0);  // the pop-up's object went when it closed
}

TEST_F(ControllerConstraintsTest, ConstraintRunsAreBoundedAfterOneNotification) {
  // Media type 1 (plain paper) hides maximum detail (4115 option 5); 4226 names no constraint.
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  EXPECT_EQ(StateOf(4115, 5), 3u);
  while (controller->ConstraintCounter() < 297) static_cast<void>(controller->ExecuteConstraints(4226, 0));
  EXPECT_EQ(Snapshot()->SetOptionState(4115, 5, 2, 0), 0u);  // itself a constraint call of the print quality
  ASSERT_EQ(controller->ConstraintCounter(), 298u);
  static_cast<void>(controller->ExecuteConstraints(TARNU_FEATURE_MEDIATYPE, 0));  // the 299th runs
  EXPECT_EQ(StateOf(4115, 5), 3u);
  EXPECT_EQ(Snapshot()->SetOptionState(4115, 5, 2, 0), 0u);
  const DWORD counter = controller->ConstraintCounter();
  ASSERT_GE(counter, 300u);
  static_cast<void>(controller->ExecuteConstraints(TARNU_FEATURE_PENDING_CHANGES, 0));  // not counted
  EXPECT_EQ(controller->ConstraintCounter(), counter);
  static_cast<void>(controller->ExecuteConstraints(TARNU_FEATURE_MEDIATYPE, 0));  // beyond the bound: no run
  EXPECT_EQ(StateOf(4115, 5), 2u);
  // The next notification starts afresh.
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  EXPECT_LT(controller->ConstraintCounter(), 10u);
  EXPECT_EQ(StateOf(4115, 5), 3u);
}

TEST_F(ControllerConstraintsTest, QueuedNotificationsShareTheOutermostBound) {
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  const DWORD alone = controller->ConstraintCounter();
  // 4226 has no constraints: its queued notification adds one call to the same count.
  ASSERT_EQ(controller->AddNotification(4226, 2, 1, 1), 0u);
  ASSERT_EQ(controller->OnNotify(TARNU_FEATURE_MEDIATYPE, 1), 0u);
  EXPECT_EQ(controller->ConstraintCounter(), alone + 1);
  EXPECT_EQ(Current(Snapshot(), 4226), 2u);
  EXPECT_TRUE(controller->NotificationList().empty());
}

TEST_F(ControllerConstraintsTest, NotificationsOfOtherReasonsStayQueued) {
  EXPECT_EQ(controller->AddNotification(4226, 2, 3, 1), ZORU_FAILURE);
  EXPECT_EQ(controller->AddNotification(4226, 2, 1, 3), ZORU_FAILURE);
  ASSERT_EQ(controller->AddNotification(4226, 2, 2, 1), 0u);
  ASSERT_EQ(controller->AddNotification(4226, 1, 1, 1), 0u);  // the feature has its entry already
  ASSERT_EQ(controller->ProcessNotificationList(), 0u);
  ASSERT_EQ(controller->NotificationList().size(), 1u);
  EXPECT_EQ(controller->NotificationList().front().reason, 2u);
  EXPECT_EQ(Current(Snapshot(), 4226), 1u);
  // Kind 2 takes the previous option.
  Select(4229, 2);
  ASSERT_EQ(controller->AddNotification(4229, 0, 1, 2), 0u);
  EXPECT_EQ(controller->NotificationList().front().optionId, 1u);
}

class ConflictTest : public ControllerConstraintsTest {
 protected:
  // The user chooses ANSI D on a 17-inch roll, as the presentation library reports it.
  DWORD ChooseNarrowRollPaper() {
    Select(4314, 2);
    return Change(TARNU_FEATURE_PAPERSIZE, 6);
  }
  // A user's change as the presentation library reports it; the refresh flag it ends with.
  DWORD Change(DWORD featureId, DWORD optionId) {
    EXPECT_EQ(controller->SetCheckPoint(featureId, 1), 0u);
    EXPECT_EQ(Snapshot()->SetUserSelectedOption(&featureId, &optionId), 0u);
    EXPECT_EQ(controller->OnNotify(featureId, 1), 0u);
    DWORD refresh = 7;
    EXPECT_EQ(controller->OnNotifyPost(featureId, &refresh, 1, 0), 0u);
    return refresh;
  }
};

TEST_F(ConflictTest, TheDialogListsTheConflictAndKeepingTheChangeKeepsIt) {
  const DWORD before = Current(Snapshot(), TARNU_FEATURE_PAPERSIZE);
  ASSERT_NE(before, 6u);
  EXPECT_EQ(ChooseNarrowRollPaper(), 1u);
  ASSERT_EQ(Presentation().frames.size(), 1u);
  const TestPresentationFrame& dialog = Presentation().frames[0];
  EXPECT_EQ(dialog.container, u"Feature unavailable");
  EXPECT_EQ(dialog.dialogId, 216u);
  EXPECT_EQ(dialog.windows, (std::vector<LONG>{216}));
  ASSERT_EQ(dialog.conflictLines.size(), 2u);
  EXPECT_EQ(dialog.conflictLines[0], u"Paper size : ANSI D");
  EXPECT_EQ(dialog.conflictLines[1], u" : 17 in");  // the roll width has no name of its own
  EXPECT_EQ(DisplayName(Snapshot(), 6531, 1), u"These settings cannot be used together:");
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PAPERSIZE), 6u);
  EXPECT_TRUE(controller->CheckPoint().Entries().empty() == false);
  EXPECT_TRUE(Snapshot()->GetJournal() != nullptr);
}

TEST_F(ConflictTest, UndoingTheChangeRollsEverySelectionBack) {
  Presentation().conflictAnswer = 2;
  const DWORD before = Current(Snapshot(), TARNU_FEATURE_PAPERSIZE);
  EXPECT_EQ(ChooseNarrowRollPaper(), 1u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PAPERSIZE), before);
  EXPECT_EQ(Current(Snapshot(), 6552), 1u);  // the answer is reset by the roll-back
  EXPECT_TRUE(controller->CheckPoint().Entries().empty());
}

// Values typed in have no option record: taking a change back keeps them as typed.
TEST_F(ConflictTest, UndoingTheChangeKeepsTypedInValues) {
  const std::pair<DWORD, DWORD> typed[] = {{4235, 7}, {4131, 150}};  // copies, scale in percent
  Change(4120, 3);                                                   // scaled by percentage
  for (auto [feature, value] : typed) {
    Change(feature, value);
    ASSERT_EQ(Current(Snapshot(), feature), value) << feature;
  }
  Presentation().conflictAnswer = 2;
  const DWORD before = Current(Snapshot(), TARNU_FEATURE_PAPERSIZE);
  EXPECT_EQ(ChooseNarrowRollPaper(), 1u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PAPERSIZE), before);
  for (auto [feature, value] : typed) EXPECT_EQ(Current(Snapshot(), feature), value) << feature;
}

// An Undo left by an earlier pop-up does not take back a change whose dialog could not be shown.
TEST_F(ConflictTest, ADialogThatCannotBeShownTakesNothingBack) {
  Select(6552, 2);
  Presentation().makeNoObjects = true;
  EXPECT_EQ(ChooseNarrowRollPaper(), 1u);
  EXPECT_TRUE(Presentation().frames.empty());
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PAPERSIZE), 6u);
}

// A constraint's own pop-up (canvas opens one) offers Undo too: answered so, the medium goes back;
// an Undo left from an earlier pop-up does not take back a change that showed none.
TEST_F(ConflictTest, UndoInAConstraintsPopupTakesTheChangeBack) {
  const DWORD media = TARNU_FEATURE_MEDIATYPE;
  const DWORD before = Current(Snapshot(), media);
  const DWORD canvas = 81;
  for (const DWORD answer : {2u, 1u}) {
    SCOPED_TRACE(answer);
    Presentation().conflictAnswer = answer;
    Presentation().frames.clear();
    EXPECT_EQ(Change(media, canvas), answer == 2u ? 1u : 0u);
    ASSERT_EQ(Presentation().frames.size(), 1u);
    EXPECT_EQ(Presentation().frames[0].dialogId, 216u);
    EXPECT_EQ(Current(Snapshot(), media), answer == 2u ? before : canvas);
    EXPECT_EQ(Current(Snapshot(), 6552), 1u);
  }
  Select(6552, 2);
  EXPECT_EQ(Change(TARNU_FEATURE_PRINTQUALITY, 3), 0u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PRINTQUALITY), 3u);
}

// The dialog's buttons are clicks of the pop-up feature: Undo answers undo; OK passes through its
// second option, so that each click is a change, and takes the answer back to keeping the change.
TEST_F(ConflictTest, TheDialogsButtonsAreClicksOfThePopupFeature) {
  ASSERT_EQ(controller->OnNotify(6552, 1), 0u);
  EXPECT_EQ(Current(Snapshot(), 6552), 2u);
  ASSERT_EQ(controller->OnNotify(6551, 1), 0u);
  EXPECT_EQ(Current(Snapshot(), 6551), 1u);
  EXPECT_EQ(Current(Snapshot(), 6552), 1u);
}

TEST_F(ConflictTest, AChangeWithoutConflictShowsNoDialogAndDropsTheCheckPoint) {
  DWORD quality = TARNU_FEATURE_PRINTQUALITY;
  DWORD best = 3;
  ASSERT_EQ(controller->SetCheckPoint(quality, 1), 0u);
  EXPECT_FALSE(controller->CheckPoint().Entries().empty());
  EXPECT_EQ(Snapshot()->SetUserSelectedOption(&quality, &best), 0u);
  ASSERT_EQ(controller->OnNotify(quality, 1), 0u);
  DWORD refresh = 7;
  ASSERT_EQ(controller->OnNotifyPost(quality, &refresh, 1, 0), 0u);
  EXPECT_EQ(refresh, 0u);
  EXPECT_TRUE(Presentation().frames.empty());
  EXPECT_TRUE(controller->CheckPoint().Entries().empty());
  EXPECT_EQ(controller->SetCheckPoint(6552, 1), ZORU_FAILURE);
  EXPECT_EQ(controller->SetCheckPoint(quality, 0), ZORU_FAILURE);
}

TEST_F(ControllerConstraintsTest, TheConflictDialogHoldsSixSettings) {
  ZoruConflictList conflicts;
  for (DWORD option : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) conflicts.emplace_back(TARNU_FEATURE_PAPERSIZE, option);
  ASSERT_EQ(controller->DisplayConflictDialog(conflicts, 216, u"Feature unavailable"), 0u);
  ASSERT_EQ(Presentation().frames.size(), 1u);
  const std::vector<std::u16string>& lines = Presentation().frames[0].conflictLines;
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines.front(), u"Paper size : Letter");
  EXPECT_EQ(lines.back(), u"Paper size : ANSI D");
  // Each dialog starts from empty lines.
  conflicts.resize(2);
  ASSERT_EQ(controller->DisplayConflictDialog(conflicts, 216, u"Feature unavailable"), 0u);
  EXPECT_EQ(Presentation().frames[1].conflictLines.size(), 2u);
}

TEST_F(ControllerConstraintsTest, PendingChangesFollowTheAppliedSelections) {
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 1u);
  Select(4226, 2);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 2u);
  EXPECT_EQ(controller->ChangedFeatures(), (std::list<DWORD>{4226}));
  Select(4226, 1);  // back to the applied option
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 1u);
  EXPECT_TRUE(controller->ChangedFeatures().empty());
  Select(4226, 2);
  EXPECT_EQ(controller->ApplySettings(), 0u);
  ASSERT_EQ(controller->UICallbacks()->RefreshAppliedSelections(), 0u);
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 1u);
  Select(4226, 1);  // now a change from the applied option 2
  EXPECT_EQ(Current(Snapshot(), TARNU_FEATURE_PENDING_CHANGES), 2u);
}

}  // namespace
