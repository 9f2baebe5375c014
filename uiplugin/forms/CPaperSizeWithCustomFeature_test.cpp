#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/data/Database.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/TPrivateDm.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "DriverTestSupport.h"
#include "PrintSchemaDocumentTest.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/printschema/CPageSizePTHandler.h"
#include "WorkerTestSupport.h"

namespace {

constexpr DWORD kPaper = 4114;
constexpr DWORD kClass = 4233;
constexpr HRESULT kPluginAnswersWhole = 0x0004DC01;

std::u16string Digits(LONG value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// A PrintSchema document of the tests.
class SchemaDocument : public PrintSchemaDocumentTest {
 public:
  void TestBody() override {}
  void Open(const std::u16string& root, const std::u16string& body) {
    SetUp();
    ASSERT_TRUE(Load(u"<psf:" + root + Declarations() + u">" + body + u"</psf:" + root + u">"));
  }
  void Close() { TearDown(); }
  IXMLDOMDocument2* get() { return m_document.get(); }
  std::u16string Xml() {
    BSTR text = nullptr;
    m_document.get()->get_xml(&text);
    std::u16string xml = text != nullptr ? std::u16string(text) : std::u16string();
    SysFreeString(text);
    return xml;
  }
};

std::u16string MediaSize(const std::u16string& option, LONG width, LONG height) {
  return u"<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"" + option +
         u"\"><psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">" + Digits(width) +
         u"</psf:Value></psf:ScoredProperty><psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:Value "
         u"xsi:type=\"xsd:integer\">" +
         Digits(height) + u"</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>";
}

// The paper size with custom forms of the sample printer over a snapshot made from its paper
// table, with the features it keeps in step and the user's store of forms.
class CustomFormsTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    AddPrinter(u"LX44");
    printer = Open(u"LX44");
    service = std::make_unique<CPrinterService>(printer);
    ASSERT_TRUE(service->Initialize());
    WCHAR dataFile[MAX_PATH] = {};
    ASSERT_EQ(service->DWGetZDFPath(dataFile), 0u);
    ASSERT_EQ(Database::GetInstance()->zorudb_open(dataFile), 0);
    papers = CZoruPaperSizeTicketMgr(printer).GetPaperDetailsList();
  }
  void TearDown() override {
    Drop();
    Database::RemoveAndCloseConnection();
    ClosePrinter(printer);
    DriverPackageTest::TearDown();
  }
  void Drop() {
    feature.reset();
    worker.reset();
    controller.reset();
  }

