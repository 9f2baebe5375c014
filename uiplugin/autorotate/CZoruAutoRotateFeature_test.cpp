#include "uiplugin/autorotate/CZoruAutoRotateFeature.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataFileTestSupport.h"
#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

constexpr LONG kA1Width = 594000;
constexpr LONG kA1Length = 841000;
constexpr LONG kWideWidth = 600000;
constexpr LONG kWideLength = 900000;
constexpr LONG kWidestRoll = 1117600;  // 44 inches, the product data's widest roll
// A 610 mm roll is within the product data's tolerance of the 24-inch roll width: taken as that.
constexpr LONG kRoll610 = 609600;

// The paper-size feature: the size of each paper option, as escape 10 reports it.
class PaperSizes : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD, DWORD escapeId, void* in, void* out) override {
    if (escapeId != 10 || in == nullptr || out == nullptr) return ZORU_FAILURE;
    const auto size = sizes.find(*static_cast<const DWORD*>(in));
    if (size == sizes.end()) return ZORU_FAILURE;
    static_cast<LONG*>(out)[0] = size->second.first;
    static_cast<LONG*>(out)[1] = size->second.second;
    return ZORU_SUCCESS;
  }
  std::map<DWORD, std::pair<LONG, LONG>> sizes = {{1, {kA1Width, kA1Length}},
                                                  {2, {kWideWidth, kWideLength}},
                                                  {3, {500000, 500000}},
                                                  {4, {0, 841000}},
                                                  {5, {900000, 1200000}}};
};

// A preview told of the decision: what it last received.
class Preview : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD requester, DWORD escapeId, void* in, void*) override {
    received.push_back({requester, escapeId});
    // Every preview reads the one payload of 49.
    if (escapeId == escape::ESCAPE_AUTO_ROTATE_STATE && in != nullptr) {
      record = *escape::InOf<escape::ESCAPE_AUTO_ROTATE_STATE>(in);
      rotate = static_cast<DWORD>(record.m_nRotate);
    }
    return ZORU_SUCCESS;
  }
  std::vector<std::pair<DWORD, DWORD>> received;
  CAutoRotateOutputInfo record;
  DWORD rotate = 99;
};

standin::HostIoInput Roll(LONG index, DWORD width) { return {3, index, 0x02, u"1", u"Bond", width, 0, 0}; }

// The rolls of the simulated printer, and its sheet input with or without a sheet.
standin::HostIoPrinter PrinterWith(std::vector<standin::HostIoInput> rolls, bool sheetLoaded = false) {
  standin::HostIoPrinter printer;
  printer.model = u"LX44";
  printer.inputs = std::move(rolls);
  printer.inputs.push_back({1, 1, sheetLoaded ? 0x02u : 0x00u, u"1", u"Bond", 210000, 297000, 0});
  printer.inputs.push_back({2, 1, 0x40, u"", u"", 0, 0, 0});
  return printer;
}

