#include "uiplugin/controller/CZoruConfigController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/CHstIOQuery.h"
#include "ControllerTestSupport.h"
#include "standin/HostIo.h"
#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/model/ZoruModelIds.h"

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
  // With the 21 features of the conflict dialog and the 22 document features the settings keys read.
  EXPECT_EQ(controller->FeatureCount(), 142u);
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

TEST_F(ControllerTest, OptionsStandInReverseRowOrderWithLocalizedNames) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  const std::vector<DWORD> papers = OptionIds(Snapshot(), TARNU_FEATURE_PAPERSIZE);
  ASSERT_EQ(papers.size(), 50u);
  EXPECT_EQ(papers.front(), 99999u);
  EXPECT_EQ(papers[1], 49u);
  EXPECT_EQ(papers.back(), 1u);
  EXPECT_EQ(OptionIds(Snapshot(), TARNU_FEATURE_ORIENTATION), (std::vector<DWORD>{2, 1}));
  EXPECT_EQ(DisplayName(Snapshot(), TARNU_FEATURE_ORIENTATION, 2), u"Landscape");
  _ZORU_OPTION landscape{};
  ASSERT_EQ(Snapshot()->GetOptionInfo(TARNU_FEATURE_ORIENTATION, 2, &landscape), 0u);
  EXPECT_EQ(std::u16string(landscape.wchOptionName), u"LANDSCAPE_CC270");  // the core driver's keyword
  EXPECT_EQ(std::u16string(landscape.wchVocabMap), u"Landscape");
  EXPECT_EQ(DisplayName(Snapshot(), TARNU_FEATURE_MEDIATYPE, 6), u"Photo Gloss");
  EXPECT_EQ(DisplayName(Snapshot(), TARNU_FEATURE_PAPER_SOURCE, 400), u"Roll 1");
  EXPECT_EQ(DisplayName(Snapshot(), 4314, 8), u"44 in");  // no string id: the data file's name
  // The target papers of 'print document on' are the standard papers.
  EXPECT_EQ(OptionIds(Snapshot(), 4121).size(), 49u);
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
  ASSERT_EQ(Snapshot()->GetTreeViewOptionInfo(TARNU_FEATURE_MEDIATYPE, 19001, &group), 0u);
  EXPECT_EQ(std::u16string(group.wchDisplayName), u"Photo paper");
  EXPECT_EQ(group.dwLevelCode, 2u);
  _TREEVIEW_FEATURE_INFO entry{};
  ASSERT_EQ(Snapshot()->GetTreeViewOptionInfo(TARNU_FEATURE_MEDIATYPE, 7, &entry), 0u);
  EXPECT_EQ(std::u16string(entry.wchDisplayName), u"Photo Satin");
  EXPECT_EQ(entry.dwLevelCode, 1u);
  EXPECT_EQ(entry.dwGroupID, 2u);
  DWORD first = 0;
  ASSERT_EQ(Snapshot()->GetTreeViewOptionInfo(0, TARNU_FEATURE_PAPERSIZE, &first), 0u);
  EXPECT_EQ(first, 49u);  // the last row added comes first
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
  EXPECT_EQ(held, (std::vector<DWORD>{4114, 4121, 4163, 4211, 4220, 4326, 4327}));
  EXPECT_NE(Info(4114)->pUIInfo, nullptr);
  EXPECT_EQ(Info(4114)->pPrintTicketInfo, nullptr);
}

TEST_F(ControllerTest, PrintCapabilitiesModeLoadsThePrintSchemaFeatures) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePrintCapabilities), 0u);
  std::vector<DWORD> held;
  for (DWORD feature = 4113; feature < 7000; ++feature) {
    if (Holds(feature)) held.push_back(feature);
  }
  EXPECT_EQ(held, (std::vector<DWORD>{4114, 4115, 4116, 4117, 4118, 4119, 4136, 4223, 4236}));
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
  EXPECT_EQ(controller->EscapeSubFeature(6089, 1, nullptr, nullptr), 0u);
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
  controller->ExecuteConstraints(TARNU_FEATURE_PENDING_CHANGES, 0);
  EXPECT_EQ(controller->ConstraintCounter(), before);
  controller->ExecuteConstraints(TARNU_FEATURE_MEDIATYPE, 0);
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
  EXPECT_EQ(controller->DeviceCapabilities(nullptr, printer, u"LX44", DC_BINS, nullptr, nullptr, nullptr, 0, &result),
            0u);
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
  EXPECT_EQ(documents.InitializeMode(), CZoruConfigController::ModeDocumentEvent);
  EXPECT_TRUE(documents.GetSnapShot()->IsFeaturePresent(4358));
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
    model.Initialize(printer, nullptr, c.mode);
    EXPECT_EQ(model.LoadedEveryFeatureName(), c.everyName) << c.mode << (c.filtered ? " filtered" : "");
  }
  DWORD result = 0;
  controller->DeviceCapabilities(nullptr, printer, u"LX44", DC_COPIES, nullptr, nullptr, nullptr, 0, &result);
  EXPECT_FALSE(controller->LoadedEveryFeatureName());
}

TEST_F(ControllerTest, ATicketsConversionRunsWithConstraintsAndACheckPoint) {
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModeConversions), 0u);
  EXPECT_EQ(controller->ConvertPrintTicketToDevMode(nullptr), 0u);
  EXPECT_NE(controller->ConstraintManager(), nullptr);
  EXPECT_EQ(controller->ConstraintCounter(), 0u);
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

}  // namespace