  void AddFeature(DWORD featureId, DWORD classId, DWORD defaultOption, const std::vector<DWORD>& options) {
    ASSERT_EQ(controller->snapshot.AddFeature(snapshottest::BasicRecord(featureId, defaultOption, 3, classId)), 0u);
    ASSERT_EQ(controller->snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller->snapshot.AddOption(featureId, option, snapshottest::OptionRecord(featureId, u"0"), 1), 0u);
    }
    controller->owners[featureId] = classId;
  }
  // Builds the model and the feature object as the controller does: a new object over a new
  // snapshot reads the store again, as a new process would.
  void Build(bool oversize) {
    Drop();
    MakeModel(oversize);
    feature = std::make_unique<CPaperSizeWithCustomFeature>();
    AddTheFeature();
  }
  // A new snapshot for the same feature object, as a second model of one controller is built.
  void BuildAgain(bool oversize) {
    std::unique_ptr<CPaperSizeWithCustomFeature> kept = std::move(feature);
    Drop();
    MakeModel(oversize);
    feature = std::move(kept);
    AddTheFeature();
  }
  void AddTheFeature() {
    controller->objects[kClass] = feature.get();
    ASSERT_EQ(feature->FeatureInit(worker.get(), kClass, nullptr), 0u);
    EXPECT_EQ(feature->AddOptionsByFeature(nullptr), 0u);
    EXPECT_EQ(feature->CreateOptionPost(), 0u);
  }
  void MakeModel(bool oversize) {
    controller = std::make_unique<workertest::FakeController>();
    controller->printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(controller.get());
    ASSERT_EQ(controller->snapshot.AddFeature(snapshottest::BasicRecord(kPaper, 1, 3, kClass)), 0u);
    ASSERT_EQ(controller->snapshot.AddInfoToFeature(kPaper, snapshottest::UIRecord(kPaper)), 0u);
    auto* schema = static_cast<_FEATURE_PTPC_INFO*>(LocalAlloc(LPTR, sizeof(_FEATURE_PTPC_INFO)));
    std::u16string(u"psk:").copy(schema->wchVocabNameSpace, 4);
    std::u16string(u"PageMediaSize").copy(schema->wchVocabMap, 13);
    ASSERT_EQ(controller->snapshot.AddInfoToFeature(kPaper, schema), 0u);
    for (const auto& [optionId, paper] : papers) {
      _ZORU_OPTION* option = snapshottest::OptionRecord(kPaper, paper.wszName);
      ASSERT_EQ(controller->snapshot.AddOption(kPaper, optionId, option, 1), 0u);
    }
    _ZORU_OPTION* more = snapshottest::OptionRecord(kPaper, u"More");
    more->dwCategory = 8;
    ASSERT_EQ(controller->snapshot.AddOption(kPaper, 99999, more, 1), 0u);
    controller->owners[kPaper] = kClass;
    if (oversize) AddFeature(CZoruPaperSizeFeature::OversizeFeature, 4121, 1, {1, 2});
    AddFeature(4161, kClass, 1, {1, 4, 5});
    for (DWORD carrier = 4146; carrier <= 4151; ++carrier) AddFeature(carrier, kClass, 1, {1});
    AddFeature(TARNU_FEATURE_PAPER_SOURCE, 4117, 257, {257, 258});
    AddFeature(4271, 4121, 1, {1, 2});
    AddFeature(4273, 4121, 1, {1, 2});
    AddFeature(4220, 4258, 1, {1, 2});
    AddFeature(4119, 4119, 1, {1, 2});
  }

  RegistryKey StoreKey() {
    HKEY key = nullptr;
    EXPECT_TRUE(CRegistry::GetGUIDKeyForRestrictedUser(printer, u"QXCustomForms", &key, 1));
    return RegistryKey(key);
  }
  void Store(const std::u16string& name, const std::vector<BYTE>& bytes) {
    RegistryKey key = StoreKey();
    ASSERT_EQ(RegSetValueExW(key.get(), name.c_str(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }
  static std::vector<BYTE> Stored(LONG width, LONG length, DWORD optionId, DWORD borderless = 0) {
    REGCUSTOMFORM form{};
    form.fiForm.Size = {width, length};
    form.fiForm.ImageableArea = {0, 0, width, length};
    form.dwOptionID = optionId;
    form.dwBorderlessFlag = borderless;
    form.dwUserFormFlag = 1;
    return customforms::StoredBytesOf(form);
  }
  std::map<std::u16string, std::vector<BYTE>> StoredValues() {
    std::map<std::u16string, std::vector<BYTE>> values;
    RegistryKey key = StoreKey();
    for (DWORD index = 0;; ++index) {
      WCHAR name[MAX_PATH] = {};
      DWORD chars = MAX_PATH;
      BYTE data[512] = {};
      DWORD size = sizeof(data);
      if (RegEnumValueW(key.get(), index, name, &chars, nullptr, nullptr, data, &size) != ERROR_SUCCESS) break;
      values[name].assign(data, data + size);
    }
    return values;
  }
  // Adds a form as the custom paper editor does.
  DWORD AddThroughEscape(const std::u16string& name, LONG width, LONG length, DWORD borderless = 0) {
    DWORD optionId = 0;
    EXPECT_EQ(feature->FeatureEscape(6023, escape::ESCAPE_NEXT_CUSTOM_OPTIONID, nullptr, &optionId), 0u);
    OwnedCustomForm form = customforms::NewForm(name, u"test", __LINE__);
    form->fiForm.Size = {width, length};
    form->dwOptionID = optionId;
    form->dwUserFormFlag = 1;
    form->dwBorderlessFlag = borderless;
    EXPECT_EQ(feature->FeatureEscape(6023, escape::ESCAPE_ADD_PDO_CUSTOM_PAPER, form.release(), nullptr), 0u);
    return optionId;
  }
  // The form's position in the print server's list, from 1; 0 when it is not there.
  DWORD ServerFormPosition(const std::u16string& name) {
    DWORD needed = 0;
    DWORD returned = 0;
    EnumFormsW(printer, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !EnumFormsW(printer, 1, buffer.data(), needed, &needed, &returned)) return 0;
    const auto* listed = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
    for (DWORD index = 0; index < returned; ++index) {
      if (listed[index].pName != nullptr && name == listed[index].pName) return index + 1;
    }
    return 0;
  }
  DWORD Current(DWORD featureId) {
    DWORD option = 0;
    EXPECT_EQ(worker->GetCurrentSelectedOption(featureId, &option, nullptr), 0u);
    return option;
  }
  std::u16string OptionName(DWORD featureId, DWORD optionId) {
    WCHAR name[ZORU_TEXT_CHARS] = {};
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(worker->GetOptionNameFromOptionID(featureId, optionId, name));
    return name;
  }
  DWORD Category(DWORD optionId) {
    DWORD category = 0xFF;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(worker->GetOptionCategoryForOptionID(kPaper, optionId, &category));
    return category;
  }
  void Select(DWORD optionId) {
    DWORD featureId = kPaper;
    ASSERT_EQ(worker->SetCurrentSelectedOption(kClass, &featureId, &optionId, 2, 0, 0, 1), 0u);
  }

  HANDLE printer = nullptr;
  std::unique_ptr<CPrinterService> service;
  std::unique_ptr<workertest::FakeController> controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  std::unique_ptr<CPaperSizeWithCustomFeature> feature;
  std::map<DWORD, _PAPERDETAILS> papers;
};

TEST_F(CustomFormsTest, StoredFormsComeBackInANewModelWithTheirIdsAndTwins) {
  Store(u"Banner", Stored(1100000, 3000000, 1000, 1));
  Store(u"Poster", Stored(600000, 900000, 1001));
  Build(true);
  const struct {
    DWORD optionId;
    std::u16string name;
    DWORD category;
  } expected[] = {{1000, u"Banner", 2},
                  {1001, u"Poster", 2},
                  {1000 | 0x2000, u"Oversize: Banner", 7},
                  {1001 | 0x2000, u"Oversize: Poster", 7}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.optionId);
    EXPECT_EQ(OptionName(kPaper, e.optionId), e.name);
    EXPECT_EQ(Category(e.optionId), e.category);
    ASSERT_NE(feature->FormOf(e.optionId), nullptr);
  }
  EXPECT_EQ(feature->CustomFormCount(), 4);
  EXPECT_EQ(feature->FormOf(1000)->dwBorderlessFlag, 1u);
  // A form made through the editor's escapes, stored the editor's way, is there after a reload.
  const DWORD added = AddThroughEscape(u"Wall", 1000000, 2000000);
  EXPECT_EQ(added, 1002u);
  Store(u"Wall", customforms::StoredBytesOf(*feature->FormOf(added)));
  Build(false);
  EXPECT_EQ(OptionName(kPaper, 1002), u"Wall");
  EXPECT_EQ(feature->CustomFormCount(), 3);
}

TEST_F(CustomFormsTest, OlderStoredLayoutsAreConvertedAndBadValuesRefused) {
  std::vector<BYTE> formInfo(48, 0);
  const LONG formInfoSize[] = {500000, 800000};
  std::memcpy(formInfo.data() + 16, formInfoSize, sizeof(formInfoSize));
  std::vector<BYTE> compact(32, 0);
  const LONG compactSize[] = {400000, 700000};
  std::memcpy(compact.data() + 4, compactSize, sizeof(compactSize));
  std::vector<BYTE> notConverted = compact;
  notConverted[28] = 3;
  Store(u"Old wide", formInfo);
  Store(u"Old compact", compact);
  Store(u"Old skipped", notConverted);
  Store(u"Truncated", std::vector<BYTE>(20, 0xEE));
  Store(u"Too long", std::vector<BYTE>(80, 0xEE));
  // Stored ids that are not free custom ids are given new ones.
  Store(u"Standard id", Stored(300000, 400000, 3));
  Store(u"Landscape", Stored(300000, 200000, 1005));
  Build(true);
  std::map<std::u16string, std::vector<BYTE>> values = StoredValues();
  // Converted values are stored anew as 56 bytes; the others of a wrong size are gone, except
  // one too long to read.
  ASSERT_EQ(values.count(u"Old wide"), 1u);
  ASSERT_EQ(values.count(u"Old compact"), 1u);
  EXPECT_EQ(values[u"Old wide"].size(), 56u);
  EXPECT_EQ(values[u"Old compact"].size(), 56u);
  EXPECT_EQ(values.count(u"Old skipped"), 0u);
  EXPECT_EQ(values.count(u"Truncated"), 0u);
  EXPECT_EQ(values[u"Too long"].size(), 80u);
  std::map<std::u16string, DWORD> ids;
  for (const REGCUSTOMFORM* form : feature->Forms()) ids[customforms::NameOf(*form)] = form->dwOptionID;
  EXPECT_EQ(ids.count(u"Landscape"), 0u);
  EXPECT_EQ(ids.count(u"Truncated"), 0u);
  ASSERT_EQ(ids.count(u"Standard id"), 1u);
  EXPECT_GE(ids[u"Standard id"], 1000u);
  EXPECT_EQ(OptionName(kPaper, 3), papers.at(3).wszName);
  // Each converted form has an id of its own and its twin, all counted.
  ASSERT_EQ(ids.count(u"Old wide"), 1u);
  ASSERT_EQ(ids.count(u"Old compact"), 1u);
  EXPECT_NE(ids[u"Old wide"], ids[u"Old compact"]);
  EXPECT_EQ(ids[u"Oversize: Old wide"], ids[u"Old wide"] | 0x2000);
  EXPECT_EQ(feature->CustomFormCount(), 6);
  REGCUSTOMFORM rewritten{};
  ASSERT_TRUE(customforms::ReadStoredForm(values[u"Old wide"].data(), 56, &rewritten));
  EXPECT_EQ(rewritten.fiForm.Size.cx, 500000);
  EXPECT_EQ(rewritten.dwOptionID, ids[u"Old wide"]);
  EXPECT_EQ(rewritten.dwUserFormFlag, 1u);
}

TEST_F(CustomFormsTest, IdsLimitsAndTheCountOfTheUsersForms) {
  Build(false);
  EXPECT_EQ(feature->CustomFormCount(), 0);
  // Escape 14: the fixed minima and the product's maxima.
  CPaperSizeWithCustomFeature::Limits limits{0, 0, 7, 8};
  EXPECT_EQ(feature->FeatureEscape(6023, escape::ESCAPE_CUSTOM_PAPER_LIMITS, &limits, nullptr), 0u);
  EXPECT_EQ(limits.minWidth, 76200);
  EXPECT_EQ(limits.minLength, 140000);
  EXPECT_EQ(limits.maxWidth, 1117600);
  EXPECT_EQ(limits.maxLength, 91440000);
  EXPECT_EQ(AddThroughEscape(u"First", 200000, 300000), 1000u);
  EXPECT_EQ(AddThroughEscape(u"Second", 200000, 400000), 1001u);
  // Landscape and too wide are refused, and the record with them.
  for (const auto& size : {std::pair<LONG, LONG>{300000, 200000}, {1200000, 3000000}, {50000, 300000}}) {
    OwnedCustomForm form = customforms::NewForm(u"Refused", u"test", __LINE__);
    form->fiForm.Size = {size.first, size.second};
    form->dwOptionID = 1500;
    EXPECT_EQ(feature->FeatureEscape(6023, escape::ESCAPE_ADD_PDO_CUSTOM_PAPER, form.release(), nullptr), ZORU_FAILURE);
  }
  EXPECT_EQ(feature->FormOf(1500), nullptr);
  DWORD count = 0;
  EXPECT_EQ(feature->FeatureEscape(6023, escape::ESCAPE_USER_FORM_COUNT, nullptr, &count), 0u);
  EXPECT_EQ(count, 2u);
  // Replacing a form keeps the counts and takes the new size.
  OwnedCustomForm replaced = customforms::NewForm(u"First", u"test", __LINE__);
  replaced->fiForm.Size = {250000, 300000};
  replaced->dwOptionID = 1000;
  replaced->dwUserFormFlag = 1;
  EXPECT_EQ(feature->FeatureEscape(6023, escape::ESCAPE_ADD_PDO_CUSTOM_PAPER, replaced.release(), nullptr), 0u);
  EXPECT_EQ(feature->CustomFormCount(), 2);
  EXPECT_EQ(feature->FormOf(1000)->fiForm.Size.cx, 250000);
  // Deleting removes the option; its id is not handed out again while the object lives.
  DWORD deleted = 1001;
  // The removal is looked at below.
  static_cast<void>(feature->FeatureEscape(6023, escape::ESCAPE_REMOVE_PDO_OPTION, &deleted, nullptr));
  EXPECT_EQ(Category(1001), 0xFFu);
  EXPECT_EQ(feature->CustomFormCount(), 1);
  EXPECT_EQ(AddThroughEscape(u"Third", 200000, 300000), 1002u);
}

TEST_F(CustomFormsTest, AFormMadeThroughTheEscapeIsInTheDeviceCapabilities) {
  for (const bool oversize : {false, true}) {
    SCOPED_TRACE(oversize);
    Build(oversize);
    const DWORD banner = AddThroughEscape(u"Banner", 1100000, 3000000);
    if (oversize) {
      // The custom paper editor adds the twin of a form with oversize papers.
      OwnedCustomForm twin = feature->VCloneRegCustomFormStruct(*feature->FormOf(banner), true);
      EXPECT_EQ(feature->FeatureEscape(6023, escape::ESCAPE_ADD_PDO_CUSTOM_PAPER, twin.release(), nullptr), 0u);
    }
    const DWORD standard = static_cast<DWORD>(papers.size());
    const DWORD count = oversize ? 2 * standard + 2 : standard + 1;
    DWORD result = 0;
    int handled = 0;
    EXPECT_EQ(static_cast<HRESULT>(feature->OnDeviceCapabilities(printer, u"LX44", DC_PAPERS, nullptr, nullptr, nullptr,
                                                                 0, &result, &handled)),
              kPluginAnswersWhole);
    EXPECT_EQ(result, count);
    std::vector<WORD> ids(count + 1, 0xFFFF);
    std::vector<POINT> sizes(count + 1, POINT{-1, -1});
    std::vector<WCHAR> names(64 * (count + 1), u'#');
    // The answers written are looked at below.
    static_cast<void>(
        feature->OnDeviceCapabilities(printer, u"LX44", DC_PAPERS, ids.data(), nullptr, nullptr, 0, &result, &handled));
    static_cast<void>(feature->OnDeviceCapabilities(printer, u"LX44", DC_PAPERSIZE, sizes.data(), nullptr, nullptr, 0,
                                                    &result, &handled));
    // The answers written are looked at below.
    static_cast<void>(feature->OnDeviceCapabilities(printer, u"LX44", DC_PAPERNAMES, names.data(), nullptr, nullptr, 0,
                                                    &result, &handled));
    // The form follows the standard papers; with oversize papers its twin follows theirs.
    EXPECT_EQ(ids[standard], banner);
    EXPECT_EQ(sizes[standard].x, 11000);
    EXPECT_EQ(sizes[standard].y, 30000);
    EXPECT_EQ(std::u16string(names.data() + 64 * standard), u"Banner");
    if (oversize) {
      EXPECT_EQ(ids[count - 1], banner | 0x2000);
      EXPECT_EQ(sizes[count - 1].y, 30000);
      EXPECT_EQ(std::u16string(names.data() + 64 * (count - 1)), u"Oversize: Banner");
    }
    EXPECT_EQ(ids[count], 0xFFFF);
    // The devmode reports the form by its option id, and the id selects it back.
    LONG reported = 0;
    EXPECT_EQ(feature->GetReportedIndexFromOptionId(kPaper, banner, &reported), 0u);
    EXPECT_EQ(reported, static_cast<LONG>(banner));
    DWORD back = 0;
    EXPECT_EQ(feature->GetOptionIdFromReportedIndex(kPaper, reported, &back), 0u);
    EXPECT_EQ(back, banner);
    void* data = nullptr;
    EXPECT_EQ(feature->GetDataFromOptionID(kPaper, banner, &data), 0u);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(static_cast<POINT*>(data)->x, 11000);
    EXPECT_EQ(static_cast<POINT*>(data)->y, 30000);
    EXPECT_EQ(feature->FreeData(kPaper, &data), 0u);
  }
}

// The papers DC_PAPERS answers, in order.
std::vector<WORD> ReportedPapers(CPaperSizeWithCustomFeature& feature, HANDLE printer) {
  DWORD count = 0;
  int handled = 0;
  // The answers written are looked at below.
  static_cast<void>(
      feature.OnDeviceCapabilities(printer, u"LX44", DC_PAPERS, nullptr, nullptr, nullptr, 0, &count, &handled));
  std::vector<WORD> ids(count, 0xFFFF);
  DWORD result = 0;
  // The answers written are looked at below.
  static_cast<void>(
      feature.OnDeviceCapabilities(printer, u"LX44", DC_PAPERS, ids.data(), nullptr, nullptr, 0, &result, &handled));
  return ids;
}

// A form deleted leaves the positions of the answers: the forms left are all answered, and no
// paper of id 0, with and without oversize papers.
TEST_F(CustomFormsTest, ADeletedFormLeavesTheDeviceCapabilities) {
  for (const bool oversize : {false, true}) {
    SCOPED_TRACE(oversize);
    Build(oversize);
    const DWORD first = AddThroughEscape(u"First", 200000, 300000);
    const DWORD second = AddThroughEscape(u"Second", 200000, 400000);
    const std::vector<WORD> before = ReportedPapers(*feature, printer);
    ASSERT_NE(std::find(before.begin(), before.end(), first), before.end());
    DWORD deleted = first;
    // The removal is looked at below.
    static_cast<void>(feature->FeatureEscape(6023, escape::ESCAPE_REMOVE_PDO_OPTION, &deleted, nullptr));
    const std::vector<WORD> after = ReportedPapers(*feature, printer);
    EXPECT_EQ(after.size(), before.size() - 1);
    EXPECT_EQ(std::find(after.begin(), after.end(), first), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), second), after.end());
    EXPECT_EQ(std::find(after.begin(), after.end(), 0), after.end());
  }
}