class AutoRotateTest : public hostiotest::HostIoTest {
 protected:
  void SetUp() override {
    HostIoTest::SetUp();
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", PrinterWith({Roll(1, 610000), Roll(2, 914400)})));
  }
  void TearDown() override {
    feature.reset();
    worker.reset();
    controller.reset();
    HostIoTest::TearDown();
  }
  // The model of the test and the feature serving 6432, before the printing preferences open; the
  // data file open on the thread, as the controller has it when it makes the features.
  void Build() {
    if (dataFile.empty()) {
      WCHAR path[MAX_PATH] = {};
      ASSERT_EQ(service->DWGetZDFPath(path), 0u);
      dataFile = path;
    }
    datafiletest::OpenOnThisThread(dataFile);
    feature.reset();
    worker.reset();
    controller = std::make_unique<workertest::FakeController>();
    controller->printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(controller.get());
    Add(4114, 4114, 1, {1, 2, 3, 4}, paperSizes);
    Add(4120, 4120, 1, {1, 2, 3});
    Add(4121, 4114, 1, {1, 2, 3, 4, 5}, paperSizes);
    Add(4116, 4116, 1, {1, 2});
    Add(4117, 4117, 257, {257, 258, 259, 400, 401});
    Add(4118, 4118, 1, {1, 2});
    Add(4131, 4131, 100, {50, 100, 200});
    Add(4311, 4284, 1, {1, 2, 3, 4, 5, 6});
    Add(4314, 4314, 1, {1, 2, 4, 6});
    Add(6386, 6386, 1, {1, 2});
    Add(6432, 4277, 1, {1});
    for (DWORD preview : {6002u, 4229u, 4326u, 4211u}) {
      previews[preview] = std::make_unique<Preview>();
      Add(preview, preview, 1, {1}, *previews[preview]);
    }
    feature = std::make_unique<CZoruAutoRotateFeature>();
    ASSERT_EQ(feature->FeatureInit(worker.get(), 4277, nullptr), 0u);
    controller->objects[4277] = feature.get();
    ASSERT_EQ(feature->CreateOptionPost(), 0u);
    // The rolls of the tests hold media type 1.
    Change(4116, 1);
  }
  void Add(DWORD featureId, DWORD classId, DWORD defaultOption, std::initializer_list<DWORD> options) {
    ASSERT_EQ(controller->snapshot.AddFeature(snapshottest::BasicRecord(featureId, defaultOption, 3, classId)), 0u);
    ASSERT_EQ(controller->snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller->snapshot.AddOption(featureId, option, snapshottest::OptionRecord(featureId, u"x"), 1), 0u);
    }
    controller->owners[featureId] = classId;
  }
  void Add(DWORD featureId, DWORD classId, DWORD defaultOption, std::initializer_list<DWORD> options,
           CZoruFeature& object) {
    Add(featureId, classId, defaultOption, options);
    EXPECT_EQ(object.FeatureInit(worker.get(), static_cast<int>(classId), nullptr), 0u);
    controller->objects[classId] = &object;
  }
  // A selection as the user makes it, and the constraint's call that tells auto-rotate.
  DWORD Change(DWORD featureId, DWORD optionId) {
    const DWORD owner = controller->owners.at(featureId);
    EXPECT_EQ(worker->SetCurrentSelectedOption(owner, &featureId, &optionId, 2, 0, 0, 0), 0u) << featureId;
    const std::string changed = std::to_string(featureId);
    return feature->ConstraintCallBack(6432, changed.c_str(), "", "");
  }
  DWORD Current(DWORD featureId) {
    DWORD option = 0;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(worker->GetCurrentSelectedOption(featureId, &option, nullptr));
    return option;
  }
  const CAutoRotateOutputInfo& Shown() { return previews.at(6002)->record; }
  // The printer is asked again, as the refresh of the loaded media does it.
  void Refresh(const standin::HostIoPrinter& printer) {
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", printer));
    CHstIOWrapper& hostIO = worker->HostIOWrapper();
    hostIO.ClearMediaState();
    hostIO.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    EXPECT_EQ(feature->FeatureEscape(6390, 55, nullptr, nullptr), ZORU_FAILURE);
    EXPECT_EQ(feature->FeatureEscape(6390, 50, nullptr, nullptr), 0u);
  }

  std::u16string dataFile;  // the printer's, unless a test names another
  std::unique_ptr<workertest::FakeController> controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  PaperSizes paperSizes;
  std::map<DWORD, std::unique_ptr<Preview>> previews;
  std::unique_ptr<CZoruAutoRotateFeature> feature;
};