// The forms are options of the snapshot they were added to: a second snapshot for the same
// feature object holds them too, counted once.
TEST_F(CustomFormsTest, ASecondSnapshotHoldsTheFormsAgain) {
  Store(u"Banner", Stored(1100000, 3000000, 1000));
  Build(false);
  const size_t first = ReportedPapers(*feature, printer).size();
  EXPECT_EQ(first, papers.size() + 1);
  BuildAgain(false);
  EXPECT_EQ(OptionName(kPaper, 1000), u"Banner");
  EXPECT_EQ(Category(1000), 2u);
  EXPECT_EQ(feature->CustomFormCount(), 1);
  const std::vector<WORD> again = ReportedPapers(*feature, printer);
  EXPECT_EQ(again.size(), first);
  EXPECT_NE(std::find(again.begin(), again.end(), 1000), again.end());
}

// Stored ids are the user's to write: one a 16-bit answer cannot carry, or one that is taken, is
// replaced and the new one written back, so that the form keeps it in the next model.
TEST_F(CustomFormsTest, AStoredIdThatCannotBeReportedIsReplacedAndWrittenBack) {
  Store(u"Huge id", Stored(200000, 300000, 0x10000 + 1000));
  Store(u"Taken", Stored(210000, 300000, 3));
  Build(false);
  std::map<std::u16string, DWORD> ids;
  for (const REGCUSTOMFORM* form : feature->Forms()) ids[customforms::NameOf(*form)] = form->dwOptionID;
  ASSERT_EQ(ids.size(), 2u);
  for (const auto& [name, id] : ids) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_GE(id, 1000u);
    EXPECT_LE(id, 0xFFFFu);
    REGCUSTOMFORM stored{};
    std::map<std::u16string, std::vector<BYTE>> values = StoredValues();
    ASSERT_TRUE(customforms::ReadStoredForm(values[name].data(), values[name].size(), &stored));
    EXPECT_EQ(stored.dwOptionID, id);
  }
  EXPECT_NE(ids[u"Huge id"], ids[u"Taken"]);
  EXPECT_EQ(OptionName(kPaper, 3), papers.at(3).wszName);
  const std::map<std::u16string, DWORD> first = ids;
  Build(false);
  for (const REGCUSTOMFORM* form : feature->Forms()) {
    EXPECT_EQ(form->dwOptionID, first.at(customforms::NameOf(*form)));
  }
}

TEST_F(CustomFormsTest, PrintServerFormsWithinTheLimitsJoin) {
  const struct {
    std::u16string name;
    LONG width;
    LONG length;
  } forms[] = {
      {u"Server banner", 900000, 2000000}, {u"Server landscape", 500000, 300000}, {u"ARCH E", 914400, 1219200}};
  for (const auto& form : forms) {
    FORM_INFO_1W info{};
    info.Flags = FORM_USER;
    info.pName = const_cast<LPWSTR>(form.name.c_str());
    info.Size = {form.width, form.length};
    info.ImageableArea = {0, 0, form.width, form.length};
    AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  }
  Build(false);
  std::vector<std::u16string> names;
  for (const REGCUSTOMFORM* form : feature->Forms()) names.push_back(customforms::NameOf(*form));
  // Built-in forms stay out; so does a form named as a paper of the model.
  EXPECT_EQ(names, std::vector<std::u16string>{u"Server banner"});
  const REGCUSTOMFORM* server = feature->Forms().front();
  EXPECT_EQ(Category(server->dwOptionID), 3u);
  EXPECT_EQ(server->dwUserFormFlag, 0u);
  // The option id is the form's position in the server's list.
  EXPECT_EQ(server->dwOptionID, ServerFormPosition(u"Server banner"));
}