TEST_F(AutoRotateTest, TheDecisionReachesThePreviewsForEveryRotationAndInput) {
  const struct Row {
    const char* what;
    DWORD orientation;
    DWORD paper;
    DWORD source;
    DWORD rotation;
    std::vector<standin::HostIoInput> rolls;
    bool sheetLoaded;
    int rotate;
    int applies;
    LONG width;
    LONG length;
    DWORD inputKind;
  } rows[] = {
      {"a roll at least as wide as the long side",
       2,
       2,
       257,
       1,
       {Roll(1, 610000), Roll(2, 914400)},
       false,
       0,
       1,
       914400,
       0,
       3},
      {"no roll as wide as the long side: turned",
       2,
       2,
       257,
       1,
       {Roll(1, 610000), Roll(2, 762000)},
       false,
       1,
       1,
       kRoll610,
       0,
       3},
      {"portrait is not turned", 1, 2, 257, 1, {Roll(1, 610000), Roll(2, 914400)}, false, 0, 0, kRoll610, 0, 3},
      {"the sheet input shows the sheet", 2, 2, 258, 1, {Roll(1, 610000)}, true, 0, 0, 210000, 297000, 1},
      {"a loaded sheet on the automatic input is shown",
       2,
       2,
       257,
       1,
       {Roll(1, 610000)},
       true,
       0,
       1,
       210000,
       297000,
       1},
      {"turned by the user: no decision", 2, 2, 257, 3, {Roll(1, 610000)}, false, 0, 0, kRoll610, 0, 3},
      {"rotation by source turns landscape",
       2,
       2,
       257,
       5,
       {Roll(1, 610000), Roll(2, 914400)},
       false,
       1,
       1,
       914400,
       0,
       3},
      {"a square page is never turned", 2, 3, 257, 2, {Roll(1, 610000)}, false, 0, 0, kRoll610, 0, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", PrinterWith(row.rolls, row.sheetLoaded)));
    Build();
    Change(4118, row.orientation);
    Change(4114, row.paper);
    Change(4117, row.source);
    Change(4311, row.rotation);
    EXPECT_EQ(feature->OnUserOpen(nullptr), 0u);
    EXPECT_EQ(Shown().m_nRotate, row.rotate);
    EXPECT_EQ(Shown().m_nRotationApplies, row.applies);
    EXPECT_EQ(Shown().m_lWidth, row.width);
    EXPECT_EQ(Shown().m_lLength, row.length);
    EXPECT_EQ(Shown().m_dwInputKind, row.inputKind);
    EXPECT_EQ(feature->LastRotateResult(), static_cast<DWORD>(row.rotate));
    for (DWORD preview : {4229u, 4326u, 4211u}) {
      EXPECT_EQ(previews.at(preview)->rotate, static_cast<DWORD>(row.rotate)) << preview;
      EXPECT_EQ(previews.at(preview)->received, (std::vector<std::pair<DWORD, DWORD>>{{6432, 49}})) << preview;
    }
    EXPECT_EQ(Current(6386), 2u);
    // The next printer starts from a fresh cache.
    worker->HostIOWrapper().SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
  }
}

// The target paper's choice stays while the page is printed on its own paper: the page is then laid
// out as itself (A1 on the 610 mm roll), and on the target only once it is printed on it.
TEST_F(AutoRotateTest, TheTargetPaperCountsOnlyWhenTheDocumentIsPrintedOnIt) {
  Build();
  Change(4114, 1);
  Change(4121, 5);
  EXPECT_EQ(feature->OnUserOpen(nullptr), 0u);
  EXPECT_EQ(Shown().m_lWidth, kRoll610);
  Change(4120, 2);
  EXPECT_EQ(Shown().m_lWidth, 914400);
  Change(4120, 1);
  EXPECT_EQ(Shown().m_lWidth, kRoll610);
}

// Selections stored before the preferences open reach the engine without a constraint call-back:
// opening takes each as it stands, and decides as the call-backs would have had it.
TEST_F(AutoRotateTest, OpeningTakesEverySelectionAsItStands) {
  const std::pair<DWORD, DWORD> selections[] = {{4118, 2}, {4114, 2}, {4311, 2}};
  Build();
  for (auto [featureId, optionId] : selections) {
    ASSERT_EQ(worker->SetCurrentSelectedOption(controller->owners.at(featureId), &featureId, &optionId, 2, 0, 0, 0),
              0u);
  }
  EXPECT_EQ(feature->OnUserOpen(nullptr), 0u);
  const CAutoRotateOutputInfo opened = Shown();
  Build();
  for (auto [featureId, optionId] : selections) Change(featureId, optionId);
  EXPECT_EQ(feature->OnUserOpen(nullptr), 0u);
  EXPECT_EQ(opened.m_nRotate, Shown().m_nRotate);
  EXPECT_EQ(opened.m_lWidth, Shown().m_lWidth);
  // The 600 x 900 mm landscape page as it stands, across the 914.4 mm roll.
  EXPECT_EQ(opened.m_nRotate, 0);
  EXPECT_EQ(opened.m_lWidth, 914400);
}

TEST_F(AutoRotateTest, BeforeTheSheetsOpenAChangeIsTakenButNotDecided) {
  Build();
  // Each change answers the status of the input it feeds: a size that cannot be read fails (the
  // engine keeps the size before), one taken succeeds.
  const struct {
    DWORD featureId;
    DWORD optionId;
    DWORD status;
  } changes[] = {
      {4114, 4, ZORU_FAILURE},  // no positive size
      {4121, 5, ZORU_FAILURE},  // without a resize the target follows the page, still unread
      {4114, 2, ZORU_SUCCESS},  {4121, 5, ZORU_SUCCESS}, {4114, 4, ZORU_FAILURE},
      {4131, 50, ZORU_SUCCESS}, {4118, 2, ZORU_SUCCESS},
  };
  for (const auto& change : changes) {
    EXPECT_EQ(Change(change.featureId, change.optionId), change.status) << change.featureId << " " << change.optionId;
  }
  EXPECT_TRUE(previews.at(6002)->received.empty());
  EXPECT_EQ(Current(6386), 1u);
  EXPECT_EQ(feature->OnUserOpen(nullptr), 0u);
  // Half of 600 x 900 mm fits across the 610 mm roll.
  EXPECT_EQ(Shown().m_lWidth, kRoll610);
  EXPECT_EQ(Shown().m_nRotate, 0);
  // Once open, every change decides again and answers as the decision does.
  previews.at(6002)->received.clear();
  EXPECT_EQ(Change(4131, 100), 0u);
  EXPECT_EQ(previews.at(6002)->received.size(), 1u);
  EXPECT_EQ(Shown().m_lWidth, 914400);
  EXPECT_EQ(feature->ConstraintCallBack(6432, "4999", "", ""), ZORU_FAILURE);
  EXPECT_EQ(feature->ConstraintCallBack(6432, nullptr, "", ""), ZORU_FAILURE);
  EXPECT_EQ(previews.at(6002)->received.size(), 1u);
}

TEST_F(AutoRotateTest, WithoutThePrintersRollsTheChosenRollWidthIsLaidOutForUnlessItIsTheDefault) {
  standin::HostIoPrinter silent = PrinterWith({Roll(1, 610000)});
  silent.failingCalls = standin::HostIoMediaStatus;
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", silent));
  const struct {
    DWORD rollWidth;
    int rotate;
    LONG width;
  } rows[] = {
      {4, 1, 609600},       // 24 in: an A1 page fits across only when turned
      {6, 0, 914400},       // 36 in: it fits as it stands
      {1, 0, kWidestRoll},  // the default: laid out for the widest roll
  };
  Build();
  Change(4118, 2);
  Change(4114, 1);
  Change(4311, 2);
  EXPECT_EQ(feature->OnUserOpen(nullptr), 0u);
  ASSERT_FALSE(worker->HostIOWrapper().IsUpdated());
  for (const auto& row : rows) {
    Change(4314, row.rollWidth);
    EXPECT_EQ(Shown().m_nRotate, row.rotate) << row.rollWidth;
    EXPECT_EQ(Shown().m_lWidth, row.width) << row.rollWidth;
  }
}

TEST_F(AutoRotateTest, ForgettingAndReadingTheRollsAgainKeepsNoDuplicates) {
  Build();
  Change(4118, 2);
  Change(4114, 2);
  EXPECT_EQ(feature->OnUserOpen(nullptr), 0u);
  CAutoRotate& engine = feature->AutoRotateUI()->Engine();
  // The two rolls, and the sheet input and the tray that have nothing loaded.
  EXPECT_EQ(engine.SourceRollCount(), 4u);
  EXPECT_EQ(Shown().m_lWidth, 914400);
  Refresh(PrinterWith({Roll(1, 610000), Roll(2, 762000)}));
  EXPECT_EQ(engine.SourceRollCount(), 4u);
  EXPECT_EQ(Shown().m_nRotate, 1);
  EXPECT_EQ(Shown().m_lWidth, kRoll610);
  // A sheet loaded since: the automatic input shows it.
  Refresh(PrinterWith({Roll(1, 610000), Roll(2, 762000)}, true));
  EXPECT_EQ(engine.SourceRollCount(), 3u);
  EXPECT_TRUE(feature->AutoRotateUI()->IsSheetLoaded());
  EXPECT_EQ(Shown().m_lWidth, 210000);
  EXPECT_EQ(Shown().m_dwInputKind, 1u);
  EXPECT_EQ(feature->FeatureEscape(6390, 77, nullptr, nullptr), ZORU_FAILURE);
  EXPECT_EQ(feature->OnNotify(6432), ZORU_FAILURE);
  EXPECT_EQ(feature->OnNotifyFeatureChanged(6432, 7), ZORU_FAILURE);
}

TEST_F(AutoRotateTest, WithoutItsWrapperTheFeatureRefusesAndSaysWhy) {
  CZoruAutoRotateFeature bare;
  zlogtest::TakeProcessLog();
  EXPECT_EQ(bare.SetInstalledRollInfo(), ZORU_FAILURE);
  EXPECT_EQ(bare.SetPaperSourceInfo(), ZORU_FAILURE);
  EXPECT_EQ(bare.RunAutoRotate(), ZORU_FAILURE);
  size_t lines = 0;
  for (const auto& record : zlogtest::TakeProcessLog()) lines += record.message == u"AutoRotateUI not loaded";
  EXPECT_EQ(lines, 1u);
}

TEST_F(AutoRotateTest, AProductOfTypeThreeIsAlwaysPortraitWithoutAChosenRollWidth) {
  dataFile = datafiletest::MakeDataFile("autorotate-type3",
                                        "CREATE TABLE PRODUCT_DATA (KeyID INTEGER PRIMARY KEY, KeyValue TEXT);"
                                        "INSERT INTO PRODUCT_DATA VALUES (1, '3'), (10, '2540'), (11, '0'), (14, '44');"
                                        "CREATE TABLE CAP_OPTIONS_INFO (FeatureID INTEGER, OptionID INTEGER);"
                                        "INSERT INTO CAP_OPTIONS_INFO VALUES (4314, 1), (4314, 2), (4314, 6);");
  Build();
  EXPECT_EQ(Change(4118, 2), ZORU_FAILURE);
  Change(4114, 2);
  Change(4311, 2);
  Change(4314, 2);
  EXPECT_EQ(feature->OnUserOpen(nullptr), 0u);
  // Portrait 600 x 900 mm: laid out on the narrowest roll at least 600 mm wide, not on 17 in.
  EXPECT_EQ(feature->AutoRotateUI()->OrientationCode(), 1);
  EXPECT_EQ(Shown().m_lWidth, 610000);
  EXPECT_EQ(Shown().m_nRotate, 0);
}

}  // namespace