// A print-server form's place in the server's list is its id only while no paper has that id: it
// never takes a paper's place.
TEST_F(CustomFormsTest, APrintServerFormNeverTakesAPapersId) {
  const std::u16string name = u"Server banner";
  FORM_INFO_1W info{};
  info.Flags = FORM_USER;
  info.pName = const_cast<LPWSTR>(name.c_str());
  info.Size = {900000, 2000000};
  info.ImageableArea = {0, 0, 900000, 2000000};
  ASSERT_TRUE(AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&info)));
  const DWORD position = ServerFormPosition(name);
  Drop();
  MakeModel(false);
  ASSERT_EQ(controller->snapshot.AddOption(kPaper, position, snapshottest::OptionRecord(kPaper, u"Taken"), 1), 0u);
  feature = std::make_unique<CPaperSizeWithCustomFeature>();
  AddTheFeature();
  EXPECT_EQ(OptionName(kPaper, position), u"Taken");
  ASSERT_EQ(feature->Forms().size(), 1u);
  const DWORD id = feature->Forms().front()->dwOptionID;
  EXPECT_GE(id, 1000u);
  EXPECT_EQ(OptionName(kPaper, id), name);
  EXPECT_EQ(Category(id), 3u);
}

TEST_F(CustomFormsTest, TicketsSelectAndCarryCustomForms) {
  Store(u"Banner", Stored(1100000, 3000000, 1000));
  Store(u"Poster", Stored(600000, 900000, 1001));
  Build(true);
  const struct {
    std::u16string body;
    DWORD selected;
    DWORD kind;
  } cases[] = {
      {MediaSize(u"ns0000:QX_UserForm_1000", 1, 1), 1000, 4},
      {MediaSize(u"ns0000:QX_UserForm_Oversize_9193", 1, 1), 1001 | 0x2000, 5},
      // A name no form has, with a form's exact size.
      {MediaSize(u"psk:CustomMediaSize", 600000, 900000), 1001, 4},
      {MediaSize(u"psk:ISOA4", 210000, 297000), 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    SchemaDocument ticket;
    ticket.Open(u"PrintTicket", c.body);
    EXPECT_EQ(feature->OnPrintTicketToDevmodeConversion(ticket.get()), static_cast<DWORD>(S_OK));
    EXPECT_EQ(Current(kPaper), c.selected);
    EXPECT_EQ(Current(4161), c.kind);
    ticket.Close();
  }
  // The devmode's custom form is written back to a ticket by its private name and size.
  Select(1000);
  SchemaDocument ticket;
  ticket.Open(u"PrintTicket", u"");
  EXPECT_EQ(feature->OnDevmodeToPrintTicketConversion(ticket.get()), static_cast<DWORD>(S_OK));
  PageMediaSizeData media;
  ASSERT_EQ(CPageSizePTHandler(ticket.get()).GetData(&media), S_OK);
  // The private name, in the driver's namespace.
  EXPECT_EQ(std::u16string(BstrText(media.optionName.get())), u"QX_UserForm_1000");
  EXPECT_NE(ticket.Xml().find(u"name=\"ns0000:QX_UserForm_1000\""), std::u16string::npos);
  EXPECT_EQ(media.pageWidth, 1100000);
  EXPECT_EQ(media.pageHeight, 3000000);
  ticket.Close();
}

TEST_F(CustomFormsTest, PrintCapabilitiesListEveryFormWithItsSize) {
  Store(u"Banner", Stored(1100000, 3000000, 1000));
  Store(u"Poster", Stored(600000, 900000, 1001));
  Build(true);
  SchemaDocument capabilities;
  capabilities.Open(u"PrintCapabilities", u"");
  EXPECT_EQ(feature->OnCompletePrintCapabilities(nullptr, capabilities.get()), static_cast<DWORD>(S_OK));
  const std::u16string xml = capabilities.Xml();
  for (const std::u16string name : {u"ns0000:QX_UserForm_1000", u"ns0000:QX_UserForm_1001",
                                    u"ns0000:QX_UserForm_Oversize_9192", u"ns0000:QX_UserForm_Oversize_9193"}) {
    EXPECT_NE(xml.find(u"name=\"" + name + u"\""), std::u16string::npos) << std::string(name.begin(), name.end());
  }
  const size_t banner = xml.find(u"name=\"ns0000:QX_UserForm_1000\"");
  ASSERT_NE(banner, std::u16string::npos);
  const std::u16string option = xml.substr(banner, xml.find(u"</psf:Option>", banner) - banner);
  EXPECT_NE(option.find(u"1100000"), std::u16string::npos);
  EXPECT_NE(option.find(u"3000000"), std::u16string::npos);
  capabilities.Close();
}

TEST_F(CustomFormsTest, PaperKindMarginsAndBorderlessFollowTheSelection) {
  Store(u"Banner", Stored(1100000, 3000000, 1000, 1));
  Build(true);
  const struct {
    DWORD option;
    DWORD kind;
  } kinds[] = {{3, 1}, {1000, 4}, {1000 | 0x2000, 5}, {3 | 0x2000, 5}, {99999, 5}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.option);
    Select(k.option);
    EXPECT_EQ(feature->UpdatePaperKind(), 0u);
    EXPECT_EQ(Current(4161), k.kind);
  }
  // Selecting the form through the escape pushes its size and margins into the value carriers:
  // layout 1 and 1, margin size 1 and product data 23 of 5,000 give 15,000 all round.
  DWORD banner = 1000;
  // The selection is looked at below.
  static_cast<void>(feature->FeatureEscape(6023, escape::ESCAPE_SELECT_CUSTOM_PAPER, &banner, nullptr));
  EXPECT_EQ(Current(kPaper), 1000u);
  EXPECT_EQ(Current(4161), 4u);
  const struct {
    DWORD carrier;
    std::u16string text;
  } carriers[] = {{4150, u"1100000.000000"}, {4151, u"3000000.000000"}, {4146, u"15000.000000"},
                  {4147, u"15000.000000"},   {4148, u"15000.000000"},   {4149, u"15000.000000"}};
  for (const auto& c : carriers) {
    SCOPED_TRACE(c.carrier);
    EXPECT_EQ(OptionName(c.carrier, 1), c.text);
  }
  float top = 0, bottom = 0, left = 0, right = 0;
  feature->Margins(&top, &bottom, &left, &right);
  EXPECT_EQ(top, 15000.0f);
  EXPECT_EQ(right, 15000.0f);
  // The form was saved borderless: the borderless feature is asked for its option 2.
  EXPECT_EQ(feature->FormOf(1000)->dwBorderlessFlag, 1u);
}

// The borderless feature as the paper size meets it: escape 17 selects its option, escape 18 sets
// its control's state, which is recorded.
class BorderlessControl : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD, DWORD escapeId, void* in, void*) override {
    if (in == nullptr) return ZORU_FAILURE;
    DWORD value = *static_cast<const DWORD*>(in);
    DWORD feature = kFeatureBorderlessPrinting;
    if (escapeId == escape::ESCAPE_SET_BORDERLESS_CONTROL_STATE) {
      states.push_back(value);
      return m_pConfigWorker->SetAssociatedControlState(kFeatureBorderlessPrinting, feature, value);
    }
    if (escapeId != escape::ESCAPE_SELECT_BORDERLESS_OPTION) return ZORU_SUCCESS;
    return m_pConfigWorker->SetCurrentSelectedOption(kFeatureBorderlessPrinting, &feature, &value, 2, 0, 0, 0);
  }
  std::vector<DWORD> states;
};

// A form's borderless setting holds while the form is the paper; leaving it gives the user's own
// choice back, and the control the state it had, also from one form to another and back.
TEST_F(CustomFormsTest, AFormsBorderlessSettingHoldsWhileItIsThePaper) {
  constexpr DWORD kOff = 1;
  constexpr DWORD kOn = 2;
  Store(u"Borderless", Stored(600000, 800000, 1000, 1));
  Store(u"With margins", Stored(600000, 800000, 1001, 0));
  Build(false);
  AddFeature(CPaperSizeWithCustomFeature::OwnBorderlessCarrier, kClass, 1, {1, 2, 3});
  BorderlessControl control;
  controller->objects[kFeatureBorderlessPrinting] = &control;
  ASSERT_EQ(control.FeatureInit(worker.get(), kFeatureBorderlessPrinting, nullptr), 0u);
  const DWORD shown = ControlState::ShownEnabled;
  ASSERT_EQ(worker->SetAssociatedControlState(kFeatureBorderlessPrinting, kFeatureBorderlessPrinting, shown), 0u);
  const auto choosePaper = [&](DWORD paper) {
    Select(paper);
    EXPECT_EQ(feature->OnNotify(kPaper), 0u);
  };
  const struct {
    DWORD own;      // the user's borderless choice before the first form
    DWORD first;    // the form chosen first
    DWORD second;   // then this paper (a form or the standard paper 3)
    DWORD onFirst;  // borderless while each is the paper
    DWORD onSecond;
  } rows[] = {
      {kOff, 1000, 3, kOn, kOff},
      {kOn, 1001, 3, kOff, kOn},
      {kOn, 1001, 1000, kOff, kOn},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.own) + " " + std::to_string(row.first) + " " + std::to_string(row.second));
    choosePaper(3);
    DWORD feature4119 = kFeatureBorderlessPrinting;
    DWORD own = row.own;
    // An option that is current already keeps its selection.
    static_cast<void>(worker->SetCurrentSelectedOption(kFeatureBorderlessPrinting, &feature4119, &own, 2, 0, 0, 0));
    ASSERT_EQ(Current(kFeatureBorderlessPrinting), row.own);
    control.states.clear();
    choosePaper(row.first);
    EXPECT_EQ(Current(kFeatureBorderlessPrinting), row.onFirst);
    EXPECT_EQ(control.states, std::vector<DWORD>{ControlState::ShownDisabled});
    choosePaper(row.second);
    EXPECT_EQ(Current(kFeatureBorderlessPrinting), row.onSecond);
    // Back on the standard paper: the user's own choice and the control as it was.
    choosePaper(3);
    EXPECT_EQ(Current(kFeatureBorderlessPrinting), row.own);
    EXPECT_EQ(Current(CPaperSizeWithCustomFeature::OwnBorderlessCarrier), CPaperSizeWithCustomFeature::NoOwnBorderless);
    EXPECT_EQ(control.states.back(), shown);
    EXPECT_EQ(worker->GetSnapShot()->GetAssociatedCurrentControlState(kFeatureBorderlessPrinting), shown);
  }
}

// A devmode carries a form's name cut to 31 characters: a stored form of that longer name is the
// same form, not a second one.
TEST_F(CustomFormsTest, AFormCarriedUnderItsCutNameIsTheStoredForm) {
  const std::u16string name = u"A very long name for a banner paper of ours";
  Store(name, Stored(914000, 3000000, 1000));
  CUSTOMPAPERLIST list{};
  customforms::WriteCarriedPaper(&list, 0, name, 914000, 3000000);
  list.wCount = 1;
  CTarnuSettingsManager settings;
  ASSERT_TRUE(settings.Init(&settings, nullptr, nullptr));
  ASSERT_TRUE(settings.SetData(1, &list, sizeof(list)));
  std::vector<BYTE> block(PRIVATEDM_SIZE, 0);
  auto* carried = reinterpret_cast<_TPrivateDm*>(block.data());
  CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(&settings, carried);
  Drop();
  MakeModel(false);
  feature = std::make_unique<CPaperSizeWithCustomFeature>();
  controller->objects[kClass] = feature.get();
  ASSERT_EQ(feature->FeatureInit(worker.get(), kClass, nullptr), 0u);
  EXPECT_EQ(feature->AddOptionsByFeature(carried), 0u);
  std::vector<std::u16string> names;
  for (const REGCUSTOMFORM* form : feature->Forms()) names.push_back(customforms::NameOf(*form));
  EXPECT_EQ(names, std::vector<std::u16string>{name});
}

TEST_F(CustomFormsTest, TheDevmodeCarriesTheUsersFormsNewestFirst) {
  Build(false);
  for (int index = 0; index < 12; ++index) {
    AddThroughEscape(u"Form " + Digits(index), 200000 + index, 300000);
  }
  CUSTOMPAPERLIST list{};
  EXPECT_EQ(feature->getFeatureCustomData(kPaper, &list), 0u);
  EXPECT_EQ(list.wCount, 10);
  EXPECT_EQ(std::u16string(list.entries[0].wchName), u"Form 11");
  EXPECT_EQ(list.entries[0].lWidth, 200011);
  EXPECT_EQ(std::u16string(list.entries[9].wchName), u"Form 2");
  EXPECT_EQ(feature->getFeatureCustomData(kPaper, nullptr), ZORU_FAILURE);
}

}  // namespace
